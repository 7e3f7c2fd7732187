#pragma once
// Catch: objects roll in from the left, bouncing off the top and bottom;
// the player drags the pet at the right edge up and down so that its paws
// meet the balls and let the hedgehogs through. Three lives; every fifth
// ball in a row raises the points per ball.
#include <functional>
#include <memory>
#include <string>

#include "game/display/lib_object.hpp"
#include "game/minigames/minigame_lib_ui.hpp"

namespace minigame_catch {

using lib_object::NodePtr;

// The points of a caught ball that makes a streak of n.
inline int points_for_streak(int n) { return 15 + 5 * (n / 5); }

// The hedgehog threshold after a new object has raised the speed factor.
int next_threshold(int threshold, double speed_factor);

class Catch;
std::shared_ptr<Catch> new_catch_minigame(std::function<minigame_lib_ui::MinigameUI*()> ui);

class Catch : public lib_object::DisplayObject {
 public:
  int score = 0;
  int points_per_catch = 15;
  int catch_streak = 0;
  double speed_factor = 0.75;
  int hedgehog_threshold = 8;
  int lives = 3;
  bool pause_flag = false;
  bool paused = false;  // the scene template reads this name
  double frame_factor = 0.5;
  bool target_set = false;
  int objects = 0;  // objects sent so far
  float resting_x = 0;
  std::function<minigame_lib_ui::MinigameUI*()> ui;

  void new_ball(double delay = 0);
  void set_eyes_target(const NodePtr& object);
  void pause_callback();
  void continue_callback();
  // The end of the round, the interface's death call as well: the round
  // ends after `delay` ms (at once without a number).
  void death_callback(const nlohmann::json& delay = nullptr) { end_round(delay.is_number() ? delay.get<double>() : 0); }
  void end_round(double delay);
  void frame();
  bool touch(const platform::display::TouchEvent& e);
  NodePtr ball() const;
  NodePtr cat_layer() const;
  // The next object's kind, speed and threshold without drawing it (tests).
  void spawn_now();

  // The pet figure's steps.
  void arm_animation();
  void arm_animation_controller(bool run, bool soon);
  void ball_catch(bool caught, const std::string& kind);
  void eyes_open(bool open);

  void build();
  void teardown();

 private:
  void lose_life();
  void held_timers(bool pause);
  std::uint64_t frame_listener_ = 0;
  bool input_on_ = false, resume_input_ = false;
  void input(bool on);
};

void register_scene();

}  // namespace minigame_catch
