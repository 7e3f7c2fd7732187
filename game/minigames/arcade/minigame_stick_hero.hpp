#pragma once
// Stick hero: hold to grow a stick from the hero's front, release to drop
// it over the gap; a tip on the next tower's top lets the hero cross for a
// point, anything else drops it into the sea. A tap while crossing jumps,
// and a jump under the star collects it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/display/lib_object.hpp"
#include "game/minigames/minigame_lib_ui.hpp"

namespace minigame_stick_hero {

struct TowerKind {
  float width, start_offset, top_width, end_offset;
};
// Kinds 1 to 5.
const TowerKind& stick_towers(int kind);

// Where a fallen stick of `length` ends against a tower `gap` away:
// "land", "short" or "long" (both ends of the top land).
std::string stick_result(float length, float gap, int kind);
// Whether a short stick is forgiven.
bool assist_forgives(const std::string& result, bool assist, int score);
// The setting `minigame_assist`: on only for true (a text or other value
// reads as off, with a debug line).
bool assist_setting();
// The star pickup test at the top of a jump.
bool star_collected(float star_x, float star_width, float hero_x, float hero_width);

struct Tower {
  lib_object::NodePtr node;
  int kind = 4;
  float gap = 0;
};

class StickHero : public lib_object::DisplayObject {
 public:
  int score = 0;
  std::vector<Tower> towers;
  std::vector<lib_object::NodePtr> sticks;
  int star_index = 1;
  int towers_made = 0;  // names each tower by its number, also after the first ones are gone
  bool input_ready = true, jump_available = false, walking = false, paused = false, background_running = true,
       first_tower = true, held_at_pause = false, growing = false;
  float ground = 220, longest = 210;
  std::function<minigame_lib_ui::MinigameUI*()> ui;

  void pause_callback();
  void death_callback(const nlohmann::json& = nullptr);
  void continue_callback();
  void makePlatform();
  void movePlatforms(const Tower& next);
  // What follows the scroll: rocks and fog replaced, perhaps a star, input ready.
  void scroll_end();
  void new_star(float x);
  // Drops the game layer's rearmost object once it is wholly off screen.
  void remove_rearmost();
  void set_ninja_ani(const std::string& name);
  void load_player();
  void stop_grow_sound();
  // The sparks of a star taken: their type and the one emitter kept for reuse.
  void init_star_pickup_particles();
  bool touch(const platform::display::TouchEvent& e);
  lib_object::NodePtr hero() const;
  lib_object::NodePtr star() const;
  // The hero as it is drawn now (100 x 100 before its first pose).
  float hero_width() const;
  float hero_height() const;

  void build();
  void teardown();
  void frame(double now);

 private:
  void grow(const platform::display::TouchEvent& e);
  void release(std::int64_t id);
  void stick_flat();
  void at_target(const std::string& result);
  void jump();
  void new_cloud(int n, bool initial);
  void new_fog(int n, bool initial);
  void new_block(int n, bool initial);
  void background_animation();
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

std::shared_ptr<StickHero> new_stick_hero_minigame(std::function<minigame_lib_ui::MinigameUI*()> ui);
void register_scene();

}  // namespace minigame_stick_hero
