#pragma once
// Milking: four teats pulled down by up to four fingers each squirt a drop
// into the pot; 50 counted drops fill it, one milk for the stock, and put
// the cow to sleep ("cow_sleep"). A 60-second time bar; milk, not coins.
#include <functional>
#include <memory>

#include "game/display/lib_object.hpp"
#include "game/minigames/minigame_lib_ui.hpp"

namespace minigame_milking {

inline constexpr double kTime = 60;
inline constexpr float kStretchStep = 0.07f;
inline constexpr float kSquirtScale = 1.5f;
inline constexpr float kRise = 1.6f;
inline constexpr int kDropsPerPot = 50;

class Milking : public lib_object::DisplayObject {
 public:
  int drop_count = 0;
  double time = kTime;
  bool running = true;
  bool paused = false;  // the scene template reads this name
  float milk_level = 0, empty_mark = 0, full_mark = 0;
  int full_pots = 0;
  bool teats_live = false;
  int drops_thrown = 0;
  std::function<minigame_lib_ui::MinigameUI*()> ui;

  void pause_callback();
  void death_callback(const nlohmann::json& = nullptr);
  void continue_callback();
  void throw_milk(const lib_object::NodePtr& area);
  void fill_effect(float x, float y, const lib_object::NodePtr& group, float rotation);
  void move_tail();
  void show_count_down();
  void initFillParticles();
  bool touch(const lib_object::NodePtr& area, const platform::display::TouchEvent& e);
  void build();
  void teardown();

 private:
  void landed(const lib_object::NodePtr& drop);
  void full_pot();
  int countdown_ = 3;
};

std::shared_ptr<Milking> new_milking_minigame(std::function<minigame_lib_ui::MinigameUI*()> ui);
void register_scene();

}  // namespace minigame_milking
