/*
 * Starts particle presets by name and checks what comes out: how many particles of a type live,
 * where they are and how they fade. An init call registers types and emitters in the shared
 * particle registry; placed() then finds an emitter there and puts it into the test's group, and
 * the test starts it. frame_step makes the particles, which count() and for_each_particle read
 * back, so an init must come before placed().
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/home/inventory/room_particles.hpp"
#include "tests/game/home/room_fixture.hpp"

namespace pp = platform::particles;

class PresetTest : public RoomTest {
 protected:
  platform::display::NodePtr group;
  void SetUp() override {
    RoomTest::SetUp();
    group = platform::display::new_group(nullptr);
  }
  void TearDown() override {
    group->remove_self();
    RoomTest::TearDown();
  }
  // Returns null for a name that is not registered and then leaves the group alone.
  pp::EmitterPtr placed(const std::string& name, float x = 240, float y = 160) {
    auto e = pp::find_emitter(name);
    if (e) {
      group->insert(e);
      e->x = x;
      e->y = y;
    }
    return e;
  }
  std::size_t count(const std::string& type) {
    std::size_t n = 0;
    pp::for_each_particle([&](pp::Particle& p) { n += p.type_name() == type; });
    return n;
  }
};

TEST_F(PresetTest, BurstsGiveTheirRate) {
  inv::init_dust_particles();
  placed("E_DUST")->start(true);
  inv::init_feather_particles({.name = "_a"});
  inv::init_feather_particles({.name = "_b"});
  placed("LVR_E_FEATHERS_a")->start(true);
  frame_step(17);
  EXPECT_EQ(count("P_DUST"), 10u);
  EXPECT_EQ(count("LVR_P_FEATHERS_a"), 7u);
  for (float rate : {1.0f, 4.0f}) {
    auto e = placed("LVR_E_FEATHERS_b");
    e->set_rate("LVR_P_FEATHERS_b", rate);
    // Particles of an earlier pass may still live, so the burst is measured as a difference: 1 for
    // the first pass, 4 for the second.
    const auto before = count("LVR_P_FEATHERS_b");
    e->start(true);
    frame_step(17);
    EXPECT_EQ(count("LVR_P_FEATHERS_b") - before, static_cast<std::size_t>(rate));
  }
  inv::init_feather_particles({.destroy = true, .name = "_a"});
  EXPECT_FALSE(pp::find_emitter("LVR_E_FEATHERS_a"));
  EXPECT_TRUE(pp::find_emitter("LVR_E_FEATHERS_b")) << "the other pillow keeps its emitter";
  inv::init_feather_particles({.destroy = true, .name = "_a"});  // harmless
}

TEST_F(PresetTest, FishSplashRunsOnceAndNotesStartLate) {
  inv::init_fishsplash_particles();
  placed("FISH_E_WATERDROPS")->start();
  frame_step(150);
  EXPECT_NEAR(static_cast<double>(count("FISH_P_WATERDROPS")), 10, 1);
  EXPECT_FALSE(pp::find_emitter("FISH_E_WATERDROPS")->is_active());
  inv::init_notes_particles();
  placed("NotesEmmiter1")->start();
  placed("NotesEmmiter2", 300)->start();
  frame_step(40);
  std::size_t left = 0;
  // Both emitters make the same type, so position tells them apart: 270 lies halfway between x 240
  // and x 300.
  pp::for_each_particle([&](pp::Particle& p) { left += p.type_name() == "NotesParticles" && p.x < 270; });
  EXPECT_EQ(left, 0u) << "the first emitter's notes wait 75 ms";
  frame_step(60);
  pp::for_each_particle([&](pp::Particle& p) { left += p.type_name() == "NotesParticles" && p.x < 270; });
  EXPECT_GE(left, 1u);
}

TEST_F(PresetTest, SleepLettersBrightenThenFade) {
  inv::init_zzz_particles();
  auto e = placed("E_ZZZ");
  ASSERT_TRUE(e->loop);
  e->start();
  frame_step(20);
  pp::Particle* first = pp::particle(0);
  ASSERT_TRUE(first);
  EXPECT_NEAR(first->alpha, 0.1, 0.01);
  // Stopped here, or the looping emitter would go on making letters and the count at the end could
  // not reach 0.
  e->stop();
  frame_step(7000);
  ASSERT_TRUE(pp::particle(0));
  EXPECT_NEAR(pp::particle(0)->alpha, 0.8, 0.02);
  // That makes 15520 ms in all, about half the life, so a letter that is gone here went by fading
  // and not by age.
  frame_step(8500);
  EXPECT_EQ(count("P_ZZZ"), 0u) << "faded out well before its 30 s life";
}

TEST_F(PresetTest, ATouchedBubbleBurstsIntoStreaks) {
  inv::init_bubbles_particles({.parent = group});
  auto bubbles = placed("BTH_E_BUBBLES");
  placed("BTH_E_BUBBLES_SPARK");
  bubbles->start(true);
  frame_step(17);
  pp::Particle* b = pp::particle(0);
  ASSERT_TRUE(b);
  // The scale is set before kill(), so the expected radius of 9.15 belongs to a half-size bubble
  // and not to whatever scale it was born with.
  b->scale = 0.5f;
  b->kill();
  frame_step(17);
  EXPECT_NEAR(pp::find_type("BTH_P_BUBBLES_SPARK")->settings.emissionRadius, 9.15, 0.001);
  // One frame after the kill sets the streaks' radius; the burst of 10 is counted a frame later.
  frame_step(17);
  EXPECT_EQ(count("BTH_P_BUBBLES_SPARK"), 10u);
  inv::init_bubbles_particles({.clear = true});
  EXPECT_TRUE(pp::find_emitter("BTH_E_BUBBLES")) << "clear deletes nothing";
  EXPECT_EQ(pp::live_count(), 0u);
  inv::init_bubbles_particles({.destroy = true});
  EXPECT_FALSE(pp::find_emitter("BTH_E_BUBBLES_SPARK"));
}

TEST_F(PresetTest, ASecondCallChangesNothing) {
  dice = {7};
  inv::init_window_snow_particles({.kind = "bedroom"});
  // A different roll is laid out for the second call; if it took effect, the burst would be 19 and
  // not 7.
  dice = {19};
  inv::init_window_snow_particles({.kind = "bedroom"});
  auto e = placed("bedroomWINDOW_SNOW_E");
  ASSERT_TRUE(e);
  e->start(true);
  frame_step(10);  // one frame: a looping emitter bursts every frame
  EXPECT_EQ(count("bedroomWINDOW_SNOW_P"), 7u) << "the first random rate stays";
  inv::init_smell_particles({.radius = 30});
  inv::init_smell_particles({.radius = 5});
  EXPECT_FLOAT_EQ(pp::find_type("BTH_P_SMELL")->settings.emissionRadius, 30);
  EXPECT_TRUE(inv::init_box_diamond_particles({.id = "_1"}));
  EXPECT_FALSE(inv::init_box_diamond_particles({.id = "_1"}));
  inv::init_box_diamond_particles({.destroy = true, .id = "_1"});
  EXPECT_TRUE(platform::log::contains("Destroy emitter: BoxEmmiter_1"));
}

TEST_F(PresetTest, TheKitchenDripIsHeard) {
  // Every preset makes its emitter under its name.
  for (auto* f : {&inv::init_waterdrops_particles, &inv::init_toiletpaper_particles, &inv::init_steam_particles,
                  &inv::init_steam_particles_2, &inv::init_smoke_particles, &inv::init_ice_smoke_particles,
                  &inv::init_ice_particles, &inv::init_potions_eat_particles, &inv::init_heart_particles})
    (*f)({});
  // The names stand in the order of the nine functions above, so a failed name points to its
  // function.
  for (const char* n : {"BTH_E_WATERDROPS", "BTH_E_TOILETPAPER", "KIT_E_STEAM", "KIT_E_STEAM_2", "KIT_E_SMOKE",
                        "KIT_FE_SMOKE", "KIT_FE_ICE", "POTION_EAT_E", "E_HEARTS"})
    EXPECT_TRUE(pp::find_emitter(n)) << n;
  inv::init_waterdrip_particles({.name = "_kitchen"});
  inv::init_waterdrip_particles({.name = "_bath"});
  EXPECT_TRUE(pp::find_emitter("KIT_E_WATERDRIP_kitchen"));
  EXPECT_TRUE(pp::find_emitter("KIT_E_WATERDRIP_bath"));
  EXPECT_EQ(lib_character::zzz_look().lifeTime, inv::zzz_settings().lifeTime) << "the pet's letters are the preset's";
}

TEST_F(PresetTest, StreaksFlyStraightAwayFromTheBurstsCentre) {
  inv::init_bubbles_particles({.parent = group});
  auto spark = placed("BTH_E_BUBBLES_SPARK", 240, 160);
  // A bursting bubble would set this radius; here none bursts, so the test sets it itself.
  pp::find_type("BTH_P_BUBBLES_SPARK")->settings.emissionRadius = 9.15f;
  spark->start(true);
  frame_step(17);
  int checked = 0;
  pp::for_each_particle([&](pp::Particle& p) {
    // The dot product must exceed 0.99 of the product of the lengths, which keeps the angle
    // between offset and velocity below about 8 degrees. Offsets under 0.5 are skipped, since a
    // direction means little that close to the centre, and the final count of at least 5 keeps the
    // test from passing on skips alone.
    const float ox = p.x - 240, oy = p.y - 160;
    if (std::hypot(ox, oy) < 0.5f) return;
    // The velocity points along the offset from the centre.
    EXPECT_GT(ox * p.vx + oy * p.vy, 0.99f * std::hypot(ox, oy) * std::hypot(p.vx, p.vy));
    ++checked;
  });
  EXPECT_GE(checked, 5);
}
