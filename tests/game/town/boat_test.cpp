// The boat's fishing rules: the wait between catches, the chance per cast
// and the shore the rod would reach; and what following the spin does.
#include <algorithm>

#include <gtest/gtest.h>

#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "game/state/lib_stats.hpp"
#include "game/town/town_boat.hpp"
#include "game/town/town_particles.hpp"
#include "platform/particles/particles.hpp"
#include "platform/anim/timers.hpp"
#include "platform/anim/transitions.hpp"

namespace hz = home_zorarerar;
using Json = nlohmann::json;

// The cases pin both edges of a catch. A roll of 50 still catches and 51 does not. With the last
// catch at 500, a cast at 1099 is 599 later and too early, while 1100 is 600 later and may catch.
// A last time that is null or no number, such as "soon", counts as no earlier catch, so there is
// no wait.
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

// The mirrored rod is checked against the low end of the sea and the plain one against the high
// end. With the sea from 60 to 130, a mirrored rod at 70 is 10 from its shore and refused, at 75
// it is 15 away and allowed. A plain rod at 115.5 is 14.5 from 130 and refused.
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
  // Starting again at the same speed must not add to the tilt, so the rotation stays 3 and does
  // not grow to 6.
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
  // The boat reads its time through this replaceable function, so the stored catch time can be
  // compared exactly.
  b->now = [] { return 123456.0; };
  lib_gamenetworks::reset();
  lib_gamenetworks::load();
  // The stats are not reset in this test, so the fish is checked as a difference from the stock
  // held before.
  const int before = lib_stats::get_food_qty(hz::catch_fish_food_id);
  b->on_fishing({{"action", "catch_fish"}});
  EXPECT_EQ(lib_stats::get_game_data("last_fish_caught", true), 123456.0);
  EXPECT_EQ(lib_stats::get_food_qty(hz::catch_fish_food_id), before + 1);
  EXPECT_EQ(lib_gamenetworks::recorded_achievement("achievement_fisherman"), 1);
  b->on_fishing({{"action", "stop"}});
  EXPECT_EQ(lib_gamenetworks::recorded_achievement("achievement_fisherman"), 1) << "only a catch counts";
  lib_gamenetworks::reset();
}

// A boat that stops levels out with one swing the other way (to -1, then
// +0.75, then 0 within 400 ms) and then rocks gently at rest until it moves.
TEST(TownBoat, StoppingSwingsOnceThenRocksGentlyUntilItMoves) {
  namespace anim = platform::anim;
  // Timers and transitions are shared by the whole process. They are reset before and after,
  // because this test counts its own time from 0 and a leftover timer would mix in.
  anim::timers().reset();
  anim::transitions().reset();
  // The boat gets a raw pointer to this node, so the shared pointer is kept until the test ends.
  auto water = std::make_shared<platform::display::Node>();
  auto b = hz::new_boat(water.get());
  double now = 0;
  // Runs the clocks for the given time and gathers the lowest and highest tilt. The clock carries
  // on from one call to the next. Both bounds start at the current rotation, and steps of 2 ms are
  // fine enough to meet the peaks within the tolerance of 0.05.
  auto pass = [&](double ms, float& lo, float& hi) {
    lo = hi = b->rotation;
    for (const double end = now + ms; now < end;) {
      now += 2;
      anim::timers().update(now);
      anim::transitions().update(now);
      lo = std::min(lo, b->rotation);
      hi = std::max(hi, b->rotation);
    }
  };
  float lo = 0, hi = 0;
  b->start(0.5f);
  b->start(0);
  pass(400, lo, hi);
  EXPECT_NEAR(lo, -1, 0.05) << "the swing goes against the former tilt";
  EXPECT_NEAR(hi, 0.75, 0.05) << "and comes back a quarter smaller";
  pass(2400, lo, hi);
  EXPECT_NEAR(lo, -0.5, 0.05) << "then the gentle wobble of a boat at rest";
  EXPECT_NEAR(hi, 0.5, 0.05);
  b->start(-0.5f);
  pass(600, lo, hi);
  // Equal bounds of -3 over 600 ms show that the tilt did not change at all, so starting must also
  // have ended the wobble at rest.
  EXPECT_FLOAT_EQ(lo, -3) << "a moving boat only tilts";
  EXPECT_FLOAT_EQ(hi, -3);
  b->reset();
  pass(600, lo, hi);
  EXPECT_FLOAT_EQ(lo, 0);
  EXPECT_FLOAT_EQ(hi, 0);
  anim::timers().reset();
  anim::transitions().reset();
}

// Rings switched on twice before the first burst turns into one ring a second
// still settle to one a second, not a burst at every frame.
TEST(TownBoat, RingsSwitchedOnTwiceStillComeOneASecond) {
  namespace anim = platform::anim;
  namespace pp = platform::particles;
  anim::timers().reset();
  pp::cleanup();
  hz::init_town_particles();
  lib_stats::store().viroridi_position = nullptr;
  auto w = hz::World::create();
  ASSERT_TRUE(w->layers.count("map"));
  auto& layer = w->layers["character"];
  auto b = hz::new_boat(layer.get());
  // Places the boat by a point in content coordinates, turned into the layer's own, so the spot
  // does not depend on how the world has moved the layer.
  const auto on_screen = layer->content_to_local(240, 250);
  b->x = on_screen.x;
  b->y = on_screen.y;
  b->world = w;
  double now = 0;
  pp::update(now);
  auto pass = [&](double ms) {
    for (const double end = now + ms; now < end;) {
      now += 1000.0 / 60;
      anim::timers().update(now);
      pp::update(now);
    }
  };
  // The second call comes 50 ms in, while the first burst of 100 ms is still running. If that left
  // a burst repeating, the next 1500 ms would hold about 90 frames with rings in each, far over
  // the limit of 10.
  b->water_rings(true);
  pass(50);
  b->water_rings(true);
  pass(1500);
  // The burst repeats at every frame of its first 100 ms, then one ring a second.
  EXPECT_LE(pp::live_count(), 10u);
  b->water_rings(false);
  // No update runs between switching off and this count, so the rings on screen must go at once
  // and not fade out.
  EXPECT_EQ(pp::live_count(), 0u);
  w->on_destroy();
  pp::cleanup();
  anim::timers().reset();
}
