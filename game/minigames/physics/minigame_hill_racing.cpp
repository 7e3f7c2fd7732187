/*
 * Drives a jointed physics car over track segments that rule functions plan from random draws, and
 * that are built ahead of the screen and destroyed behind it. Each frame the held pedal changes
 * the wheel motor speed, which doubles as the car's speed, fuel is taken off the gauge's
 * horizontal scale, and the hills layer slides so that the car keeps its place on the screen.
 * Collisions steer the rest: pickups pay points or fuel, a touch below the car ends a flight, a
 * touch on its roof starts the crash. Falling, running dry and crashing all end in death_callback,
 * and a continue resets the same object.
 */
#include "game/minigames/physics/minigame_hill_racing.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/audio/sounds.hpp"
#include "game/character/lib_character.hpp"
#include "game/core/startup_globals.hpp"
#include "game/display/osd.hpp"
#include "game/minigames/arcade/sprite_sheets_def.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "game/minigames/physics/physics_common.hpp"
#include "game/minigames/ui_parts.hpp"
#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"
#include "platform/physics/physics.hpp"
#include "platform/skeleton/skeleton.hpp"
#include "platform/skeleton/state.hpp"

namespace minigame_hill_racing {

namespace display = platform::display;
namespace physics = platform::physics;
namespace particles = platform::particles;
using display::NodePtr;
using display::Vec2;
using minigame_lib_ui::random_int;
using Json = nlohmann::json;
using physics_common::Screen;
using physics_common::tween;

namespace {

constexpr const char* kFolder = "images/minigames/minigame_hill_racing/";
constexpr const char* kTag = "MINIGAME-HILL-RACING";
// A platform stand-in: Box2D takes the turning push in kg m^2/s, so the 15 a frame is scaled to flip in about a second.
constexpr float kTurnUnit = 0.004f;

void debug(const std::string& message) { platform::log::debug(kTag, message); }
// The game object's own lines (built, destroyed) go through the scene's printer; the notices of a real fault above
// are always kept.
void print(const std::string& message) { minigame_scene_template::game_debug("minigame_hill_racing", message); }
std::string img(const std::string& file) { return std::string(kFolder) + file; }

// The function object is a local static because callers receive a reference to it, which has to
// stay valid after the call.
const Fraction& game_fraction() {
  static const Fraction f = [] { return minigame_lib_ui::random_real(); };
  return f;
}

// Box2D never lets two fixtures of the same negative group collide, so the car's parts all pass -1
// and do not push against each other. The default 0 leaves the normal filtering in force.
physics::FixtureDef fixture(physics::Shape shape, float density, float friction, float bounce, bool sensor = false,
                            std::int16_t group = 0) {
  physics::FixtureDef f;
  f.shape = std::move(shape);
  f.density = density;
  f.friction = friction;
  f.bounce = bounce;
  f.isSensor = sensor;
  f.filter.groupIndex = group;
  return f;
}

// A refused body is only reported, and the null pointer is handed back. Callers therefore test it
// before they make joints or add listeners, and the node stays on the display without physics.
physics::BodyPtr add_body(const NodePtr& node, physics::BodyType type, std::vector<physics::FixtureDef> fixtures,
                          const std::string& what, float linear_damping = 0, float angular_damping = 0) {
  physics::BodyDef def;
  def.type = type;
  def.fixtures = std::move(fixtures);
  def.linearDamping = linear_damping;
  def.angularDamping = angular_damping;
  auto body = physics::world().add_body(node, def);
  if (!body) debug("WARNING: no body for " + what);
  return body;
}

// One segment of the track: its steps, coins, fuel can, rocks and boards.
class Hill : public lib_object::DisplayObject {
 public:
  // Kept after building: extend_track finds the newest segment by its index, and
  // place_after_continue works out the width of a step from its height and stretch.
  SegmentPlan plan;
  // The pivot joints of a bridge, held here so that destroy_hill can remove them before the boards
  // go.
  std::vector<physics::JointPtr> joints;
  // Gives null for a key that is not there, which is the normal case for the steps left out over a
  // gap.
  NodePtr item(const std::string& key) const { return items && items->count(key) ? items->at(key) : nullptr; }
};

// A looping engine sound: its channel when one plays it, and whether it is
// held (started and not stopped), which counts even where no sound plays.
struct Loop {
  std::optional<int> channel;
  int on = 0;
  // Stopping first means that one Loop never owns two channels; otherwise the first channel's
  // number would be overwritten and nothing could stop that sound any more.
  void start(const std::string& id, std::optional<int> loops = std::nullopt, std::optional<double> volume = std::nullopt) {
    stop();
    channel = minigame_parts::sound(id, loops, volume);
    on = 1;
  }
  // Tells whether the loop was held until now, which stop_gas_sounds uses to decide on the
  // engine-off sound. A second call finds nothing to stop and returns false.
  bool stop() {
    const bool was = on > 0;
    if (channel) platform::audio::stop(*channel);
    channel.reset();
    on = 0;
    return was;
  }
};

// A body on two hidden shock bases, each sliding on a piston joint, with a motor-driven wheel
// pivoting on each base. In all the arrays index 0 is the part at x -28 and index 1 the one at
// +28.
class Car : public lib_object::DisplayObject {
 public:
  NodePtr body_group;
  physics::BodyPtr body;
  std::array<NodePtr, 2> bases, wheels;
  std::array<physics::BodyPtr, 2> base_bodies, wheel_bodies;
  // An entry stays empty when one of its two bodies could not be made, so each use checks it
  // first.
  std::array<physics::JointPtr, 2> pistons, pivots;
  std::array<Vec2, 2> base_at{}, wheel_at{};  // relative to the body's centre

  // Levels the body and puts bases and wheels back at their stored offsets, so that the joints are
  // not left stretched after the body has been moved. With the body at (300, 100) the first wheel
  // goes to (272, 120). Only the body's own velocities are cleared here; continue_callback clears
  // those of the bases and wheels.
  void rotate_to_zero() {
    if (!body_group) return;
    body_group->rotation = 0;
    if (body) {
      body->set_angular_velocity(0);
      body->set_linear_velocity(0, 0);
    }
    for (int i = 0; i < 2; ++i) {
      if (bases[i]) {
        bases[i]->x = body_group->x + base_at[i].x;
        bases[i]->y = body_group->y + base_at[i].y;
        bases[i]->rotation = 0;
      }
      if (wheels[i]) {
        wheels[i]->x = body_group->x + wheel_at[i].x;
        wheels[i]->y = body_group->y + wheel_at[i].y;
      }
    }
  }

  // Runs from the car's destroy hook and from the game's teardown. Emptying both arrays makes
  // whichever call comes second find nothing.
  void remove_joints() {
    for (auto& j : pistons)
      if (j) physics::world().remove_joint(j);
    for (auto& j : pivots)
      if (j) physics::world().remove_joint(j);
    pistons = {};
    pivots = {};
  }
};

// The speed monitor: its pointer turns about its foot with the speed.
class SpeedMonitor : public lib_object::DisplayObject {
 public:
  void set_monitor(double speed) {
    if (items && items->count("pointer")) (*items)["pointer"]->rotation = monitor_angle(speed);
  }
};

}  // namespace

// --- the rules ------------------------------------------------------------------------

const std::vector<DifficultyRow>& hill_difficulty_def() {
  // Rows must stay in ascending key order, because difficulty_for keeps the last one that fits.
  // The chance fields are compared with a roll of 1 to 10 that has to be greater: 50 can never be
  // beaten and turns a feature off, 9 leaves one roll in ten, and 0 lets every roll through.
  static const std::vector<DifficultyRow> rows = {{1, 50, 50, 50, 50, 20, 4},
                                                  {20, 9, 50, 7, 50, 30, 5},
                                                  {40, 9, 9, 4, 50, 40, 6},
                                                  {60, 8, 8, 2, 7, 40, 7},
                                                  {80, 8, 8, 0, 5, 40, 8}};
  return rows;
}

// Picks the last row whose key is not above the index: segment 45 uses the row with key 40, and
// segment 500 still uses the one with key 80. An index below the first key falls back to the first
// row.
const DifficultyRow& difficulty_for(int index) {
  const auto& rows = hill_difficulty_def();
  const DifficultyRow* row = &rows.front();
  for (const auto& r : rows)
    if (r.key <= index) row = &r;
  return *row;
}

const std::array<Obstacle, 2>& obstacles_def() {
  // Corners are relative to the picture's centre at full size, and add_rock scales both by the
  // same factor. Box2D takes convex polygons only, so a new shape must be convex. add_rock draws
  // an index of 1 or 2, which ties it to the two entries here.
  static const std::array<Obstacle, 2> o = {
      Obstacle{"hr_obstacle_1.png", 56, 26, {{-5, -13}, {7, -12}, {15, -2}, {17, 9}, {-25, 10}, {-27, 3}}},
      Obstacle{"hr_obstacle_2.png", 56, 27, {{-14, -13}, {26, -3}, {27, 10}, {-25, 12}, {-26, -1}}}};
  return o;
}

// The result depends only on the arguments and the order of the draws, so the same sequence of
// random numbers gives the same plan. The counters in k are changed on the way and carry the
// spacing of bridges, jumps and cans from one segment to the next.
SegmentPlan plan_segment(int index, std::optional<int> hill_height, Counters& k, const Rand& rnd,
                         const Fraction& fraction) {
  SegmentPlan pl;
  pl.index = index;
  const DifficultyRow& row = difficulty_for(index);
  // One roll serves both the bridge and the jump test, and the bridge is tested first. With a
  // chance value of 8, a roll of 9 passes and a roll of 8 does not.
  const int r = rnd(1, 10);
  if (row.bridge_poss < r && k.since_bridge > 4) {
    pl.hill_type = "bridge";
    k.since_bridge = 0;
  } else if (row.jump_poss < r && k.since_jump > 5 && k.since_bridge > 1) {
    pl.hill_type = "jump";
    k.since_jump = 0;
  } else {
    // Only normal segments raise these two counters. After a bridge, five normal segments must
    // pass before the next bridge, and two before a jump; after a jump, six must pass before the
    // next jump.
    ++k.since_bridge;
    ++k.since_jump;
  }
  // Counted on segments of all kinds, while a can is placed on normal ones only. A can that falls
  // due on a bridge or jump therefore waits for the next normal segment.
  ++k.since_gas;
  const bool normal = pl.hill_type == "normal";
  if (k.since_gas > row.gass_delay && normal) pl.gas_step = rnd(3, 17);
  // A segment carries a can or coins, never both, and the first three segments have no coins.
  if (!pl.gas_step && index > 3 && normal) {
    pl.coin_start = rnd(1, 12);
    pl.coin_count = rnd(3, 8);
  }
  if (pl.hill_type == "bridge") {
    // Height 0 flattens the cosine of surface_point into a straight line, so both banks of the
    // bridge are level. The draw reads entries 0 to 15 of the stretch table, which must have at
    // least that many.
    pl.h = 0;
    pl.stretch = bridge_stretches[rnd(1, 16) - 1];
    return pl;
  }
  if (pl.hill_type == "jump") {
    // A segment is 360 / stretch points wide, so low jumps come out short and high ones long: a
    // height of 15 gives 144 to 240 points, a height of 35 gives 360 to 720.
    pl.h = rnd(10, 40);
    if (pl.h < 20) pl.stretch = rnd(15, 25) / 10.0;
    else if (pl.h < 30) pl.stretch = rnd(75, 175) / 100.0;
    else pl.stretch = rnd(5, 10) / 10.0;
    return pl;
  }
  // A height given by the caller wins; otherwise it runs from 0 to one less than the row's limit,
  // so a limit of 40 gives 0 to 39.
  pl.h = hill_height ? *hill_height : row.hill_height - rnd(1, row.hill_height);
  pl.stretch = 0.5 + 0.7 * fraction();
  int left = pl.coin_count;
  // Coins go on every second step, at multiples of 40 degrees beyond the start. Start 3 with 4
  // coins gives 80, 120, 160 and 200. A late start can run out of steps: start 12 leaves room for
  // only 280, 320 and 360, however many coins were drawn.
  for (int a = 20; a <= 360; a += 20) {
    if (pl.coin_count && 20 * pl.coin_start < a && left > 0 && a % 40 == 0) {
      pl.coin_angles.push_back(a);
      --left;
    } else if (a == 20 * pl.gas_step) {
      // The can counter restarts only here, once the can's step is met. The step is drawn from 3
      // to 17, so its angle always lies inside this loop.
      k.since_gas = 0;
    }
  }
  // Rocks stand at 20 to 340 degrees, so the last step stays free. The second is tried only after
  // a first, and is dropped when it lands on the same angle, since create_hill names rocks by
  // angle.
  if (rnd(1, 10) > row.rock1_poss) {
    const int first = 20 * rnd(1, 17);
    pl.rock_angles.push_back(first);
    if (rnd(1, 10) > row.rock2_poss) {
      const int second = 20 * rnd(1, 17);
      if (second != first) pl.rock_angles.push_back(second);
    }
  }
  return pl;
}

// The shade is a function of screen height alone: light at kGroundShade above the bottom or
// higher, dark at the bottom, and blended evenly between. Halfway down the band it is (0.49,
// 0.645, 0.24).
display::Color ground_shade(float y, float bottom) {
  static const display::Color kLight{0.78f, 0.87f, 0.36f, 1}, kDark{0.2f, 0.42f, 0.12f, 1};
  const float t = std::clamp(1 - (bottom - y) / kGroundShade, 0.f, 1.f);
  return {kLight.r + (kDark.r - kLight.r) * t, kLight.g + (kDark.g - kLight.g) * t,
          kLight.b + (kDark.b - kLight.b) * t, 1};
}

// Walks the outline edge by edge, keeping the corners on the wanted side and adding a point
// wherever an edge crosses the line. The edge from (0, 0) to (10, 20) cut at y 5 yields (2.5, 5).
// The result is empty when nothing lies on that side.
std::vector<Vec2> clip_at(const std::vector<Vec2>& outline, float y, bool below) {
  std::vector<Vec2> out;
  auto inside = [&](const Vec2& v) { return below ? v.y >= y : v.y <= y; };
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
    if (inside(a)) out.push_back(a);
    if (inside(a) != inside(b)) {
      // The two ends lie on different sides here, so their heights differ and the division cannot
      // be by zero.
      const float t = (y - a.y) / (b.y - a.y);
      out.push_back({a.x + (b.x - a.x) * t, y});
    }
  }
  return out;
}

