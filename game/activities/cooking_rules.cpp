/*
 * Answers by plain arithmetic, with no scene and no stored state, whether a tool, mixer or fruit
 * is over the bowl and how dough layers and burning show.
 */
#include "game/activities/cooking_rules.hpp"

#include <algorithm>
#include <cmath>

namespace activities {

bool pours_into_bowl(float tool_x, float tool_y, float bx, float by) {
  return std::abs(tool_x - bx) < 70 && std::abs(tool_y - (by - 50)) < 40;
}

bool beaters_in_bowl(float mixer_x, float mixer_y, float bx, float by, float lift) {
  return std::abs(mixer_x - 23 - bx) < 85 && std::abs(mixer_y + 110 - (by - lift)) < 25;
}

std::optional<float> mixer_floor_y(float mixer_x, float bx, float by, float lift) {
  if (std::abs(mixer_x - 23 - bx) >= 85) return std::nullopt;
  // 24 is one inside the 25 limit of beaters_in_bowl, so a mixer resting at this height still
  // mixes.
  return by - lift + 24 - 110;
}

std::array<float, 3> dough_alphas(double p) {
  if (p < 0.5) return {static_cast<float>(1 - 2 * p), static_cast<float>(2 * p), 0};
  return {0, static_cast<float>(2 - 2 * p), static_cast<float>(2 * p - 1)};
}

bool fruit_lands_in_bowl(float fruit_x, float bottom, float bx, float by) {
  return bottom > by - 100 && bottom < by + 5 && std::abs(fruit_x - bx) < 80;
}

std::optional<double> burn_amount(float mark) {
  if (mark <= kMarkBurning) return std::nullopt;
  // A mark of 103 gives 19 / 38 = 0.5.
  return std::min(1.0, (static_cast<double>(mark) - kMarkBurning) / (kMarkEnd - kMarkBurning));
}

}  // namespace activities
