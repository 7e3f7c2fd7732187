// The dialog frame: the bounce-in lock, the exit and dim rules, touches that
// never pass through, the banner-safe placement and the back key.
#include <gtest/gtest.h>

#include "game/core/settings.hpp"
#include "game/ui/toggle_button.hpp"
#include "platform/display/shapes.hpp"
#include "platform/log/log.hpp"
#include "tests/game/dialogs/dialogs_fixture.hpp"

namespace {

// Exercises the shared dialog frame without any real dialog's content. show() builds a box, hooks
// two counters to it, puts it in the HUD's popup slot and tells the HUD, and the tests then touch,
// step time or press the back key. `closed` counts on_close and `destroyed` counts the actual
// removal, because the exit button and the dim image remove the dialog without calling on_close.
class Frame : public Dialogs {
 protected:
  int destroyed = 0, closed = 0;
  std::shared_ptr<hli::FrameDialog> show(float height = 235, bool animate = true) {
    auto& h = open("home_kitchen");
    hli::FrameOptions o;
    o.width = 235;
    o.height = height;
    auto d = hli::new_frame_dialog(o, &h);
    // Measured from the box's centre: a height of 235 puts the title at -92.5, 25 points under the
    // top edge.
    d->add_title("intf_level", -height / 2 + 25);
    d->add_exit_button();
    d->on_close = [this] { ++closed; };
    lib_object::extend_on_destroy(*d, [this](lib_object::DisplayObject&) { ++destroyed; });
    d->open(animate);
    (*h.items)["popup_dialog"] = d;
    // Called once the dialog is in its slot, as the HUD adjusts the popup it finds there.
    h.on_popup_create();
    return d;
  }
};

TEST_F(Frame, DimImageClosesOnlyAfterTheBounceIn) {
  auto d = show();
  frame_step(100);
  tap(20, 300);  // the dim image, outside the box
  EXPECT_EQ(slot(), d);
  // 300 ms after opening the bounce-in is over and the lock is gone, so the same tap now closes.
  frame_step(200);
  EXPECT_FALSE(d->is_touch);
  tap(20, 300);
  EXPECT_EQ(slot(), nullptr);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(closed, 0);  // on_close is the back key's
}

TEST_F(Frame, ExitClosesOnceAndADragOffDoesNothing) {
  auto d = show();
  frame_step(300);
  auto exit = d->items->at("exit_button");
  auto c = centre(exit);
  // Pressed, dragged off, lifted outside: stays open.
  touch("began", c.x, c.y);
  touch("moved", c.x + 60, c.y + 60);
  touch("ended", c.x + 60, c.y + 60);
  ++finger;
  frame_step(300);
  EXPECT_EQ(slot(), d);
  // Two quick taps: one close.
  tap(c.x, c.y);
  tap(c.x, c.y);
  // The first tap takes the lock, so the second finds it taken and cannot close the dialog again.
  EXPECT_TRUE(d->is_touch);
  frame_step(300);
  EXPECT_EQ(slot(), nullptr);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(closed, 0);
}

TEST_F(Frame, BoxSwallowsTouchesThatWouldReachTheRoom) {
  auto d = show();
  frame_step(300);
  int below = 0;
  // A rectangle over the whole 480 x 320 screen, sent behind everything, catches any touch the box
  // lets through.
  auto under = platform::display::new_rect(nullptr, 240, 160, 480, 320);
  under->add_touch_listener([&below](const platform::display::TouchEvent&) {
    ++below;
    return true;
  });
  under->to_back();
  tap(240, 200);  // inside the box, on no control
  frame_step(50);
  EXPECT_EQ(slot(), d);
  EXPECT_EQ(below, 0);
  under->remove_self();
}

TEST_F(Frame, BackKeyCallsOnCloseOnceThenCloses) {
  show();
  frame_step(300);
  EXPECT_TRUE(hli::onBackButtonPressed());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(slot(), nullptr);
}

TEST_F(Frame, BannerMovesATallBoxDownAndKeepsTheDimOnScreen) {
  settings::set("showAds", true);
  lib_ads::test_switch::banner(true);
  struct Case {
    // The box of 235 must move 27.5 down to clear the banner; the one of 120 already fits.
    float height, shift;
  } cases[] = {{235, 27.5f}, {120, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    auto d = show(c.height, false);
    EXPECT_FLOAT_EQ(d->y, c.shift);
    // The dim image moves with the dialog, so it is shifted back by the same amount: 160 - 27.5 =
    // 132.5 inside the dialog is 160 on screen.
    EXPECT_FLOAT_EQ(d->dim()->y, 160 - c.shift);
    hud().destroy_popup();
  }
  // A dialog that stays centred is never moved.
  auto d = show(235, false);
  hud().destroy_popup();
  auto& h = hud();
  hli::FrameOptions o;
  o.width = 235;
  o.height = 235;
  auto centred = hli::new_frame_dialog(o, &h);
  // Has to be set before on_popup_create(), which does the moving.
  centred->fields["dont_fix_safe_y"] = true;
  (*h.items)["popup_dialog"] = centred;
  h.on_popup_create();
  EXPECT_FLOAT_EQ(centred->y, 0);
}

TEST_F(Frame, MissingTextShowsItsKeyAndSaysSo) {
  platform::log::clear();
  hli::LangText t = hli::lang_text("no_such_text_key");
  EXPECT_FALSE(t.found);
  EXPECT_EQ(t.text, "no_such_text_key");
  EXPECT_TRUE(platform::log::contains("no_such_text_key"));
  hli::LangText day = hli::lang_text("intf_day");
  EXPECT_TRUE(day.found);
  EXPECT_EQ(hli::lang_format("intf_day", Json::array({7})), "Day 7");
  EXPECT_EQ(hli::lang_format("intf_level", Json::array({3})), "Level 3");
  EXPECT_EQ(hli::wrap_text("one two three four five six", 16, 60).find('\n') != std::string::npos, true);
}

}  // namespace