bool step_has_ground(const std::string& hill_type, int step) {
  // Leaves a gap at steps 5 to 13. The ground steps next to it are named rect_80 and rect_280, the
  // two that build_bridge hangs its boards between, so the numbers must change together.
  if (hill_type == "bridge") return step <= 4 || step >= 14;
  // Leaves steps 8 to 15 open. Steps 1 and 18 have ground in each kind of segment, which
  // extend_track and place_after_continue rely on.
  if (hill_type == "jump") return step <= 7 || step >= 16;
  return true;
}

Vec2 surface_point(double x0, double base, int h, double s, double angle) {
  // One full cosine wave from 0 to 360 degrees: it starts and ends at the base line, so
  // neighbouring segments meet, and its crest at 180 is 2 h above it. With x0 0, base 240, h 20
  // and stretch 1 the crest is at (180, 200).
  const double rad = angle * std::numbers::pi / 180;
  return {static_cast<float>(x0 + angle / s), static_cast<float>(base - h + h * std::cos(rad))};
}

std::vector<Vec2> step_polygon(Vec2 from, Vec2 to) {
  // Corners are relative to the middle in x and the first point in y, which is exactly where
  // create_hill puts the invisible rect that carries the body. Moving either origin alone would
  // shift the ground under the car.
  const float mx = (from.x + to.x) / 2, my = from.y;
  std::vector<Vec2> v = {{from.x - mx, from.y - my},
                         {to.x - mx, to.y - my},
                         {to.x - mx, to.y - my + kGroundDepth},
                         {from.x - mx, from.y - my + kGroundDepth}};
  std::string why;
  // Whether a polygon is usable depends on the world's scale as well as its shape. An empty result
  // means refused, and create_hill then builds the step without a body.
  if (!physics::polygon_ok(v, physics::world().scale(), &why)) return {};
  return v;
}

// Works out the next motor speed without touching the car. The speed changes are scaled by the
// frame factor f, but the turning push is not.
Motor motor_step(double v, const std::string& pedal, bool on_ground, float f) {
  Motor m{v, 0, false};
  if (pedal == "forward") {
    // In the air the throttle works only below 500, and the loss below is taken off as well: at
    // 300 with f 0.5 the speed goes to 315 and then to 307.5. The limit is tested before the
    // addition, so one step can end slightly above kTopSpeed.
    if (v < kTopSpeed && (on_ground || v < 500)) {
      m.v += 30 * f;
      m.accelerating = true;
    }
    if (!on_ground) {
      m.angular_impulse = -15;
      m.v = std::max(0.0, m.v - 15 * f);
    }
  } else if (v > 0) {
    // The brake acts only while there is speed left, and that includes its turning push in the
    // air. There is no reverse gear.
    if (pedal == "backward") {
      if (on_ground) {
        m.v -= 65 * f;
      } else {
        m.angular_impulse = 15;
        m.v -= 15 * f;
      }
    } else {
      m.v -= (on_ground ? 25 : 15) * f;
    }
    // Clamping to exactly 0 matters to next_clip, which compares the speed with 0 to put the
    // driver back to standing.
    m.v = std::max(0.0, m.v);
  }
  return m;
}

float monitor_angle(double speed) {
  // Maps standstill to -85 degrees, half of the top speed to 0 and top speed to 85. The clamp
  // holds the pointer on the dial when the speed is slightly over the top.
  return static_cast<float>(170 * std::clamp(speed, 0.0, kTopSpeed) / kTopSpeed - 85);
}

std::string flip_kind(float takeoff_rotation, float landing_rotation) {
  // The rotations are compared as running totals, not wrapped to one turn. Taking off at 10 and
  // landing at -280 is a turn of 290 and counts as a back flip; exactly 270 counts as none. A
  // longer spin still gives one flip.
  if (std::abs(takeoff_rotation - landing_rotation) <= 270) return "";
  return takeoff_rotation > landing_rotation ? "back" : "front";
}

Fuel fuel_step(double fuel, bool accelerating, float f, bool warning_on) {
  Fuel out;
  // Accelerating burns twice as much. Fuel is the fill of the gauge, with 1 as full.
  out.value = fuel - kFuelPerFrame * f * (accelerating ? 2 : 1);
  if (out.value <= 0) {
    // The value becomes the bar's horizontal scale, so it stops just above zero, and the separate
    // flag says that the tank is empty.
    out.value = 0.0001;
    out.empty = true;
    return out;
  }
  // Raised only while no warning is running, so the pulse is started once and not again on each
  // frame below the limit.
  out.warn = out.value < kLowFuel && !warning_on;
  return out;
}

int car_variant(const Json& stored, int count, const std::string& what) {
  // Nothing stored yet is the ordinary case and gives variant 1 without a warning.
  if (stored.is_null()) return 1;
  // Anything but a known variant drives as variant 1: there is no picture for it.
  if (stored.is_number_integer() || (stored.is_number_float() && std::floor(stored.get<double>()) == stored.get<double>())) {
    // A whole number stored as a float, such as 3.0, is accepted like 3. A value such as 2.5, a
    // string or a number out of range goes on to the warning.
    const long long v = stored.is_number_integer() ? stored.get<long long>() : static_cast<long long>(stored.get<double>());
    if (v >= 1 && v <= count) return static_cast<int>(v);
  }
  debug("WARNING: the town car's " + what + " is " + stored.dump() + ", not one of 1 to " + std::to_string(count) +
        "; variant 1 drives");
  return 1;
}

// Gives the distance that puts the car's left edge on the right end of the first segment it
// overlaps, if it fell below the screen or that segment is a jump. A car from 100 to 160 over a
// jump ending at 300 moves by 200, to 300 to 360. Merely touching edges do not overlap, and 0
// means stay. Car and spans must be in the same coordinates.
float continue_shift(float car_left, float car_right, bool car_below, const std::vector<Span>& spans) {
  const float mid = (car_left + car_right) / 2;
  for (const auto& s : spans) {
    if (s.right <= car_left || s.left >= car_right) continue;
    if (car_below || s.jump) return s.right - mid + (car_right - car_left) / 2;
  }
  return 0;
}

