#pragma once
// What every preset shares: a preset says how its emitter is made (`Build`)
// and `run` applies the common option contract around it. Private to
// game/effects.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/effects/lib_particles.hpp"

namespace lib_particles::engine {

struct TypeDef {
  TypeDef(std::string name = {}, Json settings = Json::object(), float rate = 10, double duration = 1000,
           double delay = 0)
      : name(std::move(name)), settings(std::move(settings)), rate(rate), duration(duration), delay(delay) {}
  std::string name;  // base name; the call's key is appended
  Json settings;     // particle settings by key
  float rate;        // per second, or particles per burst
  double duration;   // ms of emission per run
  double delay;
  // Sprite-sheet pictures in place of `images`: frames of w x h side by side.
  std::string sheet;
  int frame_w = 0, frame_h = 0, frame_count = 0;
  bool second_group = false;  // drawn into particles_group_1
  bool pops = false;          // a touch kills the particle
};

// A small burst where a particle of the main type ends, with one of the
// sounds: soap bubbles bursting into sparks.
struct Spark {
  TypeDef type;
  std::vector<std::string> sounds;
  bool killed_only = false;  // only particles that a touch or the game killed
};

struct Build {
  std::vector<TypeDef> types;  // the first is the main type
  float rotation = 0;
  bool loop = false;
  bool burst = false;           // a play is one burst of `rate` particles
  bool stop_ends_tint = false;
  std::optional<Spark> spark;
  std::map<std::string, Json> named_colors;  // `color` given as a name
};

struct Names {
  Names(std::string emitter, std::string sep = "") : emitter(std::move(emitter)), sep(std::move(sep)) {}
  std::string emitter;  // base name; the call's key is appended
  std::string sep;      // between the base name and the key
};

// Builds (once) with `make`, then applies the call's options. `make` answers
// false when the options lack what the first call must bring; nothing is
// built then and one debug line names the preset.
EmitterPtr run(const particle_params& p, const char* preset, const Names& names,
               const std::function<bool(Build&)>& make);

// Pictures of a preset whose images are given without a folder.
std::string image(const std::string& file);
// A picture list in particle settings.
Json images(std::initializer_list<const char*> files, const std::string& folder = "");

// Pictures several rooms' presets share.
inline constexpr const char* kBlink = "images/interface/ui_particle_blink.png";
inline constexpr const char* kSpray = "images/spa/particles/spray_cloud.png";
const std::vector<std::string>& bubble_sounds();  // "bubble_1" .. "bubble_6"

// The picture settings of the caller's `particle_data`.
Json pictures(const image_data& d);
bool has_pictures(const std::optional<image_data>& d);

}  // namespace lib_particles::engine
