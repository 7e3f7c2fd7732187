/*
 * Tests when the wheel of fortune may be spun, how the wheel toy spins and breaks, and how
 * overlays and prizes act on the HUD. The rule test writes a stamp to the game data and asks for
 * the answer at once. The opener tests first enter a real room through go(), then open and close
 * overlays while frame_step lets the transitions run. Scenes and ads are shared state, so the
 * opener fixture resets them in TearDown.
 */
#include <gtest/gtest.h>

#include "game/activities/activities.hpp"

#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/overlay_openers.hpp"
#include "game/home/rooms/home_room.hpp"
#include "game/home/rooms/wheel_toy_room.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/shops/shop_frame.hpp"
#include "tests/game/home/room_fixture.hpp"

namespace hli = home_lib_interface;
namespace scene = platform::scene;

class WheelRuleTest : public RoomTest {};

TEST_F(WheelRuleTest, WhenTheWheelIsAvailableAndFree) {
  struct Case {
    const char* what;
    Json last;  // seconds before now, or a raw value
    bool raw, visit;
    bool available, free;
  };
  // The limit is 86400 s and counts as reached: 86399 s ago is not yet free, 86400 is. Values that
  // cannot be a past spin (null, a text, a time ahead of now) count as free, and a visit turns off
  // both answers.
  const Case cases[] = {
      {"never spun", nullptr, true, false, true, true},
      {"86399 s ago", 86399, false, false, true, false},
      {"86400 s ago", 86400, false, false, true, true},
      {"10 s ago", 10, false, false, true, false},
      {"a clock set back a day", -86400, false, false, true, true},
      {"a text", "yesterday", true, false, true, true},
      {"during a visit", nullptr, true, true, false, false},
  };
  for (const auto& c : cases) {
    // Raw rows are stored as they stand; the others become a stamp, so 10 gives now - 10 and
    // -86400 gives a stamp one day ahead of now.
    Json v = c.raw ? c.last : Json(now - c.last.get<long long>());
    lib_stats::set_game_data("wof_last_spin", v, true);
    // Friend mode goes on after the stamp is written and off at the end of the row, so the writes
    // happen outside a visit.
    lib_stats::store().friend_mode = c.visit;
    const auto [available, free] = hli::check_wheel_of_fortune();
    EXPECT_EQ(available, c.available) << c.what;
    EXPECT_EQ(free, c.free) << c.what;
    lib_stats::store().friend_mode = false;
  }
  EXPECT_TRUE(platform::log::contains("wof_last_spin is not a time"));
}

TEST_F(WheelRuleTest, TheToySpinsRestartsAndBreaks) {
  int taps = 0;
  inv::WofToyParams p;
  p.x = 380;
  p.y = 293;
  p.callback = [&] { ++taps; };
  auto toy = inv::new_wof_toy(p);
  platform::display::adopt(nullptr, toy);
  auto wheel = toy->item_of("wheel");
  int done = 0;
  toy->spin(false, [&] { ++done; });
  EXPECT_EQ(done, 1) << "at once";
  EXPECT_FLOAT_EQ(wheel->rotation, 0);
  int first = 0, second = 0;
  toy->spin(true, [&] { ++first; });
  frame_step(500);
  const float mid = wheel->rotation;
  // This restarts a spin that is 500 ms old. The new one drops the first callback and makes two
  // full turns, 720 degrees, on from the current angle, which is why mid is read just before.
  toy->spin(true, [&] { ++second; });
  frame_step(1600);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_NEAR(wheel->rotation, mid + 720, 0.01);
  tap(380, 260);
  EXPECT_EQ(taps, 1);
  toy->enable(false);
  tap(380, 260);
  EXPECT_EQ(taps, 1) << "a disabled toy lets the touch through";
  toy->enable(true);
  // Breaking mid-spin: the spin's callback never comes, two more turns from where it is.
  int spun = 0, broke = 0;
  toy->spin(true, [&] { ++spun; });
  frame_step(300);
  const float at = wheel->rotation;
  toy->break_apart([&] { ++broke; });
  frame_step(1100);
  EXPECT_EQ(spun, 0);
  EXPECT_EQ(broke, 1);
  EXPECT_NEAR(wheel->rotation, at + 720, 0.01);
  EXPECT_FLOAT_EQ(wheel->y, -23.5f);
  EXPECT_FLOAT_EQ(toy->item_of("leg_back")->rotation, 80);
  tap(380, 280);
  EXPECT_EQ(taps, 1) << "broken: no taps";
  toy->destroy();
  // Without a callback the toy never reacts.
  auto quiet = inv::new_wof_toy({});
  platform::display::adopt(nullptr, quiet);
  quiet->x = 100;
  quiet->y = 200;
  EXPECT_FALSE(quiet->has_touch_listeners()) << "a toy without a callback lets every touch through";
  quiet->destroy();
}

// The openers over a running HUD.
class OverlayOpenersTest : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    home_rooms::register_rooms();
    shops::register_scenes();
    activities::register_scenes();
    lib_ads::reset();
  }
  // Undoes things in reverse: the HUD goes while its scene still stands, then the scenes, and the
  // base fixture last.
  void TearDown() override {
    hli::destroy_interface();
    scene::reset();
    lib_ads::reset();
    RoomTest::TearDown();
  }
  hli::MainInterface& go(const std::string& room) {
    EXPECT_TRUE(scene::goto_scene(room));
    frame_step(300);
    return *hli::module().main_interface;
  }
};

