/*
 * Checks how the colour slider turns a wanted knob position into a clamped x and a fraction from 0
 * to 1, and how it looks up colours, shifts the hue and follows touches. The fixture's make puts a
 * slider at (200, 150) on the stage and collects what its callback tells in reports. Knob
 * positions are relative to the slider's middle.
 */
#include "widgets_fixture.hpp"

#include "game/display/lib_color_slider.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"

namespace {

using lib_color_slider::SliderPtr;

class SliderTest : public WidgetTest {
 protected:
  std::vector<std::pair<double, double>> reports;
  std::vector<SliderPtr> made;
  SliderPtr make(const std::string& style, lib_color_slider::SliderOptions o = {}) {
    auto s = lib_color_slider::new_slider(
        [this](lib_color_slider::ColorSlider&, double v, double p) { reports.emplace_back(v, p); }, style, o);
    s->x = 200;
    s->y = 150;
    platform::display::stage().root().insert(s);
    made.push_back(s);
    return s;
  }
  void TearDown() override {
    // The callbacks write to this fixture, so the sliders have to go before it does. A slider the
    // test destroyed itself has no items left and is skipped.
    for (auto& s : made)
      if (s->items) s->destroy();
    WidgetTest::TearDown();
  }
  float knob(const SliderPtr& s) { return s->items->at("drag")->x; }
};

TEST_F(SliderTest, PositionsAreClampedAndReportedAsFractions) {
  struct Case {
    const char* style;
    std::optional<double> pos;
    double knob, value;
  };
  // The fraction is (x + half) / (2 * half). For "default" half is 82, so (-65.6 + 82) / 164 =
  // 0.1, which is also where it goes without a position. For "eyelashes_table" half is 67, so 200
  // is cut to 67 and gives 1.
  for (const Case& c : {Case{"default", std::nullopt, -65.6, 0.1}, Case{"eyelashes_table", 200, 67, 1},
                        Case{"eyelashes_table", -200, -67, 0}, Case{"fur_machine", 0, 0, 0.5}}) {
    SCOPED_TRACE(c.style);
    reports.clear();
    auto s = make(c.style);
    EXPECT_FLOAT_EQ(knob(s), 0);  // made in the middle
    s->update_size(c.pos);
    EXPECT_NEAR(knob(s), c.knob, 1e-4);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NEAR(reports[0].first, c.value, 1e-9);
    EXPECT_NEAR(reports[0].second, c.knob, 1e-9);
  }
}

TEST_F(SliderTest, TheStepLimitMovesThreePointsUnlessFree) {
  auto s = make("fur_machine", {true, nullptr});
  s->update_size(50);
  EXPECT_FLOAT_EQ(knob(s), 3);
  EXPECT_NEAR(reports.back().first, (3 + 80.5) / 161, 1e-9);
  s->update_size(50, false, true);
  EXPECT_FLOAT_EQ(knob(s), 50);
  // The second argument moves the knob without a report, and the third, used above, lifts the step
  // limit. Here the limit holds again: from 50 towards -10 the knob gets to 50 - 3 = 47.
  s->update_size(-10, true);
  EXPECT_FLOAT_EQ(knob(s), 47);
  EXPECT_EQ(reports.size(), 2u);  // the silent one told nobody
}

TEST_F(SliderTest, ColourLookupsRoundHalvesUpAndClamp) {
  auto s = make("default");
  ASSERT_EQ(s->hue_colors.size(), 329u);
  // The second result is a number counted from 1, while hue_colors counts from 0, so number 1
  // belongs to hue_colors[0]. Half of 329 is 164.5, and 165 is expected.
  EXPECT_EQ(s->get_rgb(0).second, 1);
  EXPECT_EQ(s->get_rgb(1).second, 329);
  EXPECT_EQ(s->get_rgb(0.5).second, 165);
  EXPECT_EQ(s->get_rgb(-3).second, 1);
  EXPECT_EQ(s->get_rgb(7).second, 329);
  EXPECT_EQ(s->get_rgb(0).first, s->hue_colors[0]);
  EXPECT_TRUE(s->get_rgb(0.3).first.contains("g"));
  EXPECT_EQ(make("fur_machine")->hue_colors.size(), 323u);
}

TEST_F(SliderTest, HueOffsetIsClampedToOneTurn) {
  auto s = make("fur_machine");
  auto fill = s->items->at("slider_fill");
  // A fraction of a turn becomes degrees, 0.25 * 360 = 90. Too large a value stops at 360 and does
  // not wrap round to 0.
  for (auto [in, deg] : std::vector<std::pair<std::optional<double>, float>>{{2, 360}, {-1, 0}, {std::nullopt, 0}, {0.25, 90}}) {
    s->set_hue_offset(in);
    ASSERT_TRUE(fill->effect().has_value());
    EXPECT_EQ(fill->effect()->name, "filter.hue");
    EXPECT_FLOAT_EQ(fill->effect()->inputs.at("angle")[0], deg);
  }
}

TEST_F(SliderTest, TouchesMoveTheKnobOnlyWhileEnabledAndNotBlocked) {
  bool blocked = false;
  // The slider asks this function while touches come in, so changing blocked later takes effect
  // without making a new slider.
  auto s = make("eyelashes_table", {false, [&] { return blocked; }});
  auto drag_to = [&](float dx) {
    platform::input::touch("began", 200, 150, 7, h->loop().now_ms());
    platform::input::touch("moved", 200 + dx, 150, 7, h->loop().now_ms());
    platform::input::touch("ended", 200 + dx, 150, 7, h->loop().now_ms());
  };
  drag_to(30);
  EXPECT_FLOAT_EQ(knob(s), 0);
  s->enable(true);
  drag_to(30);
  EXPECT_NEAR(knob(s), 30, 1e-3);
  blocked = true;
  drag_to(-40);
  EXPECT_NEAR(knob(s), 30, 1e-3);
  blocked = false;
  s->enable(false);
  drag_to(-40);
  EXPECT_NEAR(knob(s), 30, 1e-3);
  // A drag that began beside the strip moves nothing.
  s->enable(true);
  platform::input::touch("began", 200, 100, 8, h->loop().now_ms());
  platform::input::touch("moved", 220, 150, 8, h->loop().now_ms());
  platform::input::touch("ended", 220, 150, 8, h->loop().now_ms());
  EXPECT_NEAR(knob(s), 30, 1e-3);
}

TEST_F(SliderTest, ItemsCarryTheirKeysAndDestroyDropsTheTable) {
  auto s = make("eyelashes_table");
  for (const char* k : {"slider_fill", "slider_frame", "drag", "touch"}) {
    ASSERT_TRUE(s->items->count(k)) << k;
    EXPECT_EQ(s->items->at(k)->fields["idx"], k);
  }
  EXPECT_FALSE(make("default")->items->count("touch"));
  s->destroy();
  EXPECT_TRUE(s->hue_colors.is_null());
}

}  // namespace
