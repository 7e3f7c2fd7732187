#pragma once
// The game's particle presets. Each preset is one function of one option
// table (`particle_params`): it owns one named emitter with its particle
// types (one per id where the preset is keyed), built on the first call that
// is not a destroy, and every call then applies, in this order: stop, clear,
// x/y, r, group, target, emission_rate, color, properties, loop, play.
// A play while the emitter still emits only moves it. Every call returns the
// emitter; destroy (and a refused first call) returns nothing.
//
// Emitter directions are degrees clockwise from straight up (0 up, -90 left,
// 180 down).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/node.hpp"
#include "platform/particles/particles.hpp"

namespace lib_particles {

using Json = nlohmann::json;
using platform::display::NodePtr;
using platform::particles::EmitterPtr;
using platform::particles::Particle;

// tint_hair(particle, "image", color_id) of the pet: colours one new particle.
using HairTint = std::function<void(Particle&, const std::string& slot, int color_id)>;
// tint_fur(particle) of the pet: the fur colour on one new particle.
using FurTint = std::function<void(Particle&)>;

// Picture data a few presets need on their first call.
struct image_data {
  std::vector<std::string> image;  // one path, or a list to pick from
  float width = 0, height = 0;
};

struct particle_params {
  bool play = false, stop = false, clear = false, destroy = false;
  std::optional<bool> one_shot, loop;
  std::optional<float> x, y;
  std::optional<float> r, rotation;  // either name turns the emitter
  NodePtr group;                     // emitter parent
  NodePtr particles_group;           // where particles are drawn (read when built)
  NodePtr particles_group_1;         // second type's draw group (fur spray sparkles)
  NodePtr target;                    // followed display object
  float target_x = 0, target_y = 0;
  std::optional<float> emission_rate;
  Json properties = Json::object();  // particle-type settings by key, applied to the main type
  Json color;                        // four 0..1 values; shower_foam takes a colour name
  std::string sound;                 // sound id played with each run (read when built)
  std::string id, particle_id;       // key appended to the names; particle_id wins

  // Options single presets read.
  std::optional<image_data> particle_data, image_def;
  std::string def_id;
  int color_id = 0;
  HairTint tint_hair;
  FurTint tint_fur;
  std::optional<int> fx_id;
  std::optional<double> delay, duration, fadeOutDelay;
  std::optional<float> emissionWidth, emissionHeight, emissionRadius;
  Json emissionShape;
  bool is_static = false;  // `static`: area sparkles stand still
  bool bubble_sound = false;
  std::function<void(const Json& event)> particles_listener;
  std::optional<float> particles_cnt;
  std::optional<double> particles_time;
};

// The key a call addresses: `particle_id`, else `id`.
std::string key_of(const particle_params& p);

// Sound ids become sound files through this (start-up sets it to the sound
// manager's table; "" plays nothing); without it the id is taken as the file
// path.
void set_sound_resolver(std::function<std::string(const std::string& id)> resolver);

// Changes how long a type emits per run (the level badge's sparkles follow the
// length of the fill's move). False when the emitter or the type is unknown.
bool set_emission_duration(const EmitterPtr& emitter, const std::string& type, double duration_ms);

// --- presets ---------------------------------------------------------------
// HUD
EmitterPtr level_progress_particles(const particle_params& p);
// Home
EmitterPtr birthday_cake_particles(const particle_params& p);
EmitterPtr zorarerar_hairsalon_particles(const particle_params& p);
// Minigames
EmitterPtr block_blast_pop(const particle_params& p);
EmitterPtr air_particles(const particle_params& p);
// Hospital
EmitterPtr hospital_bonsai_particles(const particle_params& p);
EmitterPtr hospital_bonsai_flower_particles(const particle_params& p);
EmitterPtr hospital_flower_particles(const particle_params& p);
EmitterPtr hospital_spray_particles(const particle_params& p);
EmitterPtr watering_particles(const particle_params& p);
EmitterPtr small_sparkle_particles(const particle_params& p);
EmitterPtr potion_smoke(const particle_params& p);
EmitterPtr potion_splash(const particle_params& p);
EmitterPtr water_tank_bubbles(const particle_params& p);
EmitterPtr area_sparkle_particles(const particle_params& p);
EmitterPtr sparkle_particles(const particle_params& p);
EmitterPtr end_step_particles(const particle_params& p);
EmitterPtr hospital_clean_particles(const particle_params& p);
EmitterPtr tail_spray_particles(const particle_params& p);
EmitterPtr tail_bug_kill_particles(const particle_params& p);
EmitterPtr tail_bug_fur_particles(const particle_params& p);
// Spa
EmitterPtr baby_powder_particles(const particle_params& p);
EmitterPtr perfume_particles(const particle_params& p);
EmitterPtr perfume_sparkle_particles(const particle_params& p);
EmitterPtr plant_particles(const particle_params& p);
EmitterPtr fish_food_particles(const particle_params& p);
EmitterPtr candle_smoke_particles(const particle_params& p);
EmitterPtr spa_hot_water(const particle_params& p);
EmitterPtr spa_faucet_drip_particles(const particle_params& p);
EmitterPtr water_splash(const particle_params& p);
EmitterPtr shower_foam(const particle_params& p);
EmitterPtr spa_fart_particles(const particle_params& p);
EmitterPtr bath_sponge_particles(const particle_params& p);
EmitterPtr bath_shampoo_particles(const particle_params& p);
EmitterPtr bubble_toy_particles(const particle_params& p);
EmitterPtr spray_particles(const particle_params& p);
EmitterPtr bubble_particles(const particle_params& p);
EmitterPtr whitener_particles(const particle_params& p);
EmitterPtr scratcher_particles(const particle_params& p);
EmitterPtr bad_breath_particles(const particle_params& p);
EmitterPtr facemask_particles(const particle_params& p);
EmitterPtr paw_soap_particles(const particle_params& p);
EmitterPtr liquid_soap_particles(const particle_params& p);
EmitterPtr nails_grind_particles(const particle_params& p);
EmitterPtr nail_polish_particles(const particle_params& p);
EmitterPtr nail_glitter_particles(const particle_params& p);
EmitterPtr nails_sparkle_particles(const particle_params& p);
// Salon
EmitterPtr hairdresser_hairbrush_particles(const particle_params& p);
EmitterPtr hairdresser_shampoo_bubbles_particles(const particle_params& p);
EmitterPtr hairdresser_waterdrops_particles(const particle_params& p);
EmitterPtr hairdresser_waterdrops_shake_particles(const particle_params& p);
EmitterPtr hairdryer_particles(const particle_params& p);
EmitterPtr hair_shampoo_particles(const particle_params& p);
EmitterPtr hairdresser_broom_particles(const particle_params& p);
EmitterPtr hair_spray_particles(const particle_params& p);
EmitterPtr hair_spray_glitter_particles(const particle_params& p);
EmitterPtr flower_light_particles(const particle_params& p);
EmitterPtr hairdresser_hood_particles(const particle_params& p);
EmitterPtr fur_spray_particles(const particle_params& p);
EmitterPtr blush_particles(const particle_params& p);

}  // namespace lib_particles
