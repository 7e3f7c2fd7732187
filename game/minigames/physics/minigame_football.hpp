#pragma once
// Penalty football: the ball lies on the spot and a swipe kicks it towards
// the goal. Only a shot that reaches the goal inside the highlighted target
// scores; outside it the keeper (the player's pet) saves, off the screen it
// is a miss. Three lives; a run of goals scores more, and from the third shot
// of a run the target may slide, faster each shot.
#include <functional>
#include <optional>
#include <string>

#include "game/display/lib_object.hpp"
#include "game/minigames/minigame_lib_ui.hpp"

namespace minigame_football {

inline constexpr double kKickSpeed = 15;      // points a frame at 30 frames a second
inline constexpr double kSpin = 25;           // degrees a frame at 30 frames a second
inline constexpr float kTargetWidth = 78, kAssistTargetWidth = 95, kTargetHeight = 127.5f;
inline constexpr int kPointsUnit = 5;

// A kick's velocities from the swipe's first stretch past 15 points.
struct Kick {
  double angle = 0, velocity_X = 0, velocity_Y = 0, rotation_change = 0;
};
Kick kick_for(double dx, double dy);

// Points of a goal at `shot` of the run: 5 x (shot / 2 rounded half up).
int goal_points(int shot);

// The target's width and whether it may slide for a shot of the run.
float target_width(bool assist, int goals);
bool target_may_slide(bool assist, int shot);

// Where the ball (from the spot, with its kick) meets the scoring line or
// leaves the screen, stepping a copy of the target alongside.
struct Hit {
  std::string type;       // "goal", "defend" or "miss"
  std::string direction;  // "left", "middle", "right"; empty for a miss
  double x = 0, y = 0;
};
struct Field {
  double left, right, top, bottom, cx, cy;
};
struct TargetCopy {
  double x, width, velocity_X, min_x, max_x;
};
Hit calculate_hit(double ball_x, double ball_y, double vx, double vy, TargetCopy target, const Field& field);
// A ball inside the target scores; exactly on its edge is saved.
bool inside_target(double ball_x, double target_x, double width);

// The build setting `minigame_assist`: only true turns it on.
bool assist_on();

lib_object::ObjectPtr new_football_minigame(std::function<minigame_lib_ui::MinigameUI*()> ui);

struct Snapshot {
  int score = 0, lives = 0, shot = 0, goals = 0;
  bool paused = false;
  std::string ball_state;
  double speed_increase = 0;
  double target_x = 0, target_width = 0, target_velocity = 0;
};
Snapshot snapshot(const lib_object::ObjectPtr& game);

void register_scene();

}  // namespace minigame_football