namespace {

// The game object. After run_over is set its frames go on: the wheels run down, the view keeps
// following and the crash plays out, while pedals and fuel no longer count.
class HillRacing : public lib_object::DisplayObject {
 public:
  // Asked anew at each use and may give null, so the game also runs without an interface.
  std::function<minigame_lib_ui::MinigameUI*()> ui;
  Screen s{};
  float W = 480, H = 320;
  int score = 0, fuel_cans = 0, hills_count = 0, cloud_count = 0, flips = 0;
  bool paused = false, run_over = false, on_ground = true, is_gas_low = false, crashed = false;
  // pedal is "forward", "backward" or "non". animation_state picks the next clip in next_clip;
  // "crash" matches no case there, so the chain of clips ends with the crash.
  std::string pedal = "non", animation_state = "stand";
  int loop_count = 0;
  // terrain_end_x is where the next segment begins, in the coordinates of the hills layer and not
  // of the screen. base_line is the height at which segments start and end, and f is the frame
  // factor that scales speed and fuel per frame.
  float takeoff_rotation = 0, terrain_end_x = 0, base_line = 0, car_screen_x = 0, f = 0.5f;
  // Far in the past, so the 3000 ms spacing does not hold back the first brake sound.
  double last_brake = -1e9;
  Counters counters;
  std::shared_ptr<Car> car;
  std::shared_ptr<lib_character::Character> cat;
  std::vector<std::shared_ptr<Hill>> hills;
  Loop idle_loop, acc_loop, gas_loop, smoke_loop;
  // Zero stands for no listener, which is the state during a pause.
  platform::input::ListenerId frame_listener = 0;
  std::uint64_t car_listener = 0;
  bool accelerating = false;

  minigame_lib_ui::MinigameUI* iface() { return ui ? ui() : nullptr; }
  // Callbacks of timers, tweens, physics and touches hold this weak pointer, so none of them keeps
  // the game alive, and a late one finds nothing and returns. It needs an owning shared pointer,
  // so it cannot be used from a constructor.
  std::weak_ptr<HillRacing> weak() { return std::static_pointer_cast<HillRacing>(shared_from_this()); }
  NodePtr layer(const char* name) { return (*layers)[name]; }
  NodePtr item(const std::string& key) const { return items && items->count(key) ? items->at(key) : nullptr; }

  void build() {
    // The screen values come first because the builders below place things by them, and the layers
    // next because the builders insert into them. The car must exist before the first frame, which
    // returns at once without it.
    s = kit::screen();
    const auto& m = display::stage().metrics();
    W = m.contentWidth;
    H = m.contentHeight;
    // The track begins a screen width to the left and is built until it reaches two widths to the
    // right. With W 480 it covers at least -480 to 960, so there is ground under the car, which
    // starts at W / 2.
    terrain_end_x = -W;
    base_line = 0.75f * H;
    car_screen_x = W / 5;
    f = physics_common::frame_factor();
    for (const char* l : {"back", "fog", "end_anim", "hills", "interface"}) add_layer(l);
    build_scenery();
    new_race_car();
    while (terrain_end_x < 2 * W) add_hill(hills_count);
    build_pedals();
    new_speed_monitor();
    auto w = weak();
    add_frame_listener();
    idle_loop.start("hill_idle", -1, 1.0);
    print("new_hill_racing_minigame()");
  }

  void add_frame_listener() {
    auto w = weak();
    // The id is kept because pausing removes the listener and resuming adds a new one.
    frame_listener = platform::input::bus().add("enterFrame", [w](const Json&) {
      if (auto g = w.lock()) g->on_race_frame();
      return false;
    });
  }

  // --- scenery ---
  void build_scenery() {
    auto back = layer("back");
    physics_common::put_image(*this, "background_1", back, img("hr_bg.png"), 704, 360, W / 2, H / 2);
    auto far = add_group("back_hills_layer", "back");
    far->name = "back_hills_layer";
    // Start offsets from the middle of the screen for the left, middle and right hill of a row,
    // each with up to 50 points of random shift.
    static const int lo[3] = {-350, -50, 250};
    for (int row = 1; row <= 2; ++row)
      for (int i = 1; i <= 3; ++i) {
        const bool first = random_int(1, 2) == 1;
        const std::string file = row == 1 ? (first ? "hr_parallax_hill_3_1.png" : "hr_parallax_hill_3_2.png")
                                          : (first ? "hr_parallax_hill_2_1.png" : "hr_parallax_hill_2_2.png");
        const float w = row == 1 ? (first ? 190.f : 290.f) : (first ? 152.f : 205.f);
        const float h = row == 1 ? (first ? 137.f : 131.f) : (first ? 78.f : 70.f);
        auto n = physics_common::put_image(*this, "b_hills" + std::to_string(row) + "_" + std::to_string(i), far,
                                           img(file), w, h, W / 2 + random_int(lo[i - 1], lo[i - 1] + 50),
                                           row == 1 ? H / 2 - 10 : H / 2);
        // Anchored at the left edge, so that in parallax x + width is the hill's right edge.
        n->anchorX = 0;
      }
    auto clouds = add_group("cloud_layer", "back");
    clouds->name = "cloud_layer";
    cloud_count = random_int(4, 6);
    for (int i = 1; i <= cloud_count; ++i) physics_common::new_cloud(*this, clouds, i, true, H / 2 - 40, H / 2 + 15);
    physics_common::put_image(*this, "background_2", back, img("hr_parallax_hill_1.png"), 704, 125, W / 2, H / 2 + 50);
    // The second copy stands one picture width to the right; the two together form the endless
    // band that parallax wraps.
    physics_common::put_image(*this, "background_3", back, img("hr_parallax_hill_1.png"), 704, 125, W / 2 + 704,
                              H / 2 + 50);
    physics_common::put_image(*this, "fog", layer("fog"), img("hr_fog.png"), 704, 157, W / 2, H / 2 + 102);
  }

  void parallax(float dx) {
    // A larger divisor means a slower and seemingly more distant layer. For a step of 60 points
    // the two hill rows move 3 and about 3.5, the clouds 4 and the near band 5.
    auto far_row = [&](int row, float divisor) {
      // Names the hill behind which a leaving one is put: 1 goes behind 3, 2 behind 1 and 3 behind
      // 2, which is the last in line each time. Entry 0 is unused.
      static const int successor[4] = {0, 3, 1, 2};
      for (int i = 1; i <= 3; ++i) {
        auto n = item("b_hills" + std::to_string(row) + "_" + std::to_string(i));
        if (!n) continue;
        n->x -= dx / divisor;
        if (n->x + n->width() < s.left) {
          auto next = item("b_hills" + std::to_string(row) + "_" + std::to_string(successor[i]));
          const float after = next ? next->x + next->width() + random_int(25, 75) : s.right + 10;
          // Never closer than 10 points past the right edge, so a hill does not pop up in view
          // when the one before it already lies far to the left.
          n->x = std::max(after, s.right + 10);
        }
      }
    };
    far_row(1, 20);
    far_row(2, 17);
    if (auto cl = (*groups)["cloud_layer"]) cl->x -= dx / 15;
    auto b2 = item("background_2"), b3 = item("background_3");
    for (auto [a, b] : {std::pair{b2, b3}, std::pair{b3, b2}}) {
      if (!a || !b) continue;
      a->x -= dx / 12;
    }
    // A second pass, after both copies have moved. Wrapping inside the first pass would measure
    // from a copy that had not moved yet and leave a gap of one frame's step. 352 is half the
    // picture's width.
    for (auto [a, b] : {std::pair{b2, b3}, std::pair{b3, b2}})
      if (a && b && a->x + 352 < s.left) a->x = b->x + 704;
  }

  void drift_clouds() {
    // Clouds drift at their own speed even while the car stands, and parallax moves the whole
    // layer on top of that. A cloud's place on the screen is therefore its x plus the layer's x.
    auto layer_node = (*groups)["cloud_layer"];
    if (!layer_node) return;
    for (int i = 1; i <= cloud_count; ++i) {
      auto c = item("cloud" + std::to_string(i));
      if (!c) continue;
      c->x -= c->fields.value("move_speed", 0.075f);
      if (c->x + layer_node->x <= s.left - 100) {
        // The old cloud goes first because its successor takes the same name.
        destroy_item("cloud" + std::to_string(i));
        physics_common::new_cloud(*this, layer_node, i, false, H / 2 - 40, H / 2 + 15);
        // Takes the layer's shift out of the new cloud's position: with the layer at -200, a cloud
        // meant for 500 on the screen needs 700 inside the layer.
        if (auto n = item("cloud" + std::to_string(i))) n->x -= layer_node->x;
      }
    }
  }

  // --- the car ---
  void new_race_car() {
    // Builds in the order that the joints need: the body, both shock bases with their pistons,
    // then the wheels on the bases. The driver and the smoke come last, since both are put into
    // the body group.
    car = std::make_shared<Car>();
    car->name = "car";
    car->fields["type"] = "car";
    layer("hills")->insert(car);
    (*items)["car"] = car;
    const int body_v = car_variant(lib_stats::get_room_data("zorarerar", "pomsi_mobile_body"), kBodyVariants, "body");
    const int wheel_f =
        car_variant(lib_stats::get_room_data("zorarerar", "pomsi_mobile_wheel_f"), kWheelVariants, "front wheel");
    const int wheel_b =
        car_variant(lib_stats::get_room_data("zorarerar", "pomsi_mobile_wheel_b"), kWheelVariants, "back wheel");
    auto group = car->add_group("body_group");
    group->name = "body_group";
    // A position in the hills layer, not on the screen. The first frame slides the layer so that
    // the car appears at car_screen_x.
    group->x = W / 2;
    group->y = H / 2;
    car->body_group = group;
    auto body_img = display::new_image(group.get(), img("hr_car_" + std::to_string(body_v) + ".png"), 105, 39);
    body_img->name = "body";
    (*car->items)["body"] = body_img;
    // The order of the fixtures matters: on_car_collision takes the second as the ground feeler,
    // 36 points below the centre, and the third as the roof feeler, 15 above it. Both are sensors,
    // so they report contacts without pushing.
    car->body = add_body(
        group, physics::BodyType::Dynamic,
        {fixture(physics::Shape::polygon({{-42, -5}, {42, -5}, {38, 10}, {-38, 10}}), 1, 0.5f, 0.5f, false, -1),
         fixture(physics::Shape::box(10, 10, 0, 36), 1, 0, 0, true, -1),
         fixture(physics::Shape::box(10, 10, 0, -15), 1, 0, 0, true, -1)},
        "the car", 0, 3);
    auto& world = physics::world();
    const int variants[2] = {wheel_f, wheel_b};
    for (int i = 0; i < 2; ++i) {
      const float side = i == 0 ? -28.f : 28.f;
      car->base_at[i] = {side, 16};
      car->wheel_at[i] = {side, 20};
      auto base = display::new_rect(car.get(), group->x + side, group->y + 16, 10, 17);
      base->name = "shock_base_" + std::to_string(i + 1);
      // The base exists only to carry the sliding body of the suspension and is never drawn.
      base->isVisible = false;
      (*car->items)[base->name] = base;
      car->bases[i] = base;
      car->base_bodies[i] = add_body(base, physics::BodyType::Dynamic,
                                     {fixture(physics::Shape::node_box(), 5, 0, 0, false, -1)}, base->name);
      physics::PistonJointDef pj;
      // The base may slide between 0 and 3 along the vertical axis given to the joint, which is
      // the whole travel of the suspension.
      pj.isLimitEnabled = true;
      pj.lowerLimit = 0;
      pj.upperLimit = 3;
      if (car->body && car->base_bodies[i])
        car->pistons[i] = world.add_piston_joint(car->body, car->base_bodies[i], base->x, base->y + 5, 0, 1, pj);
    }
    for (int i = 0; i < 2; ++i) {
      const auto& base = car->bases[i];
      auto wheel = display::new_image(car.get(), img("hr_car_wheel_" + std::to_string(variants[i]) + ".png"), 24, 24);
      wheel->name = "wheel_" + std::to_string(i + 1);
      wheel->x = base->x;
      wheel->y = base->y + 4;
      (*car->items)[wheel->name] = wheel;
      car->wheels[i] = wheel;
      car->wheel_bodies[i] = add_body(wheel, physics::BodyType::Dynamic,
                                      {fixture(physics::Shape::circle(11), 1, 10, 0, false, -1)}, wheel->name);
      physics::PivotJointDef vj;
      // An enabled motor at speed 0 resists turning, so the car holds still on a slope until
      // set_motors gives it a speed.
      vj.isMotorEnabled = true;
      vj.motorSpeed = 0;
      vj.maxMotorTorque = 500;
      if (car->base_bodies[i] && car->wheel_bodies[i])
        car->pivots[i] = world.add_pivot_joint(car->base_bodies[i], car->wheel_bodies[i], wheel->x, wheel->y, vj);
    }
    // Ties the removal of the joints to the car's own destruction, whichever way that comes about.
    lib_object::extend_on_destroy(*car, [](lib_object::DisplayObject& o) { static_cast<Car&>(o).remove_joints(); });
    load_player();
    init_car_smoke_particles();
    init_crash_smoke_particles();
    if (car->body) {
      auto w = weak();
      car_listener = car->body->add_collision_listener([w](const physics::Collision& c) {
        if (auto g = w.lock()) g->on_car_collision(c);
      });
    }
  }

