#pragma once
// Fish ninja: fish leap from the water at both edges in high arcs and are
// cut by swiping across them; cuts within a second build the combo. From
// the sixth throw some are an electric eel, whose cut shocks the game for a
// moment and costs a life.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "game/display/lib_object.hpp"
#include "game/minigames/minigame_lib_ui.hpp"
#include "platform/display/node.hpp"

namespace minigame_fish_ninja {

struct FishType {
  float head_width, height, tail_width, overlap, particle_w, particle_h, weight_point, density;
};
const FishType& fish_type(int type);  // 1 to 6 (6: the eel)
// The unscaled width of a fish: both halves less a quarter of the overlap.
inline float fish_width(const FishType& t) { return t.head_width + t.tail_width - t.overlap / 4; }
// The body density of a fish at size factor s, rounded to two decimals.
double body_density(int type, double s);
// The type of the n-th throw from a draw of 1-4 and a draw of 1-5.
int throw_type(int n, int eel_draw, int type_draw);
// The spawn delay for a speed factor and a draw of -1000..1000.
double spawn_delay(double speed_factor, int draw);
// The long-step rule: a step longer than 50 points whose nearest point to
// the centre lies within half the scaled width.
bool long_step_cuts(float x0, float y0, float x1, float y1, float cx, float cy, float half_width);

class FishNinja : public lib_object::DisplayObject {
 public:
  int score = 0, lives = 3, counter = 0, combo = 1;
  double speed_factor = 1;
  bool paused = false, over = false, back_key = false;
  std::optional<platform::display::Vec2> previous_swipe, trail_point;
  std::function<minigame_lib_ui::MinigameUI*()> ui;

  void pause_callback();
  void death_callback(const nlohmann::json& = nullptr);
  void continue_callback();
  void spawn_fish();
  // A thrown fish of that type and size now (tests).
  int throw_fish(int type, double s, bool from_right, int up, int side);
  void check_items_to_slice(float x, float y);
  void slice_item(const lib_object::NodePtr& group);
  void flash_effect();
  bool touch(const platform::display::TouchEvent& e);
  lib_object::NodePtr fish_group(int n) const;
  // The background fish of slot i (1 to 5), if one swims.
  lib_object::NodePtr bg_fish(int i) const;
  // A wall's contact with a thrown fish or half (run after the contact).
  void wall_contact(const lib_object::NodePtr& other);
  void build();
  void teardown();

 private:
  void add_walls();
  void new_cloud(int i, bool initial);
  void new_wave(int i);
  void new_bg_fish(int i);
  void init_water_particles();
  void init_fish_cut_particles();
  // A fish of that type and size: kind "game" (thrown fish n, in the layer
  // `game_layer`) or "bg" (background fish of slot n): its group with its
  // halves and, for types 1 to 5, its swimming sprite.
  lib_object::NodePtr init_new_fish(const std::string& kind, int n, int type, double s);
  void tail_move(const lib_object::NodePtr& group, bool on, double period = 200);
  void glide_wave(const lib_object::NodePtr& wave, double speed);
  bool reed_touch(int reed, const platform::display::TouchEvent& e);
  void sway_reed(int reed, float dx, float dy);
  void move_bg_fish();
  void fish_cut_effect(const lib_object::NodePtr& group);
  void frame();
  void trail(float x0, float y0, float x1, float y1);
  std::uint64_t frame_listener_ = 0;
  bool stroke_on_ = true;
  float water_top_ = 0;
  std::map<std::string, std::shared_ptr<std::function<void()>>> wags_;
  std::map<int, std::shared_ptr<std::function<void(std::size_t)>>> sways_;
  double last_slice_sound_ = -1e9, last_splash_ = -1e9;
  int serial_ = 0;
};

std::shared_ptr<FishNinja> new_fish_ninja_minigame(std::function<minigame_lib_ui::MinigameUI*()> ui);
void register_scene();

}  // namespace minigame_fish_ninja
