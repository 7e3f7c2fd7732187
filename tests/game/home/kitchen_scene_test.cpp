// The kitchen's tap and oven as scenes on the loop.
#include <gtest/gtest.h>

#include "platform/particles/particles.hpp"
#include "tests/game/home/room_scene_fixture.hpp"

namespace {

class KitchenSceneTest : public RoomSceneTest {
 protected:
  home_rooms::RoomScene* enter() {
    lib_stats::set_game_data("kitchen_visited", true, true);
    auto* sc = go("home_kitchen");
    EXPECT_TRUE(sc && sc->room);
    return sc;
  }
  bool dripping() {
    auto e = platform::particles::find_emitter("KIT_E_WATERDRIP");
    return e && e->is_active();
  }
};

TEST_F(KitchenSceneTest, ATapFixedExactly900SecondsAgoDoesNotDripAgain) {
  lib_stats::set_game_data("kitchen_sink_last_fix", now - 900);
  for (int i = 0; i < 20; ++i) {
    enter();
    EXPECT_FALSE(dripping()) << "900 s is not more than the delay";
    EXPECT_TRUE(game("kitchen_sink_drip").is_null());
    platform::scene::reset(true);
  }
}

TEST_F(KitchenSceneTest, ADrippingTapDripsOnEntryAndATouchFixesIt) {
  lib_stats::set_game_data("kitchen_sink_drip", 1);
  auto* sc = enter();
  ASSERT_TRUE(dripping());
  if (auto pet = sc->room->pet()) pet->x = 420;  // out of the way
  auto sink = sc->room->item("sink");
  const auto b = sink->content_bounds();
  h->tap_at((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  EXPECT_FALSE(dripping());
  EXPECT_TRUE(game("kitchen_sink_drip").is_null());
  EXPECT_TRUE(game("kitchen_sink_last_fix").is_number());
  bool fixed = false;
  for (auto& e : heard["daily_challenge"]) fixed = fixed || e.value("task", "") == "kitchen_tap_fix";
  EXPECT_TRUE(fixed);
}

TEST_F(KitchenSceneTest, AStoredOvenFoodSteamsAtTheFirstOpeningOnly) {
  lib_stats::set_game_data("oven_food_id", 1);
  auto* sc = enter();
  auto oven = std::dynamic_pointer_cast<inv::Furniture>(sc->room->item("oven"));
  ASSERT_TRUE(oven && oven->item_of("food"));
  auto strip = std::dynamic_pointer_cast<platform::display::Sprite>(oven->item_of("oven_timer"));
  ASSERT_TRUE(strip);
  EXPECT_EQ(strip->frame(), 9) << "restored as baked";
  oven->open(true);
  auto steam = platform::particles::find_emitter("KIT_E_SMOKE");
  ASSERT_TRUE(steam && steam->is_active());
  EXPECT_EQ(game("oven_food_smoked"), 1);
  steam->stop();
  oven->open(false);
  oven->open(true);
  EXPECT_FALSE(steam->is_active()) << "once for this food";
}

}  // namespace