  // This is the speed asked of the first wheel's motor, not how fast the car really moves: a car
  // stuck against a rock still shows it. Without that joint the speed is always 0.
  double speed() const { return car && car->pivots[0] ? car->pivots[0]->motor_speed() : 0; }
  void set_motors(double v) {
    if (!car) return;
    // The first wheel gets the full value, since speed() reads it back on the next frame. The
    // second gets 0.9 of it, so 500 gives 500 and 450.
    if (car->pivots[0]) car->pivots[0]->set_motor_speed(static_cast<float>(v));
    if (car->pivots[1]) car->pivots[1]->set_motor_speed(static_cast<float>(0.9 * v));
  }

  void load_player() {
    lib_character::Params p = lib_character::stage_params(0.3f);
    cat = lib_character::new_character(p);
    // The car is playable without its pet. The code that uses cat tests it, and cat_crash has its
    // own path for an empty seat.
    if (!cat) {
      debug("WARNING: the driver could not be built; the car drives empty");
      return;
    }
    cat->name = "cat";
    cat->special_mode = "racing";
    cat->refresh_skin_data();
    cat->set_full_skin();
    // The seat's offset from the middle of the body, kept in the fields so that seat_pet can
    // restore it after a crash.
    cat->fields["o_x"] = -2;
    cat->fields["o_y"] = 18;
    seat_pet();
    (*items)["cat"] = cat;
    cat->refresh_frame();
    if (auto* st = cat->char_state()) {
      auto w = weak();
      st->onEnd = [](int) {};
      // Clips are started without looping, so each completion on track 0 asks next_clip for the
      // one to follow. Other tracks are ignored.
      st->onComplete = [w](int track, int) {
        if (auto g = w.lock(); g && track == 0) g->next_clip();
      };
      st->onEvent = [](int, const platform::skeleton::Event& e) {
        if (auto* m = sounds::manager()) m->play_event_sound(e.name(), e.stringValue == "free_channel");
      };
    }
    clip("racing_stand1");
    auto w = weak();
    add_timer("start_char_anim", 300, [w](platform::anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      g->clip("racing_stand1");
      g->animation_state = "stand";
      g->loop_count = 0;
    });
  }

  void seat_pet() {
    // Used for the first seating and again after a continue, so it resets all that the crash
    // flight changed: parent, position, rotation, scale and visibility.
    if (!cat || !car || !car->body_group) return;
    cat->remove_self();
    // Inserted at the front of the group's list, so the car's body is drawn over the pet.
    car->body_group->insert(0, cat);
    cat->x = cat->fields.value("o_x", -2.f);
    cat->y = cat->fields.value("o_y", 18.f);
    cat->rotation = 0;
    cat->xScale = cat->yScale = 1;
    cat->isVisible = true;
  }

  void clip(const std::string& name, bool setup = false) {
    auto* st = cat ? cat->char_state() : nullptr;
    if (!st) return;
    // Returning to the setup pose first clears what the previous clip left behind. The crash clip
    // and the first one after it ask for this.
    if (setup)
      if (auto* sk = cat->char_skeleton()) sk->setToSetupPose();
    if (!st->setAnimationByName(0, name, false)) debug("WARNING: the driver has no clip " + name);
  }

  std::string drive_clip() {
    // Rolls 7 to 10 pass, so four drives in ten use one of the variants 2 to 8.
    if (random_int(1, 10) > 6) return "racing_drive" + std::to_string(random_int(2, 8));
    return "racing_drive1";
  }

  void next_clip() {
    // After a gas or brake clip the driver goes over to driving, and from driving to standing once
    // the speed is 0.
    if (animation_state == "gas") {
      clip(drive_clip());
      animation_state = "drive";
      loop_count = 0;
    } else if (animation_state == "drive") {
      if (speed() == 0) {
        clip("racing_stand1");
        animation_state = "stand";
        loop_count = 0;
        return;
      }
      ++loop_count;
      // The first driving clip after the count restarts is always the plain one; from the second
      // on, four in ten are variants. Standing works the same way below, with four plain clips
      // first and then three chances in ten.
      if (loop_count > 1 && random_int(1, 10) > 6) {
        loop_count = 0;
        clip("racing_drive" + std::to_string(random_int(2, 8)));
      } else {
        clip("racing_drive1");
      }
    } else if (animation_state == "stand") {
      ++loop_count;
      if (loop_count > 4 && random_int(1, 10) > 7) {
        loop_count = 0;
        clip("racing_stand2");
      } else {
        clip("racing_stand1");
      }
    }
  }

  // One smoke effect: its particle type, drawn on the track (the smoke stays
  // where it was puffed out instead of riding along in the car), and its
  // emitter put into the car's body group.
  struct Smoke {
    const char *type, *emitter, *file;
    float w, h, weight, v, vv, dirv;
    std::optional<std::pair<float, float>> alpha;
    float fade_out, fade_delay, scale, scale_in, rot;
    float x, y, direction;
    bool loop;
    float rate;
    double duration;
  };
  void make_smoke(const Smoke& k) {
    // A particle type is registered by name and made only if that name is not there yet.
    if (!particles::find_type(k.type)) {
      particles::TypeSettings t;
      t.images = {std::string(kFolder) + k.file};
      t.imageWidth = k.w;
      t.imageHeight = k.h;
      t.weight = k.weight;
      t.velocityStart = k.v;
      t.velocityVariation = k.vv;
      t.directionVariation = k.dirv;
      // Without a pair the type keeps its own default opacity and does not get a fade-in from
      // here.
      if (k.alpha) {
        t.alphaStart = k.alpha->first;
        t.fadeInSpeed = k.alpha->second;
      }
      t.fadeOutSpeed = k.fade_out;
      t.fadeOutDelay = k.fade_delay;
      t.scaleStart = k.scale;
      t.scaleVariation = 0.3f;
      t.scaleInSpeed = k.scale_in;
      t.scaleMax = 1;
      t.lifeTime = 2500;
      t.rotationStart = k.rot;
      t.killOutsideScreen = false;
      t.drawParent = layer("hills");
      particles::create_type(k.type, std::move(t));
    }
    auto em = particles::create_emitter(k.emitter, k.x, k.y, k.direction, false, k.loop);
    if (!em) return;
    car->body_group->insert(em);
    em->attach(k.type, k.rate, k.duration);
  }

  void init_car_smoke_particles() {
    // The values go by position, in the order of Smoke's fields. The emitter sits 50 points left
    // of the body's centre and 18 below it and does not loop, so each start gives one burst.
    make_smoke({"CarSmoke", "CarSmokeEmmiter", "hr_particle_drive.png", 20, 18, -0.025f, 30, 50, 20, std::nullopt,
                -1.25f, 600, 0.4f, 0.05f, 90, -50, 18, -90, false, 12, 1000});
  }

  void init_crash_smoke_particles() {
    // Starts invisible and fades in. It loops, so it smokes on until cat_uncrash stops it.
    make_smoke({"CrashSmoke", "CrashSmokeEmmiter", "hr_particle_end.png", 46, 41, -0.0015f, 20, 40, 35,
                std::pair{0.f, 4.f}, -1.25f, 850, 0.2f, 0.5f, 0, 33, 0, 0, true, 10, 300});
  }

  // --- the track ---
  void add_hill(std::optional<int> height_for_opening) {
    auto h = std::make_shared<Hill>();
    // Indices start at 1 and rise by one per segment, so the newest segment's index always equals
    // hills_count, which extend_track depends on.
    const int index = hills_count + 1;
    h->name = "hill_" + std::to_string(index);
    h->fields["type"] = "hill";
    h->fields["index"] = index;
    // Only whether a height was given counts, not its value: opening segments get their index
    // minus 1, so the track starts flat and rises by one point per segment. Bridges and jumps
    // ignore it.
    h->plan = plan_segment(index, height_for_opening ? std::optional<int>(index - 1) : std::nullopt, counters,
                           physics_common::game_rand(), game_fraction());
    h->fields["hill_type"] = h->plan.hill_type;
    h->fields["start_x"] = terrain_end_x;
    layer("hills")->insert(h);
    (*items)[h->name] = h;
    hills_count = index;
    hills.push_back(h);
    create_hill(*h);
  }

