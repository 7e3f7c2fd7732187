#pragma once
// 1010: shapes dealt three at a time onto a shelf are dragged onto a 12 x 12
// board; full rows and columns clear for 12 points a cell. The life ends
// when no shape left on the shelf fits anywhere.
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "game/display/lib_object.hpp"
#include "game/minigames/minigame_lib_ui.hpp"

namespace minigame_1010 {

inline constexpr int kSide = 12;
inline constexpr int kCells = kSide * kSide;
inline constexpr int kEntries = 18;
inline constexpr int kPointsPerCell = 12;
inline constexpr int kDealTries = 100;

// A shape's blocks as (column, row) offsets from its top-left, from 0.
struct Shape {
  int columns = 0, rows = 0;
  std::vector<std::pair<int, int>> blocks;
};
// Entry 1 to 18 of the shape list.
const Shape& shape(int entry);

// The weight of an entry by the ramp seconds, and the entry a uniform
// number in [0, 1) picks (with r <= 0 every entry weighs the same).
double entry_weight(int entry, double ramp_seconds);
int pick_entry(double ramp_seconds, double uniform);

// Cell size and offset by the safe visible height, and cell centres in
// content coordinates. Cells are 1 to 144, row by row from the top left.
struct Geometry {
  float s = 23, o = 3, content_width = 480, content_height = 320;
  static Geometry for_screen(float content_width, float content_height, float safe_visible_height);
  float cell_x(int column) const { return content_width / 2 - 6 * s + s / 2 + (column - 1) * s; }
  float cell_y(int row) const { return content_height / 2 - 6 * s + s + 3 + o + (row - 1) * s; }
  float tolerance() const { return static_cast<float>(static_cast<int>(s / 2.1f)); }
};
inline int row_of(int cell) { return (cell - 1) / kSide + 1; }
inline int column_of(int cell) { return cell - kSide * (row_of(cell) - 1); }
inline int cell_at(int column, int row) { return (row - 1) * kSide + column; }

// The board without pictures: per cell 0 (empty) or the palette colour 1-9.
class Board {
 public:
  int colour(int cell) const { return cells_[cell - 1]; }
  bool filled(int cell) const { return cells_[cell - 1] != 0; }
  void set(int cell, int colour) { cells_[cell - 1] = colour; }
  // The first empty cell, in board order, whose centre lies within the
  // tolerance of (x, y) on both axes; none when there is no such cell.
  std::optional<int> cell_near(const Geometry& g, float x, float y) const;
  // Whether the shape fits with its top-left block box on that cell.
  bool fits_at(const Shape& sh, int column, int row) const;
  bool fits_anywhere(const Shape& sh) const;
  // The cells of every full row, then those of every full column not yet
  // counted.
  std::vector<int> full_lines() const;

 private:
  std::array<int, kCells> cells_{};
};

// The game object; `ui` finds the interface of the running round.
lib_object::ObjectPtr new_1010_minigame(std::function<minigame_lib_ui::MinigameUI*()> ui);

// Tests and the developer tools: the board and score of a game built above
// (nullptr and 0 otherwise), the entries on the shelf (0: placed), a shelf
// dealt with the given entries (0: by the ramp rule) as a deal goes, and the cell pictures redrawn after the
// board was changed directly.
Board* board_of(const lib_object::ObjectPtr& game);
int score_of(const lib_object::ObjectPtr& game);
std::array<int, 3> shelf_of(const lib_object::ObjectPtr& game);
void deal(const lib_object::ObjectPtr& game, const std::array<int, 3>& entries);
void redraw(const lib_object::ObjectPtr& game);

// Gives the scene template its constructor (the scene "minigame_1010").
void register_scene();

}  // namespace minigame_1010
