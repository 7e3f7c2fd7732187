#pragma once
// Timbercat: the pet climbs an endless trunk. Each height has one good
// branch on the left or the right; a tap on that side hops up for a point,
// a tap on the empty side or onto a broken branch drops the pet. A 10 s bar
// runs from the first good tap and clocks on the branches add 2 s.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/display/lib_object.hpp"
#include "game/minigames/minigame_lib_ui.hpp"

namespace lib_character {
class Character;
}
namespace platform::skeleton {
struct SkeletonData;
}

namespace minigame_timbercat {

struct LevelDef {
  int clock_offset, broken_delay, broken_possibility;
};
// Levels 1 to 7 (outside that range: the nearest).
const LevelDef& timbercat_levels_def(int level);
inline constexpr int kMaxLevel = 7;
inline constexpr int kHeights = 24;      // per 1440-point screen
inline constexpr float kStep = 60;       // between heights, and the scroll of a tap
inline constexpr double kJumpMs = 250;
inline constexpr double kTimeLimit = 10;

// What one height of a screen holds, drawn in the order the screen is built.
struct HeightPlan {
  int image = 1;             // "tc_branch_<image>.png"
  std::string side;          // "left" or "right": the good branch
  bool broken = false;       // a broken branch on the other side
  bool clock = false;        // a clock on the good branch
  bool hole = false;         // a tree hole on the trunk
  int hole_dx = 0, hole_set = 1, hole_anim = 1;
};
// The birds' skeleton module, read from `module`: nothing and a debug line
// when it is missing (the sky then has no birds).
inline constexpr const char* kBirdModule = "images.minigames.minigame_timbercat.bird.bird_skeleton";
std::shared_ptr<platform::skeleton::SkeletonData> bird_skeleton(const std::string& module = kBirdModule);

// The heights of one screen at `level`; `clock_count` runs on across screens.
std::vector<HeightPlan> plan_screen(const LevelDef& level, int& clock_count);

// One screen-high stretch of the tree: its node, heights, birds and clouds.
struct TreeScreen {
  int number = 0;
  std::shared_ptr<lib_object::DisplayObject> node;
  std::vector<HeightPlan> heights;  // index 0 is height 1
  std::vector<lib_object::NodePtr> birds, clouds;
};

class Timbercat : public lib_object::DisplayObject {
 public:
  int score = 0;
  int current_level = 1;
  LevelDef current_level_def{};
  int clock_count = 0;
  float layer_y = 0;
  int screen_count = 0, last_removed = 1;
  int current_tree = 1, current_branch = 0;
  std::string player_position = "middle";
  bool can_touch = false;
  std::string animation_state;
  int animation_count = 0;
  lib_object::NodePtr next_branch_obj, current_clock_obj;
  std::optional<std::string> death_cause;
  std::string current_state;
  bool paused = false, dying = false;
  std::optional<int> ambient_sound;
  std::vector<TreeScreen> screens;  // live screens, oldest first
  std::function<minigame_lib_ui::MinigameUI*()> ui;

  void pause_callback();
  void death_callback(const nlohmann::json& = nullptr);
  void continue_callback();

  void load_player();
  std::shared_ptr<lib_object::DisplayObject> add_game_screen(int k);
  void add_new_bg_screen();
  lib_object::NodePtr load_bird(lib_object::DisplayObject& screen);
  lib_object::NodePtr load_cloud(lib_object::DisplayObject& screen);
  lib_object::NodePtr add_clock(lib_object::DisplayObject& screen, const std::string& name);
  void animate_branch(const lib_object::NodePtr& branch, const std::string& kind);
  bool touch(const platform::display::TouchEvent& e);
  void game_loop(double now_ms);
  // Plays a clip of the pet and sets its state; without the clip a debug
  // line, and the state machine moves on after 400 ms.
  void play_pet(const std::string& clip, const std::string& state);

  TreeScreen* screen(int k);
  lib_object::NodePtr cat() const;
  lib_object::NodePtr stars() const;
  float stand_y() const;

  void build();
  void teardown();

 private:
  void tap(float x);
  void on_clip_done();
  void pick_up_clock(const lib_object::NodePtr& clock);
  lib_object::NodePtr layer(const char* name) const;
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

std::shared_ptr<Timbercat> new_timbercat_minigame(std::function<minigame_lib_ui::MinigameUI*()> ui);
void register_scene();

}  // namespace minigame_timbercat