  void create_hill(Hill& hill) {
    const SegmentPlan& pl = hill.plan;
    // Copied because terrain_end_x moves on at the end of this method, and the bridge is built
    // after that.
    const double x0 = terrain_end_x;
    const float grass = pl.hill_type == "bridge" ? 1.35f : pl.hill_type == "jump" ? 1.25f : 1.5f;
    auto& world = physics::world();
    for (int step = 1; step <= 18; ++step) {
      const int a = 20 * step;
      // A step without ground gets no rect, picture, coin or can, and later lookups of its name
      // give null.
      if (!step_has_ground(pl.hill_type, step)) continue;
      const Vec2 p0 = surface_point(x0, base_line, pl.h, pl.stretch, a - 20);
      const Vec2 p1 = surface_point(x0, base_line, pl.h, pl.stretch, a);
      const float mx = (p0.x + p1.x) / 2, mid_y = (p0.y + p1.y) / 2;
      const std::string n = std::to_string(a);
      // The 1-point rect only carries the ground body. It stands at the height of the step's first
      // point, the origin that step_polygon uses, while the height of the middle is kept in mid_y
      // for the rocks.
      auto rect = display::new_rect(&hill, mx, p0.y, 1, 1);
      rect->name = "rect_" + n;
      rect->isVisible = false;
      // The type is what makes on_car_collision count this as ground.
      rect->fields["type"] = "floor";
      rect->fields["mid_y"] = mid_y;
      (*hill.items)[rect->name] = rect;
      auto corners = step_polygon(p0, p1);
      if (corners.empty()) debug("WARNING: step " + n + " of segment " + std::to_string(pl.index) +
                                 " has no usable ground polygon; the track goes on without it");
      else add_body(rect, physics::BodyType::Static, {fixture(physics::Shape::polygon(corners), 1, 0.5f, 0)}, rect->name);
      add_ground(hill, n, p0, p1);
      const float len = std::hypot(p1.x - p0.x, p1.y - p0.y);
      auto top = display::new_image(&hill, img("hr_board_grass.png"), len * grass, 6);
      top->name = "top_" + n;
      top->x = mx;
      top->y = mid_y + 3;
      top->rotation = static_cast<float>(std::atan2(p1.y - p0.y, p1.x - p0.x) * 180 / std::numbers::pi);
      (*hill.items)[top->name] = top;
      // The coin's place in its row, counted from 1, with 0 for no coin. add_coin turns it into a
      // delay so that the row bobs like a wave.
      int order = 0;
      for (std::size_t j = 0; j < pl.coin_angles.size(); ++j)
        if (pl.coin_angles[j] == a) order = static_cast<int>(j) + 1;
      if (order) add_coin(hill, order, mx, mid_y - 25, n);
      else if (pl.gas_step && a == 20 * pl.gas_step) add_gas_tank(hill, 0, mx, mid_y - 30, n);
    }
    // The next segment starts exactly where this one ends: a stretch of 0.75 moves the end 480
    // points to the right.
    terrain_end_x = surface_point(x0, base_line, pl.h, pl.stretch, 360).x;
    for (int a : pl.rock_angles) {
      auto rect = hill.item("rect_" + std::to_string(a));
      if (rect) add_rock(hill, a, rect->x, rect->fields.value("mid_y", rect->y));
    }
    // Comes after the loop because the boards hang from steps on both banks.
    if (pl.hill_type == "bridge") build_bridge(hill, world);
  }

  // The visible ground under one step: from its surface edge down to the screen's bottom, 3 points wider there so
  // that neighbours overlap. Its shade goes by height alone (light, darkening over the last 130 points above the
  // bottom), so that steps of different heights meet without a seam; a part above that band is drawn plain light.
  void add_ground(Hill& hill, const std::string& n, Vec2 p0, Vec2 p1) {
    const float bottom = s.bottom;
    const std::vector<Vec2> outline = {p0, p1, {p1.x + 3, bottom}, {p0.x - 3, bottom}};
    // With a bottom of 320 and a band of 130 the line lies at 190; ground above it is cut off as a
    // separate plain piece.
    const float band_top = bottom - kGroundShade;
    auto part = [&](const std::vector<Vec2>& pts, bool below) -> NodePtr {
      // Clipping can leave nothing on one side of the line, and a polygon needs three corners.
      if (pts.size() < 3) return nullptr;
      float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
      for (const auto& v : pts) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
      }
      // The polygon is placed by the centre of its bounding box, so its corners are made relative
      // to that point.
      const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
      std::vector<Vec2> local;
      for (const auto& v : pts) local.push_back({v.x - cx, v.y - cy});
      auto poly = display::new_polygon(&hill, cx, cy, local);
      if (below) {
        poly->fill.type = display::Paint::Type::Gradient;
        // The gradient starts with the shade that belongs to this piece's own top, so a low step
        // starts darker than a high one and the two match where they meet.
        poly->fill.color = ground_shade(y0, bottom);
        poly->fill.color2 = ground_shade(bottom, bottom);
        poly->fill.direction = "down";
      } else {
        poly->fill = display::Paint::solid(ground_shade(y0, bottom));
      }
      return poly;
    };
    const float top = std::min(p0.y, p1.y);
    NodePtr ground;
    if (top >= band_top) {
      ground = part(outline, true);
    } else {
      // The cap gets a name but no entry in items; as a child of the hill it still goes with the
      // segment.
      if (auto cap = part(clip_at(outline, band_top, false), false)) cap->name = "poly_" + n + "_cap";
      ground = part(clip_at(outline, band_top, true), true);
    }
    if (!ground) return;
    ground->name = "poly_" + n;
    (*hill.items)[ground->name] = ground;
  }

  void add_coin(Hill& hill, int order, float x, float y, const std::string& n) {
    NodePtr coin;
    auto sheet = sprite_sheets_def::sheet(sprite_sheets_def::kStarSheet, sprite_sheets_def::getStarSpriteSheetData());
    std::shared_ptr<display::Sprite> sprite;
    if (sheet) {
      std::vector<int> frames = {1, 2, 3, 4, 5, 6, 7};
      // Seven frames of turning and then frame 1 seventeen times more, so the star rests between
      // spins.
      frames.insert(frames.end(), 17, 1);
      sprite = display::new_sprite(nullptr, sheet, {{"play", frames, 1950, 0}});
      coin = sprite;
    } else {
      // Without the sprite sheet a plain square takes the star's place and can still be collected.
      coin = display::new_rect(nullptr, 0, 0, 20, 20);
    }
    coin->name = "coin_" + n;
    coin->x = x;
    coin->y = y;
    coin->xScale = coin->yScale = 0.75f;
    coin->fields["name"] = "star";
    // The coin stands in the hills layer itself, behind what is already there, but is listed in
    // the segment's items. That list is how destroy_hill finds it.
    layer("hills")->insert(0, coin);
    (*hill.items)[coin->name] = coin;
    pickup_body(coin, "star");
    auto w = weak();
    std::weak_ptr<Node> wc = coin;
    // Each coin starts 165 ms after the one before: the third waits 495 ms.
    hill.add_timer(coin->name + "_start", 165.0 * order, [w, wc, sprite](platform::anim::TimerEvent&) {
      auto g = w.lock();
      auto c = wc.lock();
      if (!g || !c) return;
      if (sprite) sprite->play();
      g->bob(c, c->y, true);
    });
  }

  void add_gas_tank(Hill& hill, int order, float x, float y, const std::string& n) {
    auto gas = display::new_image(nullptr, img("hr_fuel_icon.png"), 29, 33);
    gas->name = "gas_" + n;
    gas->x = x;
    gas->y = y;
    gas->fields["name"] = "gas";
    layer("hills")->insert(0, gas);
    (*hill.items)[gas->name] = gas;
    pickup_body(gas, "gas");
    auto w = weak();
    std::weak_ptr<Node> wg = gas;
    // The one caller passes order 0, so a can starts bobbing without delay.
    hill.add_timer(gas->name + "_start", 150.0 * order, [w, wg](platform::anim::TimerEvent&) {
      auto g = w.lock();
      auto c = wg.lock();
      if (g && c) g->bob(c, c->y, true);
    });
  }

  void bob(const NodePtr& node, float base, bool up) {
    // Each swing starts the opposite one when it ends, between 4 points above the base and 2 below
    // it. The chain stops by itself once the node or the game is gone.
    auto p = tween(1350, "inOutSine", {{"y", up ? base - 4 : base + 2}});
    auto w = weak();
    std::weak_ptr<Node> wn = node;
    p.on_complete = [w, wn, base, up](const auto&) {
      auto g = w.lock();
      auto n = wn.lock();
      if (g && n) g->bob(n, base, !up);
    };
    // Step names repeat in each segment, so the node's address makes the name unique. destroy_hill
    // builds the same string to cancel it, so both must change together.
    add_transition(node->name + "_bob_" + std::to_string(reinterpret_cast<std::uintptr_t>(node.get())), node, p);
  }

  void pickup_body(const NodePtr& node, const std::string& kind) {
    // A static sensor the size of the picture: the car drives through it and only the contact is
    // reported.
    auto body = add_body(node, physics::BodyType::Static,
                         {fixture(physics::Shape::box(node->width(), node->height()), 1, 0.1f, 0, true)}, node->name);
    if (!body) return;
    auto w = weak();
    std::weak_ptr<Node> wn = node;
    body->add_collision_listener([w, wn, kind](const physics::Collision& c) {
      if (c.phase != "began") return;
      auto g = w.lock();
      auto n = wn.lock();
      // Being visible doubles as not yet taken. Several parts of the car touch the same pickup,
      // and only the first contact pays.
      if (!g || !n || !n->isVisible) return;
      // The node is only hidden and its body stays until the segment is destroyed, since Box2D
      // does not allow a body to be removed during a contact callback.
      n->isVisible = false;
      if (kind == "star") {
        const Vec2 at = n->local_to_content(0, 0);
        g->increase_score(at.x, at.y);
        minigame_parts::sound("hill_star");
      } else {
        g->increase_gas();
        minigame_parts::sound("hill_gass");
        ++g->fuel_cans;
      }
    });
  }

  void add_rock(Hill& hill, int a, float x, float y) {
    const auto& kind = obstacles_def()[random_int(1, 2) - 1];
    // Scales the rock to between 0.5 and 0.9 of its size, and the corners of its body below by the
    // same factor.
    const float k = random_int(5, 9) / 10.f;
    auto rock = display::new_image(&hill, img(kind.image), kind.w * k, kind.h * k);
    rock->name = "rock_" + std::to_string(a);
    rock->x = x;
    rock->y = y;
    // Counts as ground, so a wheel-side touch ends a flight, with the wider 40-point limit of
    // ground_touch.
    rock->fields["type"] = "bridge";
    (*hill.items)[rock->name] = rock;
    std::vector<Vec2> corners;
    for (auto v : kind.polygon) corners.push_back({v.x * k, v.y * k});
    add_body(rock, physics::BodyType::Static, {fixture(physics::Shape::polygon(corners), 5000, 0.3f, 0.3f)}, rock->name);
  }

