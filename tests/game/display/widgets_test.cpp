/*
 * Checks the toggle, the touch ripple and the shared node helpers by what they leave on the stage.
 * Tests make real nodes, then move a simulated clock through h or send touches, and read back
 * state, visibility, scale and position. Callbacks capture locals of the test by reference, so
 * they are valid just while that test body runs.
 */
#include <gtest/gtest.h>

#include "game/display/host.hpp"
#include "game/display/toggle.hpp"
#include "game/display/utils2.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "tests/support/harness.hpp"

namespace {

using namespace platform::display;
using nlohmann::json;

class WidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display_host::reset();
    platform::log::clear();
  }
  toggle::Params faces() {
    toggle::Params p;
    p.on = "images/on.png";
    p.off = "images/off.png";
    p.onWidth = p.onHeight = p.offWidth = p.offHeight = 35;
    return p;
  }
  test_support::Harness h;
};

TEST_F(WidgetsTest, ToggleStartState) {
  struct Case {
    json state;
    bool on;
  };
  // Of these states just false and the text "false" start the toggle off; null and other text such
  // as "off" count as on.
  for (const Case& c : std::vector<Case>{{nullptr, true}, {false, false}, {"false", false}, {"off", true}, {true, true}}) {
    auto p = faces();
    p.state = c.state;
    auto t = toggle::create(p);
    EXPECT_EQ(t->state, c.on) << c.state.dump();
    EXPECT_EQ(t->onFace()->isVisible, c.on);
    EXPECT_EQ(t->offFace()->isVisible, !c.on);
    EXPECT_EQ(t->children()[0], t->onFace());
  }
  // Without parameters the error goes to the error listener and no toggle is made.
  json reported;
  display_host::host().unhandled_error = [&](const json& e) {
    reported = e;
    return true;
  };
  EXPECT_EQ(toggle::create(std::nullopt), nullptr);
  EXPECT_EQ(reported.value("errorMessage", ""), "You must supply parameters to make a new Toggle");
}

TEST_F(WidgetsTest, ATouchFlipsOnceAndStopsThere) {
  int below = 0, calls = 0;
  bool seen = true;
  auto under = new_rect(nullptr, 240, 160, 100, 100);
  under->add_touch_listener([&](const TouchEvent&) {
    ++below;
    return true;
  });
  auto p = faces();
  p.callback = [&](toggle::Toggle& t) {
    ++calls;
    seen = t.state;
  };
  auto t = toggle::create(p);
  t->x = 240;
  t->y = 160;
  // Three phases of one press have to give a single flip, so calls must end at 1 and the listener
  // underneath must hear nothing.
  platform::input::touch("began", 240, 160, 1, 0);
  platform::input::touch("moved", 242, 161, 1, 0);
  platform::input::touch("ended", 242, 161, 1, 0);
  EXPECT_FALSE(t->state);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(seen) << "the callback reads the new state";
  EXPECT_EQ(below, 0);

  // With one argument setState changes the faces silently; a second argument of true also runs the
  // callback, which takes calls from 1 to 2.
  t->setState(true);
  EXPECT_TRUE(t->onFace()->isVisible);
  EXPECT_EQ(calls, 1);
  t->setState(false, true);
  EXPECT_FALSE(t->state);
  EXPECT_EQ(calls, 2);

  t->setEnabled(false);
  h.tap_at(240, 160);
  EXPECT_FALSE(t->state);
  EXPECT_GT(below, 0) << "a switched-off toggle lets touches through";
  // The text "yes" does not enable the toggle, so the next tap changes nothing; it takes the
  // boolean true.
  t->setEnabled("yes");
  h.tap_at(240, 160);
  EXPECT_FALSE(t->state);
  t->setEnabled(true);
  h.tap_at(240, 160);
  EXPECT_TRUE(t->state);
}

TEST_F(WidgetsTest, TextFacesReactInTheirHitArea) {
  toggle::Params p;
  p.onText = "ON";
  p.offText = "OFF";
  p.textSize = 20;
  auto t = toggle::create(p);
  t->x = 240;
  t->y = 160;
  auto face = t->onFace();
  float w = face->width(), hgt = face->height();
  auto area = t->touch_target()->content_bounds();
  // The hit area is wider but lower than the text. A face 40 high gives an area 24 high with its
  // centre 4.8 below y = 160, so it spans 152.8 to 176.8.
  EXPECT_NEAR(area.width(), 1.25 * std::max(w, t->offFace()->width()), 0.5);
  EXPECT_NEAR(area.height(), 0.6 * hgt, 0.5);
  EXPECT_NEAR((area.yMin + area.yMax) / 2, 160 + 0.2 * area.height(), 0.5) << "shifted down by a fifth";
  h.tap_at(240, area.yMax - 1);
  EXPECT_FALSE(t->state);
  h.tap_at(240, area.yMin - 2);
  EXPECT_FALSE(t->state) << "above the hit area nothing happens";
}

