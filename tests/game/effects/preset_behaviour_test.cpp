/*
 * Plays particle presets in a test harness and checks what is alive afterwards. The tests pass a
 * parameter struct to a preset function, advance the harness by frames or milliseconds, then walk
 * the live particles or look up emitters and types by name. A later call to the same preset acts
 * on the emitter the first call made, which is how the tests replay, stop or destroy it. The last
 * test builds its emitters from JSON files instead.
 */
#include <gtest/gtest.h>

#include <map>

#include "game/effects/lib_kestro_particles.hpp"
#include "game/effects/lib_particles.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/log/log.hpp"
#include "tests/support/harness.hpp"

namespace pp = platform::particles;
namespace pd = platform::display;
using lib_particles::particle_params;

namespace {

// Returns a map by value so that tests can index it with []: a type with no live particles then
// reads as 0.
std::map<std::string, int> live_by_type() {
  std::map<std::string, int> n;
  pp::for_each_particle([&](pp::Particle& q) { ++n[q.type_name()]; });
  return n;
}

class Behaviour : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test, so the harness is fresh. It exists
  // before SetUp() runs, so lines logged while it is built are cleared as well.
  test_support::Harness h;
  void SetUp() override { platform::log::clear(); }
};

TEST_F(Behaviour, OneShotAndBurstPresetsEmitTheirRateOnce) {
  particle_params shampoo;
  shampoo.particle_data = lib_particles::image_data{{"images/particles/drop.png"}, 8, 8};
  shampoo.play = true;
  shampoo.one_shot = true;
  shampoo.x = 240;
  shampoo.y = 160;
  auto e = lib_particles::hair_shampoo_particles(shampoo);
  ASSERT_TRUE(e);
  particle_params splash;
  splash.play = true;
  splash.emission_rate = 7;  // drops per burst
  splash.x = 240;
  splash.y = 160;
  lib_particles::water_splash(splash);
  h.frames(1);
  EXPECT_FALSE(e->is_active()) << "one burst, though the preset loops";
  h.frames(5);
  auto n = live_by_type();
  // The test sets no emission_rate for the shampoo, so 10 is the preset's own amount, while the
  // splash takes the 7 passed in.
  EXPECT_EQ(n["P_HAIR_SHAMPOO_PARTICLES"], 10);
  EXPECT_EQ(n["P_WATER_SPLASH"], 7);
  // Without one_shot the same emitter runs and repeats.
  particle_params again;
  // The handle e comes from the first call. Its turning active again shows that this call reused
  // the emitter.
  again.play = true;
  lib_particles::hair_shampoo_particles(again);
  h.advance(1500);
  EXPECT_TRUE(e->is_active());
}

TEST_F(Behaviour, HairTintColoursEveryNewParticleAndTheHoodStopEndsIt) {
  std::vector<std::pair<std::string, int>> calls;
  auto tint = [&](pp::Particle& q, const std::string& slot, int color_id) {
    calls.emplace_back(slot, color_id);
    q.color = {0.2f, 0.4f, 0.6f, 1};
  };
  particle_params p;
  p.play = true;
  p.color_id = 5;
  p.tint_hair = tint;
  p.x = 240;
  p.y = 160;
  lib_particles::hairdresser_hood_particles(p);
  h.advance(600);
  // Counted so that the colour checks below cannot pass merely because no hood particle was alive.
  int clouds = 0;
  pp::for_each_particle([&](pp::Particle& q) {
    if (q.type_name() != "P_HAIRDRESSER_HOOD_PARTICLES") {
      EXPECT_FLOAT_EQ(q.color.r, 1) << "sparkles are not tinted";
      return;
    }
    ++clouds;
    EXPECT_FLOAT_EQ(q.color.r, 0.2f);
    EXPECT_FLOAT_EQ(q.color.b, 0.6f);
  });
  EXPECT_GT(clouds, 0);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), (std::pair<std::string, int>{"image", 5}));

  // Stop, clear and play arrive in one call that carries no tint_hair. Hood particles with red at
  // 1 afterwards show that the earlier callback no longer runs.
  particle_params stop_play;
  stop_play.stop = true;
  stop_play.clear = true;
  stop_play.play = true;
  lib_particles::hairdresser_hood_particles(stop_play);
  h.advance(600);
  int untinted = 0;
  pp::for_each_particle([&](pp::Particle& q) {
    if (q.type_name() == "P_HAIRDRESSER_HOOD_PARTICLES" && q.color.r == 1) ++untinted;
  });
  EXPECT_GT(untinted, 0);
}

TEST_F(Behaviour, ShampooDropsReportWhereTheyEnd) {
  std::vector<nlohmann::json> ended;
  particle_params p;
  p.id = "3";
  p.particle_data = lib_particles::image_data{{"images/particles/shampoo.png"}, 8, 8};
  p.particles_listener = [&](const nlohmann::json& ev) { ended.push_back(ev); };
  // The drop starts at y 100 and the area ends at 120, so it has only 20 to fall before it is
  // reported.
  p.properties = {{"drawArea", {{"l", 0}, {"t", 0}, {"r", 480}, {"b", 120}}}};
  p.x = 240;
  p.y = 100;
  p.play = true;
  lib_particles::bath_shampoo_particles(p);
  h.advance(1000);
  ASSERT_FALSE(ended.empty());
  // The id "3" is appended to the type name.
  EXPECT_EQ(ended.front()["typeName"], "P_BATH_SHAMPOO_PARTICLES_3");
  EXPECT_GE(ended.front()["y"].get<float>(), 120);  // left the area at its bottom
  EXPECT_NEAR(ended.front()["x"].get<float>(), 240, 20);
}