  void build_bridge(Hill& hill, physics::World& world) {
    auto left = hill.item("rect_80"), right = hill.item("rect_280");
    // Without both banks there is nothing to hang the boards from, and the gap stays open.
    if (!left || !right) return;
    auto left_body = world.body_of(*left), right_body = world.body_of(*right);
    // Boards are 15 points wide. With stretch 1 and the segment starting at 0 the two marks lie at
    // 70 and 270: 215 / 15 rounds to 14, less 2 gives 12 boards, centred from 85 to 250.
    const int boards = static_cast<int>(std::lround((right->x + 15 - left->x) / 15)) - 2;
    physics::BodyPtr before = left_body;
    for (int i = 1; i <= boards; ++i) {
      auto b = display::new_image(&hill, img("hr_board_bridge.png"), 15, 6);
      b->name = "bridge_board_" + std::to_string(i);
      b->x = left->x + 15 + 15.f * (i - 1);
      b->y = left->y + 4;
      b->fields["type"] = "bridge";
      (*hill.items)[b->name] = b;
      auto body = add_body(b, physics::BodyType::Dynamic, {fixture(physics::Shape::node_box(), 35, 0.3f, 0.3f)},
                           b->name, 0.4f, 3500);
      // A board without a body is left out of the chain, and the next one is joined to the last
      // board that has one.
      if (!body) continue;
      if (before)
        if (auto j = world.add_pivot_joint(before, body, b->x, b->y)) hill.joints.push_back(j);
      // The last board is also tied to the far bank, which closes the chain.
      if (i == boards && right_body)
        if (auto j = world.add_pivot_joint(body, right_body, b->x + 1, b->y)) hill.joints.push_back(j);
      before = body;
    }
  }

  void destroy_hill(const std::shared_ptr<Hill>& hill) {
    // The joints go first, while the bodies they link still exist. The caller must take the
    // segment out of hills itself.
    for (auto& j : hill->joints)
      if (j) physics::world().remove_joint(j);
    hill->joints.clear();
    // Coins and cans stand in the hills layer: they leave with their segment.
    for (auto& [k, n] : *hill->items)
      if (n && (k.rfind("coin_", 0) == 0 || k.rfind("gas_", 0) == 0)) {
        cancel_transition(n->name + "_bob_" + std::to_string(reinterpret_cast<std::uintptr_t>(n.get())));
        physics::world().remove_body(*n);
      }
    destroy_item(hill->name);
  }

  void extend_track() {
    const float hx = layer("hills")->x;
    bool added = false;
    for (std::size_t i = 0; i < hills.size();) {
      auto h = hills[i];
      auto end = h->item("rect_360");
      // Adding the layer's offset turns the position of the last step into a place on the screen.
      const float sx = end ? end->x + hx : 0;
      if (end && sx < s.left - 50) {
        // Dropped once its last step is more than 50 points past the left edge. The index stays
        // put after the erase, because the next segment has moved into its place.
        destroy_hill(h);
        hills.erase(hills.begin() + static_cast<long>(i));
        continue;
      }
      // At most one segment is added per frame, and only behind the newest. The loop goes by index
      // because add_hill appends to the list while it runs.
      if (!added && h->plan.index == hills_count && end && sx < s.right + 100) {
        added = true;
        add_hill(std::nullopt);
      }
      ++i;
    }
  }

  // --- pedals and the monitor ---
  void build_pedals() {
    for (const char* dir : {"forward", "backward"}) {
      const bool gas = std::string(dir) == "forward";
      auto p = new_pedal(dir);
      // Each pedal answers to almost half of the screen, with 130 points left free in the middle:
      // a width of 480 gives two areas of 175.
      const float w = s.width / 2 - 65;
      auto area = display::new_rect(layer("interface").get(), gas ? s.right - w / 2 : s.left + w / 2,
                                    (s.top + s.bottom) / 2, w, s.height);
      area->name = gas ? "gas_pedal_touch" : "break_pedal_touch";
      area->isVisible = false;
      // An invisible node would not receive touches without this.
      area->isHitTestable = true;
      area->fields["pedal_name"] = gas ? "gas_pedal" : "break_pedal";
      (*items)[area->name] = area;
      auto wg = weak();
      std::weak_ptr<Node> wa = area;
      area->add_touch_listener([wg, wa](const display::TouchEvent& e) {
        auto g = wg.lock();
        auto a = wa.lock();
        if (g && a) g->on_pedal_touch(a, e);
        return true;
      });
    }
  }

  lib_object::ObjectPtr new_pedal(const char* dir) {
    const bool gas = std::string(dir) == "forward";
    auto p = lib_object::new_object();
    const std::string key = gas ? "gas_pedal" : "break_pedal";
    // The name is the direction itself, and on_pedal_touch copies it into pedal, where motor_step
    // compares it as text.
    p->name = dir;
    p->fields["is_active"] = false;
    p->x = gas ? s.right - 70 : s.left + 70;
    p->y = s.bottom + 4;
    layer("interface")->insert(p);
    (*items)[key] = p;
    auto stick = display::new_image(p.get(), img("hr_pedal_stick.png"), 14, 44);
    stick->name = key + "_stick";
    (*p->items)["bg_stick"] = stick;
    auto off = display::new_image(p.get(), img(gas ? "hr_pedal_gas-14.png" : "hr_pedal_brake.png"), 60, 62);
    off->name = key + "_off";
    off->y = -48;
    (*p->items)["pedal_off"] = off;
    auto on = display::new_image(p.get(), img(gas ? "hr_pedal_gas_active.png" : "hr_pedal_brake_active.png"), 60, 62);
    on->name = key + "_on";
    on->y = -48;
    on->isVisible = false;
    (*p->items)["pedal_on"] = on;
    return p;
  }

  std::shared_ptr<lib_object::DisplayObject> pedal_obj(const std::string& name) {
    return std::dynamic_pointer_cast<lib_object::DisplayObject>(item(name));
  }

  void set_pedal_state(const std::string& name, bool activate) {
    auto p = pedal_obj(name);
    if (!p) return;
    const bool active = p->fields.value("is_active", false);
    // Asking for the state it already has does nothing. Only the picture changes here; which pedal
    // drives the car is decided in on_pedal_touch.
    if (activate == active) return;
    (*p->items)["pedal_on"]->isVisible = activate;
    (*p->items)["pedal_off"]->isVisible = !activate;
    p->fields["is_active"] = activate;
  }

  void on_pedal_touch(const NodePtr& area, const display::TouchEvent& e) {
    const std::string name = area->fields.value("pedal_name", std::string());
    auto p = pedal_obj(name);
    if (!p) return;
    if (e.phase == "began") {
      // New presses are refused after the end of the run, but releases below are still handled, so
      // a finger held through the end gives up its focus.
      if (run_over) return;
      platform::input::set_focus(area, e.id);
      p->fields["isFocus"] = true;
      // A pedal listens only to the finger that pressed it, so two fingers can hold both pedals at
      // once.
      p->fields["touch_id"] = e.id;
      set_pedal_state(name, true);
      // The pedal pressed last wins while both are held.
      pedal = p->name;
      if (pedal == "backward") {
        if (speed() > 500 && on_ground) {
          clip("racing_stop" + std::to_string(random_int(1, 3)));
          // A brake clip also uses the state "gas", which makes next_clip carry on with driving
          // when it ends.
          animation_state = "gas";
          const double now = minigame_parts::now();
          // Quick repeated braking gives the sound at most once in 3000 ms.
          if (now - last_brake >= 3000) {
            minigame_parts::sound("hill_brake");
            last_brake = now;
          }
        }
      } else {
        clip("racing_gas" + std::to_string(random_int(1, 3)));
        animation_state = "gas";
        // Mended: a second press stops the loops the first one started, which would otherwise play for ever.
        stop_gas_sounds(false);
        acc_loop.start("hill_acc");
        auto w = weak();
        // The steady engine loop takes over 1189 ms after the press, unless stop_gas_sounds
        // cancels it before that.
        add_timer("gas_loop_delay", 1189, [w](platform::anim::TimerEvent&) {
          if (auto g = w.lock()) g->gas_loop.start("hill_loop", -1, 1.0);
        });
        if (on_ground && speed() < 750)
          if (auto em = particles::find_emitter("CarSmokeEmmiter"); em && !em->is_active()) em->start();
      }
    } else if ((e.phase == "ended" || e.phase == "cancelled") && p->fields.value("isFocus", false) &&
               p->fields.value("touch_id", static_cast<std::int64_t>(-1)) == e.id) {
      platform::input::set_focus(nullptr, e.id);
      p->fields["isFocus"] = false;
      set_pedal_state(name, false);
      stop_gas_sounds(true);
      auto held = [&](const char* n) {
        auto q = pedal_obj(n);
        return q && q->fields.value("isFocus", false);
      };
      // If the other pedal is still held it takes over, so letting go of the brake returns to the
      // gas.
      pedal = held("gas_pedal") ? "forward" : held("break_pedal") ? "backward" : "non";
    }
  }

  void stop_gas_sounds(bool with_off) {
    cancel_timer("gas_loop_delay");
    acc_loop.stop();
    // The loop is stopped in any case because that test stands first. The engine-off sound follows
    // only if the steady loop had begun, so a short tap ends without it.
    if (gas_loop.stop() && with_off) minigame_parts::sound("hill_off");
  }

  void new_speed_monitor() {
    auto m = std::make_shared<SpeedMonitor>();
    m->name = "speed_monitor";
    m->x = (s.left + s.right) / 2;
    m->y = s.bottom;
    layer("interface")->insert(m);
    (*items)["speed_monitor"] = m;
    auto bg = display::new_image(m.get(), img("hr_speedometer.png"), 120, 62);
    bg->name = "bg_circle";
    bg->anchorY = 1;
    (*m->items)["bg_circle"] = bg;
    auto pointer = display::new_image(m.get(), img("hr_speedometer_index.png"), 15, 52);
    pointer->name = "pointer";
    // Anchored at its lower end, so that its rotation swings the pointer about its foot.
    pointer->anchorY = 1;
    pointer->y = 2;
    (*m->items)["pointer"] = pointer;
    m->set_monitor(0);
  }

  void set_monitor(double v) {
    if (auto m = std::dynamic_pointer_cast<SpeedMonitor>(item("speed_monitor"))) m->set_monitor(v);
  }

