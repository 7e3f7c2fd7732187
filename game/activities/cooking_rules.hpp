#pragma once
// The hit boxes and blends of the cooking scenes, apart from any scene, so
// the edges can be checked one by one.
#include <array>
#include <optional>

namespace activities {

// A pouring tool over the bowl centre (bx, by): less than 70 points across
// and less than 40 points from the point 50 above it.
bool pours_into_bowl(float tool_x, float tool_y, float bx, float by);
// The mixer's beaters, 23 points left of and 110 below the mixer, in the
// bowl: less than 85 across and less than 25 from the point `lift` above its
// centre (35 for bread, 30 for jelly).
bool beaters_in_bowl(float mixer_x, float mixer_y, float bx, float by, float lift);
// The lowest the held mixer goes while its beaters are over the bowl: they
// rest on its floor with their heads still in the mixing band, rather than
// poking out under the bowl's bottom where nothing mixes. None beside the bowl.
std::optional<float> mixer_floor_y(float mixer_x, float bx, float by, float lift);
// Dough layers 2, 3 and 4 at mixing progress p (below 1).
std::array<float, 3> dough_alphas(double p);
// A fruit whose bottom edge is at `bottom` drops into the bowl when that
// edge lies between 100 above and 5 below the centre (both ends excluded)
// and its centre less than 80 across.
bool fruit_lands_in_bowl(float fruit_x, float bottom, float bx, float by);

// The grill's cooking-degree mark, in points from the bar's centre.
constexpr float kMarkRaw = -122, kMarkDone = 25, kMarkBurning = 84, kMarkEnd = 122;
// The burn of a side stopped with the mark at `mark`: (mark - 84) / 38 past
// the burning mark, at most 1; nothing before it.
std::optional<double> burn_amount(float mark);

}  // namespace activities
