#pragma once
// Cheese builder: a hand swings a row of cheese cubes over the tower and a
// tap drops it; cubes with nothing under them fall away, a row that misses
// whole costs a life, perfect drops build a streak, and the scenery sinks
// towards a starry sky as the tower grows.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/display/lib_object.hpp"
#include "game/minigames/minigame_lib_ui.hpp"

namespace minigame_cheese_builder {

inline constexpr float kCube = 41;

// Cubes of a held row whose screen x has no top-row cube within 41 points.
int missed_count(const std::vector<float>& held_x, const std::vector<float>& top_x);
// Points of a landing: base x round(streak / 3) past a streak of 1.
int landing_points(int base_points, int perfect_streak);

// The scrolling scenery's state after shifts: element centres (the
// mountains by their bottom edge) and how many still scroll.
struct Scenery {
  float mountains_bottom = 0, upper_sky = 0, lower_sky = 0, floor = 0;
  float mountains_alpha = 0.75f;
  int scenery_count = 4;
  bool floor_gone = false, lower_sky_gone = false, mountains_gone = false;
};
Scenery initial_scenery(float cx, float cy, float B);
// One shift's scroll, with the removals below the bottom edge B.
void scroll(Scenery& s, float cy, float B);

class CheeseBuilder;
std::shared_ptr<CheeseBuilder> new_cheese_builder_minigame(std::function<minigame_lib_ui::MinigameUI*()> ui);

class CheeseBuilder : public lib_object::DisplayObject {
 public:
  int score = 0, base_points = 5, perfect_streak = 0, lives = 3, row_width = 8;
  double speed_factor = 0.75;
  int newest_row = 1, top_row = 1, oldest_row = 1;
  bool pause_flag = false, round_over = false, lives_decreased = false;
  int cloud_count = 2;
  int shifts = 0;
  Scenery scenery;
  // The streak and multiplier suffixes, read when the game is built.
  std::string combo_suffix, multiply_suffix;
  std::function<minigame_lib_ui::MinigameUI*()> ui;

  void pause_callback();
  void death_callback(const nlohmann::json& = nullptr);
  void continue_callback();
  bool touch(const platform::display::TouchEvent& e);
  // The hand's `isReady`: a tap drops the held row.
  bool hand_ready() const;
  void drop();
  lib_object::ObjectPtr row(int index) const;
  // Screen x of each cube still standing in a row.
  std::vector<float> cube_xs(int index, bool standing_only) const;
  void build();
  void teardown();

 private:
  lib_object::ObjectPtr spawn_blocks(bool base);
  void hand_transitions(const std::string& mode);
  void move_background(double t, int missed, int previous_top);
  void spawn_new_block(double delay = 1);
  void landed(int index, int missed, int previous_top, double t);
  void load_rat();
  void rat_tick();
  void new_clouds(int n, bool random_height);
  void move_cloud(int n);
  // Each shift: the clouds go down, those gone below are removed, and new
  // ones come in over the top until the upper sky is in view.
  void shift_clouds(double t);
  void init_drop_particles();
  void init_cheese_particles();
  void set_hand_ready(bool ready);
  // The tap listener on the layer `back`, taken away while paused.
  void listen_touch(bool on);
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

void register_scene();

}  // namespace minigame_cheese_builder
