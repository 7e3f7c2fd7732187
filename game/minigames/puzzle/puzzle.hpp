#pragma once
// The sliding-tile engine: one picture cut into a grid of tiles with the
// last cell empty, shuffled by a random walk of the empty cell, solved by
// tapping tiles next to the empty cell. One game at a time lives in module
// state; it draws into a group its owner hands it and knows nothing of
// scores or setup.
#include <functional>
#include <string>
#include <vector>

#include "platform/display/node.hpp"

namespace puzzle {

struct Params {
  std::string puzzle_img;
  float puzzle_w = 300, puzzle_h = 300;
  int num_x = 1, num_y = 1;  // columns and rows, each minus one
  platform::display::NodePtr insert_group;
  float y_offset = 0;
  // Called once, 1000 ms after the last slide of a solved board. Left
  // empty, the previous game's callback stays, also across destroy().
  std::function<void()> callback_function;
};

inline constexpr double kBounceStep = 150, kShuffleStep = 75, kSlide = 100;

// Builds and starts a game. False (and a debug line) when no group is given
// or num_x / num_y is below 1: the shuffle needs an empty cell with two
// neighbours.
bool startGame(const Params& params);
void on_pause(bool on);
// Removes the game (the solved callback stays); safe without a game.
void destroy();

// The running game as the tests and tools see it.
struct State {
  int cols = 0, rows = 0, n = 0;
  std::vector<int> positions;  // tile index at each position 1..n (entry 0 unused)
  bool input_allowed = false, solved = false, paused = false;
  int shuffle_target = 0, shuffle_done = 0;
};
// nullptr without a game.
const State* state();
// The target count of a grid: ceil(n x 2.5).
int shuffle_count(int cols, int rows);
// The tile at a position, as a node named "puzzle_tile_<index>".
platform::display::NodePtr tile_at(int position);

}  // namespace puzzle
