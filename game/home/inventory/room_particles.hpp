#pragma once
// The room particle presets: each creates (or, with `destroy`, deletes) one
// named emitter and its particle type; the caller inserts, places, starts
// and stops the emitter. Calling a preset again while its emitter exists
// changes nothing.
#include <optional>
#include <string>
#include <utility>

#include "platform/display/node.hpp"

namespace platform::particles {
struct TypeSettings;
}

namespace home_lib_inventory {

struct PresetOptions {
  bool destroy = false;
  bool clear = false;  // bubbles: stop both emitters and clear their particles
  platform::display::NodePtr parent;  // the draw parent
  std::optional<float> radius;
  std::string name;  // water drip and feathers: appended to the names
  std::optional<float> velocityStart, directionVariation, emission_rate, fadeOutDelay, weight, lifeTime;
  std::string id;            // gift-box sparkles
  std::string kind = "room";  // window snow
};

void init_smell_particles(const PresetOptions& o = {});
void init_waterdrops_particles(const PresetOptions& o = {});
void init_toiletpaper_particles(const PresetOptions& o = {});
void init_steam_particles(const PresetOptions& o = {});
void init_steam_particles_2(const PresetOptions& o = {});
void init_fishsplash_particles(const PresetOptions& o = {});
void init_waterdrip_particles(const PresetOptions& o = {});
void init_dust_particles(const PresetOptions& o = {});
void init_feather_particles(const PresetOptions& o = {});
void init_notes_particles(const PresetOptions& o = {});
// The emitter's and the type's names when it made them.
std::optional<std::pair<std::string, std::string>> init_box_diamond_particles(const PresetOptions& o = {});
void init_zzz_particles(const PresetOptions& o = {});
void init_smoke_particles(const PresetOptions& o = {});
void init_ice_smoke_particles(const PresetOptions& o = {});
void init_ice_particles(const PresetOptions& o = {});
void init_potions_eat_particles(const PresetOptions& o = {});
void init_bubbles_particles(const PresetOptions& o = {});
void init_heart_particles(const PresetOptions& o = {});
void init_window_snow_particles(const PresetOptions& o = {});

// The looks the pet draws with its own emitters: the same settings.
platform::particles::TypeSettings zzz_settings();
platform::particles::TypeSettings heart_settings();

}  // namespace home_lib_inventory
