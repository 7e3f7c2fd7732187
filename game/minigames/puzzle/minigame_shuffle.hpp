#pragma once
// The shell game: three boxes, the pet under one and a poop under each of
// the others; the boxes lift, come down and swap places, then the player
// taps the pet's box. A right guess scores by the swaps of the sequence and
// makes the next one a swap longer and a little faster; a wrong guess costs
// a life and plays the same length again. A rat runs by now and then; a tap
// turns it back, faster.
#include <array>

#include "game/display/lib_object.hpp"

namespace minigame_scene_template {
class MinigameScene;
}

namespace minigame_shuffle {

inline constexpr float kSpacing = 150;
inline constexpr int kStartSwaps = 3, kLives = 3;
inline constexpr double kStartSpeed = 200, kSpeedStep = 7, kFeintFloor = 80;

// Points of a right guess by the swap count of the sequence solved.
int points_for_swaps(int swaps);
// The speed after a right guess: 7 ms less while above 80 ms.
double next_speed(double speed);

// One swap of a sequence as drawn: the places, the path and each box's
// offsets for the first half (the second half goes on by `second_x` and
// back by the opposite of the vertical offset).
struct Swap {
  int from = 1, to = 2;  // places of box A and box B
  int steps = 1;
  bool straight = false, feint = false;
  bool a_in_front = true;
  double half_ms = 0;
  float a_x = 0, a_y = 0, b_x = 0, b_y = 0;          // first half
  float a_second_x = 0, b_second_x = 0;              // second half
};
// Draws a swap at the given speed from the game's random source.
Swap plan_swap(double speed);

lib_object::ObjectPtr new_shuffle_minigame(minigame_scene_template::MinigameScene& scene);

struct View {
  int swaps = kStartSwaps, swaps_left = 0, lives = kLives, score = 0;
  double speed = kStartSpeed;
  bool picking = false, closed = false, paused = false;
  std::array<int, 3> position{};  // place of box 1, 2, 3
  std::array<bool, 3> lifted{};
  bool rat_running = false;
  float rat_speed = 0;
};
View view_of(const lib_object::ObjectPtr& game);

void register_scene();

}  // namespace minigame_shuffle