TEST_F(OverlayOpenersTest, CookingOverlaysOpenCloseAndARefusedOneKeepsTheHud) {
  record("analytics_event");
  auto& hud = go("home_kitchen");
  hli::show_cooking_scene(true, std::nullopt, "no_such_kind");
  frame_step(50);
  EXPECT_TRUE(hud.isVisible) << "a refused overlay keeps the HUD shown";
  EXPECT_TRUE(platform::log::contains("could not be opened"));
  hli::show_cooking_scene(true, std::nullopt, "bread");
  frame_step(400);
  EXPECT_EQ(scene::overlay_name(), "baking_scene");
  EXPECT_FALSE(hud.isVisible);
  hli::show_cooking_scene(false, false);
  frame_step(400);
  EXPECT_TRUE(scene::overlay_name().empty());
  EXPECT_TRUE(hud.isVisible);
  bool exit_logged = false;
  // value() falls back to an empty text, so events without a log_name are passed over; the exit
  // event may stand anywhere in the list.
  for (auto& e : heard["analytics_event"]) exit_logged |= e.value("log_name", "") == "baking_scene_exit";
  EXPECT_TRUE(exit_logged);
  EXPECT_EQ(hli::cooking_scene_name("grill"), "baking_scene_grill");
  EXPECT_EQ(hli::cooking_scene_name("ice"), "baking_scene_ice");
}

TEST_F(OverlayOpenersTest, TheWheelHidesTheHudAndClosesWithThePetsAction) {
  // A null stamp makes the wheel available. It has to be written before go() builds the room,
  // since the toy is expected there as soon as the room stands.
  lib_stats::set_game_data("wof_last_spin", nullptr, true);
  auto& hud = go("home_livingroom");
  auto* sc = dynamic_cast<home_rooms::RoomScene*>(scene::current());
  ASSERT_TRUE(sc && sc->room);
  auto toy = std::dynamic_pointer_cast<inv::WofToy>(sc->room->item("wof_toy"));
  ASSERT_TRUE(toy) << "the wheel is available: the toy stands in the room";
  // A tap spins it, then the wheel opens for a free spin with the coin bars off.
  auto c = toy->local_to_content(0, -39);
  tap(c.x, c.y);
  // The toy test sees a spin end within 1600 ms, so 1700 ms leaves time for it to finish and open
  // the overlay.
  frame_step(1700);
  EXPECT_EQ(scene::overlay_name(), "wheel_of_fortune");
  EXPECT_FALSE(hud.layer("status")->isVisible);
  EXPECT_TRUE(hud.layer("currency")->isVisible);
  auto coins = std::dynamic_pointer_cast<platform::widget::PushButton>(hud.item("coins_display"));
  ASSERT_TRUE(coins);
  EXPECT_FALSE(coins->enabled());
  hli::show_wheel_of_fortune(false);
  frame_step(300);
  EXPECT_TRUE(scene::overlay_name().empty());
  EXPECT_TRUE(hud.layer("status")->isVisible);
  EXPECT_FALSE(hud.layer("home_menu")->isVisible);
  EXPECT_TRUE(coins->enabled());
  EXPECT_EQ(heard_actions().back(), "idle");
  // On the sofa, with and without a banner.
  struct Case {
    bool ads, banner;
    const char* action;
  };
  // l_sofa_drop needs both the showAds setting and a banner; with either one missing the action is
  // sofa_drop.
  for (const Case k : {Case{true, true, "l_sofa_drop"}, Case{false, true, "sofa_drop"}, Case{true, false, "sofa_drop"}}) {
    settings::set("showAds", k.ads);
    lib_ads::test_switch::banner(k.banner);
    sc->room->pet()->current_state = "sofa";
    hli::show_wheel_of_fortune(true, false);
    frame_step(100);
    hli::show_wheel_of_fortune(false);
    frame_step(100);
    EXPECT_EQ(heard_actions().back(), k.action) << k.ads << k.banner;
  }
  // The pet falls off the sofa: the toy breaks apart 300 ms later and is gone.
  sc->room->pet()->current_state = "floor";
  lib_stats::set_game_data("wof_last_spin", now, true);
  toy = std::dynamic_pointer_cast<inv::WofToy>(sc->room->item("wof_toy"));
  ASSERT_TRUE(toy);
  home_rooms::break_wheel_toy(*sc);
  // 200 ms falls short of the 300 ms delay, so the toy must still be there. The next 1500 ms bring
  // the total to 1700, past the 300 + 1100 = 1400 that cover the delay and the break.
  frame_step(200);
  EXPECT_TRUE(sc->room->item("wof_toy")) << "300 ms later";
  frame_step(1500);
  EXPECT_FALSE(sc->room->item("wof_toy"));
}

TEST_F(OverlayOpenersTest, PrizesFlyInIndependently) {
  auto& hud = go("home_kitchen");
  const int fish = lib_stats::get_food_qty(43);
  dice = {1, 2};
  hli::give_prize(43);
  hli::give_prize(52);
  std::vector<platform::display::NodePtr> flying;
  // rfind with position 0 matches only at the start of the key, so this picks the names that begin
  // with "prize_".
  for (auto& [k, v] : *hud.items)
    if (k.rfind("prize_", 0) == 0) flying.push_back(v);
  ASSERT_EQ(flying.size(), 2u) << "two names";
  EXPECT_EQ(lib_stats::get_food_qty(43), fish + 1);
  bool potion_size = false;
  for (auto& f : flying) potion_size |= f->width() == 72;
  EXPECT_TRUE(potion_size) << "the potion flies with its 72 x 65 picture";
  hli::give_prize(99999);
  frame_step(1400);
  for (auto& [k, v] : *hud.items) EXPECT_NE(k.rfind("prize_", 0), 0u) << k << " still there";
}
