#pragma once
// The town's static data: the world constants, the place table and the part
// layouts its generic places are built from, and the angle rules that turn
// the table into a circle of places.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace home_zorarerar {

using Json = nlohmann::json;

constexpr float world_radius = 988;
constexpr float view_angle = 38;
constexpr float hills_depth = 140;
constexpr float hills_angle = 38;
constexpr float boat_radius = world_radius - 300;
constexpr float walk_speed = 4;
constexpr float run_speed = 12;
constexpr float spin_factor = 7;
constexpr int cloud_count = 10;
constexpr float cloud_angle = 30;
constexpr float cloud_radius = world_radius + 80;
constexpr float bird_angle = 25;
constexpr int max_birds_day = 3;
constexpr int max_ufos_night = 1;
constexpr float char_scale = 0.8f;
constexpr float weather_spot_offset = -70;
constexpr float frame_rate = 60;

// The centre of the circle in content coordinates.
float core_x();
inline float core_y() { return world_radius + 200; }
float spin_left_x();
float spin_right_x();

// The ordered place table and the layouts of the generic ids.
const Json& town_places();
const Json& map_layouts();

struct NoWalk {
  float start = 0, finish = 0;
};
struct Zone {
  float angle = 0;
  Json value;  // ambient {day, night} or darkness value
};

// The table turned into a circle: each record with its `angle`, the no-walk
// sections, the zones and the size of one turn.
struct Layout {
  Json world_map = Json::array();
  std::vector<NoWalk> no_walk;
  std::vector<Zone> ambient, darkness;
  float world_size = 360;
  std::vector<std::string> errors;  // records left out, one line each
};
Layout compute_layout(const Json& places);

// One turn's size from the running sum of unlayered offsets.
float world_size_for(float sum);

// The floored remainder of `value` by `size`: within [0, size).
float wrap_angle(float value, float size = 360);

// The on-screen angle of a place in the window at `world_zero`, or nothing
// when it is out of view (both bounds strict). `across` tells whether it is
// seen one turn earlier.
std::optional<float> window_angle(float world_zero, float angle, float world_size, bool* across = nullptr);

// Parallax of a place with speed factor f seen at window angle a.
float parallax(float a, float f, bool across, float angle, float world_size, float world_zero);

// 0.5 at 60 frames per second, else 1.
float speed_scale();
// Milliseconds since the previous call (the first one: since `start_ms`)
// in nominal frame times.
float frame_factor(double now_ms);
void reset_frame_factor(double start_ms);

}  // namespace home_zorarerar
