/*
 * Holds one Mersenne Twister, built on first use, and a flag that turns later seed_random() calls
 * into no-ops once a seed is fixed.
 */
#include "platform/math/random.hpp"

namespace platform::math {
namespace {
bool g_fixed = false;
}

std::mt19937& random_engine() {
  static std::mt19937 engine{std::random_device{}()};
  return engine;
}

void fix_random_seed(std::uint32_t seed) {
  random_engine().seed(seed);
  g_fixed = true;
}

bool random_seed_fixed() { return g_fixed; }

void seed_random(std::uint32_t seed) {
  if (!g_fixed) random_engine().seed(seed);
}

}  // namespace platform::math