  // --- the frame ---
  void on_race_frame() {
    if (!car || !car->body_group) return;
    // The speed is read from the motor, changed below and written back once by set_motors, so no
    // second copy of it has to be kept.
    double v = speed();
    set_monitor(v);
    accelerating = false;
    if (!run_over) {
      const Motor m = motor_step(v, pedal, on_ground, f);
      v = m.v;
      accelerating = m.accelerating;
      if (m.angular_impulse != 0 && car->body) car->body->apply_angular_impulse(m.angular_impulse * kTurnUnit);
      // The car has dropped through a gap below the screen. No fuel is burnt on this frame.
      if (car->body_group->y > s.bottom) {
        cancel_all_loops();
        death_callback();
        minigame_parts::sound("hill_fall");
      } else {
        fuel_frame();
      }
    } else {
      // After the end the wheels run down to 0, and the sideways movement loses 10 a frame without
      // passing zero. The vertical speed is left alone, so a car in the air still falls.
      v = std::max(0.0, v - 175 * f);
      if (car->body) {
        const Vec2 vel = car->body->linear_velocity();
        const float vx = vel.x > 0 ? std::max(0.f, vel.x - 10) : std::min(0.f, vel.x + 10);
        car->body->set_linear_velocity(vx, vel.y);
      }
    }
    set_motors(v);
    auto hl = layer("hills");
    // How far the car has moved from its fixed place on the screen. With W 480, the car at 240 and
    // the layer at 0 it is 240 - 96 = 144, and shifting the layer to -144 puts the car back at 96.
    const float dx = car->body_group->x + hl->x - car_screen_x;
    hl->x -= dx;
    // Comes after the shift because it judges the segments by the layer's new position.
    extend_track();
    drift_clouds();
    // Rolling backwards moves the hills but not the scenery, since parallax wraps its pictures
    // only towards the right.
    if (dx > 0) parallax(dx);
  }

  NodePtr bar_fill() {
    // The fill's horizontal scale is the only place where the fuel is stored, and null means that
    // there is no interface.
    auto* u = iface();
    return u ? u->item("bar_fill") : nullptr;
  }

  void fuel_frame() {
    auto bar = bar_fill();
    // Without a bar each frame starts from a full tank.
    const double now = bar ? bar->xScale : 1;
    const Fuel fu = fuel_step(now, accelerating, f, is_gas_low);
    if (fu.empty) {
      cancel_all_loops();
      death_callback();
      if (bar) bar->xScale = static_cast<float>(fu.value);
      return;
    }
    if (fu.warn) bounce_gas_bar(true);
    if (bar) bar->xScale = static_cast<float>(fu.value);
  }

  void bounce_gas_bar(bool low) {
    // true starts the warning and false ends it. The flag is also what keeps fuel_step from asking
    // for it again.
    is_gas_low = low;
    cancel_timer("bounce_timer");
    auto* u = iface();
    auto bar = u ? u->item("progress_bar") : nullptr;
    if (bar && transitions && transitions->count("bar_bounce")) {
      cancel_transition("bar_bounce");
      // A tween cancelled in the middle of a swell would leave the bar enlarged.
      bar->xScale = bar->yScale = 1;
    }
    if (!low) return;
    pulse();
    auto w = weak();
    // One pulse takes 4 times 150 ms plus 400 ms, 1000 in all, so it has finished before the next
    // begins.
    add_timer("bounce_timer", 1250, [w](platform::anim::TimerEvent&) {
      if (auto g = w.lock()) g->pulse();
    }, 0);
  }

  // One pulse: two swells of 150 ms out and 150 ms back, then a hold of
  // 400 ms at rest before it counts as finished.
  void pulse(int step = 0) {
    auto* u = iface();
    auto bar = u ? u->item("progress_bar") : nullptr;
    if (!bar || step > 4) return;
    if (step == 0) minigame_parts::sound("clock_tick");
    // Steps 0 and 2 swell to 1.05 and steps 1 and 3 go back to 1. Step 4 is the hold, and step 5
    // ends the chain at the check above.
    const double to = step % 2 == 0 && step < 4 ? 1.05 : 1;
    auto p = tween(step < 4 ? 150 : 400, nullptr, {{"xScale", to}, {"yScale", to}});
    auto w = weak();
    p.on_complete = [w, step](const auto&) {
      if (auto g = w.lock()) g->pulse(step + 1);
    };
    add_transition("bar_bounce", bar, p);
  }

  void increase_gas() {
    // Ends the warning as well as filling up, so the next time the fuel runs low it can warn
    // again.
    bounce_gas_bar(false);
    if (auto bar = bar_fill()) bar->xScale = 1;
  }

  // The points rise where the coin lay on the hills and go with the track:
  // a popup held at one place on the screen drew the "+ 5" of each coin of a
  // row on the last, as if one star paid two or three times.
  void increase_score(float x, float y) {
    score += kCoinPoints;
    auto hills = layer("hills");
    const Vec2 at = hills ? hills->content_to_local(x, y) : Vec2{x, y};
    // The score is counted in the game first, so it is right even when no interface shows it.
    if (auto* u = iface())
      u->set_score_text(score, {{"inc_score", kCoinPoints}, {"x", at.x + 10}, {"y", at.y - 20}, {"size", 14},
                                {"fade", 125}, {"distance", 25}}, std::nullopt, hills);
  }

  void flip_score(float x, float y, const std::string& text) {
    score += kFlipPoints;
    ++flips;
    if (auto* u = iface()) {
      u->set_score_text(score, {{"inc_score", kFlipPoints}, {"x", x + 15}, {"y", y - 25}, {"size", 14}, {"fade", 250},
                                {"distance", 25}});
      // A second popup with the name of the flip, 15 points above the first. It passes no score,
      // because the line before has already set it.
      u->set_score_text(std::nullopt, {{"text", text}, {"x", x + 15}, {"y", y - 40}, {"size", 16}, {"fade", 250},
                                       {"distance", 25}});
    }
    minigame_parts::sound("multiply_bonus");
  }

  // --- landings, flights and crashes ---
  void on_car_collision(const physics::Collision& c) {
    // After the end no contact counts, so a car rolling on its roof cannot crash twice.
    if (c.phase != "began" || run_over) return;
    auto other = c.object2.lock();
    if (!other) return;
    const std::string type = other->fields.value("type", std::string());
    // Coins and cans carry no type and drop out here; their own listeners deal with them.
    if (type != "floor" && type != "bridge") return;
    // The numbers are the places of the car's fixtures in new_race_car, counted from 1.
    if (c.element1 == 2) ground_touch(other->y, type);
    else if (c.element1 == 3) roof_crash();
  }

  void ground_touch(float ground_y, const std::string& type) {
    const float rot = car->body_group->rotation;
    // The feeler touches each new step of the track, so flips and the landing sound are taken only
    // when a flight comes before the touch.
    if (!on_ground) {
      const std::string kind = flip_kind(takeoff_rotation, rot);
      if (!kind.empty())
        flip_score(W / 5, H / 2 + 25, minigame_parts::text(kind == "back" ? "mng_backflip" : "mng_frontflip"));
      // The spacing is a timer of the game, so a pause holds it as it holds the track.
      if (!(timers && timers->count("suspension_sound_delay"))) {
        minigame_parts::sound("hill_suspension");
        // The callback is empty on purpose: the entry in timers is what the test above looks for.
        add_timer("suspension_sound_delay", 1000, [](platform::anim::TimerEvent&) {});
      }
    }
    on_ground = true;
    const float limit = type == "bridge" ? 40.f : 35.f;
    auto w = weak();
    // Take-off is found by a delayed look, not by the end of a contact. If the body is more than
    // 35 points from the touched ground 75 ms later, or 40 on boards and rocks, the flight begins
    // and the rotation is stored for flip_kind.
    add_timer("check_ground", 75, [w, ground_y, limit](platform::anim::TimerEvent&) {
      auto g = w.lock();
      if (!g || !g->car || !g->car->body_group) return;
      if (std::abs(g->car->body_group->y - ground_y) > limit) {
        g->on_ground = false;
        g->takeoff_rotation = g->car->body_group->rotation;
      }
    });
  }

  void roof_crash() {
    // Set before anything else, so that further contacts are ignored while the crash plays. The
    // run ends for the interface only when the flight of the pet calls death_callback.
    run_over = true;
    crashed = true;
    cat_crash();
    if (auto em = particles::find_emitter("CrashSmokeEmmiter")) em->start();
    if (auto em = particles::find_emitter("CarSmokeEmmiter")) em->stop();
  }

  void cat_crash() {
    clip("racing_fly", true);
    animation_state = "crash";
    // Must come before the smoke timer below, because it cancels a timer of that very name.
    cancel_all_loops();
    minigame_parts::sound("hill_crash");
    auto w = weak();
    add_timer("smoke_sound_delay", 1000, [w](platform::anim::TimerEvent&) {
      if (auto g = w.lock()) g->smoke_loop.start("hill_smoke", -1, 1.0);
    });
    if (!cat) {
      // With no pet to throw, the wait is as long as the whole flight would be: 1500 ms plus twice
      // 350.
      add_timer("cat_fall_out", 2200, [w](platform::anim::TimerEvent&) {
        if (auto g = w.lock()) g->death_callback();
      });
      return;
    }
    // Read before the pet leaves the car, since its place on the screen depends on the parent. It
    // is then converted for the layer it flies in.
    const Vec2 at = cat->local_to_content(0, 0);
    auto end_layer = layer("end_anim");
    const Vec2 local = end_layer->content_to_local(at.x, at.y);
    cat->remove_self();
    end_layer->insert(cat);
    cat->x = local.x;
    cat->y = local.y;
    // Outside the car the pet no longer inherits the car's tilt, so it takes it over here and the
    // switch does not show.
    cat->rotation = car->body_group->rotation;
    // Shrinks to a hundredth while turning 3.75 times, which looks like a flight into the
    // distance. With H 320 it ends between 75 and 135 from the top.
    auto p = tween(1500, nullptr,
                   {{"x", local.x + random_int(50, 150)},
                    {"y", static_cast<double>(random_int(static_cast<int>(H / 2 - 85), static_cast<int>(H / 2 - 25)))},
                    {"rotation", cat->rotation + 1350},
                    {"xScale", 0.01},
                    {"yScale", 0.01}});
    p.on_complete = [w](const auto&) {
      if (auto g = w.lock()) g->blink_star();
    };
    add_transition("cat_fall_out", cat, p);
  }

