// Presets of the hair salon and the shops.
#include "game/effects/lib_particles.hpp"
#include "game/effects/preset_engine.hpp"

namespace lib_particles {

using namespace engine;

namespace {

// Mist clouds out of a nozzle, in a narrow cone.
Json mist(const char* picture, float size) {
  // The size is used for both sides, so the picture should be square. A cloud starts at a scale of
  // about 0.15 and grows by 1 a second, which lets it leave the nozzle small and end its 1500 near
  // 1.65. It is see-through from the start: alpha 0.4 holds for 300, then falls at 0.5 a second
  // and reaches zero after another 800, well before the cloud is removed. Position and rotation
  // are left to the presets that use it.
  return {{"images", {picture}}, {"imageWidth", size}, {"imageHeight", size},
          {"velocityStart", 150}, {"velocityVariation", 30}, {"velocityChange", -1.2}, {"directionVariation", 15},
          {"rotationVariation", 360}, {"rotationChange", 60},
          {"alphaStart", 0.4}, {"fadeOutSpeed", -0.5}, {"fadeOutDelay", 300},
          {"scaleStart", 0.15}, {"scaleVariation", 0.1}, {"scaleInSpeed", 1}, {"lifeTime", 1500}};
}

}  // namespace

EmitterPtr hairdresser_hairbrush_particles(const particle_params& p) {
  return run(p, "hairdresser_hairbrush_particles", {"E_HAIRBRUSH_PARTICLES"}, [&](Build& b) {
    // The caller decides whether the brush keeps shedding; without a wish it does not loop. The
    // rate can be overridden too, and counts hairs per 250, not per second: the default 20 means
    // about 80 a second.
    b.loop = p.loop.value_or(false);
    // The platform spins a whole type at one rate: the middle of the hairs' 30..90.
    b.types.push_back({"P_HAIRBRUSH_PARTICLES",
                       {{"images", images({"hairbrush_hair.png"})}, {"imageWidth", 6}, {"imageHeight", 14},
                        {"velocityStart", 60}, {"velocityVariation", 60}, {"directionVariation", 120}, {"weight", 0.3},
                        {"rotationVariation", 360}, {"rotationChange", 60},
                        {"fadeOutSpeed", -1.5}, {"fadeOutDelay", 400}, {"lifeTime", 1500}},
                       p.emission_rate.value_or(20), 250});
    return true;
  });
}

// Two layers work together here: the bubbles themselves, and a small spark type with sounds that
// is attached to their end through b.spark. Rate, delay, looping and effect id come from the
// caller, each with a default, so an empty set of parameters still gives a complete effect.
EmitterPtr hairdresser_shampoo_bubbles_particles(const particle_params& p) {
  return run(p, "hairdresser_shampoo_bubbles_particles", {"E_HAIRDRESSER_SHAMPOO_BUBBLES_PARTICLES"}, [&](Build& b) {
    b.loop = p.loop.value_or(false);
    // A bubble swells from 0.1 by 0.6 a second and meets the scaleMax of 1 after 1.5 s, so it
    // rests at full size for the last half second of its 2000. A faster growth only lengthens that
    // rest, because of the cap.
    TypeDef t{"P_HAIRDRESSER_SHAMPOO_BUBBLES_PARTICLES",
               {{"images", images({"shampoo_bubble.png"})}, {"imageWidth", 20}, {"imageHeight", 20},
                {"emissionShape", "ring"}, {"emissionRadius", 25},
                {"velocityStart", 5}, {"velocityVariation", 10}, {"directionVariation", 360},
                {"scaleStart", 0.1}, {"scaleInSpeed", 0.6}, {"scaleMax", 1}, {"lifeTime", 2000},
                {"effectId", p.fx_id.value_or(0)}},
               p.emission_rate.value_or(20), 500, p.delay.value_or(0)};
    b.types.push_back(t);
    Spark s;
    // The sparks have no period of their own: five come out together wherever a bubble ends. They
    // are gone after 1 / 3 s of fading, inside their lifeTime of 400.
    s.type = {"P_HAIRDRESSER_SHAMPOO_BUBBLES_SPARKS",
              {{"images", {kBlink}}, {"imageWidth", 10}, {"imageHeight", 10},
               {"velocityStart", 40}, {"velocityVariation", 40}, {"velocityChange", -2}, {"directionVariation", 360},
               {"fadeOutSpeed", -3}, {"scaleStart", 0.6}, {"lifeTime", 400}, {"additive", true}},
              5, 0};
    s.sounds = bubble_sounds();
    b.spark = s;
    return true;
  });
}

EmitterPtr hairdresser_waterdrops_particles(const particle_params& p) {
  return run(p, "hairdresser_waterdrops_particles", {"E_HAIRDRESSER_WATERDROPS_PARTICLES"}, [&](Build& b) {
    b.loop = true;
    // Half a turn from the default direction, so the drops leave opposite to the presets that set
    // no rotation. The narrow variation of 10 keeps them nearly parallel, and the weight then
    // speeds them up.
    b.rotation = 180;
    b.types.push_back({"P_HAIRDRESSER_WATERDROPS_PARTICLES",
                       {{"images", images({"water_drop.png"})}, {"imageWidth", 6}, {"imageHeight", 9},
                        {"emissionShape", "disc"}, {"emissionRadius", 30},
                        {"velocityStart", 30}, {"velocityVariation", 20}, {"directionVariation", 10}, {"weight", 0.5},
                        {"autoOrientation", true}, {"lifeTime", 750}},
                       p.emission_rate.value_or(3), 1000});
    return true;
  });
}

// The burst counterpart of the steady drip: 15 drops at once in all directions and faster, over
// the same disc of 30 and with the same lifeTime of 750, so the two look alike when one follows
// the other.
EmitterPtr hairdresser_waterdrops_shake_particles(const particle_params& p) {
  return run(p, "hairdresser_waterdrops_shake_particles", {"E_HAIRDRESSER_WATERDROPS_SHAKE_PARTICLES"},
             [&](Build& b) {
               b.burst = true;
               // The second argument of images replaces its usual folder. These pictures belong to
               // the fish ninja minigame, so renaming or removing them there also breaks this
               // preset.
               b.types.push_back(
                   {"P_HAIRDRESSER_WATERDROPS_SHAKE_PARTICLES",
                    {{"images", images({"drop1.png", "drop2.png"}, "images/minigames/minigame_fish_ninja/")},
                     {"imageWidth", 8}, {"imageHeight", 12}, {"emissionShape", "disc"}, {"emissionRadius", 30},
                     {"velocityStart", 100}, {"velocityVariation", 80}, {"directionVariation", 360}, {"weight", 0.6},
                     {"autoOrientation", true}, {"scaleStart", 0.5}, {"scaleVariation", 0.5}, {"lifeTime", 750}},
                    15, 0});
               return true;
             });
}

EmitterPtr hairdryer_particles(const particle_params& p) {
  return run(p, "hairdryer_particles", {"E_HAIRDRYER_PARTICLES"}, [&](Build& b) {
    b.loop = true;
    // A quarter turn, so the air blows sideways. An emitter that is attached to a mirrored or
    // turned tool has to take this into account.
    b.rotation = -90;
    // Alpha 0.3 falling at 0.6 a second is used up after half a second, so the second half of the
    // lifeTime of 1000 is invisible; lengthening lifeTime alone does not make the stream look
    // longer.
    b.types.push_back({"P_HAIRDRYER_PARTICLES",
                       {{"images", images({"hairdryer_air.png"})}, {"imageWidth", 24}, {"imageHeight", 24},
                        {"velocityStart", 150}, {"velocityVariation", 50}, {"velocityChange", -1},
                        {"directionVariation", 20}, {"rotationVariation", 360},
                        {"alphaStart", 0.3}, {"fadeOutSpeed", -0.6},
                        {"scaleStart", 0.2}, {"scaleInSpeed", 1}, {"lifeTime", 1000}},
                       10, 1000});
    return true;
  });
}

EmitterPtr hair_shampoo_particles(const particle_params& p) {
  return run(p, "hair_shampoo_particles", {"E_HAIR_SHAMPOO_PARTICLES"}, [&](Build& b) {
    // The pictures come from the caller, and the next lines dereference the optional data, so this
    // test has to stay first. Returning false with no type added tells run that there is nothing
    // to start.
    if (!has_pictures(p.particle_data)) return false;
    b.loop = true;
    Json s = pictures(*p.particle_data);
    // Update adds the motion to the picture settings and replaces keys that are already there, so
    // the caller's data can change the look but not these values.
    s.update({{"velocityStart", 50}, {"velocityVariation", 20}, {"directionVariation", 10}, {"weight", 1},
              {"autoOrientation", true}, {"lifeTime", 1500}});
    b.types.push_back({"P_HAIR_SHAMPOO_PARTICLES", s, 10, 1000});
    return true;
  });
}

EmitterPtr hairdresser_broom_particles(const particle_params& p) {
  return run(p, "hairdresser_broom_particles", {"E_HAIRDRESSER_BROOM_PARTICLES"}, [&](Build& b) {
    b.burst = true;
    // A single puff, not a cloud of many. It fades from the first moment: 0.7 / 0.28 = 2.5 s,
    // exactly its lifeTime of 2500, while it grows from 0.6 to 0.6 + 0.2 * 2.5 = 1.1.
    b.types.push_back({"P_HAIRDRESSER_BROOM_PARTICLES",
                       {{"images", images({"broom_dust.png"})}, {"imageWidth", 40}, {"imageHeight", 30},
                        {"velocityStart", 10}, {"velocityVariation", 10}, {"directionVariation", 360},
                        {"rotationVariation", 360}, {"rotationChange", 30},
                        {"alphaStart", 0.7}, {"fadeOutSpeed", -0.28}, {"scaleStart", 0.6}, {"scaleInSpeed", 0.2},
                        {"lifeTime", 2500}},
                       1, 0});
    return true;
  });
}

EmitterPtr hair_spray_particles(const particle_params& p) {
  return run(p, "hair_spray_particles", {"E_HAIR_SPRAY_PARTICLES"}, [&](Build& b) {
    b.loop = true;
    b.rotation = -90;
    // Shares its motion with the fur spray through mist and differs in size, 32 against 40. Tuning
    // mist therefore changes both.
    b.types.push_back({"P_HAIR_SPRAY_PARTICLES", mist(kSpray, 32), 20, 1000});
    return true;
  });
}

EmitterPtr hair_spray_glitter_particles(const particle_params& p) {
  return run(p, "hair_spray_glitter_particles", {"E_HAIR_SPRAY_GLITTER_PARTICLES"}, [&](Build& b) {
    b.loop = true;
    b.rotation = -90;
    // The cone of 15 matches the one of mist, but the grains live five times as long, 7500 against
    // 1500, and sink slowly under their small weight. They stay bright for 5000 and fade within
    // 2000. With 5 per 1000, about 37 are alive at once in a steady stream, so a higher rate adds
    // up quickly.
    b.types.push_back({"P_HAIR_SPRAY_GLITTER_PARTICLES",
                       {{"images", images({"hair_glitter.png"})}, {"imageWidth", 6}, {"imageHeight", 6},
                        {"velocityStart", 120}, {"velocityVariation", 30}, {"velocityChange", -1},
                        {"directionVariation", 15}, {"weight", 0.05},
                        {"rotationVariation", 360}, {"rotationChange", 120},
                        {"fadeOutSpeed", -0.5}, {"fadeOutDelay", 5000}, {"lifeTime", 7500}, {"additive", true}},
                       5, 1000});
    return true;
  });
}

EmitterPtr flower_light_particles(const particle_params& p) {
  return run(p, "flower_light_particles", {"E_FLOWER_LIGHT_PARTICLES"}, [&](Build& b) {
    // This preset reads image_def, not particle_data; a caller that fills only the latter gets no
    // effect. The test guards the dereference below.
    if (!has_pictures(p.image_def)) return false;
    b.burst = true;
    Json s = pictures(*p.image_def);
    s.update({{"velocityStart", 60}, {"velocityVariation", 40}, {"directionVariation", 360}, {"weight", 0.15},
              {"rotationVariation", 360}, {"rotationChange", 180},
              {"fadeOutSpeed", -1}, {"fadeOutDelay", 500}, {"lifeTime", 2000}, {"additive", true}});
    b.types.push_back({"P_FLOWER_LIGHT_PARTICLES", s, 7, 0});
    return true;
  });
}

// One emitter runs two layers: 3 steam clouds and 2 sparkles per 1000. The steam lives twice as
// long as the sparkles and grows while it fades; the sparkles are spread over a disc of 30 and
// drift little.
EmitterPtr hairdresser_hood_particles(const particle_params& p) {
  return run(p, "hairdresser_hood_particles", {"E_HAIRDRESSER_HOOD_PARTICLES"}, [&](Build& b) {
    b.loop = true;
    b.stop_ends_tint = true;
    b.types.push_back({"P_HAIRDRESSER_HOOD_PARTICLES",
                       {{"images", images({"hood_steam.png"})}, {"imageWidth", 32}, {"imageHeight", 32},
                        {"velocityStart", 20}, {"velocityVariation", 10}, {"directionVariation", 90},
                        {"rotationVariation", 360}, {"alphaStart", 0.5}, {"fadeOutSpeed", -0.3},
                        {"fadeOutDelay", 1000}, {"scaleStart", 0.3}, {"scaleInSpeed", 0.3}, {"lifeTime", 3000}},
                       3, 1000});
    b.types.push_back({"P_HAIRDRESSER_HOOD_SPARKLES",
                       {{"images", {kBlink}}, {"imageWidth", 16}, {"imageHeight", 16},
                        {"emissionShape", "disc"}, {"emissionRadius", 30},
                        {"velocityStart", 5}, {"velocityVariation", 10}, {"directionVariation", 360},
                        {"alphaStart", 0.1}, {"fadeInSpeed", 2}, {"fadeOutSpeed", -1.5}, {"fadeOutDelay", 700},
                        {"scaleStart", 0.2}, {"scaleVariation", 0.5}, {"lifeTime", 1500}, {"additive", true}},
                       2, 1000});
    return true;
  });
}

EmitterPtr fur_spray_particles(const particle_params& p) {
  return run(p, "fur_spray_particles", {"E_FUR_SPRAY_PARTICLES"}, [&](Build& b) {
    // The rotation is taken from the first field that is set: p.rotation, then p.r, then 0. With
    // 45 in the first and 90 in the second the result is 45. An explicit 0 in p.rotation counts as
    // set and is not passed over.
    b.rotation = p.rotation.value_or(p.r.value_or(0));
    b.types.push_back({"P_FUR_SPRAY_PARTICLES", mist(kSpray, 40), 20, 1000});
    TypeDef sparkles{"P_FUR_SPRAY_SPARKLES",
                      {{"images", {kBlink}}, {"imageWidth", 14}, {"imageHeight", 14},
                       {"velocityStart", 100}, {"velocityVariation", 40}, {"velocityChange", -1.2},
                       {"directionVariation", 25}, {"fadeOutSpeed", -1.5}, {"fadeOutDelay", 400},
                       {"scaleStart", 0.2}, {"scaleVariation", 0.5}, {"lifeTime", 1200}, {"additive", true}},
                      10, 1000};
    // Has to be set before the push, since the vector takes a copy and later changes to this local
    // would be lost.
    sparkles.second_group = true;
    b.types.push_back(sparkles);
    return true;
  });
}

EmitterPtr blush_particles(const particle_params& p) {
  return run(p, "blush_particles", {"E_BLUSH_PARTICLES"}, [&](Build& b) {
    // Without a wish from the caller the powder does not loop.
    b.loop = p.loop.value_or(false);
    // The puff stays at alpha 0.5 for 500 and needs 0.5 / 0.5 = 1 s more to vanish, so it is gone
    // at 1500, ahead of its lifeTime of 2000.
    b.types.push_back({"P_BLUSH_PARTICLES",
                       {{"images", images({"blush_powder.png"})}, {"imageWidth", 20}, {"imageHeight", 20},
                        {"velocityStart", 20}, {"velocityVariation", 20}, {"directionVariation", 360},
                        {"rotationVariation", 360}, {"alphaStart", 0.5}, {"fadeOutSpeed", -0.5},
                        {"fadeOutDelay", 500}, {"scaleStart", 0.3}, {"scaleVariation", 0.3}, {"scaleInSpeed", 0.3},
                        {"lifeTime", 2000}},
                       5, 1000});
    return true;
  });
}

}  // namespace lib_particles
