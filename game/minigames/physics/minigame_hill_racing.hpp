#pragma once
// Hill racing: the pet drives the town car to the right over an endless
// track of hills, bridges and jumps made just ahead of the screen, picks up
// star coins and fuel cans and turns flips in the air while the fuel runs
// down. A run ends on the roof, in a gap or with an empty tank; the
// interface then offers a continue or ends the game.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/display/lib_object.hpp"
#include "game/minigames/minigame_lib_ui.hpp"
#include "platform/display/node.hpp"

namespace minigame_hill_racing {

using Rand = std::function<int(int, int)>;  // a whole number in [lo, hi]
using Fraction = std::function<double()>;   // in [0, 1)

inline constexpr int kCoinPoints = 5, kFlipPoints = 50;
inline constexpr double kTopSpeed = 3000;
inline constexpr double kFuelPerFrame = 0.001, kLowFuel = 0.33;
inline constexpr float kGroundDepth = 100;

struct DifficultyRow {
  int key, bridge_poss, jump_poss, rock1_poss, rock2_poss, hill_height, gass_delay;
};
const std::vector<DifficultyRow>& hill_difficulty_def();
// The row in force for segment `index`: the one with the largest key up to it.
const DifficultyRow& difficulty_for(int index);
inline constexpr std::array<double, 16> bridge_stretches = {0.6,  0.63, 0.7,  0.74, 0.78, 0.83, 0.88, 0.9,
                                                            0.95, 1.02, 1.11, 1.23, 1.35, 1.5,  1.69, 1.92};
struct Obstacle {
  const char* image;
  float w, h;
  std::vector<platform::display::Vec2> polygon;
};
const std::array<Obstacle, 2>& obstacles_def();

// Kept across segments: normal segments since the last bridge and the last
// jump, segments since the last fuel can.
struct Counters {
  int since_bridge = 0, since_jump = 0, since_gas = 0;
};

// What the generator decides for one segment.
struct SegmentPlan {
  int index = 1;
  std::string hill_type = "normal";  // "normal", "bridge", "jump"
  int h = 0;
  double stretch = 1;
  int gas_step = 0;  // the fuel can's step (3..17), 0 for none
  int coin_start = 0, coin_count = 0;
  std::vector<int> coin_angles, rock_angles;
};
SegmentPlan plan_segment(int index, std::optional<int> hill_height, Counters& counters, const Rand& rnd,
                         const Fraction& fraction);
// The ground's colour at height y: light down to `kGroundShade` points above
// the screen's `bottom`, then shading into dark green at the bottom.
inline constexpr float kGroundShade = 130;
platform::display::Color ground_shade(float y, float bottom);
// The part of a convex outline below (or above) the height y.
std::vector<platform::display::Vec2> clip_at(const std::vector<platform::display::Vec2>& outline, float y, bool below);
// Whether the step ending at angle 20 x `step` has ground on this type.
bool step_has_ground(const std::string& hill_type, int step);
// The surface at angle a (degrees) of a segment starting at x0.
platform::display::Vec2 surface_point(double x0, double base, int h, double s, double angle);
// The collision polygon of one step, relative to its rectangle's place (the
// step's middle x at the height of its first point); empty when the physics
// would refuse it.
std::vector<platform::display::Vec2> step_polygon(platform::display::Vec2 from, platform::display::Vec2 to);

// One frame of the motor rules while a run goes on: the new target speed,
// the turning push in the air (negative: nose up) and whether the car
// accelerated (the fuel use doubles).
struct Motor {
  double v = 0;
  float angular_impulse = 0;
  bool accelerating = false;
};
Motor motor_step(double v, const std::string& pedal, bool on_ground, float f);
// The monitor pointer's angle for a speed: -85 at rest, +85 from 3000 on.
float monitor_angle(double speed);
// "back", "front", or "" when the turn between take-off and landing is 270
// degrees or less.
std::string flip_kind(float takeoff_rotation, float landing_rotation);
struct Fuel {
  double value = 1;
  bool empty = false;
  bool warn = false;  // the low warning turns on now
};
Fuel fuel_step(double fuel, bool accelerating, float f, bool warning_on);
// A stored variant of the town car's parts: a whole number in 1..count, else
// variant 1 (with a debug line unless nothing was stored).
int car_variant(const nlohmann::json& stored, int count, const std::string& what);
inline constexpr int kBodyVariants = 8, kWheelVariants = 6;

// Where a continue puts a car that fell or stands on a jump: each segment's
// screen span in track order; the answer is the push to the right.
struct Span {
  float left, right;
  bool jump;
};
float continue_shift(float car_left, float car_right, bool car_below, const std::vector<Span>& spans);

lib_object::ObjectPtr new_hill_racing_minigame(std::function<minigame_lib_ui::MinigameUI*()> ui);

// What tests, benchmarks and the developer tools read of a running game.
struct Snapshot {
  int score = 0, fuel_cans = 0, hills_count = 0, segments = 0, flips = 0;
  bool paused = false, run_over = false, on_ground = true, gas_low = false, crashed = false;
  std::string pedal, animation_state;
  double speed = 0, fuel = 1;
  float car_x = 0, car_y = 0, car_rotation = 0, takeoff_rotation = 0, hills_x = 0, monitor = 0;
  // Engine loops started and not stopped (whether or not a channel plays them).
  int gas_loops = 0, acc_loops = 0, idle_loops = 0;
  std::vector<SegmentPlan> plans;  // of the living segments, in order
};
Snapshot snapshot(const lib_object::ObjectPtr& game);
// Developer and test helpers: the car put at (x, y) in track coordinates
// with a rotation and a velocity; the fuel set; a landing of the ground
// sensor reported as if on a body at `ground_y` of `type`; a roof touch.
void place_car(const lib_object::ObjectPtr& game, float x, float y, float rotation, float vx, float vy);
void set_fuel(const lib_object::ObjectPtr& game, double fuel);
void land(const lib_object::ObjectPtr& game, float ground_y, const std::string& type);
void roof_touch(const lib_object::ObjectPtr& game);
// Benchmark helpers: a segment of this plan built at the track's end, and
// the newest segment taken away again (the track's end goes back).
void build_segment(const lib_object::ObjectPtr& game, const SegmentPlan& plan);
void drop_newest_segment(const lib_object::ObjectPtr& game);

void register_scene();

}  // namespace minigame_hill_racing
