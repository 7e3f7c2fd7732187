/*
 * Runs one common contract over a table of particle presets: build, play, move, restart, key,
 * destroy and rebuild. Each row of the table names a preset function with the emitter and type
 * names it must register, and the tests look these names up in the particle system to see what a
 * call did. Run starts are counted from log lines, since a missing sound file leaves one line for
 * each. A new preset gets the same checks by adding a row.
 */
#include "game/effects/lib_particles.hpp"

#include <gtest/gtest.h>

#include <set>

#include "platform/log/log.hpp"
#include "tests/support/harness.hpp"

namespace pp = platform::particles;
namespace pd = platform::display;
using lib_particles::particle_params;

namespace {

using Preset = pp::EmitterPtr (*)(const particle_params&);
// Which picture option a preset must be given before it can build: particle_data, image_def or
// neither.
enum class Needs { Nothing, ParticleData, ImageDef };

// One preset and the names it is expected to register. The names are written out rather than
// derived, so a renamed emitter or type fails the tests.
struct Row {
  const char* preset;
  Preset fn;
  const char* emitter;  // without a key
  const char* type;     // main particle type, without a key
  const char* sep;      // between a name and the key
  // The default lets a row leave out the last argument when no picture is needed.
  Needs needs = Needs::Nothing;
};

// Takes both the label and the function pointer from one name, so they cannot drift apart. The ##
// before __VA_ARGS__ drops the comma when no Needs value is given. The separator must be passed
// even when it is empty.
#define ROW(name, emitter, type, sep, ...) Row{#name, &lib_particles::name, emitter, type, sep, ##__VA_ARGS__}

const std::vector<Row>& rows() {
  // Built on the first call and kept until the program ends, so pointers to its rows stay valid.
  static const std::vector<Row> r = {
      ROW(level_progress_particles, "E_LEVEL_PROGRESS", "P_LEVEL_PROGRESS", ""),
      ROW(birthday_cake_particles, "E_BIRTHDAY_CAKE_PARTICLES", "P_BIRTHDAY_CAKE_PARTICLES", ""),
      ROW(zorarerar_hairsalon_particles, "E_HAIRSALON_PARTICLES", "P_HAIRSALON_BUBBLES", ""),
      ROW(block_blast_pop, "E_BLOCK_BLAST_POP", "P_BLOCK_BLAST_POP", "_"),
      ROW(air_particles, "E_AIR_PARTICLES", "P_AIR_PARTICLES", ""),
      ROW(hospital_bonsai_particles, "E_HOSPITAL_BONSAI_PARTICLES", "P_HOSPITAL_BONSAI_PARTICLES", ""),
      ROW(hospital_bonsai_flower_particles, "E_HOSPITAL_BONSAI_FLOWER_PARTICLES",
          "P_HOSPITAL_BONSAI_FLOWER_PARTICLES", ""),
      ROW(hospital_flower_particles, "E_HOSPITAL_FLOWER_PARTICLES", "P_HOSPITAL_FLOWER_PARTICLES", ""),
      ROW(hospital_spray_particles, "E_HOSPITAL_SPRAY", "P_HOSPITAL_SPRAY", ""),
      ROW(watering_particles, "E_WATERING_PARTICLES", "P_WATERING_PARTICLES", ""),
      ROW(small_sparkle_particles, "E_SMALL_SPARKLE_BURST", "P_SMALL_SPARKLE_BURST", ""),
      ROW(potion_smoke, "E_POTION_SMOKE", "P_POTION_SMOKE", ""),
      ROW(potion_splash, "E_POTION_SPLASH", "P_POTION_SPLASH", ""),
      ROW(water_tank_bubbles, "E_WATER_TANK_BUBBLES", "P_WATER_TANK_BUBBLES", ""),
      ROW(area_sparkle_particles, "E_AREA_SPARKLE_PARTICLES", "P_AREA_SPARKLE_PARTICLES", ""),
      ROW(sparkle_particles, "E_SPARKLE_PARTICLES", "P_SPARKLE_PARTICLES", ""),
      ROW(end_step_particles, "E_END_STEP_PARTICLES", "P_END_STEP_PARTICLES", ""),
      ROW(hospital_clean_particles, "E_SMALL_SPARKLE_PARTICLES", "P_SMALL_SPARKLE_PARTICLES", ""),
      ROW(tail_spray_particles, "E_TAIL_SPRAY", "P_TAIL_SPRAY", ""),
      ROW(tail_bug_kill_particles, "E_TAIL_BUG_KILL", "P_TAIL_BUG_KILL", ""),
      ROW(tail_bug_fur_particles, "E_TAIL_BUG_FUR", "P_TAIL_BUG_FUR", ""),
      ROW(baby_powder_particles, "E_BABY_POWDER_PARTICLES", "P_BABY_POWDER_PARTICLES", ""),
      ROW(perfume_particles, "E_PERFUME_PARTICLES", "P_PERFUME_PARTICLES", "", Needs::ParticleData),
      ROW(perfume_sparkle_particles, "E_PERFUME_SPARKLE_PARTICLES", "P_PERFUME_SPARKLE_PARTICLES", ""),
      ROW(plant_particles, "E_PLANT_PARTICLES", "P_PLANT_PARTICLES", ""),
      ROW(fish_food_particles, "E_FISH_FOOD_PARTICLES", "P_FISH_FOOD_PARTICLES", "_"),
      ROW(candle_smoke_particles, "E_CANDLE_SMOKE_PARTICLES", "P_CANDLE_SMOKE_PARTICLES", ""),
      ROW(spa_hot_water, "E_SPA_HOT_WATER", "P_SPA_HOT_WATER", ""),
      ROW(spa_faucet_drip_particles, "E_SPA_FAUCET_DRIP_PARTICLES", "P_SPA_FAUCET_DRIP_PARTICLES", ""),
      ROW(water_splash, "E_WATER_SPLASH", "P_WATER_SPLASH", ""),
      ROW(shower_foam, "E_SHOWER_FOAM", "P_SHOWER_FOAM", ""),
      ROW(spa_fart_particles, "E_SPA_FART_PARTICLES", "P_SPA_FART_PARTICLES", "_"),
      ROW(bath_sponge_particles, "E_BATH_SPONGE_PARTICLES", "P_BATH_SPONGE_PARTICLES", "_", Needs::ParticleData),
      ROW(bath_shampoo_particles, "E_BATH_SHAMPOO_PARTICLES", "P_BATH_SHAMPOO_PARTICLES", "_",
          Needs::ParticleData),
      ROW(bubble_toy_particles, "E_BUBBLE_TOY_PARTICLES", "P_BUBBLE_TOY_PARTICLES", ""),
      ROW(spray_particles, "E_SPRAY_PARTICLES", "P_SPRAY_PARTICLES", ""),
      ROW(bubble_particles, "E_BUBBLE_PARTICLES", "P_BUBBLE_PARTICLES", ""),
      ROW(whitener_particles, "E_WHITENER_PARTICLES", "P_WHITENER_PARTICLES", ""),
      ROW(scratcher_particles, "E_SCRATCHER_PARTICLES", "P_SCRATCHER_PARTICLES", ""),
      ROW(bad_breath_particles, "E_BAD_BREATH_PARTICLES", "P_BAD_BREATH_PARTICLES", ""),
      ROW(facemask_particles, "E_FACEMASK_PARTICLES", "P_FACEMASK_PARTICLES", "_", Needs::ParticleData),
      ROW(paw_soap_particles, "E_PAW_SOAP_PARTICLES", "P_PAW_SOAP_PARTICLES", ""),
      ROW(liquid_soap_particles, "E_LIQUID_SOAP_PARTICLES", "P_LIQUID_SOAP_PARTICLES", ""),
      ROW(nails_grind_particles, "E_NAILS_GRIND_PARTICLES", "P_NAILS_GRIND_PARTICLES", ""),
      ROW(nail_polish_particles, "E_NAIL_POLISH_PARTICLES", "P_NAIL_POLISH_PARTICLES", "_", Needs::ParticleData),
      ROW(nail_glitter_particles, "E_NAIL_GLITTER_PARTICLES", "P_NAIL_GLITTER_PARTICLES", "_"),
      ROW(nails_sparkle_particles, "E_NAILS_SPARKLE_PARTICLES", "P_NAILS_SPARKLE_PARTICLES", ""),
      ROW(hairdresser_hairbrush_particles, "E_HAIRBRUSH_PARTICLES", "P_HAIRBRUSH_PARTICLES", ""),
      ROW(hairdresser_shampoo_bubbles_particles, "E_HAIRDRESSER_SHAMPOO_BUBBLES_PARTICLES",
          "P_HAIRDRESSER_SHAMPOO_BUBBLES_PARTICLES", ""),
      ROW(hairdresser_waterdrops_particles, "E_HAIRDRESSER_WATERDROPS_PARTICLES",
          "P_HAIRDRESSER_WATERDROPS_PARTICLES", ""),
      ROW(hairdresser_waterdrops_shake_particles, "E_HAIRDRESSER_WATERDROPS_SHAKE_PARTICLES",
          "P_HAIRDRESSER_WATERDROPS_SHAKE_PARTICLES", ""),
      ROW(hairdryer_particles, "E_HAIRDRYER_PARTICLES", "P_HAIRDRYER_PARTICLES", ""),
      ROW(hair_shampoo_particles, "E_HAIR_SHAMPOO_PARTICLES", "P_HAIR_SHAMPOO_PARTICLES", "", Needs::ParticleData),
      ROW(hairdresser_broom_particles, "E_HAIRDRESSER_BROOM_PARTICLES", "P_HAIRDRESSER_BROOM_PARTICLES", ""),
      ROW(hair_spray_particles, "E_HAIR_SPRAY_PARTICLES", "P_HAIR_SPRAY_PARTICLES", ""),
      ROW(hair_spray_glitter_particles, "E_HAIR_SPRAY_GLITTER_PARTICLES", "P_HAIR_SPRAY_GLITTER_PARTICLES", ""),
      ROW(flower_light_particles, "E_FLOWER_LIGHT_PARTICLES", "P_FLOWER_LIGHT_PARTICLES", "", Needs::ImageDef),
      ROW(hairdresser_hood_particles, "E_HAIRDRESSER_HOOD_PARTICLES", "P_HAIRDRESSER_HOOD_PARTICLES", ""),
      ROW(fur_spray_particles, "E_FUR_SPRAY_PARTICLES", "P_FUR_SPRAY_PARTICLES", ""),
      ROW(blush_particles, "E_BLUSH_PARTICLES", "P_BLUSH_PARTICLES", ""),
  };
  return r;
}

// The options a first call of the row must bring.
particle_params base(const Row& row) {
  particle_params p;
  // One small picture serves both kinds of need. Rows marked Nothing get plain options, which
  // shows that they build without it.
  lib_particles::image_data d{{"images/particles/test_blob.png"}, 12, 12};
  if (row.needs == Needs::ParticleData) p.particle_data = d;
  if (row.needs == Needs::ImageDef) p.image_def = d;
  return p;
}

// Every run start loads the emitter's sound; a missing file leaves one
// debug line naming it, so the lines count the runs.
int runs(const std::string& sound) {
  int n = 0;
  for (const auto& line : platform::log::recent())
    if (line.find("'" + sound + "'") != std::string::npos) ++n;
  return n;
}

class Presets : public ::testing::Test {
 protected:
  test_support::Harness h;
  // The harness member is built before this runs, so lines logged by its construction do not reach
  // the counts.
  void SetUp() override { platform::log::clear(); }
};

// The steps for a row build on each other: the emitter from the first call is the one later
// played, moved, stopped and destroyed. Keep their order when adding a step.
TEST_F(Presets, EveryPresetKeepsTheCommonContract) {
  for (const Row& row : rows()) {
    SCOPED_TRACE(row.preset);
    auto group = pd::new_group();
    // A name for each preset keeps the counts apart, because the log is not cleared between rows.
    const std::string sound = std::string("probe_") + row.preset + ".ogg";

    // The first call builds the emitter and its type; nothing plays yet.
    particle_params first = base(row);
    // Only this call brings the sound. The plays below leave it out, yet their runs are still
    // counted under it, so the emitter has to remember it.
    first.sound = sound;
    auto e = row.fn(first);
    ASSERT_TRUE(e);
    EXPECT_EQ(pp::find_emitter(row.emitter), e);
    EXPECT_TRUE(pp::find_type(row.type));
    EXPECT_FALSE(e->is_active());

    // A play starts a run; a second play while it emits only moves it.
    particle_params play;
    // No picture data here, even for rows that need it: that is required only while the emitter is
    // being built.
    play.play = true;
    play.x = 10;
    play.group = group;
    EXPECT_EQ(row.fn(play), e);
    EXPECT_TRUE(e->is_active());
    EXPECT_EQ(e->parent(), group.get());
    EXPECT_EQ(runs(sound), 1);
    play.x = 40;
    play.y = 25;
    EXPECT_EQ(row.fn(play), e);
    // Still 1: the second play changed the position of the running emitter without starting a new
    // run.
    EXPECT_EQ(runs(sound), 1);
    EXPECT_FLOAT_EQ(e->x, 40);
    EXPECT_FLOAT_EQ(e->y, 25);

    // Stop comes before play in one call: the emitter runs again.
    particle_params again;
    // Both flags are set on an emitter that is active. Were play handled first, it would count as
    // a move and the stop would then leave the emitter idle.
    again.stop = true;
    again.play = true;
    again.r = 45;
    // Must reach the type that already exists, not just one built later. The value is also the
    // marker for the rebuild check further down.
    again.properties = {{"lifeTime", 321}};
    row.fn(again);
    EXPECT_TRUE(e->is_active());
    EXPECT_EQ(runs(sound), 2);
    EXPECT_FLOAT_EQ(e->rotation, 45);
    EXPECT_DOUBLE_EQ(pp::find_type(row.type)->settings.lifeTime, 321);

    // A key makes a second emitter beside the first.
    particle_params keyed = base(row);
    keyed.id = "k7";
    auto k = row.fn(keyed);
    ASSERT_TRUE(k);
    EXPECT_NE(k, e);
    // With an empty separator E_POTION_SMOKE becomes E_POTION_SMOKEk7; with "_"
    // E_FISH_FOOD_PARTICLES becomes E_FISH_FOOD_PARTICLES_k7. The type name follows the same
    // pattern.
    EXPECT_EQ(k->emitter_name(), std::string(row.emitter) + row.sep + "k7");
    EXPECT_TRUE(pp::find_type(std::string(row.type) + row.sep + "k7"));
    // The plain name still leads to the first emitter, so the keyed one did not replace it.
    EXPECT_EQ(pp::find_emitter(row.emitter), e);

    // Destroy removes emitter and type; the next play builds them again.
    particle_params destroy;
    destroy.destroy = true;
    EXPECT_EQ(row.fn(destroy), nullptr);
    EXPECT_FALSE(pp::find_emitter(row.emitter));
    EXPECT_FALSE(pp::find_type(row.type));
    // The local pointer keeps the old emitter alive after its removal, so it can still be asked
    // for its parent. It also makes the later comparison with e2 meaningful, as a new object
    // cannot take the same address.
    EXPECT_EQ(e->parent(), nullptr);
    // Destroy removed the type as well, so rows with a need must bring their picture data again.
    particle_params rebuild = base(row);
    rebuild.play = true;
    auto e2 = row.fn(rebuild);
    ASSERT_TRUE(e2);
    EXPECT_NE(e2, e);
    EXPECT_TRUE(e2->is_active());
    EXPECT_TRUE(pp::find_type(row.type));
    // The changed lifetime must not survive: a rebuilt type starts from the preset's own values.
    EXPECT_NE(pp::find_type(row.type)->settings.lifeTime, 321);
    h.frames(3);
    // The keyed emitter was never destroyed and the rebuilt one is still active, so both are dealt
    // with before the next row.
    pp::cleanup();
    group->remove_self();
  }
}

TEST_F(Presets, NoTwoPresetsShareAnEmitterOrAType) {
  // Emitter and type names go into one set, so an emitter named like some type would fail too.
  std::set<std::string> names;
  std::vector<std::pair<const Row*, pp::EmitterPtr>> built;
  for (const Row& row : rows()) {
    particle_params p = base(row);
    p.play = true;
    // Nothing is destroyed in this loop, so all presets of the table are live together.
    built.emplace_back(&row, row.fn(p));
    EXPECT_TRUE(names.insert(row.emitter).second) << row.emitter;
    EXPECT_TRUE(names.insert(row.type).second) << row.type;
  }
  h.frames(5);
  for (auto& [row, e] : built) {
    SCOPED_TRACE(row->preset);
    ASSERT_TRUE(e);
    // Looked up only after all are built. If a later preset had taken over the name, the lookup
    // would return a different emitter.
    EXPECT_EQ(pp::find_emitter(row->emitter), e);
  }
  EXPECT_GT(pp::live_count(), 0u);
}

TEST_F(Presets, AFirstCallWithoutPictureDataBuildsNothing) {
  for (const Row& row : rows()) {
    // Rows without a need would build from these options, so they have no place here.
    if (row.needs == Needs::Nothing) continue;
    SCOPED_TRACE(row.preset);
    platform::log::clear();
    particle_params p;
    // Even with play set, the call must return null and register neither emitter nor type.
    p.play = true;
    EXPECT_EQ(row.fn(p), nullptr);
    EXPECT_FALSE(pp::find_emitter(row.emitter));
    EXPECT_FALSE(pp::find_type(row.type));
    int lines = 0;
    for (const auto& l : platform::log::recent())
      if (l.find(row.preset) != std::string::npos) ++lines;
    // One line naming the preset, neither silence nor a repeat. The log was cleared for this row,
    // so earlier rows do not count.
    EXPECT_EQ(lines, 1);
    // Once the data comes, the preset builds; later calls need it no more.
    EXPECT_TRUE(row.fn(base(row)));
    // These are the same options that gave null above. They work now because the emitter and type
    // exist.
    EXPECT_TRUE(row.fn(p));
  }
}

}  // namespace
