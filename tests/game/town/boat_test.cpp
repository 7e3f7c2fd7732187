// The boat's fishing rules: the wait between catches, the chance per cast
// and the shore the rod would reach; and what following the spin does.
#include <gtest/gtest.h>

#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "game/state/lib_stats.hpp"
#include "game/town/town_boat.hpp"

namespace hz = home_zorarerar;
using Json = nlohmann::json;

TEST(TownBoat, CatchesOnlyAfterTheWaitAndWithinTheChance) {
  struct Case {
    double now;
    Json last;
    int roll;
    const char* action;
  } cases[] = {
      {1000, nullptr, 50, "fishing_fish"},    {1000, nullptr, 51, "fishing_other"},
      {1000, 500, 1, "fishing_other"},        {1099, 500, 1, "fishing_other"},
      {1100, 500, 1, "fishing_fish"},         {5000, "soon", 10, "fishing_fish"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(hz::fishing_action(c.now, c.last, c.roll), c.action) << c.now << " " << c.last << " " << c.roll;
}

TEST(TownBoat, TheRodMayNotReachTheShoreItPointsTo) {
  const hz::NoWalk sea{60, 130};
  struct Case {
    float angle;
    bool mirrored, refused;
  } cases[] = {{70, true, true}, {70, false, false}, {120, false, true}, {120, true, false},
               {75, true, false}, {115.5f, false, true}};
  for (const auto& c : cases)
    EXPECT_EQ(hz::rod_reaches_shore(c.angle, c.mirrored, sea), c.refused) << c.angle << " " << c.mirrored;
}

TEST(TownBoat, FollowingTheSpinTiltsAndStopsOnce) {
  auto b = hz::new_boat(nullptr);
  b->start(0.5f);
  EXPECT_FLOAT_EQ(b->rotation, 3);
  EXPECT_TRUE(b->spray);
  EXPECT_FALSE(b->rings);
  EXPECT_FLOAT_EQ(b->find("waves")->xScale, -1) << "the spray points against the motion";
  b->start(0.5f);
  EXPECT_FLOAT_EQ(b->rotation, 3) << "the same speed changes nothing";
  b->start(0);
  EXPECT_FLOAT_EQ(b->speed, 0);
  EXPECT_FALSE(b->spray);
  EXPECT_TRUE(b->rings);
  b->isVisible = false;
  b->start(-0.5f);
  EXPECT_FLOAT_EQ(b->speed, 0) << "a hidden boat does not follow";
  b->isVisible = true;
  b->reset();
  EXPECT_TRUE(b->find("fishing_rod")->isVisible);
}

TEST(TownBoat, ACatchStoresItsTimeAddsTheFishAndCountsForTheFisherman) {
  auto b = hz::new_boat(nullptr);
  b->now = [] { return 123456.0; };
  lib_gamenetworks::reset();
  lib_gamenetworks::load();
  const int before = lib_stats::get_food_qty(hz::catch_fish_food_id);
  b->on_fishing({{"action", "catch_fish"}});
  EXPECT_EQ(lib_stats::get_game_data("last_fish_caught", true), 123456.0);
  EXPECT_EQ(lib_stats::get_food_qty(hz::catch_fish_food_id), before + 1);
  EXPECT_EQ(lib_gamenetworks::recorded_achievement("achievement_fisherman"), 1);
  b->on_fishing({{"action", "stop"}});
  EXPECT_EQ(lib_gamenetworks::recorded_achievement("achievement_fisherman"), 1) << "only a catch counts";
  lib_gamenetworks::reset();
}
