// The town's effects: at most three rockets in the air, effects made once
// and removed by name, the volcano started and stopped only once each.
#include <gtest/gtest.h>

#include <string>

#include "game/town/town_particles.hpp"
#include "platform/display/node.hpp"
#include "platform/particles/particles.hpp"

namespace hz = home_zorarerar;
namespace pp = platform::particles;

TEST(TownParticles, AFourthRocketWaitsForOneOfThreeToBurst) {
  // Rockets and emitters are shared by the whole process, so the count is brought back to zero
  // before the launches below.
  hz::destroy_town_particles();
  // No particle update runs between these calls, so no rocket can burn out: the fourth call finds
  // three in the air and the count stays at 3.
  for (int i = 0; i < 4; ++i) hz::fireworks_particles({.play = true});
  EXPECT_EQ(hz::rockets_in_flight(), 3);
  ASSERT_TRUE(pp::find_emitter("E_FW_EXPLOSION_3"));
  hz::destroy_town_particles();
  EXPECT_FALSE(pp::find_emitter("E_FW_LAUNCHER"));
  EXPECT_FALSE(pp::find_type("P_FW_ROCKET"));
  EXPECT_EQ(hz::rockets_in_flight(), 0);
  hz::destroy_town_particles();  // nothing left: nothing happens
}

TEST(TownParticles, TheVolcanoStartsAndStopsOnce) {
  auto e = hz::volcano_particles({.play = true});
  ASSERT_TRUE(e);
  EXPECT_TRUE(e->is_active());
  EXPECT_EQ(hz::volcano_particles({.play = true}), e) << "made once, shared by name";
  hz::volcano_particles({.stop = true});
  EXPECT_FALSE(e->is_active());
  // Stopping an emitter that already stands still must leave it stopped.
  hz::volcano_particles({.stop = true});
  EXPECT_FALSE(e->is_active());
  hz::destroy_town_particles();
}

TEST(TownParticles, AFountainCallWithStopRestartsOnlyTheJetsItNames) {
  hz::EffectOptions all;
  for (auto& j : all.jets) j.play = true;
  hz::fountain_particles(all);
  hz::EffectOptions one;
  one.stop = true;
  // Jets count from 0 but emitter names from 1, so jets[0] drives E_FOUNTAIN_1. The other two
  // entries keep play unset, so the stop holds for them.
  one.jets[0] = {-32.f, -108.f, -30, true};
  hz::fountain_particles(one);
  EXPECT_TRUE(pp::find_emitter("E_FOUNTAIN_1")->is_active());
  EXPECT_FLOAT_EQ(pp::find_emitter("E_FOUNTAIN_1")->y, -108);
  EXPECT_FALSE(pp::find_emitter("E_FOUNTAIN_2")->is_active());
  EXPECT_FALSE(pp::find_emitter("E_FOUNTAIN_3")->is_active());
  hz::destroy_town_particles();
}

TEST(TownParticles, TheGardensBurstsAreMadeOnceAndGoWithTheTown) {
  auto leaves = hz::garden_leaves_particles({.play = true});
  auto hay = hz::garden_hay_particles({.play = true});
  ASSERT_TRUE(leaves && hay);
  // Even without play, the call hands back the emitter already made.
  EXPECT_EQ(hz::garden_leaves_particles({}), leaves);
  hz::destroy_town_particles();
  EXPECT_FALSE(pp::find_emitter("E_GARDEN_LEAVES"));
  EXPECT_FALSE(pp::find_type("P_GARDEN_HAY"));
}

// Each rocket that burns out bursts through the next of the three explosion
// emitters (1, 2, 3, then 1 again) and frees its place, so the next tap
// launches again.
TEST(TownParticles, EachBurstTakesTheNextExplosionAndFreesItsRocket) {
  hz::destroy_town_particles();
  // Updates take absolute milliseconds, so the last frame's time is forgotten before this test
  // starts its own clock at 0.
  pp::reset_last_frame_time();
  double now = 0;
  pp::update(now);
  auto group = platform::display::new_group();
  const char* const order[] = {"E_FW_EXPLOSION_1", "E_FW_EXPLOSION_2", "E_FW_EXPLOSION_3", "E_FW_EXPLOSION_1"};
  for (const char* expected : order) {
    SCOPED_TRACE(expected);
    ASSERT_TRUE(hz::fireworks_particles({.play = true, .x = 160.f, .y = 300.f, .group = group.get()}));
    EXPECT_EQ(hz::rockets_in_flight(), 1);
    // The mark -1000 is set afresh each round; a burst moves its emitter to the rocket, so a
    // changed y shows which one was used.
    for (const char* e : {"E_FW_EXPLOSION_1", "E_FW_EXPLOSION_2", "E_FW_EXPLOSION_3"}) pp::find_emitter(e)->y = -1000;
    // About 156 frames of 16.7 ms outlast the rocket's flight; now carries on between rounds, so
    // time never runs backwards.
    for (const double end = now + 2600; now < end;) pp::update(now += 1000.0 / 60);
    EXPECT_EQ(hz::rockets_in_flight(), 0);
    // Both sides must agree for each emitter, so the expected one moved and the other two did not.
    for (const char* e : {"E_FW_EXPLOSION_1", "E_FW_EXPLOSION_2", "E_FW_EXPLOSION_3"})
      EXPECT_EQ(pp::find_emitter(e)->y != -1000, std::string(e) == expected) << e;
  }
  hz::destroy_town_particles();
}
