#pragma once
// Sweet dreams: the winged pet stands on a spinning bubble in a starry sky
// and leaps off, on a tap, the way its head points; the next bubbles pull it
// in and catch it. Every landing scores, brings the next bubble or group in
// from the right and fades the sky a little; forty landings complete the
// dream. Pairs of bubbles come from level 5, bubbles with a countdown clock
// that burst from level 6, dark holes that swallow the pet from level 9.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/display/lib_object.hpp"
#include "game/minigames/minigame_lib_ui.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/math/geometry.hpp"

namespace lib_character {
class Character;
}

namespace minigame_sweet_dreams {

using Json = nlohmann::json;
using lib_object::DisplayObject;
using lib_object::NodePtr;
using platform::math::Point;

inline constexpr int kStarPoints = 5;
inline constexpr int kFirstLandingValue = 5;
inline constexpr double kSpinTime = 4000;
inline constexpr double kShiftTime = 650;
inline constexpr double kPullDistance = 125;
inline constexpr double kStandOffset = 9;
inline constexpr double kBackgroundFade = 0.1;
inline constexpr int kBackgroundStars = 25;
inline constexpr int kLandingsToComplete = 40;
inline constexpr double kContactMargin = 20;
inline constexpr double kLostBeyond = 75;

// The per-frame steps are tuned for 60 frames a second.
double frame_factor(int fps);

// --- the level's tables -------------------------------------------------------------------------
enum class GroupKind { Single, Pair, HoleAndPlanet };
// The group brought by level `level` for a draw r of 1 to 10.
GroupKind group_kind(int level, int r);
// Whether a group (not a hole's) of that level explodes for a draw s of 1 to 10.
bool explodes(int level, int s);
// The points of the landing that happened in level `level` (1 for the first).
int landing_value(int level);
// One turn of planet `index` in ms, with its jitter of -250 to 250.
double spin_time(int index, int jitter);
// Star i (1 to n) of a ring of n around a planet of that scale, about (0, 0).
Point ring_position(int i, int n, double scale);
// Star i (1 to n) of a line from `from` towards `to`.
Point line_position(Point from, Point to, int i, int n);
// The wait before star i of n pops in on a ring or line.
double pop_in_wait(int i, int n);
// Whether a pet at distance d from a body of that radius touches it.
inline bool touches(double d, double radius) { return d - kContactMargin < radius; }
// Whether the 20 x 20 box around a star at (sx, sy) meets the pet's box at (px, py).
bool picks_up(double sx, double sy, double px, double py);
// The pool probe: from `start` (1-based), step to the next free entry; after
// 36 busy steps the 37th entry is taken though it is in use.
int probe_pool(const std::vector<bool>& in_use, int start);

// The curved way around a dark hole at H, between the pet's planet C and the
// planet N behind the hole (all before the level's shift), for a draw of 0
// to 15 degrees.
struct HolePath {
  Point crossing;                         // I
  Point star_p0, star_p1, star_p2;        // the stars' curve N, I, C
  double fix_angle = -180;
  bool crossed = false;                   // false: the two lines missed
};
HolePath hole_path(Point H, Point C, Point N, int draw, double cy);

class SweetDreams;

// A planet or a dark hole.
class Body : public DisplayObject {
 public:
  std::string planet_type = "normal_planet";  // "exploding_planet", "dark_hole"
  int index = 0;
  double planet_scale = 1, planet_width = 60, pull_distance = 125, planet_velocity = 1;
  int spin_direction = 1;
  double spin_speed = 7500, continue_count_time = 0;
  int planet_color_index = 1;
  int stars_count = 0;
  std::vector<NodePtr> stars_imgs, sparcles_imgs;
  std::vector<std::pair<std::string, int>> pooled;  // pool name and index taken
  std::optional<int> planet_sound_loop;
  double ring_angle_offset = 0;  // the ring's turn so far
  std::vector<double> star_angles;
  std::weak_ptr<SweetDreams> game;

  NodePtr layer(const std::string& key) const;
  void spin_animation();
  void cancel_spin();
  void add_stars(int kind);
  void play_continue_clock(const std::string& mode);
  void hand_back();
};
using BodyPtr = std::shared_ptr<Body>;

class Player : public DisplayObject {
 public:
  std::weak_ptr<SweetDreams> game;
  std::weak_ptr<lib_character::Character> cat;
  int current_planet = 1;
  bool can_jump = false;
  double vel_x = 0, vel_y = 0;
  double width_check = kContactMargin;
  std::optional<std::array<Point, 3>> curve_points;
  double needed_angle = 0, fix_angle = -180, animation_progress = 0;
  std::optional<platform::math::QuadraticBezier> jump_curve;
  double jump_speed = 0;
  std::string animation_state = "stand";
  int animation_count = 1;
  std::optional<int> jump_sound;
  bool dying = false;

  void jump();
  void flight_update();
  void land(const BodyPtr& planet, double alpha);
  void swallow(const BodyPtr& hole);
  void collect_stars();
  void explode_death();
  void animate_wings(const std::string& mode);
  void play_clip(const std::string& clip, const std::string& state);
  void on_clip_complete();
  // The pet's place and turn on screen.
  Point screen() const;
  float world_rotation() const;
  // Moves the pet into `parent`, keeping where it is on screen.
  void move_into(const NodePtr& parent);
};
using PlayerPtr = std::shared_ptr<Player>;

class SweetDreams : public DisplayObject {
 public:
  std::function<minigame_lib_ui::MinigameUI*()> ui;
  // The visible frame.
  float cx = 240, cy = 160, left = 0, top = 0, right = 480, bottom = 320, W = 480, H = 320;
  double f = 1;
  int current_level = 0, planets_count = 0, current_background = 1, bg_stars_count = kBackgroundStars;
  int background_landings = 0;  // landings on the background being faded
  double progress_scale = 0;
  bool stars_faded = false;
  int score = 0, landing_value = kFirstLandingValue;
  bool paused = false, flight_running = false, completed = false, over = false;
  std::map<std::string, std::vector<NodePtr>> planet_parts;
  PlayerPtr player;
  platform::input::ListenerId flight_listener = 0, stars_listener = 0;

  void build();
  void pause_callback();
  void death_callback(const Json& = nullptr);
  void continue_callback() {}
  minigame_lib_ui::MinigameUI* iface() const { return ui ? ui() : nullptr; }

  BodyPtr body(int index) const;
  void add_level();
  void move_bg_layer(double dx, double dy);
  void reposition_background();
  void set_enter_frame_listener(bool on, bool keep = false);
  void set_collect_stars(bool on);
  void preload_planet_parts(bool build);
  int get_item_index(const std::string& pool);
  // Takes a free object of the pool into `parent` for `owner`.
  NodePtr take(const std::string& pool, Body& owner, const NodePtr& parent);
  void init_balloon_pop_particles();
  BodyPtr new_planet(int index, float x, float y, int stars_kind, bool weak_pull, bool exploding);
  BodyPtr new_dark_hole(int index, float x, float y, float next_x, float next_y, float shift_x, float shift_y);
  PlayerPtr new_player();
  void complete_game();
  void add_score(int points);
  // Lets the pet jump again once every slide of the level has ended.
  void slide_done();
  int slides_running = 0;
};

std::shared_ptr<SweetDreams> new_minigame_sweet_dreams(std::function<minigame_lib_ui::MinigameUI*()> ui);

void register_scene();

}  // namespace minigame_sweet_dreams
