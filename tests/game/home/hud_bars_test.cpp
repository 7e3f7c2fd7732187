// The HUD's need gauges, level display and currency counters as the game
// state moves them.
#include <gtest/gtest.h>

#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/home/interface/overlay_openers.hpp"
#include "game/home/interface/widgets.hpp"
#include "platform/input/touch.hpp"
#include "platform/particles/particles.hpp"
#include "tests/game/home/hud_fixture.hpp"

namespace {

class HudBars : public Hud {
 protected:
  hli::StatusMenuPtr gauges() {
    return std::dynamic_pointer_cast<hli::StatusMenu>(hli::module().main_interface->item("status"));
  }
  hli::LevelDisplayPtr level() {
    return std::dynamic_pointer_cast<hli::LevelDisplay>(hli::module().main_interface->item("level"));
  }
  hli::CurrencyDisplayPtr purse(const char* key) {
    return std::dynamic_pointer_cast<hli::CurrencyDisplay>(hli::module().main_interface->item(key));
  }
  std::size_t critical_events() { return heard["check_critical_status"].size(); }
  // The widgets are driven by hand: the game state's own updates stay off.
  void hold_updates() { lib_stats::store().updates_disabled = true; }
};

TEST_F(HudBars, AGaugeMarksItsNeedAtTwentyFiveAndBelow) {
  open("home_kitchen");
  auto food = gauges()->gauge("food");
  struct Case {
    double value;
    bool mark;
    float offset;
  } cases[] = {{26, false, 14 - 28 * 0.26f}, {25, true, 7}, {0, true, 14}, {120, false, -14}, {-5, true, 14}};
  for (const auto& c : cases) {
    EXPECT_EQ(hli::set_status("food", c.value, true), std::clamp(c.value, 0.0, 100.0));
    EXPECT_EQ(food->critical(), c.mark) << c.value;
    EXPECT_FLOAT_EQ(food->fill_offset(), c.offset) << c.value;
  }
  EXPECT_TRUE(hli::set_status("thirst", 50).is_null());
  EXPECT_FALSE(hli::get_status("thirst"));
}

TEST_F(HudBars, AnAnimatedDropSettlesTheMarkAtTheCriticalLine) {
  open("home_kitchen");
  hold_updates();
  auto food = gauges()->gauge("food");
  hli::set_status("food", 40, true);
  record("check_critical_status");
  hli::set_status("food", 10);
  // 30 points at 28 ms: the line (15 points down) after 420 ms, the end at 840.
  frame_step(400);
  EXPECT_EQ(critical_events(), 0u);
  EXPECT_FALSE(food->critical());
  frame_step(60);
  EXPECT_EQ(critical_events(), 1u);
  EXPECT_TRUE(food->critical());
  // The moving need stays out of the decay until the end.
  const double fun = stat("fun");
  const double stored_food = stat("food");
  lib_stats::apply_decay(600);
  EXPECT_EQ(stat("food"), stored_food);
  EXPECT_LT(stat("fun"), fun);
  frame_step(420);
  EXPECT_EQ(critical_events(), 2u);
  EXPECT_FLOAT_EQ(food->fill_offset(), 14 - 28 * 0.10f);
  // A move that ends on 25 is one leg; the same value again does nothing.
  hli::set_status("food", 25);
  frame_step(500);
  EXPECT_EQ(critical_events(), 3u);
  hli::set_status("food", 25);
  frame_step(50);
  EXPECT_EQ(critical_events(), 3u);
}

TEST_F(HudBars, FillingFromHalfTakesItsTime) {
  open("home_kitchen");
  auto fun = gauges()->gauge("fun");
  hli::set_status("fun", 50, true);
  hli::set_status("fun", 120);
  frame_step(1300);
  EXPECT_GT(fun->fill_offset(), -14);
  frame_step(150);
  EXPECT_FLOAT_EQ(fun->fill_offset(), -14);
}

TEST_F(HudBars, PressingAGaugeLeadsToItsRoomOrRecentresTheEyes) {
  auto& hud = open("home_kitchen");
  record("update_character");
  auto food = gauges()->gauge("food");
  auto bed = gauges()->gauge("sleep");
  EXPECT_TRUE(food->is_selected);
  auto tap = [&](const hli::StatusButtonPtr& g, float lift_dx) {
    const auto b = g->button->content_bounds();
    const float x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
    platform::input::touch("began", x, y, 3, frame_ms);
    frame_step(20);
    platform::input::touch("ended", x + lift_dx, y, 3, frame_ms);
    frame_step(1200);
  };
  const std::size_t before = heard["update_character"].size();
  tap(food, 0);
  EXPECT_EQ(scene::current_name(), "home_kitchen");
  EXPECT_EQ(heard["update_character"].size(), before + 1);
  // Slid off before the release: the glow goes off and nothing happens.
  tap(bed, 200);
  EXPECT_FALSE(bed->is_activated);
  EXPECT_EQ(scene::current_name(), "home_kitchen");
  tap(bed, 0);
  EXPECT_EQ(scene::current_name(), "home_bedroom");
  EXPECT_TRUE(bed->is_selected);
  EXPECT_FALSE(food->is_selected);
  EXPECT_TRUE(hud.is_enabled);
  EXPECT_TRUE(bed->button->enabled());
}

// A release on the badge opens the rewards of the shown level; one that
// slid off, one the system cancelled, or one while a dialog is open, only
// recentres the pet's eyes.
TEST_F(HudBars, TappingTheLevelBadge) {
  lib_stats::set_stats_data("level", 3, true);
  auto& hud = open("home_kitchen");
  hold_updates();
  record("update_character");
  auto l = level();
  auto eyes = [&] {
    int n = 0;
    for (auto& e : heard["update_character"]) n += e.value("reset_eyes", false) == true;
    return n;
  };
  auto tap = [&](float lift_dx, const char* lift = "ended") {
    const auto b = l->badge->content_bounds();
    const float x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
    platform::input::touch("began", x, y, 4, frame_ms);
    frame_step(20);
    platform::input::touch(lift, x + lift_dx, y, 4, frame_ms);
    frame_step(1200);
  };
  tap(200);
  EXPECT_EQ(eyes(), 1) << "a release off the badge still recentres the eyes";
  EXPECT_FALSE(hud.has_item("popup_dialog"));
  EXPECT_TRUE(hud.is_enabled);
  tap(0, "cancelled");
  EXPECT_EQ(eyes(), 2) << "a cancelled touch on the badge only lets go";
  EXPECT_FALSE(hud.has_item("popup_dialog"));
  EXPECT_FALSE(l->is_touch);
  tap(0);
  EXPECT_EQ(eyes(), 3);
  ASSERT_TRUE(hud.has_item("popup_dialog"));
  EXPECT_EQ(hud.item("popup_dialog")->name, "new_rewards_dialog");
  EXPECT_FALSE(l->is_touch);
  EXPECT_TRUE(hud.is_enabled);
  const auto dialog = hud.item("popup_dialog");
  platform::display::TouchEvent release;
  release.phase = "ended";
  l->touch(release);
  EXPECT_EQ(eyes(), 4);
  EXPECT_EQ(hud.item("popup_dialog"), dialog);
  EXPECT_FALSE(l->is_touch);
}

TEST_F(HudBars, TheLevelBarRunsPastFullIntoTheNextLevel) {
  lib_stats::set_stats_data("level", 4, true);
  lib_stats::set_stats_data("progress", 30, true);
  open("home_kitchen");
  hold_updates();
  auto l = level();
  EXPECT_EQ(l->get_level(), 4);
  frame_step(800);
  ASSERT_FLOAT_EQ(l->fill_position(), -72 + 144 * 0.3f);
  // Forward: eased over 43.2 of the bar's 144 points at 5 ms a point, 216 ms.
  hli::set_level(std::nullopt, 60);
  // Sparkles run along the bar while it moves.
  auto sparkles = platform::particles::find_emitter("UI_E_PROGRESS");
  ASSERT_TRUE(sparkles);
  EXPECT_TRUE(sparkles->is_active());
  frame_step(195);
  EXPECT_LT(l->fill_position(), -72 + 144 * 0.6f - 0.05f);
  frame_step(40);
  EXPECT_FLOAT_EQ(l->fill_position(), -72 + 144 * 0.6f);
  EXPECT_EQ(l->get_level(), 4);
  // Behind with a level gained: to the end, the new number and its reward,
  // then from empty to the new progress.
  const double coins = stat("coins");
  lib_stats::set_stats_data("level", 5, true);
  hli::set_level(5, 20);
  frame_step(800);
  EXPECT_EQ(l->get_level(), 5);
  EXPECT_EQ(l->number->text(), "5");
  EXPECT_EQ(stat("coins"), coins + hli::get_level_reward(5)["coins"].get<double>());
  // The level-up popup was scheduled and has opened.
  ASSERT_TRUE(hli::module().main_interface->item("popup_dialog"));
  EXPECT_EQ(hli::module().main_interface->item("popup_dialog")->name, "new_rewards_dialog");
  EXPECT_FLOAT_EQ(l->fill_position(), -72 + 144 * 0.2f);
  // Unchanged progress with a level gained: only the number and reward.
  lib_stats::set_stats_data("level", 6, true);
  hli::set_level(std::nullopt, 20);
  EXPECT_EQ(l->get_level(), 6);
  // Without transitions the number changes silently.
  const double after = stat("coins");
  hli::set_level(9, 50, true);
  EXPECT_EQ(l->get_level(), 9);
  EXPECT_EQ(stat("coins"), after);
}

TEST_F(HudBars, TheVerticalBadgeFillsAndShowsACriticalNeed) {
  globals().mirtal_settings["ui_direction"] = "vertical";
  open("home_kitchen");
  auto l = level();
  ASSERT_TRUE(l->vertical);
  hli::set_level(std::nullopt, 99, true);
  EXPECT_GT(l->fill_position(), -12);
  hli::set_level(std::nullopt, 100, true);
  EXPECT_FLOAT_EQ(l->fill_position(), -12);
  // An animated move sends a burst of sparkles after the rising fill; the
  // HUD's end takes them away.
  hli::set_level(std::nullopt, 10, true);
  hli::set_level(std::nullopt, 60);
  EXPECT_TRUE(platform::particles::find_emitter("E_LEVEL_PROGRESS"));
  // 25 ms a point of the fill's rise: 12.125 points take about 303 ms.
  const float sixty = 13 - 25 * 0.6f * 0.97f;
  frame_step(280);
  EXPECT_GT(l->fill_position(), sixty + 0.05f);
  frame_step(60);
  EXPECT_NEAR(l->fill_position(), sixty, 1e-3);
  hli::set_status("health", 80, true);
  hli::set_status("fun", 80, true);
  hli::set_status("sleep", 80, true);
  hli::set_status("food", 80, true);
  EXPECT_FALSE(l->mark->isVisible);
  hli::set_status("food", 20, true);
  EXPECT_TRUE(l->mark->isVisible);
  hli::destroy_interface();
  EXPECT_FALSE(platform::particles::find_emitter("E_LEVEL_PROGRESS"));
}

TEST_F(HudBars, BothCountersTakeTheWiderAmount) {
  auto& hud = open("home_kitchen");
  auto coins = purse("coins_display"), diamonds = purse("diamonds_display");
  hli::set_coins(1000);
  hli::set_diamonds(7);
  EXPECT_EQ(coins->amount->text(), "1 000");
  const float w = coins->content_width();
  EXPECT_FLOAT_EQ(coins->find("bar_middle")->width(), w);
  EXPECT_FLOAT_EQ(diamonds->find("bar_middle")->width(), w);
  EXPECT_FLOAT_EQ(diamonds->amount->x, -16);
  // The top row follows the coin bar's far end.
  const float shop_x = hud.item("button_shop")->x;
  hli::set_coins(1000000);
  EXPECT_LT(hud.item("button_shop")->x, shop_x);
  EXPECT_FLOAT_EQ(diamonds->find("bar_middle")->width(), coins->content_width());
  hli::set_coins(-5);
  EXPECT_EQ(coins->amount->text(), "0");
  // Without shops the counters never react, not even when the wheel of
  // fortune closes and hands them back.
  settings::set("disable_shop", true);
  hud.enable(true);
  EXPECT_FALSE(coins->enabled());
  hli::enable_coins(true);
  EXPECT_FALSE(coins->enabled());
  EXPECT_FALSE(diamonds->enabled());
  settings::set("disable_shop", false);
  hud.enable(true);
  EXPECT_TRUE(coins->enabled());
}

}  // namespace
