#pragma once
// Golf on an endless row of generated holes: the pet tees off on the left,
// an aiming line swings between straight up and flat to the right, a press
// freezes the aim and its length sets the power. A ball that drops into the
// cup scores and comes back; one that stops, leaves the screen or is given up
// is lost. Ten balls to start, one a shot; the round ends when a shot is lost
// with none left.
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/display/lib_object.hpp"
#include "game/minigames/minigame_lib_ui.hpp"
#include "platform/display/node.hpp"

namespace minigame_golf {

using Rand = std::function<int(int, int)>;  // a whole number in [lo, hi]

inline constexpr int kBlocks = 20, kMaxAttempts = 26, kStartBalls = 10, kContinueBalls = 3;
inline constexpr int kMinHeight = 6, kMaxHeight = 14, kStartHeight = 8;
inline constexpr float kUnit = 14;
inline constexpr float kBallSize = 11, kBallRadius = 0.45f * kBallSize;
inline constexpr float kImpulsePerStep = 0.15f;
inline constexpr int kSlowFrames = 50;  // the frame after this many slow ones loses the ball
inline constexpr double kReleaseMs = 300;

// Normal up to 570 points of visible width, wide beyond.
struct Layout {
  float level_width, w, s, e, g;
  bool wide;
};
Layout layout_for(float full_width);

// The difficulty of hole `hole`: by thirds of holes with the ramp, else the
// game's step. `ramp` comes from the setting `minigame_ramp`.
int get_level_difficulty(int hole, bool ramp, int step);
struct Chances {
  int hill, wind;  // out of 10
};
Chances difficulty_row(int difficulty);  // rows 1..5, the smaller of it and 5
// The setting `minigame_ramp`: true only for a boolean true; any other type
// is named in a debug line and counts as off.
bool ramp_setting();

// The heights of the 20 blocks (1-based; [0] unused) and the flat blocks
// among 13..17 where the cup may go.
struct Profile {
  std::array<int, kBlocks + 1> left{}, right{};
  std::vector<int> candidates;
  int attempts = 0;
  int p = kStartHeight, c = kStartHeight;  // the terrain memory after it
};
Profile draw_profile(int hole, int hill_chance, int p0, int c0, const Rand& rnd);
inline bool flat(const Profile& pr, int i) { return pr.left[i] == pr.right[i]; }

// The cactuses of a level: (block, kind) pairs, given which blocks are in a
// flat run and the cup's block.
std::vector<std::pair<int, int>> place_cactuses(const std::array<bool, kBlocks + 1>& run, int hole_block,
                                                const Rand& rnd);

// Everything the generator decides for one hole.
struct Plan {
  int hole = 1;
  Profile profile;
  int hole_block = 17;
  bool windy = false;
  int strength = 0, direction = 0;
  int bonus_block = 9, bonus_rise = 80;
  std::vector<std::pair<int, int>> cactuses;
};
// Draws hole `hole` continuing the terrain memory (p, c), which it updates.
Plan plan_level(int hole, bool ramp, int step, int& p, int& c, const Rand& rnd);

// Corners of the ground polygon of a block relative to its surface point:
// `side` 0 any block, -1 the block left of the cup, +1 right of it; `slope`
// 0 flat, 1 descending, -1 ascending; h is half the block width.
std::vector<platform::display::Vec2> ground_polygon(int side, int slope, float h);

// Points of one scoring kind ("star", "ball", "hole", "hole_in_one") at
// difficulty step d.
int points(const std::string& kind, int d);

lib_object::ObjectPtr new_minigame_golf(std::function<minigame_lib_ui::MinigameUI*()> ui);

// What tests, benchmarks and the developer tools read of a running game.
struct Snapshot {
  std::string ball_state;
  int balls = 0, score = 0, step = 1, hole = 1, still_time = 0, power = 1;
  bool hole_in_one = false, paused = false, changing = false;
  float ball_x = 0, ball_y = 0, ball_vx = 0, ball_vy = 0, aim = 0;
  float hole_x = 0, hole_y = 0;  // the cup's centre line and its block's surface
  float gravity_x = 0, gravity_y = 0;
  int streaks_shown = 0, last_streak_shown = 0, cactus_count = 0;
  Plan plan;  // of the level in play
};
Snapshot snapshot(const lib_object::ObjectPtr& game);
// Developer and test helpers: the level of the next hole now (as the debug
// square does), a shot put in play at (x, y) with a velocity (it takes a
// ball like a swing does), and the wind started or stopped.
void skip_hole(const lib_object::ObjectPtr& game);
void place_ball(const lib_object::ObjectPtr& game, float x, float y, float vx, float vy);
void set_wind(const lib_object::ObjectPtr& game, bool on, int strength, int direction);

void register_scene();

}  // namespace minigame_golf