TEST_F(WidgetsTest, RippleShapesRemoveThemselves) {
  touch_module::start();
  auto dot = h.find("ripple_dot");
  ASSERT_TRUE(dot);
  EXPECT_FLOAT_EQ(dot->x, stage().metrics().contentWidth / 2);
  EXPECT_FLOAT_EQ(dot->xScale, 0.3f);
  EXPECT_FLOAT_EQ(dynamic_cast<Circle&>(*dot).radius, 15);
  EXPECT_NEAR(dynamic_cast<Circle&>(*dot).fill.color.g, 0.5098, 1e-3);
  h.frames(1);
  auto ring = h.find("ripple_ring_1");
  ASSERT_TRUE(ring);
  EXPECT_FLOAT_EQ(dynamic_cast<Circle&>(*ring).radius, 30);
  // The steps add up: ring 2 exists about 60 ms after the first frame and is gone by 360, while
  // the dot outlives it and is gone by 580.
  h.advance(60);
  ASSERT_TRUE(h.find("ripple_ring_2"));
  h.advance(300);
  EXPECT_FALSE(h.find("ripple_ring_2")) << "the second ring is gone after 350 ms";
  EXPECT_TRUE(h.find("ripple_dot"));
  h.advance(220);
  EXPECT_FALSE(h.find("ripple_dot"));
}

TEST_F(WidgetsTest, GlobalHelpers) {
  auto owner = lib_object::new_object();
  utils2::NodeOptions o;
  o.x = 10;
  o.scale_x = 2;
  o.scale = 0.5;
  o.fillColor = std::array<float, 4>{1, 0, 0, 1};
  o.properties = {{"room_name", "kitchen"}, {"isHitTestable", true}};
  auto img = utils2::create_image(*owner, "cup", owner.get(), "images/cup.png", 20, 10, o);
  EXPECT_EQ(owner->items->at("cup"), img);
  EXPECT_FLOAT_EQ(img->x, 10);
  // The common scale multiplies the scale of an axis: x gets 2 * 0.5 = 1, and y, with no factor of
  // its own, gets 0.5.
  EXPECT_FLOAT_EQ(img->xScale, 1);
  EXPECT_FLOAT_EQ(img->yScale, 0.5);
  EXPECT_EQ(img->fields["room_name"], "kitchen");
  EXPECT_TRUE(img->isHitTestable);
  auto g = utils2::create_group(*owner, "g", owner.get());
  EXPECT_EQ(owner->groups->at("g"), g);

  int first = 0, second = 0;
  utils2::create_timer(*owner, "t", 30, [&](platform::anim::TimerEvent&) { ++first; });
  // Using the key "t" again on the same owner replaces the first timer, whose callback then does
  // not run. The second fires once in 60 ms, so it does not repeat.
  utils2::create_timer(*owner, "t", 30, [&](platform::anim::TimerEvent&) { ++second; });
  h.advance(60);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);

  auto moved = new_group();
  moved->x = 50;
  moved->y = 20;
  moved->xScale = moved->yScale = 2;
  auto dot = new_rect(moved.get(), 5, 5, 2, 2);
  auto layer = new_group();
  auto before = dot->local_to_content(0, 0);
  auto [lx, ly] = utils2::get_converted_pos(*dot, *layer);
  EXPECT_FLOAT_EQ(lx, before.x);
  // The dot's origin is at 50 + 2 * 5 = 60 and 20 + 2 * 5 = 30 on the stage. Leaving the scaled
  // group must keep that, so the dot takes over the factor 2 itself.
  utils2::convert_to_layer_with_position(dot, *layer, {0, 0, true});
  auto after = dot->local_to_content(0, 0);
  EXPECT_FLOAT_EQ(after.x, before.x);
  EXPECT_FLOAT_EQ(after.y, before.y);
  EXPECT_EQ(dot->parent(), layer.get());
  EXPECT_FLOAT_EQ(dot->xScale, 2);

  EXPECT_DOUBLE_EQ(utils2::calculate_magnitude_between_to_points(0, 0, 3, 4), 5);
  json list = {1, 2, 3, 2};
  // Just the first match goes; the later 2 stays, and a value that is not in the list changes
  // nothing.
  utils2::remove_from_table(list, 2);
  EXPECT_EQ(list, json({1, 3, 2}));
  utils2::remove_from_table(list, 9);
  EXPECT_EQ(list, json({1, 3, 2}));
}

}  // namespace
