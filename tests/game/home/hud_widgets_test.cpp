// The HUD's small widgets: the count badge, the text box, the nine-piece
// box, the switch, the two-image button, the locked-info bar and the
// rental clock.
#include <gtest/gtest.h>

#include "game/core/globals.hpp"
#include "game/ui/generic_widgets.hpp"
#include "game/ui/toggle_button.hpp"
#include "platform/display/stage.hpp"
#include "tests/game/home/hud_fixture.hpp"

namespace {

namespace pd = platform::display;

// Adds finger events aimed at a widget to the Hud fixture. The tests pass these events to touch()
// themselves, so a widget sees exactly the phases a test names, in that order.
class HudWidgets : public Hud {
 protected:
  // The event lands on the middle of the node's bounds as they are now; dx shifts it sideways, so
  // a large dx falls outside the widget. The id is the same in every event, which makes a press
  // and its lift one finger. The target stays unset here.
  pd::TouchEvent at(const std::string& phase, const pd::NodePtr& n, float dx = 0) {
    const pd::Bounds b = n->content_bounds();
    pd::TouchEvent e;
    e.phase = phase;
    e.x = (b.xMin + b.xMax) / 2 + dx;
    e.y = (b.yMin + b.yMax) / 2;
    e.id = 7;
    return e;
  }
  // Shifts only the lift by dx, so the press itself starts on the switch. Passing "cancelled" as
  // lift ends the touch without a release.
  void tap(const std::shared_ptr<hli::UiSwitch>& sw, float dx = 0, const char* lift = "ended") {
    sw->touch(at("began", sw));
    sw->touch(at(lift, sw, dx));
  }
};

// Numbers are clamped to 0..99: 150 becomes "x99" and -3 becomes "x0". A missing number counts as
// 0, and skip_prefix drops the "x".
TEST_F(HudWidgets, TheCountBadgeKeepsToTwoDigits) {
  struct Case {
    std::optional<double> n;
    bool skip;
    const char* shown;
  } cases[] = {{150, false, "x99"}, {-3, false, "x0"}, {std::nullopt, true, "0"}, {7, false, "x7"}};
  for (const auto& c : cases) {
    hli::CircleCountParams p;
    p.number = c.n;
    p.skip_prefix = c.skip;
    auto b = hli::new_circle_count(p);
    EXPECT_EQ(b->text->text(), c.shown);
    // The limit holds for the width after scaling, so a wide number may be shrunk to fit 12
    // points; the extra 0.01 absorbs float rounding.
    EXPECT_LE(b->text->width() * b->text->xScale, 12.01f);
  }
}

TEST_F(HudWidgets, TheTextBoxHugsItsTextUnlessGivenAWidth) {
  globals().curr_lang = {{"intf_friend_title", {{"text", "Friend"}}}};
  hli::TextBoxParams fixed;
  fixed.def_id = "round_white";
  fixed.width = 100;
  fixed.text_id = "friend";
  auto a = hli::new_ui_text_box(fixed);
  // The given width covers the whole box: 100 less the two 20-wide ends leaves 60 for the middle.
  // A longer text must not change that.
  EXPECT_FLOAT_EQ(a->middle_width, 60);
  a->set_text(hli::TextLook{"a much longer friend label"});
  EXPECT_FLOAT_EQ(a->middle_width, 60);

  hli::TextBoxParams hug;
  hug.def_id = "round_white";
  hug.text_id = "friend";
  hug.icon_id = "friend";
  auto b = hli::new_ui_text_box(hug);
  // Text, half the 22-wide icon, the preset's -7 and the icon's spacing 12.
  EXPECT_FLOAT_EQ(b->middle_width, b->text->width() + 11 - 7 + 12);
  const float before = b->middle_width;
  // The last value repeats the preset's -7, so the same sum as before gives the new middle width.
  b->set_text(hli::TextLook{"Friends and neighbours", std::nullopt, std::nullopt, std::nullopt, -7});
  EXPECT_FLOAT_EQ(b->middle_width, b->text->width() + 11 - 7 + 12);
  EXPECT_GT(b->middle_width, before);
  // The ends stand either side of the middle.
  EXPECT_FLOAT_EQ((*b->items)["image_r"]->x, -(*b->items)["image_l"]->x);
  // An end is placed by its centre, half the middle plus half its own 20 away from the box's
  // centre.
  EXPECT_FLOAT_EQ((*b->items)["image_r"]->x, (b->middle_width + 20) / 2);
}

TEST_F(HudWidgets, TheNinePieceBoxFramesItsSizeOrTheScreen) {
  hli::BgBoxParams p;
  p.def_id = "round";
  p.width = 235;
  p.height = 235;
  auto box = hli::new_ui_bg_box(p);
  auto c = (*box->items)["image_c"];
  // The edge pieces take 20 on each side, so 235 - 40 leaves 195 for the centre. A corner's centre
  // lies 10 inside the outer edge: 235 / 2 - 10 = 107.5.
  EXPECT_FLOAT_EQ(c->width(), 195);
  EXPECT_FLOAT_EQ(c->height(), 195);
  EXPECT_FLOAT_EQ((*box->items)["image_tl"]->x, -107.5f);
  EXPECT_FLOAT_EQ((*box->items)["image_br"]->y, 107.5f);
  EXPECT_EQ(box->fields["box_height"], 235);
  hli::BgBoxParams screen_box;
  screen_box.def_id = "round_no_edge";
  // With neither width nor height given, both come from the screen.
  auto full = hli::new_ui_bg_box(screen_box);
  EXPECT_FLOAT_EQ(full->box_width, hli::screen().W);
  EXPECT_FLOAT_EQ(full->box_height, hli::screen().H);
  EXPECT_TRUE((*full->items).count("image_c_active"));
}

// With toggle off, a tap can turn the switch on but not off again, so a switch that is already on
// stays on and reports nothing. With toggle on, a tap flips it either way.
TEST_F(HudWidgets, ASwitchFlipsUnlessLockedDisabledLeftOutsideOrCancelled) {
  struct Case {
    bool toggle, start_on, enabled;
    float dx;  // where the finger lifts, from the centre
    bool on_after;
    int calls;
    const char* lift = "ended";
  } cases[] = {{false, true, true, 0, true, 0},   {false, false, true, 0, true, 1},
               {true, true, true, 0, false, 1},   {true, false, true, 0, true, 1},
               {true, false, false, 0, false, 0}, {true, false, true, 300, false, 0},
               {true, false, true, 0, false, 0, "cancelled"}, {false, false, true, 0, false, 0, "cancelled"}};
  for (const auto& c : cases) {
    int calls = 0;
    hli::SwitchParams p;
    p.toggle = c.toggle;
    p.callback = [&](const pd::TouchEvent& e, hli::UiSwitch& s) {
      ++calls;
      // The test's events carry no target, so it has to be filled in before the callback runs.
      EXPECT_EQ(e.target.lock().get(), &s);
    };
    auto sw = hli::new_ui_switch(std::move(p));
    platform::display::stage().root().insert(sw);
    // Setting the state from code must not reach the callback: the first row starts switched on
    // and still expects 0 calls.
    sw->set_selected(c.start_on);
    sw->enable(c.enabled);
    tap(sw, c.dx, c.lift);
    EXPECT_EQ(sw->is_selected, c.on_after) << c.toggle << c.start_on << c.enabled << c.dx << c.lift;
    EXPECT_EQ(calls, c.calls) << c.toggle << c.start_on << c.enabled << c.dx << c.lift;
    // The pressed look has to go however the touch ends, including a cancel or a lift outside.
    EXPECT_FALSE(sw->is_activated) << c.lift;
    // The callback refers to this round's calls counter, so the switch must not stay on the stage
    // after the round.
    sw->remove_self();
  }
}

TEST_F(HudWidgets, TheTwoImageButtonPassesEveryPhase) {
  std::vector<std::string> phases;
  hli::ToggleOptions o;
  o.unactive_name = "ui_arrow.png";
  o.active_name = "ui_arrow_touch.png";
  o.focus = false;
  auto b = hli::new_toggle_button(o, [&](const pd::TouchEvent& e, hli::ToggleButton&) { phases.push_back(e.phase); });
  platform::display::stage().root().insert(b);
  b->touch(at("began", b));
  EXPECT_TRUE(b->is_activated);
  b->touch(at("moved", b, 200));
  EXPECT_FALSE(b->is_activated);
  // The finger is back over the button when it lifts, so "ended" is passed on although the move
  // outside had dropped the pressed look.
  b->touch(at("ended", b));
  EXPECT_EQ(phases, (std::vector<std::string>{"began", "moved", "ended"}));
  // Released outside: no "ended" for the caller; disabled: not consumed.
  b->touch(at("began", b));
  b->touch(at("ended", b, 200));
  EXPECT_EQ(phases.back(), "began");
  b->enable(false);
  EXPECT_FALSE(b->touch(at("began", b)));
  // Without its own touch it only shows looks.
  o.touch = false;
  auto quiet = hli::new_toggle_button(o, [&](const pd::TouchEvent&, hli::ToggleButton&) { phases.push_back("x"); });
  EXPECT_FALSE(quiet->has_touch_listeners());
  quiet->set_filter("filter.grayscale");
  EXPECT_EQ((*quiet->items)["active"]->effect()->name, "filter.grayscale");
}

TEST_F(HudWidgets, TheLockedInfoBarWritesTheLevelAfterAPlainText) {
  globals().curr_lang = {{"intf_unlocks_at", {{"text", "Level "}}}};
  auto bar = hli::new_locked_info();
  bar->set_value(5);
  EXPECT_EQ(bar->text->text(), "Level 5");
  // The middle piece grows with the text plus 4 points, and the right end starts after the left 10
  // and that middle.
  EXPECT_FLOAT_EQ((*bar->items)["unlock_bg_middle"]->width(), bar->text->width() + 4);
  EXPECT_FLOAT_EQ((*bar->items)["unlock_bg_right"]->x, 10 + bar->text->width() + 4);
  // The lock on the right end stands clear of the level's last digit.
  const auto& lock = (*bar->items)["unlock_icon"];
  EXPECT_GE(lock->x - lock->width() / 2, bar->text->x + bar->text->width() + 2);
  globals().curr_lang = {{"intf_unlocks_at", {{"text", "From %s on"}, {"is_formated", true}}}};
  // The same bar reads the language table again on each new value, so a changed entry takes effect
  // without rebuilding it.
  bar->set_value(12);
  EXPECT_EQ(bar->text->text(), "From 12 on");
  // A format entry with no placeholder is never handed to a formatter.
  globals().curr_lang = {{"intf_unlocks_at", {{"text", "%n%n"}, {"is_formated", true}}}};
  bar->set_value(3);
  EXPECT_EQ(bar->text->text(), "%n%n");
}

TEST_F(HudWidgets, TheRentalClockShowsTheShareLeftAndEndsOnce) {
  int ends = 0;
  auto clock = hli::new_clock_timer([&] { ++ends; });
  platform::display::stage().root().insert(clock);
  const std::int64_t h = 3600;
  // Three of twelve hours are gone, so the pointer stands at 3 / 12 of 360 = 90 degrees. Each half
  // of the dial stands for six hours: the right one has three left, the left one is untouched.
  // Times go in as seconds and the remainders come out as milliseconds.
  clock->set(now - 3 * h, now + 9 * h);
  EXPECT_FLOAT_EQ(clock->pointer->rotation, 90);
  EXPECT_DOUBLE_EQ(clock->fill_right->fields["mask_rotation"].get<double>(), 90);
  EXPECT_DOUBLE_EQ(clock->fill_left->fields["mask_rotation"].get<double>(), -180);
  EXPECT_DOUBLE_EQ(clock->rent_time_left, 9 * h * 1000.0);
  EXPECT_DOUBLE_EQ(clock->right_time_left, 3 * h * 1000.0);
  EXPECT_DOUBLE_EQ(clock->left_time_left, 6 * h * 1000.0);
  // Over: the end is reported at once when played, and only once.
  clock->set(now - 2 * h, now - h);
  EXPECT_FLOAT_EQ(clock->pointer->rotation, 360);
  clock->play_continue_clock("play");
  frame_step(50);
  // A resume brings the clock up to date again, which must not report the same end twice.
  platform::input::bus().dispatch("system", {{"type", "applicationResume"}});
  frame_step(50);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(clock->ended);
  // A period that does not end after its start shows as ended.
  clock->set(now, now);
  EXPECT_FLOAT_EQ(clock->pointer->rotation, 360);
  EXPECT_DOUBLE_EQ(clock->rent_time_left, 0);
  // The clock must let go of the system events when destroyed, as the resume below still goes out
  // on the bus.
  clock->destroy();
  platform::input::bus().dispatch("system", {{"type", "applicationResume"}});
}

}  // namespace
