#pragma once
// Basketball against the clock: two hoops hang one above the other, a ball
// waits at the bottom and a short quick swipe throws it. A ball scores when
// it falls through a hoop from above: 50 points times the baskets it has made
// (this one counted), 2 more seconds on the bar, and that hoop moves faster.
#include <functional>

#include "game/display/lib_object.hpp"
#include "game/minigames/minigame_lib_ui.hpp"

namespace minigame_basketball {

inline constexpr double kRoundSeconds = 45, kContinueSeconds = 30;
inline constexpr int kPointsPerBasket = 50;

// 0.5 when the display runs at 60 frames a second, else 1: the throw's spin
// (a one-off push) is divided by it.
float frame_factor();

// A swipe that passed 20 points: `duration_ms` from its first move, its
// direction from where it began.
struct Throw {
  double speed = 0;  // points per second
  double angle = 0;  // degrees in [0, 360): 0 right, 90 down
  double spin = 0;   // angular impulse before the frame factor
  double vx = 0, vy = 0;
};
Throw throw_for(double duration_ms, double dx, double dy);

// The hoop's speed after a basket: a standing hoop starts in its starting
// direction, a moving one gains `change` in the direction it moves.
double increased_speed(double velocity, int velocity_start, double change);

lib_object::ObjectPtr new_basketball_minigame(std::function<minigame_lib_ui::MinigameUI*()> ui);

// What tests and the developer tools read of a running game object.
struct Snapshot {
  int score = 0;
  int balls = 0;  // live balls
  double bar_seconds = 0;
  bool paused = false, over = false;
  double bottom_velocity = 0, top_velocity = 0;
};
Snapshot snapshot(const lib_object::ObjectPtr& game);

void register_scene();

}  // namespace minigame_basketball
