#pragma once
// The close-up sink scene's rules that do not need its pictures: the sink's
// frame colour by variant, the paw picture by fur colour, whether the paws
// come in dirty, when the duck floats, and the fill and drain times.
#include <array>
#include <string>

#include <nlohmann/json.hpp>

namespace home_rooms {

inline constexpr double kSinkDirtSeconds = 180, kWashStep = 0.025, kWashTickMs = 75;

struct SinkColour {
  std::array<int, 3> rgb;
  bool stripes = false;
};
// A variant outside the table (or not a whole number) is row 1, with a debug line.
SinkColour sink_colour(const nlohmann::json& variant);
// The paw picture's fur colour: 1 .. 15, colour 7 drawn as 5; anything else is 1, with a debug line.
int paw_colour(const nlohmann::json& fur);
// Dirty on entry: more than 180 s since the last full wash, or the pet dirty.
// A "sink_last_wash" that is no number counts as never; one in the future as
// just washed (both with a debug line).
bool paws_dirty(const nlohmann::json& last_wash, long long now, const nlohmann::json& is_dirty);
// The dropped duck floats: water above 0.85, the tap opened since the last
// plug, and the duck less than 115 px across and 80 px up or down from the
// basin's water point.
bool duck_floats(double water, bool can_add_duck, float dx, float dy);
inline double fill_time(double water) { return 7500 * (1 - water); }
inline double drain_time(double water) { return 5500 * water; }
// A paw's tilt (degrees, 360 upright) at x in its range.
inline float paw_tilt(float left, float right, float x) { return 360 - ((left + right) / 2 - x) / 8; }

}  // namespace home_rooms
