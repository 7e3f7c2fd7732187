#pragma once
// 2048: a 4 x 4 board of numbered tiles that slide with each swipe and merge
// in pairs of equal value; a new tile comes after every move that changed
// the board. Lost when a new tile fills the board and no two equal tiles
// touch; won with a tile of 131072.
#include <functional>
#include <optional>
#include <vector>

#include "game/display/lib_object.hpp"
#include "game/minigames/minigame_lib_ui.hpp"

namespace minigame_2048 {

inline constexpr int kSize = 4;
inline constexpr int kWinValue = 131072;

// Cells are numbered column by column from 0: index = (column - 1) * 4 + (row - 1).
inline int cell_index(int column, int row) { return (column - 1) * kSize + (row - 1); }

// The rules of the board, without pictures.
class Board {
 public:
  Board();
  int value(int column, int row) const { return cells_[cell_index(column, row)]; }
  int value_at(int index) const { return cells_[index]; }
  // Puts a tile (0: none) on a cell, keeping the free-cell list.
  void set(int column, int row, int value);
  // Cell indices without a tile, in the list's order.
  const std::vector<int>& free_cells() const { return free_; }

  struct Slide {
    int from = 0, to = 0;
    bool merge = false;
    int value = 0;  // the value on `to` after the move
  };
  struct MoveResult {
    bool changed = false;
    int gained = 0;  // points of the merges
    std::vector<Slide> slides;
    std::vector<int> merged_values;
  };
  // (dx, dy): (1, 0) right, (-1, 0) left, (0, 1) down, (0, -1) up.
  MoveResult move(int dx, int dy);
  // True while a move is possible.
  bool check_game_over() const;
  // Takes a free cell at random and puts `value` there; none when full.
  std::optional<int> spawn(int value);
  // Removes the `n` tiles of lowest value (of the last value, those met
  // first in column order); returns their cells.
  std::vector<int> remove_lowest(int n);

 private:
  std::vector<int> cells_;
  std::vector<int> free_;
  void take(int index);
  void release(int index);
};

// The chance of a 4 for a spawn without a given value, by the ramp seconds.
double four_probability(double ramp_seconds);

// The game object; `ui` finds the interface of the running round.
lib_object::ObjectPtr new_2048_minigame(std::function<minigame_lib_ui::MinigameUI*()> ui);

// The board and running score of a game object built above (nullptr and 0
// for anything else): tests and the developer tools set up positions.
Board* board_of(const lib_object::ObjectPtr& game);
int score_of(const lib_object::ObjectPtr& game);
// Rebuilds the tile pictures after the board was changed directly.
void redraw(const lib_object::ObjectPtr& game);

// Gives the scene template its constructor (the scene "minigame_2048").
void register_scene();

}  // namespace minigame_2048