TEST_F(Behaviour, EndingBubblesBurstIntoSparksUntilDestroyed) {
  particle_params p;
  p.play = true;
  p.x = 200;
  p.y = 200;
  lib_particles::hairdresser_shampoo_bubbles_particles(p);
  // Sparks come and go, so the peak is sampled on every frame rather than once at the end.
  int most_sparks = 0;
  for (int i = 0; i < 180; ++i) {
    h.frames(1);
    most_sparks = std::max(most_sparks, live_by_type()["P_HAIRDRESSER_SHAMPOO_BUBBLES_SPARKS"]);
  }
  EXPECT_GE(most_sparks, 5);
  particle_params destroy;
  destroy.destroy = true;
  lib_particles::hairdresser_shampoo_bubbles_particles(destroy);
  EXPECT_FALSE(pp::find_emitter("E_HAIRDRESSER_SHAMPOO_BUBBLES_PARTICLES_SPARKS"));
  EXPECT_FALSE(pp::find_type("P_HAIRDRESSER_SHAMPOO_BUBBLES_SPARKS"));
  EXPECT_EQ(pp::live_count(), 0u);
}

TEST_F(Behaviour, TheLevelBadgeSparklesTakeANewEmissionTime) {
  // Called without play, this creates the emitter idle, so its duration can be changed by type
  // name before it runs.
  auto e = lib_particles::level_progress_particles({});
  ASSERT_TRUE(lib_particles::set_emission_duration(e, "P_LEVEL_PROGRESS", 900));
  EXPECT_FALSE(lib_particles::set_emission_duration(e, "P_NOT_THERE", 900));
  particle_params p;
  p.play = true;
  lib_particles::level_progress_particles(p);
  // 700 ms lies past the old 500 but inside the new 900; the further 400 ms make 1100, past both.
  h.advance(700);
  EXPECT_TRUE(e->is_active()) << "still emitting past the 500 ms it had";
  h.advance(400);
  EXPECT_FALSE(e->is_active());
}

TEST_F(Behaviour, FurTuftsFollowThePetsFurColour) {
  // The colour number ends up in the image names (c13), so it is set before the preset is called.
  lib_stats::set_character_data("color", 13);
  lib_particles::tail_bug_fur_particles({});
  auto t = pp::find_type("P_TAIL_BUG_FUR");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->settings.images, (std::vector<std::string>{"images/cats/other/bth_hair_particle_c13_1.png",
                                                          "images/cats/other/bth_hair_particle_c13_2.png"}));
  int tinted = 0;
  particle_params p;
  p.play = true;
  p.tint_fur = [&](pp::Particle&) { ++tinted; };
  p.x = 240;
  p.y = 160;
  lib_particles::tail_bug_fur_particles(p);
  // Three frames still give 10 calls: tinting happens once per particle, not once per frame.
  h.frames(3);
  EXPECT_EQ(tinted, 10);
}

TEST_F(Behaviour, EmitterFilesMakeRunningEmittersInTheirParent) {
  auto layer = pd::new_group();
  // The struct is reused for the later emitters, so parent, position and scale carry over and only
  // json and image change.
  lib_kestro_particles::emitter_params p;
  p.json = "images/zorarerar/weather/world_snow.json";
  p.image = "snow_particle1.png";
  p.x = 0;
  p.y = -49;
  p.scale = 0.6f;
  p.parent = layer;
  p.absolute = true;
  auto e = lib_kestro_particles::new_emitter(p);
  EXPECT_EQ(e->parent(), layer.get());
  EXPECT_FLOAT_EQ(e->y, -49);
  EXPECT_TRUE(e->is_active());
  h.advance(1000);
  EXPECT_GT(e->live_count(), 0u);
  // A bare texture name is looked up beside the emitter file: one that has no
  // picture names that path in its placeholder line.
  p.image = "no_such_flake.png";
  lib_kestro_particles::new_emitter(p);
  h.advance(100);
  EXPECT_TRUE(platform::log::contains("images/zorarerar/weather/no_such_flake.png"))
      << "the texture lies beside the file";

  p.json = "images/zorarerar/weather/world_rain.json";
  p.image = "rain_particle.png";
  auto rain = lib_kestro_particles::new_emitter(p);
  h.advance(500);
  EXPECT_GT(rain->live_count(), 0u);

  p.json = "images/zorarerar/weather/missing.json";
  auto none = lib_kestro_particles::new_emitter(p);
  h.advance(500);
  // A missing file still yields an emitter that can be dereferenced; it just has no particles, and
  // the file name is logged.
  EXPECT_EQ(none->live_count(), 0u);
  EXPECT_TRUE(platform::log::contains("missing.json"));
}

}  // namespace