  void blink_star() {
    if (!cat) return;
    cat->isVisible = false;
    auto star = display::new_image(layer("end_anim").get(), "images/interface/ui_particle_blink.png", 20, 20);
    star->name = "blink_star";
    star->x = cat->x;
    star->y = cat->y;
    star->xScale = star->yScale = 0;
    // A star left over from an earlier crash goes before the new one takes its name.
    destroy_item("blink_star");
    (*items)["blink_star"] = star;
    auto grow = tween(350, nullptr, {{"xScale", 1}, {"yScale", 1}, {"rotation", 100}});
    auto w = weak();
    grow.on_complete = [w](const auto&) {
      auto g = w.lock();
      auto st = g ? g->item("blink_star") : nullptr;
      if (!st) return;
      auto shrink = tween(350, nullptr, {{"xScale", 0.0001}, {"yScale", 0.0001}, {"rotation", 200}});
      shrink.on_complete = [w](const auto&) {
        auto g2 = w.lock();
        if (!g2) return;
        if (auto st2 = g2->item("blink_star")) st2->isVisible = false;
        g2->death_callback();
      };
      // Flight, growing and shrinking share one transition name, so the single cancel in
      // cat_uncrash stops whichever is running.
      g->add_transition("cat_fall_out", st, shrink);
    };
    add_transition("cat_fall_out", star, grow);
  }

  void cat_uncrash() {
    for (const char* n : {"CarSmokeEmmiter", "CrashSmokeEmmiter"})
      if (auto em = particles::find_emitter(n)) {
        em->stop();
        em->clear();
      }
    // Must come before the pet is seated again, or the flight would go on moving it and still end
    // in death_callback.
    cancel_transition("cat_fall_out");
    seat_pet();
    clip("racing_stand1", true);
    animation_state = "stand";
    loop_count = 0;
    cancel_all_loops();
    destroy_item("blink_star");
  }

  void cancel_all_loops() {
    // The pending starts go too: a loop that started after the run's end would play on for ever.
    cancel_timer("gas_loop_delay");
    cancel_timer("smoke_sound_delay");
    for (auto* loop : {&idle_loop, &acc_loop, &gas_loop, &smoke_loop}) loop->stop();
  }

  // --- the interface's callbacks ---
  void death_callback(const Json& = nullptr) {
    // Already true after a crash, and set here for a fall or an empty tank. The unused parameter
    // lets the interface call this with data.
    run_over = true;
    set_pedal_state("gas_pedal", false);
    set_pedal_state("break_pedal", false);
    bounce_gas_bar(false);
    physics_common::show_over_after(*this, 250, ui);
  }

  void continue_callback() {
    run_over = false;
    crashed = false;
    if (auto* u = iface()) u->disable_pause(false);
    bounce_gas_bar(false);
    if (auto bar = bar_fill()) bar->xScale = 1;
    is_gas_low = false;
    // Moves the body first; rotate_to_zero then lines up the bases and wheels with its new place.
    place_after_continue();
    car->rotate_to_zero();
    cat_uncrash();
    set_motors(0);
    for (int i = 0; i < 2; ++i) {
      // The bases and wheels keep their own velocities after rotate_to_zero and would pull the car
      // away through the joints.
      for (auto& b : {car->base_bodies[i], car->wheel_bodies[i]})
        if (b) {
          b->set_linear_velocity(0, 0);
          b->set_angular_velocity(0);
        }
    }
  }

  void place_after_continue() {
    auto g = car->body_group;
    // These bounds are in screen coordinates, so the spans below get the layer's offset added
    // before the two are compared.
    const auto b = g->content_bounds();
    const float hx = layer("hills")->x;
    const bool below = g->y > s.bottom;
    std::vector<Span> spans;
    for (auto& h : hills) {
      auto first = h->item("rect_20"), last = h->item("rect_360");
      // A bridge or jump segment always has its first and last steps.
      if (!first || !last) continue;
      // Mended: the span runs over the end steps' ground, not their 1-point
      // marks, so the car is set down past the segment's end, not on its last step.
      const Vec2 p0 = surface_point(0, 0, h->plan.h, h->plan.stretch, 0);
      const Vec2 p1 = surface_point(0, 0, h->plan.h, h->plan.stretch, 20);
      // The marks stand in the middle of their steps, so half a step's width is added at each end
      // to reach the real borders of the segment.
      const float half = (p1.x - p0.x) / 2;
      spans.push_back({first->x - half + hx, last->x + half + hx, h->plan.hill_type == "jump"});
    }
    g->x += continue_shift(b.xMin, b.xMax, below, spans);
    // Lifts the car 50 points and at least up to the middle of the screen, from where it drops
    // onto the track. With H 320, a car at 200 goes to 150 and one at 400 to 160.
    g->y = std::min(g->y - 50, H / 2);
  }

  void pause_callback() {
    // Each call switches to the other state. Frames, physics, particles and the object's own
    // timers and tweens have to stop and resume together, or one would run on without the rest.
    paused = !paused;
    auto& world = physics::world();
    if (paused) {
      if (frame_listener) platform::input::bus().remove(frame_listener);
      frame_listener = 0;
      world.pause();
      particles::freeze();
      pause(true);
    } else {
      add_frame_listener();
      world.start();
      particles::wake();
      pause(false);
    }
  }

  void teardown() {
    print("Destroy hill racing minigame");
    // Sent on every visit, an empty one too, so the service sees each drive. The game object is made with the
    // scene and destroyed with it, so its teardown is the scene's destroy.
    if (startup_globals().gamenetworks) lib_gamenetworks::increment_achievement("achievement_car_driver", fuel_cans);
    if (frame_listener) platform::input::bus().remove(frame_listener);
    frame_listener = 0;
    cancel_all_loops();
    if (cat)
      if (auto* st = cat->char_state()) {
        // Cleared before the driver is released, so that no clip ending or event calls back during
        // the teardown.
        st->onComplete = nullptr;
        st->onEvent = nullptr;
      }
    for (auto& h : hills)
      for (auto& j : h->joints)
        if (j) physics::world().remove_joint(j);
    hills.clear();
    if (car) car->remove_joints();
    cat.reset();
    car.reset();
  }
};

std::shared_ptr<HillRacing> as_game(const lib_object::ObjectPtr& g) {
  // Gives null for any other kind of object, and the helpers below then do nothing.
  return std::dynamic_pointer_cast<HillRacing>(g);
}

}  // namespace

lib_object::ObjectPtr new_hill_racing_minigame(std::function<minigame_lib_ui::MinigameUI*()> ui) {
  return physics_common::make_game<HillRacing>("minigame_hill_racing", std::move(ui));
}

Snapshot snapshot(const lib_object::ObjectPtr& game) {
  // An object that is not this game yields the default values, and so does each part that is
  // absent.
  Snapshot out;
  auto g = as_game(game);
  if (!g) return out;
  out.score = g->score;
  out.fuel_cans = g->fuel_cans;
  out.hills_count = g->hills_count;
  out.segments = static_cast<int>(g->hills.size());
  out.flips = g->flips;
  out.paused = g->paused;
  out.run_over = g->run_over;
  out.on_ground = g->on_ground;
  out.gas_low = g->is_gas_low;
  out.crashed = g->crashed;
  out.pedal = g->pedal;
  out.animation_state = g->animation_state;
  out.speed = g->speed();
  if (auto bar = g->bar_fill()) out.fuel = bar->xScale;
  if (g->car && g->car->body_group) {
    out.car_x = g->car->body_group->x;
    out.car_y = g->car->body_group->y;
    out.car_rotation = g->car->body_group->rotation;
  }
  out.takeoff_rotation = g->takeoff_rotation;
  out.hills_x = g->layer("hills")->x;
  auto m = std::dynamic_pointer_cast<lib_object::DisplayObject>(g->item("speed_monitor"));
  if (m && m->items->count("pointer")) out.monitor = (*m->items)["pointer"]->rotation;
  out.gas_loops = g->gas_loop.on;
  out.acc_loops = g->acc_loop.on;
  out.idle_loops = g->idle_loop.on;
  for (auto& h : g->hills) out.plans.push_back(h->plan);
  return out;
}

void place_car(const lib_object::ObjectPtr& game, float x, float y, float rotation, float vx, float vy) {
  auto g = as_game(game);
  if (!g || !g->car || !g->car->body_group) return;
  g->car->body_group->x = x;
  g->car->body_group->y = y;
  // Levels the car and clears its velocity, so the wanted rotation and velocity must be set after
  // it.
  g->car->rotate_to_zero();
  g->car->body_group->rotation = rotation;
  if (g->car->body) g->car->body->set_linear_velocity(vx, vy);
}

void set_fuel(const lib_object::ObjectPtr& game, double fuel) {
  if (auto g = as_game(game))
    if (auto bar = g->bar_fill()) bar->xScale = static_cast<float>(fuel);
}

void land(const lib_object::ObjectPtr& game, float ground_y, const std::string& type) {
  // Takes the same path as a contact of the ground feeler, including its refusal after the end of
  // the run.
  if (auto g = as_game(game); g && !g->run_over) g->ground_touch(ground_y, type);
}

void roof_touch(const lib_object::ObjectPtr& game) {
  if (auto g = as_game(game); g && !g->run_over) g->roof_crash();
}

void build_segment(const lib_object::ObjectPtr& game, const SegmentPlan& plan) {
  auto g = as_game(game);
  if (!g) return;
  auto h = std::make_shared<Hill>();
  h->plan = plan;
  // The plan's own index is replaced so that the newest segment still matches hills_count. The
  // spacing counters are not touched by a segment added this way.
  h->plan.index = ++g->hills_count;
  h->name = "hill_" + std::to_string(h->plan.index);
  h->fields["start_x"] = g->terrain_end_x;
  g->layer("hills")->insert(h);
  (*g->items)[h->name] = h;
  g->hills.push_back(h);
  g->create_hill(*h);
}

void drop_newest_segment(const lib_object::ObjectPtr& game) {
  auto g = as_game(game);
  if (!g || g->hills.empty()) return;
  auto h = g->hills.back();
  // Moves the end of the track back to where the dropped segment began, so the next one closes up
  // without a gap. It has to be read before the segment is destroyed.
  g->terrain_end_x = h->fields.value("start_x", g->terrain_end_x);
  g->destroy_hill(h);
  g->hills.pop_back();
  // Keeps the count equal to the index of the segment that is now the newest.
  --g->hills_count;
}

void register_scene() {
  physics_common::register_game<HillRacing>(
      "minigame_hill_racing",
      [](physics_common::UiFn ui) {
        return physics_common::make_game<HillRacing>("minigame_hill_racing", std::move(ui));
      },
      [](minigame_scene_template::Game& hooks, const std::shared_ptr<HillRacing>& game) {
        std::weak_ptr<HillRacing> w = game;
        // Fuel lives in the bar's scale, so the tank can be filled only once the interface has
        // been built.
        hooks.after_build = [w](minigame_lib_ui::MinigameUI* ui) {
          if (!ui) return;
          if (auto bar = ui->item("bar_fill")) bar->xScale = 1;
        };
      });
}

}  // namespace minigame_hill_racing
