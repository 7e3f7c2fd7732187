#pragma once
// The rooftop runner: the pet runs over the roofs of a town at night, chased
// by a rat, while the world scrolls to the left under it. A tap jumps, a
// second tap in the air jumps again; stars above the roofs are worth 5 more
// each in a row, and a star the rat eats costs points. Falling between the
// houses or being pushed back onto the rat ends the round; the last of four
// dawn stages wins it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "game/display/lib_object.hpp"
#include "game/minigames/minigame_lib_ui.hpp"
#include "game/minigames/physics/physics_common.hpp"
#include "platform/physics/physics.hpp"

namespace lib_character {
class Character;
}
namespace platform::skeleton {
class Skeleton;
class AnimationState;
}

namespace minigame_runner {

using Json = nlohmann::json;
using lib_object::DisplayObject;
using platform::display::NodePtr;

inline constexpr const char* kFolder = "images/minigames/minigame_runner/";
inline constexpr float kSegment = 82, kSegmentHeight = 138;
inline constexpr float kScrollFactor = 0.8f;
inline constexpr int kStarPoints = 5;
// The jump forces (-5.5 and -4, divided by the frame factor) times this, in
// newtons of our world: a first jump leaves the roof at about 265 points a
// second, so at the opening speed it clears the widest gap between houses,
// and a second jump from its top lands on a roof three levels up.
inline constexpr float kJumpForceScale = 115;

// Roof heights above the bottom edge, levels 1 (highest) to 6.
float roof_height(int level);
// The levels a house may take after one on `level`: up to three either way, never the same.
std::vector<int> next_levels(int level);
// The window rows of a house on `level`: 2 (levels 1-3), 1 (4-5) or 0 (6).
int window_rows(int level);
// The follow distance of a house of n segments: joined (0 or 82 less than
// its length) when `joined` is true, else spaced (a whole number of points).
std::pair<int, int> spaced_range(int segments);
// The value of the n-th star collected, and the rat's bite after n stars.
int star_value(int n);
int star_penalty(int collected);
struct RatJump {
  double up_ms, down_ms;
  float peak_y;
};
// The rat's jump from its y onto a roof at `target_roof`, at `speed`.
RatJump rat_jump_times(float rat_y, float target_roof, double speed);
// The vertical jump force the runner applies for a first or a second jump.
float jump_force(bool second, float frame_factor);

class Runner;

class House : public DisplayObject {
 public:
  int segments = 2, level = 3;
  float edge_x = 0;
  bool has_jumped = false, removal_pending = false;
  std::string key;
  void add_changing_window(const std::string& window_key, const std::string& state, float x, float y, int style,
                           double speed);
};

class Star : public DisplayObject {
 public:
  int index = 0;
  float original_y = 0;
  std::shared_ptr<platform::display::Sprite> sprite() const;
  void animation(int leg = 0);
};

class Runner : public DisplayObject {
 public:
  physics_common::UiFn ui;
  physics_common::Screen s{};
  double speed_level = 5;
  float frame_factor = 0.5f;
  int score = 0, stars_collected = 0;
  bool is_paused = false, is_game_over = false, is_won = false, running = true, taps_on = true;
  int dawn_stage = 1;
  double stage_fade = 1, night_fade = 1;
  double clock_base = 0, last_game_time = 0, paused_at = 0;
  bool jumped = false, double_jumped = false;
  float rat_x = 0, start_gap = 170;
  double rat_clock = 0;
  int house_count = 0, stars_count = 1, star_offset = 3, cloud_count = 0, house_level = 3;
  float next_house_offset = 0;
  bool joined_follower = false;
  std::shared_ptr<lib_character::Character> cat;
  NodePtr player_rect, enemy_rect, rat_group;
  platform::physics::BodyPtr player_body, enemy_body;
  std::shared_ptr<platform::skeleton::Skeleton> rat;
  std::shared_ptr<platform::skeleton::AnimationState> rat_state;
  std::shared_ptr<platform::display::Sprite> comet_sprite, ufo_sprite;
  NodePtr witch;
  platform::input::ListenerId frame_listener = 0;
  std::uint64_t collision_listener = 0, touch_listener = 0;

  minigame_lib_ui::MinigameUI* iface() const { return ui ? ui() : nullptr; }
  std::weak_ptr<Runner> weak() { return std::static_pointer_cast<Runner>(shared_from_this()); }
  NodePtr layer(const char* name) const;
  NodePtr item(const std::string& key) const;
  void debug(const std::string& message) const;
  double now() const;
  double game_time() const { return now() - clock_base; }

  void build();
  void teardown();
  void load_player();
  void load_enemy();
  void listen_taps(bool on);
  bool touch(const platform::display::TouchEvent& e);
  void collision(const platform::physics::Collision& c);
  void frame();
  void update_spine_animations();
  void pickup(const std::shared_ptr<Star>& star);
  void eat_star(const std::shared_ptr<Star>& star);
  void init_star_pickup_particles();
  void player_death();
  void game_won();
  void pause_callback();
  void pet_clip(const std::string& clip, bool loop);
  void rat_clip(const std::string& clip, bool loop);

  // Rooftops.
  std::shared_ptr<House> new_house(const std::string& key, std::optional<int> segments = std::nullopt,
                                   std::optional<float> x = std::nullopt);
  void update_houses_positions(double delta);
  std::shared_ptr<Star> new_star(int number, float x, float y);
  void rat_jump(int index);
  std::shared_ptr<Star> star_of(const platform::display::Node& node) const;

  // Night sky.
  void build_sky();
  void start_visitors();
  void background_animation();
  void sky_motion();
  void sun_shine_animation(const NodePtr& shine);
  void new_clouds(int number, bool initial);
  void new_comet();
  void new_ufo();
  void new_witch();
};

std::shared_ptr<Runner> new_runner_minigame(physics_common::UiFn ui);

void register_scene();

}  // namespace minigame_runner
