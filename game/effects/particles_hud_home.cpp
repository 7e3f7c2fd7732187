// Presets of the HUD, the home rooms, the town and the minigames.
#include "game/effects/lib_particles.hpp"

#include "game/core/config.hpp"
#include "game/effects/preset_engine.hpp"

namespace lib_particles {

using namespace engine;

EmitterPtr level_progress_particles(const particle_params& p) {
  return run(p, "level_progress_particles", {"E_LEVEL_PROGRESS"}, [&](Build& b) {
    b.types.push_back({"P_LEVEL_PROGRESS",
                       {{"images", {"images/interface/ui_particle_blink.png"}},
                        {"imageWidth", 20}, {"imageHeight", 20},
                        {"emissionShape", "line"}, {"emissionRadius", 10},
                        {"velocityStart", 10}, {"velocityVariation", 10}, {"directionVariation", 360},
                        {"alphaStart", 0.2}, {"fadeInSpeed", 4}, {"fadeOutSpeed", -2.5}, {"fadeOutDelay", 400},
                        {"scaleStart", 0.3}, {"scaleVariation", 0.4}, {"rotationVariation", 360},
                        {"lifeTime", 800}, {"additive", true}},
                       10, 500});
    return true;
  });
}

EmitterPtr birthday_cake_particles(const particle_params& p) {
  return run(p, "birthday_cake_particles", {"E_BIRTHDAY_CAKE_PARTICLES"}, [&](Build& b) {
    // Burst goes with the zero period of the type below: the 12 crumbs form one batch instead of a
    // stream with a count per period.
    b.burst = true;
    b.types.push_back({"P_BIRTHDAY_CAKE_PARTICLES",
                       {{"images", images({"cake_crumb1.png", "cake_crumb2.png", "cake_crumb3.png", "cake_crumb4.png",
                                           "cake_crumb5.png"})},
                        {"imageWidth", 8}, {"imageHeight", 8},
                        {"velocityStart", 120}, {"velocityVariation", 100}, {"directionVariation", 140},
                        {"weight", 1}, {"rotationVariation", 360}, {"rotationChange", 180},
                        {"fadeOutSpeed", -2}, {"fadeOutDelay", 600}, {"lifeTime", 1200}},
                       12, 0});
    return true;
  });
}

EmitterPtr zorarerar_hairsalon_particles(const particle_params& p) {
  return run(p, "zorarerar_hairsalon_particles", {"E_HAIRSALON_PARTICLES"}, [&](Build& b) {
    b.loop = true;
    // The motion both types share. Json copies by value, so the two updates below cannot leak into
    // each other, while a change here alters bubbles and stars alike.
    Json rising = {{"velocityStart", 25}, {"velocityVariation", 20}, {"directionVariation", 40},
                   {"alphaStart", 0}, {"fadeInSpeed", 2}, {"fadeOutSpeed", -0.8}, {"fadeOutDelay", 1500},
                   {"lifeTime", 2500}, {"wobble", true}, {"wobbleAmount", 2}};
    Json bubbles = rising, stars = rising;
    bubbles.update({{"images", images({"hairsalon_bubble.png"})}, {"imageWidth", 16}, {"imageHeight", 16},
                    {"scaleStart", 0.4}, {"scaleVariation", 0.5}});
    stars.update({{"images", images({"hairsalon_star.png"})}, {"imageWidth", 14}, {"imageHeight", 14},
                  {"scaleStart", 0.3}, {"scaleVariation", 0.4}, {"rotationVariation", 360}, {"rotationChange", 90}});
    b.types.push_back({"P_HAIRSALON_BUBBLES", bubbles, 3, 1000});
    b.types.push_back({"P_HAIRSALON_STARS", stars, 3, 1000});
    return true;
  });
}

EmitterPtr block_blast_pop(const particle_params& p) {
  // The key chooses the picture: a key of "3" loads particle3.png from the block blast folder, so
  // each key in use needs its own file there. The lambda borrows this local and p by reference, so
  // it may run only while this call is active.
  const std::string key = key_of(p);
  return run(p, "block_blast_pop", {"E_BLOCK_BLAST_POP", "_"}, [&](Build& b) {
    b.burst = true;
    b.types.push_back({"P_BLOCK_BLAST_POP",
                       {{"images", {std::string(dirs_def::block_blast) + "particle" + key + ".png"}},
                        {"imageWidth", 12}, {"imageHeight", 12},
                        {"velocityStart", 90}, {"velocityVariation", 110}, {"velocityChange", -1},
                        {"directionVariation", 360}, {"rotationVariation", 360}, {"rotationChange", 360},
                        {"scaleStart", 0.8}, {"scaleVariation", 0.4}, {"scaleOutSpeed", -1.2},
                        {"fadeOutSpeed", -1.5}, {"fadeOutDelay", 200}, {"lifeTime", 800}},
                       12, 0});
    return true;
  });
}

// Builds the type with a disc of 100, then resizes it if the caller gave an area. The resize has
// to follow run, because the type can be looked up only once it is registered, under its name plus
// the key; rename it in one place and the lookup misses. An area of 300 by 200 gives max(300, 200)
// / 2 = 150. A missing side counts as 0, and with neither side given the 100 stays.
EmitterPtr air_particles(const particle_params& p) {
  auto e = run(p, "air_particles", {"E_AIR_PARTICLES"}, [&](Build& b) {
    // Four motes per 1000, each living 5000, settle at about 20 in the air at once.
    b.loop = true;
    b.types.push_back({"P_AIR_PARTICLES",
                       {{"images", {std::string(dirs_def::minigame_effects) + "air_particle.png"}},
                        {"imageWidth", 8}, {"imageHeight", 8},
                        {"emissionShape", "disc"}, {"emissionRadius", 100},
                        {"velocityStart", 6}, {"velocityVariation", 10}, {"directionVariation", 360}, {"wander", true},
                        {"alphaStart", 0}, {"fadeInSpeed", 0.5}, {"alphaMax", 0.6},
                        {"fadeOutSpeed", -0.3}, {"fadeOutDelay", 3000},
                        {"scaleStart", 0.4}, {"scaleVariation", 0.6}, {"lifeTime", 5000}},
                       4, 1000});
    return true;
  });
  // The platform emits over discs, not rectangles: the disc reaches the area's
  // farther edge, so the drifting motes cover all of it.
  if (e && (p.emissionWidth || p.emissionHeight))
    if (auto t = platform::particles::find_type("P_AIR_PARTICLES" + key_of(p)))
      t->set_property("emissionRadius", std::max(p.emissionWidth.value_or(0), p.emissionHeight.value_or(0)) / 2);
  // May be null when run built nothing, which is why the resize above tests it first.
  return e;
}

}  // namespace lib_particles
