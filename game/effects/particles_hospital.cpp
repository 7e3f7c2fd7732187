// Presets of the hospital: its hub, potions and treatments.
#include "game/core/constants.hpp"
#include "game/effects/lib_particles.hpp"
#include "game/effects/preset_engine.hpp"
#include "game/state/lib_stats.hpp"

namespace lib_particles {

using namespace engine;

namespace {

const char* kSparkleSheet = "images/spa/particles/sparkle_sparkle.png";

// A thrown-out burst of spinning leaves or petals that fall and fade.
Json leaf_burst(Json pictures, float w, float h) {
  // Holds only what the leaf bursts share. Each caller adds lifeTime and the fade keys with
  // update, and could override a shared key the same way.
  return {{"images", std::move(pictures)}, {"imageWidth", w}, {"imageHeight", h},
          {"velocityStart", 110}, {"velocityVariation", 80}, {"velocityChange", -0.5}, {"directionVariation", 180},
          {"weight", 0.4}, {"rotationVariation", 360}, {"rotationChange", 270},
          {"scaleStart", 0.7}, {"scaleVariation", 0.4}};
}

// The four-frame star sheet of the sparkle presets.
TypeDef sparkle_sheet(const std::string& name, Json settings, float rate, double duration) {
  TypeDef t{name, std::move(settings), rate, duration};
  // update runs over the caller's settings, so size, frame time and additive drawing given there
  // are replaced. No "images" key is set: the sheet named below supplies the picture, and
  // make_types cuts it into frames.
  t.settings.update({{"imageWidth", 32}, {"imageHeight", 32}, {"frameTime", 80}, {"additive", true}});
  t.sheet = kSparkleSheet;
  t.frame_w = t.frame_h = 32;
  t.frame_count = 4;
  return t;
}

// Fur pictures by the pet's fur colour (1..15).
Json fur_pictures(int color) {
  // The result is a list to pick from, where a name given twice takes two places: colour 3 offers
  // beige, beige, brown. Colour 1 and numbers outside 1..15, such as 0 or 16, end in the default
  // and get orange.
  const std::string dir = "images/cats/other/";
  auto list = [&](std::initializer_list<const char*> names) {
    Json out = Json::array();
    // The short name fills the file pattern: "c6" becomes
    // "images/cats/other/bth_hair_particle_c6.png".
    for (const char* n : names) out.push_back(dir + "bth_hair_particle_" + n + ".png");
    return out;
  };
  switch (color) {
    case 2: return list({"grey"});
    case 3: return list({"beige", "beige", "brown"});
    case 4:
    case 12: return list({"black", "black", "white"});
    case 5:
    case 11: return list({"white"});
    case 6: return list({"c6"});
    case 7: return list({"c7"});
    case 8: return list({"c8"});
    case 9: return list({"c9"});
    case 10: return list({"c10"});
    case 13: return list({"c13_1", "c13_2"});
    case 14: return list({"c14_1", "c14_2"});
    case 15: return list({"c15"});
    default: return list({"orange"});
  }
}

}  // namespace

// As in the other presets here, the callback runs only when the emitter has to be built; later
// calls reuse what it made and apply just the options run handles. To have the callback read its
// inputs again, destroy the emitter first.
EmitterPtr hospital_bonsai_particles(const particle_params& p) {
  return run(p, "hospital_bonsai_particles", {"E_HOSPITAL_BONSAI_PARTICLES"}, [&](Build& b) {
    // Each play becomes a one-shot with looping off, even if the call passes loop.
    b.burst = true;
    Json s = leaf_burst(images({"bonsai_particle1.png"}), 14, 10);
    s.update({{"fadeOutSpeed", -3}, {"fadeOutDelay", 400}, {"lifeTime", 1000}});
    // The values after the settings are the rate and the duration. build appends the id suffix to
    // the type name, so emitters with different ids get types of their own.
    b.types.push_back({"P_HOSPITAL_BONSAI_PARTICLES", s, 8, 0});
    // False would make build log its missing-picture warning and return no emitter.
    return true;
  });
}

EmitterPtr hospital_bonsai_flower_particles(const particle_params& p) {
  return run(p, "hospital_bonsai_flower_particles", {"E_HOSPITAL_BONSAI_FLOWER_PARTICLES"}, [&](Build& b) {
    b.burst = true;
    Json s = leaf_burst(images({"bonsai_particle2.png"}), 12, 12);
    // wander is the one key added beyond those of hospital_bonsai_particles; rate, fade and life
    // are the same.
    s.update({{"fadeOutSpeed", -3}, {"fadeOutDelay", 400}, {"lifeTime", 1000}, {"wander", true}});
    b.types.push_back({"P_HOSPITAL_BONSAI_FLOWER_PARTICLES", s, 8, 0});
    return true;
  });
}

EmitterPtr hospital_flower_particles(const particle_params& p) {
  return run(p, "hospital_flower_particles", {"E_HOSPITAL_FLOWER_PARTICLES"}, [&](Build& b) {
    b.burst = true;
    Json s = leaf_burst(images({"flower_particle1.png", "flower_particle2.png", "flower_particle3.png"}), 14, 14);
    s.update({{"fadeOutSpeed", -2}, {"fadeOutDelay", 500}, {"lifeTime", 1200}});
    b.types.push_back({"P_HOSPITAL_FLOWER_PARTICLES", s, 10, 0});
    return true;
  });
}

EmitterPtr hospital_spray_particles(const particle_params& p) {
  return run(p, "hospital_spray_particles", {"E_HOSPITAL_SPRAY"}, [&](Build& b) {
    // This is just the value for building. On any call that passes loop, run writes it into the
    // record itself, and the next play that starts the emitter uses it.
    b.loop = p.loop.value_or(false);
    // One run emits for 350 ms while a cloud may live for 1500, so the spray stays visible after
    // the emission has ended.
    b.types.push_back({"P_HOSPITAL_SPRAY",
                       {{"images", {"images/spa/particles/spray_cloud.png"}}, {"imageWidth", 49}, {"imageHeight", 49},
                        {"velocityStart", 130}, {"velocityVariation", 50}, {"velocityChange", -0.8},
                        {"directionVariation", 20}, {"rotationVariation", 360}, {"rotationChange", 30},
                        {"alphaStart", 0.1}, {"fadeInSpeed", 2}, {"alphaMax", 0.4},
                        {"fadeOutSpeed", -0.6}, {"fadeOutDelay", 500},
                        {"scaleStart", 0.2}, {"scaleVariation", 0.1}, {"scaleInSpeed", 1.2}, {"scaleMax", 1.2},
                        {"lifeTime", 1500}},
                       40, 350});
    return true;
  });
}

EmitterPtr watering_particles(const particle_params& p) {
  return run(p, "watering_particles", {"E_WATERING_PARTICLES"}, [&](Build& b) {
    b.loop = true;
    // 180 sends the drops downward. It is the build-time angle only: a call with r or rotation
    // replaces it.
    b.rotation = 180;
    b.types.push_back({"P_WATERING_PARTICLES",
                       {{"images", images({"watering_drop.png"})}, {"imageWidth", 6}, {"imageHeight", 9},
                        {"velocityStart", 60}, {"velocityVariation", 20}, {"directionVariation", 10},
                        {"weight", 0.25}, {"alphaStart", 0.9}, {"lifeTime", 1000}},
                       10, 1000});
    return true;
  });
}

// Its own name: "E_SMALL_SPARKLE_PARTICLES" belongs to the clean-spot sparkles.
EmitterPtr small_sparkle_particles(const particle_params& p) {
  return run(p, "small_sparkle_particles", {"E_SMALL_SPARKLE_BURST"}, [&](Build& b) {
    b.types.push_back({"P_SMALL_SPARKLE_BURST",
                       {{"images", {kBlink}}, {"imageWidth", 16}, {"imageHeight", 16},
                        {"emissionShape", "disc"}, {"emissionRadius", 10},
                        {"velocityStart", 5}, {"velocityVariation", 10}, {"directionVariation", 360},
                        {"alphaStart", 0.2}, {"fadeInSpeed", 4}, {"fadeOutSpeed", -3}, {"fadeOutDelay", 350},
                        {"scaleStart", 0.3}, {"scaleVariation", 0.5}, {"rotationVariation", 360},
                        {"lifeTime", 750}, {"additive", true}},
                       5, 200});
    return true;
  });
}

EmitterPtr potion_smoke(const particle_params& p) {
  return run(p, "potion_smoke", {"E_POTION_SMOKE"}, [&](Build& b) {
    b.loop = true;
    // Starting at alpha 0 keeps new puffs from popping into view; they rise to at most 0.6 and
    // begin to fade at 1200, well before the life of 3000 ends.
    b.types.push_back({"P_POTION_SMOKE",
                       {{"images", images({"mg_particle_smoke.png"})}, {"imageWidth", 32}, {"imageHeight", 32},
                        {"velocityStart", 20}, {"velocityVariation", 10}, {"directionVariation", 20}, {"wander", true},
                        {"alphaStart", 0}, {"fadeInSpeed", 1}, {"alphaMax", 0.6},
                        {"fadeOutSpeed", -0.4}, {"fadeOutDelay", 1200},
                        {"scaleStart", 0.3}, {"scaleVariation", 0.2}, {"scaleInSpeed", 0.3},
                        {"rotationVariation", 360}, {"lifeTime", 3000}},
                       3, 1000});
    return true;
  });
}

EmitterPtr potion_splash(const particle_params& p) {
  return run(p, "potion_splash", {"E_POTION_SPLASH"}, [&](Build& b) {
    b.burst = true;
    // The drop is longer than it is wide (10 x 18), so its direction shows; autoOrientation is set
    // here in place of a random rotation.
    b.types.push_back({"P_POTION_SPLASH",
                       {{"images", images({"gel_drop.png"})}, {"imageWidth", 10}, {"imageHeight", 18},
                        {"velocityStart", 200}, {"velocityVariation", 100}, {"directionVariation", 60},
                        {"weight", 1}, {"autoOrientation", true},
                        {"scaleStart", 0.5}, {"scaleVariation", 0.3}, {"lifeTime", 2000}},
                       12, 0});
    return true;
  });
}

EmitterPtr water_tank_bubbles(const particle_params& p) {
  return run(p, "water_tank_bubbles", {"E_WATER_TANK_BUBBLES"}, [&](Build& b) {
    // Emission lasts 1000 ms per play. For bubbles that go on, the call has to pass loop true,
    // because the callback does not set b.loop.
    b.types.push_back({"P_WATER_TANK_BUBBLES",
                       {{"images", images({"water_cooler_bubble.png"})}, {"imageWidth", 10}, {"imageHeight", 10},
                        {"velocityStart", 60}, {"velocityVariation", 30}, {"directionVariation", 20}, {"wobble", true},
                        {"scaleStart", 0.4}, {"scaleVariation", 0.4}, {"lifeTime", 1000}},
                       8, 1000});
    return true;
  });
}

EmitterPtr area_sparkle_particles(const particle_params& p) {
  return run(p, "area_sparkle_particles", {"E_AREA_SPARKLE_PARTICLES"}, [&](Build& b) {
    b.loop = p.loop.value_or(false);
    // Used for both the start velocity and its variation: standing sparkles need both at 0, or the
    // variation alone could still set them moving. Otherwise both are 10.
    float speed = p.is_static ? 0 : 10;
    Json shape = p.emissionShape.is_null() ? Json("disc") : p.emissionShape;
    // Shape, radius, fade delay and duration are read from the options only while building.
    // emission_rate is also applied by run on later calls, and set_emission_duration can change
    // the duration if given the type name with its id suffix.
    b.types.push_back(sparkle_sheet("P_AREA_SPARKLE_PARTICLES",
                                    {{"emissionShape", shape}, {"emissionRadius", p.emissionRadius.value_or(50)},
                                     {"velocityStart", speed}, {"velocityVariation", speed}, {"velocityChange", -0.5},
                                     {"directionVariation", 360},
                                     {"alphaStart", 0}, {"fadeInSpeed", 1}, {"alphaMax", 0.3},
                                     {"fadeOutSpeed", -1.25}, {"fadeOutDelay", p.fadeOutDelay.value_or(1000)},
                                     {"scaleStart", 0.4}, {"scaleVariation", 0.3}, {"scaleInSpeed", 0.4},
                                     {"scaleMax", 1}, {"lifeTime", 2500}},
                                    p.emission_rate.value_or(10), p.duration.value_or(2000)));
    return true;
  });
}

EmitterPtr sparkle_particles(const particle_params& p) {
  return run(p, "sparkle_particles", {"E_SPARKLE_PARTICLES"}, [&](Build& b) {
    // With a radius of 1 the sparkles start almost at the emitter's own point and spread by their
    // velocity, unlike the area sparkles with their default radius of 50.
    b.types.push_back(sparkle_sheet("P_SPARKLE_PARTICLES",
                                    {{"emissionShape", "disc"}, {"emissionRadius", 1},
                                     {"velocityStart", 10}, {"velocityVariation", 10}, {"velocityChange", -0.5},
                                     {"directionVariation", 360},
                                     {"alphaStart", 0.1}, {"fadeInSpeed", 1}, {"alphaMax", 0.5},
                                     {"fadeOutSpeed", -1.25}, {"fadeOutDelay", 1000},
                                     {"scaleStart", 0.2}, {"scaleVariation", 0.3}, {"scaleInSpeed", 0.4},
                                     {"scaleMax", 1}, {"lifeTime", 2500}},
                                    5, 1000));
    return true;
  });
}

EmitterPtr end_step_particles(const particle_params& p) {
  return run(p, "end_step_particles", {"E_END_STEP_PARTICLES"}, [&](Build& b) {
    // With 300 ms of emission and a life of 1000, the last sparkles end about 1300 ms after the
    // play; wait that long before a destroy.
    b.types.push_back({"P_END_STEP_PARTICLES",
                       {{"images", {kBlink}}, {"imageWidth", 20}, {"imageHeight", 20},
                        {"emissionShape", "disc"}, {"emissionRadius", 40},
                        {"velocityStart", 5}, {"velocityVariation", 10}, {"directionVariation", 360},
                        {"alphaStart", 0.1}, {"fadeInSpeed", 3}, {"fadeOutSpeed", -2}, {"fadeOutDelay", 500},
                        {"scaleStart", 0.2}, {"scaleVariation", 0.6}, {"rotationVariation", 360},
                        {"rotationChange", 40}, {"lifeTime", 1000}, {"additive", true}},
                       30, 300});
    return true;
  });
}

EmitterPtr hospital_clean_particles(const particle_params& p) {
  // The emitter name does not follow the function name. Code that looks this emitter up by name
  // must use this string, plus the suffix if the call had an id.
  return run(p, "hospital_clean_particles", {"E_SMALL_SPARKLE_PARTICLES"}, [&](Build& b) {
    b.loop = p.loop.value_or(false);
    b.types.push_back({"P_SMALL_SPARKLE_PARTICLES",
                       {{"images", {kBlink}}, {"imageWidth", 20}, {"imageHeight", 20}, {"weight", 0},
                        {"velocityStart", 1}, {"directionVariation", 360},
                        {"rotationVariation", 360}, {"rotationChange", 40},
                        {"alphaStart", 0.1}, {"fadeInSpeed", 0.8}, {"fadeOutSpeed", -1.4}, {"fadeOutDelay", 900},
                        {"scaleStart", 0.1}, {"scaleVariation", 0.8}, {"scaleInSpeed", 0.1}, {"scaleMax", 0.5},
                        {"emissionShape", 3}, {"emissionRadius", 20}, {"lifeTime", 2000}, {"additive", true}},
                       40, 200});
    return true;
  });
}

EmitterPtr tail_spray_particles(const particle_params& p) {
  return run(p, "tail_spray_particles", {"E_TAIL_SPRAY"}, [&](Build& b) {
    b.loop = true;
    // Counted clockwise from straight up, 270 is left, so 255 points left and 15 degrees downward.
    b.rotation = 255;
    // killOutsideScreen is off so that clouds drifting past the screen edge live out their 1500
    // ms.
    b.types.push_back({"P_TAIL_SPRAY",
                       {{"images", {"images/spa/particles/spray_cloud.png"}}, {"imageWidth", 49}, {"imageHeight", 49},
                        {"velocityStart", 175}, {"velocityVariation", 50}, {"velocityChange", -0.5},
                        {"directionVariation", 10}, {"rotationVariation", 360}, {"rotationChange", 30},
                        {"alphaStart", 0.1}, {"fadeInSpeed", 3}, {"alphaMax", 0.3},
                        {"scaleStart", 0.1}, {"scaleVariation", 0.1}, {"scaleInSpeed", 2.5},
                        {"fadeOutSpeed", -1}, {"fadeOutDelay", 500}, {"scaleOutSpeed", -0.5}, {"scaleOutDelay", 500},
                        {"wobble", true}, {"wobbleAmount", 5}, {"lifeTime", 1500}, {"killOutsideScreen", false}},
                       40, 1000, 0});
    return true;
  });
}

EmitterPtr tail_bug_kill_particles(const particle_params& p) {
  return run(p, "tail_bug_kill_particles", {"E_TAIL_BUG_KILL"}, [&](Build& b) {
    b.burst = true;
    // The folder argument replaces the default particle folder, giving
    // "images/home/home_recycle/cloud1.png". colorStart begins as plain white, and a call that
    // passes color as an array replaces it.
    b.types.push_back({"P_TAIL_BUG_KILL",
                       {{"images", images({"cloud1.png", "cloud2.png"}, "images/home/home_recycle/")},
                        {"imageWidth", 37}, {"imageHeight", 28}, {"weight", 0},
                        {"velocityStart", 50}, {"velocityVariation", 25}, {"velocityChange", -3},
                        {"directionVariation", 360}, {"rotationVariation", 360},
                        {"alphaStart", 0.3}, {"fadeInSpeed", 1}, {"fadeOutSpeed", -0.7}, {"fadeOutDelay", 100},
                        {"scaleStart", 0.5}, {"scaleVariation", 0.5}, {"scaleInSpeed", 0.5},
                        {"emissionShape", "disc"}, {"emissionRadius", 10}, {"lifeTime", 2000},
                        {"colorStart", {1, 1, 1, 1}}},
                       10, 0});
    return true;
  });
}

EmitterPtr tail_bug_fur_particles(const particle_params& p) {
  particle_params q = p;
  // The fur tint is the pet's; it is applied only while the game allows
  // attachment effects.
  const Json* allow = constants::get("allow_attachment_effects");
  // A missing setting, one that is not a boolean, and false all count as not allowed.
  if (!(allow && allow->is_boolean() && allow->get<bool>())) q.tint_fur = nullptr;
  return run(q, "tail_bug_fur_particles", {"E_TAIL_BUG_FUR"}, [&](Build& b) {
    b.burst = true;
    // Read while building, so after a change of the pet's colour the emitter has to be destroyed
    // before new pictures are picked. A value that is not a number falls back to 1, which gives
    // orange.
    Json color = lib_stats::get_character_data("color");
    int c = color.is_number() ? color.get<int>() : 1;
    // The tint pass looks only at the first type of a build, so this one must stay first for the
    // fur tint to reach it.
    b.types.push_back({"P_TAIL_BUG_FUR",
                       {{"images", fur_pictures(c)}, {"imageWidth", 12}, {"imageHeight", 21}, {"weight", 0.125},
                        {"velocityStart", 25}, {"velocityVariation", 25}, {"directionVariation", 180},
                        {"rotationVariation", 360}, {"rotationChange", 180}, {"alphaStart", 1},
                        {"scaleStart", 0.25}, {"scaleVariation", 0.5},
                        {"fadeOutSpeed", -3}, {"fadeOutDelay", 1000}, {"lifeTime", 4000},
                        {"emissionShape", "disc"}, {"emissionRadius", 25}},
                       10, 0});
    return true;
  });
}

}  // namespace lib_particles
