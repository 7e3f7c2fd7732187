#pragma once
// The hair tint for particles: hairs that fly off a brush wear the pet's hair
// colour.
#include <string>

namespace platform::particles {
struct Particle;
}  // namespace platform::particles

namespace lib_character {

// tint_hair for one new particle: the colour of `part` ("image", "shine",
// "shadow") of hair colour `color_id`; an id without an entry changes nothing.
void tint_hair_particle(platform::particles::Particle& particle, const std::string& part, int color_id);

}  // namespace lib_character
