// Presets of the spa: reception, bath, dentist, face and nail studios.
#include "game/effects/lib_particles.hpp"
#include "game/effects/preset_engine.hpp"

namespace lib_particles {

using namespace engine;

namespace {

// White sparks where a soap bubble bursts.
Spark white_sparks(const std::string& name, bool with_sounds = true) {
  // Only the name differs between the presets that use this, and it has to be unique to each,
  // because types are registered by name. The zero period makes the 6 sparks come out together.
  // They fade in 1 / 3 s, just inside the lifeTime of 400.
  Spark s;
  s.type = {name,
            {{"images", {kBlink}}, {"imageWidth", 10}, {"imageHeight", 10},
             {"velocityStart", 40}, {"velocityVariation", 50}, {"velocityChange", -2}, {"directionVariation", 360},
             {"fadeOutSpeed", -3}, {"scaleStart", 0.6}, {"scaleVariation", 0.3}, {"lifeTime", 400},
             {"additive", true}},
            6, 0};
  // Without sounds the list keeps its default, and the caller is free to change the returned copy
  // before storing it.
  if (with_sounds) s.sounds = bubble_sounds();
  return s;
}

Json soap_bubbles(Json base) {
  base.update({{"velocityStart", 20}, {"velocityVariation", 30}, {"velocityChange", -0.5}, {"directionVariation", 360},
               {"wobble", true}, {"wobbleAmount", 3},
               {"scaleStart", 0.3}, {"scaleVariation", 0.5}, {"scaleInSpeed", 0.3}, {"scaleMax", 1}});
  return base;
}

}  // namespace

EmitterPtr baby_powder_particles(const particle_params& p) {
  return run(p, "baby_powder_particles", {"E_BABY_POWDER_PARTICLES"}, [&](Build& b) {
    b.rotation = -60;
    // Forty grains per 250 is a dense puff, about 160 a second. Each holds alpha 0.6 for 300 and
    // loses it within 0.6 / 0.6 = 1 s, so it is gone at 1300 of 1500.
    b.types.push_back({"P_BABY_POWDER_PARTICLES",
                       {{"images", images({"baby_powder_particle.png"})}, {"imageWidth", 24}, {"imageHeight", 24},
                        {"velocityStart", 120}, {"velocityVariation", 40}, {"velocityChange", -1.5},
                        {"directionVariation", 25}, {"rotationVariation", 360},
                        {"alphaStart", 0.6}, {"fadeOutSpeed", -0.6}, {"fadeOutDelay", 300},
                        {"scaleStart", 0.3}, {"scaleVariation", 0.2}, {"scaleInSpeed", 0.8}, {"lifeTime", 1500}},
                       40, 250});
    return true;
  });
}

EmitterPtr perfume_particles(const particle_params& p) {
  return run(p, "perfume_particles", {"E_PERFUME_PARTICLES"}, [&](Build& b) {
    // The scent's pictures are the caller's, and the dereference below depends on this test.
    // Without them the preset gives up before it changes the build.
    if (!has_pictures(p.particle_data)) return false;
    b.rotation = -90;
    Json s = pictures(*p.particle_data);
    // No fadeOutDelay is set: alpha 0.5 falling at 0.25 a second takes 2 s, which is exactly the
    // lifeTime. Change one of the three and the cloud either pops out of sight or lives on unseen.
    s.update({{"velocityStart", 80}, {"velocityVariation", 30}, {"velocityChange", -1}, {"directionVariation", 30},
              {"rotationVariation", 360}, {"alphaStart", 0.5}, {"fadeOutSpeed", -0.25},
              {"scaleStart", 0.2}, {"scaleVariation", 0.1}, {"scaleInSpeed", 0.6}, {"lifeTime", 2000}});
    b.types.push_back({"P_PERFUME_PARTICLES", s, 40, 250});
    return true;
  });
}

// Unlike its neighbours this preset shows an animated picture, so its settings have no images
// entry; the picture comes from the sheet fields that are filled in after the type is created.
EmitterPtr perfume_sparkle_particles(const particle_params& p) {
  return run(p, "perfume_sparkle_particles", {"E_PERFUME_SPARKLE_PARTICLES"}, [&](Build& b) {
    b.rotation = -90;
    b.loop = p.loop.value_or(false);
    TypeDef t{"P_PERFUME_SPARKLE_PARTICLES",
               {{"imageWidth", 32}, {"imageHeight", 32}, {"frameTime", 80}, {"additive", true},
                {"velocityStart", 40}, {"velocityVariation", 20}, {"velocityChange", -0.5}, {"directionVariation", 60},
                {"alphaStart", 0.1}, {"fadeInSpeed", 1}, {"alphaMax", 0.6},
                {"fadeOutSpeed", -1.25}, {"fadeOutDelay", 1000},
                {"scaleStart", 0.2}, {"scaleVariation", 0.3}, {"scaleInSpeed", 0.4}, {"scaleMax", 1},
                {"lifeTime", 2500}},
               p.emission_rate.value_or(10), 250};
    // The sheet is cut into 4 frames of 32 by 32, the same size as imageWidth and imageHeight
    // above. At a frameTime of 80 one pass takes 320, so a sparkle runs through it several times
    // in its 2500. A new sheet needs the frame size, the count and the image size changed
    // together.
    t.sheet = "images/spa/particles/sparkle_sparkle.png";
    t.frame_w = t.frame_h = 32;
    t.frame_count = 4;
    b.types.push_back(t);
    return true;
  });
}

// Throws five leaves or petals in one burst. The plant decides only the pictures and their size;
// the motion is added afterwards and is the same for all plants.
EmitterPtr plant_particles(const particle_params& p) {
  // An explicit def_id wins, and the key is used only when it is empty. The lambda reads this
  // local by reference, so it must run before the function returns.
  const std::string set = p.def_id.empty() ? key_of(p) : p.def_id;
  return run(p, "plant_particles", {"E_PLANT_PARTICLES"}, [&](Build& b) {
    b.burst = true;
    Json s;
    // Two plants have several pictures and are listed by name. Any other name is built into a
    // path: "rose" gives images/spa/reception/rose_petal1.png, and an empty name becomes
    // flower_petal1.png. A new plant with one petal picture therefore needs only that file, while
    // one with more pictures or another size needs a branch of its own.
    if (set == "hairdresser_bouquet")
      s = {{"images", images({"hairdresser_bouquet_petal1.png", "hairdresser_bouquet_petal2.png",
                              "hairdresser_bouquet_petal3.png", "hairdresser_bouquet_petal4.png"},
                             "images/hairdresser/")},
           {"imageWidth", 13}, {"imageHeight", 13}};
    else if (set == "bamboo")
      s = {{"images", images({"bamboo_leaf1.png", "bamboo_leaf2.png"}, "images/spa/reception/")},
           {"imageWidth", 16}, {"imageHeight", 8}};
    else
      s = {{"images", Json::array({"images/spa/reception/" + (set.empty() ? std::string("flower") : set) +
                                   "_petal1.png"})},
           {"imageWidth", 12}, {"imageHeight", 12}};
    // Has to come after the branches, since each of them assigns the whole object and would wipe
    // out keys set earlier.
    s.update({{"velocityStart", 120}, {"velocityVariation", 60}, {"directionVariation", 90}, {"weight", 0.5},
              {"rotationVariation", 360}, {"rotationChange", 180},
              {"fadeOutSpeed", -2}, {"fadeOutDelay", 400}, {"lifeTime", 1500}});
    b.types.push_back({"P_PLANT_PARTICLES", s, 5, 0});
    return true;
  });
}

EmitterPtr fish_food_particles(const particle_params& p) {
  return run(p, "fish_food_particles", {"E_FISH_FOOD_PARTICLES", "_"}, [&](Build& b) {
    b.loop = true;
    // Twenty past the half turn, so the food falls at a slight slant instead of straight along the
    // 180 that the dripping presets use.
    b.rotation = 200;
    // The strong slowdown and the tiny weight make the crumbs leave quickly and then sink gently.
    // They stay opaque for 2000 and fade in 1 / 0.8 = 1.25 s, gone at 3250 of 3500.
    b.types.push_back({"P_FISH_FOOD_PARTICLES",
                       {{"images", images({"fish_food_particle.png"})}, {"imageWidth", 5}, {"imageHeight", 5},
                        {"velocityStart", 40}, {"velocityVariation", 20}, {"velocityChange", -1.5},
                        {"directionVariation", 30}, {"weight", 0.05},
                        {"rotationVariation", 360}, {"rotationChange", 90},
                        {"fadeOutSpeed", -0.8}, {"fadeOutDelay", 2000}, {"lifeTime", 3500}},
                       10, 1000});
    return true;
  });
}

EmitterPtr candle_smoke_particles(const particle_params& p) {
  return run(p, "candle_smoke_particles", {"E_CANDLE_SMOKE_PARTICLES"}, [&](Build& b) {
    // Sets neither loop nor burst, so the defaults of the build apply. A wisp starts small at 0.2
    // and grows by 0.5 a second while it fades; alpha 0.5 is used up at 300 + 1250 = 1550, and a
    // longer lifeTime alone would not show.
    b.types.push_back({"P_CANDLE_SMOKE_PARTICLES",
                       {{"images", images({"candle_smoke.png"})}, {"imageWidth", 20}, {"imageHeight", 20},
                        {"velocityStart", 25}, {"velocityVariation", 10}, {"directionVariation", 15}, {"wander", true},
                        {"alphaStart", 0.5}, {"fadeOutSpeed", -0.4}, {"fadeOutDelay", 300},
                        {"scaleStart", 0.2}, {"scaleInSpeed", 0.5}, {"rotationVariation", 360}, {"lifeTime", 2500}},
                       4, 1000});
    return true;
  });
}

EmitterPtr spa_hot_water(const particle_params& p) {
  return run(p, "spa_hot_water", {"E_SPA_HOT_WATER"}, [&](Build& b) {
    b.loop = true;
    // Two clouds per 1000 that live 4000 give about 8 overlapping ones, and the alphaMax of 0.4
    // keeps them from hiding what lies behind. A cloud takes 1 s to appear, starts to fade at 2000
    // and is gone 0.4 / 0.25 = 1.6 s later, at 3600.
    b.types.push_back({"P_SPA_HOT_WATER",
                       {{"images", images({"steam_cloud.png"})}, {"imageWidth", 48}, {"imageHeight", 48},
                        {"velocityStart", 10}, {"velocityVariation", 10}, {"directionVariation", 40}, {"wander", true},
                        {"alphaStart", 0}, {"fadeInSpeed", 0.4}, {"alphaMax", 0.4},
                        {"fadeOutSpeed", -0.25}, {"fadeOutDelay", 2000},
                        {"scaleStart", 0.4}, {"scaleVariation", 0.3}, {"scaleInSpeed", 0.2},
                        {"rotationVariation", 360}, {"lifeTime", 4000}},
                       2, 1000});
    return true;
  });
}

EmitterPtr spa_faucet_drip_particles(const particle_params& p) {
  return run(p, "spa_faucet_drip_particles", {"E_SPA_FAUCET_DRIP_PARTICLES"}, [&](Build& b) {
    b.loop = true;
    b.rotation = 180;
    // No directionVariation is given, so the drops follow one line as from a real tap. They do not
    // fade but end at their lifeTime of 1000, and with 2 per 1000 about two are in flight at once.
    b.types.push_back({"P_SPA_FAUCET_DRIP_PARTICLES",
                       {{"images", images({"faucet_drop.png"})}, {"imageWidth", 5}, {"imageHeight", 8},
                        {"velocityStart", 10}, {"weight", 1}, {"lifeTime", 1000}},
                       2, 1000});
    return true;
  });
}

EmitterPtr water_splash(const particle_params& p) {
  return run(p, "water_splash", {"E_WATER_SPLASH"}, [&](Build& b) {
    b.burst = true;
    // Because the period is zero, emission_rate is here the number of drops in the splash and not
    // a speed: 10 by default, 30 for a bigger splash. The fade from 500 takes 1 / 2 s and ends
    // exactly with the lifeTime.
    b.types.push_back({"P_WATER_SPLASH",
                       {{"images", images({"water_drop.png"})}, {"imageWidth", 6}, {"imageHeight", 9},
                        {"velocityStart", 150}, {"velocityVariation", 100}, {"directionVariation", 120},
                        {"weight", 1}, {"autoOrientation", true}, {"scaleStart", 0.5}, {"scaleVariation", 0.5},
                        {"fadeOutSpeed", -2}, {"fadeOutDelay", 500}, {"lifeTime", 1000}},
                       p.emission_rate.value_or(10), 0});
    return true;
  });
}

EmitterPtr shower_foam(const particle_params& p) {
  return run(p, "shower_foam", {"E_SHOWER_FOAM"}, [&](Build& b) {
    b.burst = true;
    // Tints as red, green, blue and alpha, under the names a caller may use. A new foam colour
    // needs an entry here.
    b.named_colors = {{"green", {0.6, 1, 0.6, 1}}, {"orange", {1, 0.75, 0.4, 1}}, {"pink", {1, 0.7, 0.85, 1}}};
    // The foam appears along a line, not a point, so it covers the width of the shower. It swells
    // from 0.2 up to the cap of 1, and its fade from 1000 takes 1 s and ends with the lifeTime of
    // 2000.
    b.types.push_back({"P_SHOWER_FOAM",
                       {{"images", images({"foam_bubble.png"})}, {"imageWidth", 24}, {"imageHeight", 24},
                        {"emissionShape", "line"}, {"emissionRadius", 40},
                        {"velocityStart", 15}, {"velocityVariation", 20}, {"directionVariation", 120},
                        {"scaleStart", 0.2}, {"scaleVariation", 0.4}, {"scaleInSpeed", 0.6}, {"scaleMax", 1},
                        {"fadeOutSpeed", -1}, {"fadeOutDelay", 1000}, {"lifeTime", 2000}},
                       8, 0});
    return true;
  });
}

EmitterPtr spa_fart_particles(const particle_params& p) {
  return run(p, "spa_fart_particles", {"E_SPA_FART_PARTICLES", "_"}, [&](Build& b) {
    b.burst = true;
    b.types.push_back({"P_SPA_FART_PARTICLES",
                       soap_bubbles({{"images", images({"fart_bubble.png"})}, {"imageWidth", 16}, {"imageHeight", 16},
                                     {"directionVariation", 40}, {"velocityStart", 60}, {"lifeTime", 2000}}),
                       6, 0});
    // Bubbles that end make their sound only when asked to; no sparks.
    if (p.bubble_sound) {
      // Only the sounds are wanted, so the type stays at its defaults with a rate of 0 and needs
      // no name or pictures. When no sound is asked for, b.spark is left unset.
      Spark s;
      s.type.rate = 0;
      s.sounds = bubble_sounds();
      b.spark = s;
    }
    return true;
  });
}

EmitterPtr bath_sponge_particles(const particle_params& p) {
  return run(p, "bath_sponge_particles", {"E_BATH_SPONGE_PARTICLES", "_"}, [&](Build& b) {
    // Tested first because pictures is given the dereferenced data on the next line.
    if (!has_pictures(p.particle_data)) return false;
    Json s = soap_bubbles(pictures(*p.particle_data));
    // Supplies the lifeTime that soap_bubbles leaves open and spreads the bubbles over the sponge,
    // a disc of 15.
    s.update({{"emissionShape", "disc"}, {"emissionRadius", 15}, {"lifeTime", 1500}});
    b.types.push_back({"P_BATH_SPONGE_PARTICLES", s, 10, 500});
    // Ending bubbles burst into sparks with sound, since the helper adds the sounds unless told
    // otherwise.
    b.spark = white_sparks("P_BATH_SPONGE_SPARKS");
    return true;
  });
}

// Pours like hair_shampoo_particles, with the same speed, spread, weight and rate, but turned by
// 180 and with a longer life of 4000 against 1500. The two are separate copies, so a change to the
// flow has to be made in both.
EmitterPtr bath_shampoo_particles(const particle_params& p) {
  return run(p, "bath_shampoo_particles", {"E_BATH_SHAMPOO_PARTICLES", "_"}, [&](Build& b) {
    if (!has_pictures(p.particle_data)) return false;
    b.loop = true;
    b.rotation = 180;
    Json s = pictures(*p.particle_data);
    // The long lifeTime lets drops fall the whole height of the bath; killOutsideScreen removes
    // those that leave the view earlier, so that they do not use up particles until 4000 is over.
    s.update({{"velocityStart", 50}, {"velocityVariation", 20}, {"directionVariation", 10}, {"weight", 1},
              {"autoOrientation", true}, {"lifeTime", 4000}, {"killOutsideScreen", true}});
    b.types.push_back({"P_BATH_SHAMPOO_PARTICLES", s, 10, 1000});
    return true;
  });
}

EmitterPtr bubble_toy_particles(const particle_params& p) {
  return run(p, "bubble_toy_particles", {"E_BUBBLE_TOY_PARTICLES"}, [&](Build& b) {
    // The toy's bubbles get no spark type, so they end without sparks or sound, unlike those of
    // the sponge and the paw soap.
    b.types.push_back({"P_BUBBLE_TOY_PARTICLES",
                       soap_bubbles({{"images", images({"toy_bubble.png"})}, {"imageWidth", 14}, {"imageHeight", 14},
                                     {"velocityStart", 50}, {"directionVariation", 60}, {"lifeTime", 2500}}),
                       8, 500});
    return true;
  });
}

EmitterPtr spray_particles(const particle_params& p) {
  return run(p, "spray_particles", {"E_SPRAY_PARTICLES"}, [&](Build& b) {
    b.loop = true;
    // The picture is 49 wide but starts at a scale of 0.15, about 7, and grows by 1 a second, so
    // the jet is thin at the nozzle and broad at its end. Alpha rises from 0.1 to its cap of 0.4
    // in 0.15 s, which hides the moment a cloud appears.
    b.types.push_back({"P_SPRAY_PARTICLES",
                       {{"images", {kSpray}}, {"imageWidth", 49}, {"imageHeight", 49},
                        {"velocityStart", 120}, {"velocityVariation", 40}, {"velocityChange", -1},
                        {"directionVariation", 20}, {"rotationVariation", 360}, {"rotationChange", 30},
                        {"alphaStart", 0.1}, {"fadeInSpeed", 2}, {"alphaMax", 0.4},
                        {"fadeOutSpeed", -0.5}, {"fadeOutDelay", 800},
                        {"scaleStart", 0.15}, {"scaleVariation", 0.1}, {"scaleInSpeed", 1}, {"lifeTime", 2000}},
                       20, 1000});
    return true;
  });
}

// Bubbles that can be popped: the type is marked with pops, and the sparks are limited to bubbles
// that were killed. One that is left alone fades from 2500 within 1 / 2 s and is invisible when
// its 3000 are over, so it needs no sparks.
EmitterPtr bubble_particles(const particle_params& p) {
  return run(p, "bubble_particles", {"E_BUBBLE_PARTICLES"}, [&](Build& b) {
    TypeDef t{"P_BUBBLE_PARTICLES",
               soap_bubbles({{"images", images({"soap_bubble.png"})}, {"imageWidth", 24}, {"imageHeight", 24},
                             {"velocityStart", 40}, {"fadeOutSpeed", -2}, {"fadeOutDelay", 2500}, {"lifeTime", 3000}}),
               20, 250};
    // Set before the push, which stores a copy of the type.
    t.pops = true;
    b.types.push_back(t);
    // The helper's sounds are switched off here, so this preset plays none of its own when a
    // bubble pops.
    Spark s = white_sparks("P_BUBBLE_PARTICLES_POP", false);
    s.killed_only = true;
    b.spark = s;
    return true;
  });
}

EmitterPtr whitener_particles(const particle_params& p) {
  return run(p, "whitener_particles", {"E_WHITENER_PARTICLES"}, [&](Build& b) {
    // Loops unless the caller says no, the reverse of the blush and perfume sparkle presets, which
    // loop only on request.
    b.loop = p.loop.value_or(true);
    // Count and period can be set separately, and their ratio is what matters: the default 20 per
    // 1000 gives about 10 sparks alive at a lifeTime of 500, while 20 per 500 doubles that.
    b.types.push_back({"P_WHITENER_PARTICLES",
                       {{"images", {kBlink}}, {"imageWidth", 12}, {"imageHeight", 12},
                        {"velocityStart", 30}, {"velocityVariation", 30}, {"directionVariation", 360},
                        {"rotationVariation", 360}, {"fadeOutSpeed", -2}, {"fadeOutDelay", 200},
                        {"scaleStart", 0.2}, {"scaleVariation", 0.4}, {"lifeTime", 500}, {"additive", true}},
                       p.particles_cnt.value_or(20), p.particles_time.value_or(1000)});
    return true;
  });
}

EmitterPtr scratcher_particles(const particle_params& p) {
  return run(p, "scratcher_particles", {"E_SCRATCHER_PARTICLES"}, [&](Build& b) {
    // The flakes have no fade and vanish at the end of their 700, which their small size and quick
    // fall make hard to notice. Twenty per 250 leaves about 56 in the air.
    b.types.push_back({"P_SCRATCHER_PARTICLES",
                       {{"images", images({"scratch_flake.png"})}, {"imageWidth", 5}, {"imageHeight", 5},
                        {"velocityStart", 60}, {"velocityVariation", 60}, {"directionVariation", 360}, {"weight", 0.5},
                        {"rotationVariation", 360}, {"rotationChange", 180}, {"lifeTime", 700}},
                       20, 250});
    return true;
  });
}

EmitterPtr bad_breath_particles(const particle_params& p) {
  return run(p, "bad_breath_particles", {"E_BAD_BREATH_PARTICLES"}, [&](Build& b) {
    b.loop = true;
    // The tint is greenish, with green the strongest channel at 0.8. Five clouds per 1000 living
    // 5000 add up to about 25, so each is kept faint by the alphaMax of 0.25. It takes 1.25 s to
    // reach that, and the fade from 3500 takes as long again, ending at 4750, before the cloud is
    // removed.
    b.types.push_back({"P_BAD_BREATH_PARTICLES",
                       {{"images", images({"bad_breath_cloud.png"})}, {"imageWidth", 32}, {"imageHeight", 32},
                        {"colorStart", {0.55, 0.8, 0.3, 1}},
                        {"velocityStart", 8}, {"velocityVariation", 8}, {"directionVariation", 360}, {"wander", true},
                        {"alphaStart", 0}, {"fadeInSpeed", 0.2}, {"alphaMax", 0.25},
                        {"fadeOutSpeed", -0.2}, {"fadeOutDelay", 3500},
                        {"scaleStart", 0.3}, {"scaleVariation", 0.3}, {"scaleInSpeed", 0.15},
                        {"rotationVariation", 360}, {"lifeTime", 5000}},
                       5, 1000});
    return true;
  });
}

EmitterPtr facemask_particles(const particle_params& p) {
  return run(p, "facemask_particles", {"E_FACEMASK_PARTICLES", "_"}, [&](Build& b) {
    // The mask's own pictures are needed, so that the crumbs match it. Without them nothing is
    // added and the dereference below is not reached.
    if (!has_pictures(p.particle_data)) return false;
    b.burst = true;
    Json s = pictures(*p.particle_data);
    s.update({{"velocityStart", 40}, {"velocityVariation", 30}, {"directionVariation", 360}, {"weight", 0.3},
              {"rotationVariation", 360}, {"scaleStart", 0.5}, {"scaleVariation", 0.5},
              {"fadeOutSpeed", -1.5}, {"fadeOutDelay", 1000}, {"lifeTime", 1500}});
    b.types.push_back({"P_FACEMASK_PARTICLES", s, 5, 0});
    return true;
  });
}

EmitterPtr paw_soap_particles(const particle_params& p) {
  return run(p, "paw_soap_particles", {"E_PAW_SOAP_PARTICLES"}, [&](Build& b) {
    // The foam stays within a disc of 15 around the paw. Its fade starts at 2000 and takes 1 s, so
    // a bubble is already invisible when it ends at 3000 and its sparks and sound mark the spot.
    Json s = soap_bubbles({{"images", images({"soap_foam.png"})}, {"imageWidth", 20}, {"imageHeight", 20},
                           {"velocityStart", 10}, {"emissionShape", "disc"}, {"emissionRadius", 15},
                           {"fadeOutSpeed", -1}, {"fadeOutDelay", 2000}, {"lifeTime", 3000}});
    b.types.push_back({"P_PAW_SOAP_PARTICLES", s, 10, 500});
    b.spark = white_sparks("P_PAW_SOAP_SPARKS");
    return true;
  });
}

// Drops of soap that fall and end in the white sparks and sounds of a bursting bubble. They have
// no fade, so a drop is still in full view when, after 1500, the sparks take its place.
EmitterPtr liquid_soap_particles(const particle_params& p) {
  return run(p, "liquid_soap_particles", {"E_LIQUID_SOAP_PARTICLES"}, [&](Build& b) {
    b.rotation = 180;
    b.types.push_back({"P_LIQUID_SOAP_PARTICLES",
                       {{"images", images({"liquid_soap_drop.png"})}, {"imageWidth", 8}, {"imageHeight", 10},
                        {"velocityStart", 30}, {"velocityVariation", 20}, {"directionVariation", 30}, {"weight", 0.6},
                        {"emissionShape", "disc"}, {"emissionRadius", 5}, {"lifeTime", 1500}},
                       10, 500});
    b.spark = white_sparks("P_LIQUID_SOAP_SPARKS");
    return true;
  });
}

// Dust falls away from the file, with a wide variation of 90 and a weight that bends the grains
// down. At 20 per 250 and a lifeTime of 800 about 64 grains are alive, which is why they are only
// 4 by 4.
EmitterPtr nails_grind_particles(const particle_params& p) {
  return run(p, "nails_grind_particles", {"E_NAILS_GRIND_PARTICLES"}, [&](Build& b) {
    b.rotation = 180;
    b.types.push_back({"P_NAILS_GRIND_PARTICLES",
                       {{"images", images({"nail_dust.png"})}, {"imageWidth", 4}, {"imageHeight", 4},
                        {"velocityStart", 50}, {"velocityVariation", 50}, {"directionVariation", 90}, {"weight", 0.3},
                        {"fadeOutSpeed", -1.5}, {"fadeOutDelay", 300}, {"lifeTime", 800}},
                       20, 250});
    return true;
  });
}

EmitterPtr nail_polish_particles(const particle_params& p) {
  return run(p, "nail_polish_particles", {"E_NAIL_POLISH_PARTICLES", "_"}, [&](Build& b) {
    // The polish colour comes with the caller's pictures, so there is no default to fall back on,
    // unlike in the glitter preset below.
    if (!has_pictures(p.particle_data)) return false;
    Json s = pictures(*p.particle_data);
    // Neither speed nor weight is set: the dabs are placed within a disc of 3 around the brush,
    // and the size variation gives the spread its uneven look.
    s.update({{"emissionShape", "disc"}, {"emissionRadius", 3}, {"scaleStart", 0.6}, {"scaleVariation", 0.4},
              {"fadeOutSpeed", -1.2}, {"fadeOutDelay", 1000}, {"lifeTime", 1800}});
    b.types.push_back({"P_NAIL_POLISH_PARTICLES", s, 15, 250});
    return true;
  });
}

EmitterPtr nail_glitter_particles(const particle_params& p) {
  return run(p, "nail_glitter_particles", {"E_NAIL_GLITTER_PARTICLES", "_"}, [&](Build& b) {
    // Missing pictures are no failure here: a general glitter picture takes their place, so this
    // lambda does not return false. The fallback is spelled out as Json because both sides of the
    // conditional need one type, and it has to give the size as well as the picture.
    Json s = has_pictures(p.particle_data)
                 ? pictures(*p.particle_data)
                 : Json{{"images", images({"nail_glitter.png"})}, {"imageWidth", 6}, {"imageHeight", 6}};
    s.update({{"velocityStart", 40}, {"velocityVariation", 30}, {"directionVariation", 40}, {"weight", 0.4},
              {"rotationVariation", 360}, {"rotationChange", 270}, {"lifeTime", 2500}});
    b.types.push_back({"P_NAIL_GLITTER_PARTICLES", s, 15, 500});
    return true;
  });
}

EmitterPtr nails_sparkle_particles(const particle_params& p) {
  return run(p, "nails_sparkle_particles", {"E_NAILS_SPARKLE_PARTICLES"}, [&](Build& b) {
    // The sparkles hardly move; they are spread over a disc of 20 and twinkle in place. Alpha goes
    // from 0.1 to full in 0.3 s, holds until 700 and is gone about 0.67 s later, near 1370 of
    // 1500. With 10 per 1000, about 15 are visible or fading at once.
    b.types.push_back({"P_NAILS_SPARKLE_PARTICLES",
                       {{"images", {kBlink}}, {"imageWidth", 20}, {"imageHeight", 20},
                        {"emissionShape", "disc"}, {"emissionRadius", 20},
                        {"velocityStart", 5}, {"velocityVariation", 10}, {"directionVariation", 360},
                        {"rotationVariation", 360}, {"rotationChange", 60},
                        {"alphaStart", 0.1}, {"fadeInSpeed", 3}, {"fadeOutSpeed", -1.5}, {"fadeOutDelay", 700},
                        {"scaleStart", 0.2}, {"scaleVariation", 0.6}, {"lifeTime", 1500}, {"additive", true}},
                       10, 1000});
    return true;
  });
}

}  // namespace lib_particles
