#pragma once
// Trampoline: the pet bounces on a trampoline that follows the player's
// finger; the farther from the centre it lands, the harder it is pushed
// sideways. Balloons pop when the pet flies through them (several in one
// flight make a combo); every 30 pops the trampoline narrows, and from the
// 60th each step makes a balloon worth a point more. A drop at the bottom
// costs one of three lives.
#include <functional>
#include <vector>

#include "game/display/lib_object.hpp"
#include "game/minigames/minigame_lib_ui.hpp"

namespace minigame_trampoline {

inline constexpr float kWidth = 122, kHeight = 59 * 0.85f;
inline constexpr float kAssistScale = 1.15f;
// Our engine's unit for the bounce: the push (3 x offset, -11 or -12) / f
// becomes a linear impulse of that many newton-seconds, enough for a landing
// at the centre to lift the pet into the balloons' band.
inline constexpr float kBounceImpulse = 1.75f;

// Where the pet landed on the trampoline, in sevenths of its unscaled width.
double bounce_offset(double body_x, double trampoline_x);

// A new balloon's x: in a band of the screen away from the pet, at least
// 50 points inside the side edges. `pick` chooses among the candidate bands
// and `in_range` draws in [lo, hi] (the game's random source).
double calc_x_position(double body_x, double left, double right, const std::function<int(int, int)>& random);

// Points of the combo'th pop in one flight.
inline int pop_points(int per_balloon, int combo) { return per_balloon * combo; }

// The trampoline's steps after `pops` pops: the assist step's target scale
// (none when it does nothing), and the regular step (at every 30th pop while
// the scale is above 0.5).
std::optional<float> assist_step(int pops, float scale);
bool regular_step(int pops, float scale);

lib_object::ObjectPtr new_trampoline_minigame(std::function<minigame_lib_ui::MinigameUI*()> ui);

struct Snapshot {
  int score = 0, lives = 0, pops = 0, combo = 0, per_balloon = 0;
  bool paused = false, pet_down = false;
  float scale = 1;  // the trampoline's horizontal scale
  float trampoline_x = 0;
  float body_x = 0, body_y = 0;
  int flip = 1;
  std::vector<float> balloon_x;
  std::vector<int> balloon_colour;
};
Snapshot snapshot(const lib_object::ObjectPtr& game);
// Developer and test helper: counts `n` pops without balloons (the steps of
// the trampoline and the points follow as for real pops).
void count_pops(const lib_object::ObjectPtr& game, int n);

void register_scene();

}  // namespace minigame_trampoline
