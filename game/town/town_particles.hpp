#pragma once
// The town's own particle effects: fireworks from the tnt place, the
// volcano's smoke, the pot plant's leaves and the statue's three fountain
// jets. Each effect is made on first use, shared by name, and removed by
// `destroy` or by destroy_town_particles when the town goes.
#include <array>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/display/node.hpp"
#include "platform/particles/particles.hpp"

namespace home_zorarerar {

struct EffectOptions {
  bool destroy = false, play = false, stop = false;
  std::optional<float> x, y;
  platform::display::Node* group = nullptr;
  nlohmann::json rgb;         // leaves: 0-255 channels
  nlohmann::json properties;  // fountain: values set on the splat type
  // Fountain jets 1 to 3: position, rotation and whether each starts.
  struct Jet {
    std::optional<float> x, y;
    float r = 0;
    bool play = false;
  };
  std::array<Jet, 3> jets{};
};

// The launcher; a play launches one rocket while fewer than three fly.
platform::particles::EmitterPtr fireworks_particles(const EffectOptions& o);
// Rockets now in flight.
int rockets_in_flight();
platform::particles::EmitterPtr volcano_particles(const EffectOptions& o);
platform::particles::EmitterPtr plant_leaves_particles(const EffectOptions& o);
void fountain_particles(const EffectOptions& o);
// The garden's bursts: leaves from a harvested tree or bush, hay from the scarecrow.
platform::particles::EmitterPtr garden_leaves_particles(const EffectOptions& o);
platform::particles::EmitterPtr garden_hay_particles(const EffectOptions& o);
// The standing emitters: the water rings under the boat and the
// submarine, the boat's spray, the launch pad's smoke and the feathers of a
// touched bird; each made when missing.
void init_town_particles();
// The feathers a touched bird sheds: its own type (`P_FEATHERS_1` to _3) at a
// rate of 3 or 4 in one burst at (x, y) of `group`.
void feathers_burst(const std::string& type, float x, float y, platform::display::Node* group);
void destroy_town_particles();

}  // namespace home_zorarerar
