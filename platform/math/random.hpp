#pragma once
// The one random generator of the process: every random draw of the platform
// and the game comes from it, so fixing its seed (--seed) repeats a run
// exactly. It starts from the device's entropy.
#include <cstdint>
#include <random>

namespace platform::math {

std::mt19937& random_engine();
// Restarts the generator from `seed` and keeps later clock seeds away.
void fix_random_seed(std::uint32_t seed);
bool random_seed_fixed();
// Restarts it from `seed` unless a fixed seed was set.
void seed_random(std::uint32_t seed);

}  // namespace platform::math
