#pragma once
// Block blast: shapes dealt three at a time onto a shelf are dragged onto an
// 8 x 8 board; full rows and columns clear and score with a streak; the
// round ends when no shape left fits. The rules below carry no display code;
// the scene (new_block_blast_minigame) draws them.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "game/display/lib_object.hpp"

namespace minigame_scene_template {
class MinigameScene;
}

namespace minigame_block_blast {

inline constexpr int kSide = 8;
inline constexpr int kEntries = 44;
inline constexpr int kGroups = 5;
inline constexpr float kCell = 35;

struct Offset {
  int row = 0, col = 0;
  friend bool operator==(const Offset&, const Offset&) = default;
};

// A catalogue entry: its blocks in reading order as offsets from the first
// (the anchor block), the rectangle it fills, and where the anchor lies in it.
struct Entry {
  int index = 0, group = 0, rows = 0, cols = 0;
  int anchor_row = 0, anchor_col = 0;  // 0-based in the rectangle
  std::vector<Offset> blocks;
};
const Entry& entry(int index);  // 1 to 44
// Clamp(1 + floor(n / 100), 1, 5).
int difficulty_level(int n);
// The colour of an id 1-8 as 0..255 components.
std::array<int, 3> colour_rgb(int id);

// The board: per cell 0 or a colour id; rows and columns 1 to 8.
class Board {
 public:
  bool check_grid_pos(int row, int col) const;
  // Every block of the entry, with its anchor on the target cell, on a cell
  // check_grid_pos accepts.
  bool check_can_place_on_pos(const Entry& e, Offset target) const;
  bool fits_anywhere(const Entry& e) const;
  int colour(int row, int col) const { return colours_[(row - 1) * kSide + col - 1]; }
  void set(int row, int col, int colour);
  int num_blocks() const { return num_blocks_; }
  std::uint64_t bits() const { return bits_; }
  void clear();

  struct Lines {
    std::vector<int> rows, cols;
    int count() const { return static_cast<int>(rows.size() + cols.size()); }
  };
  // Full rows and columns through the given cells (row, col).
  Lines check_can_pop(const std::vector<Offset>& cells) const;
  // The same with extra cells counted as occupied.
  Lines check_can_pop_with(const std::vector<Offset>& cells, std::uint64_t extra) const;

 private:
  std::array<int, kSide * kSide> colours_{};
  std::uint64_t bits_ = 0;
  int num_blocks_ = 0;
};
// The centre of a cell from the board's centre.
inline std::pair<float, float> get_coords(int row, int col) { return {(col - 4.5f) * kCell, (row - 4.5f) * kCell}; }
inline std::uint64_t bit(int row, int col) { return std::uint64_t{1} << ((row - 1) * kSide + col - 1); }

// A shape dealt onto the shelf.
struct Dealt {
  int slot = 0, entry = 0, color_id = 0;
};

// One help-search result: a direct entry, or a chain entry with its
// follow-ups.
struct Help {
  int shape_id = 0;
  std::vector<Help> combo_shapes;
};

// What a placement did.
struct Placed {
  int blocks = 0, lines = 0, line_points = 0, cross_points = 0, points = 0, combo = 0;
  Board::Lines popped;
  std::vector<std::pair<Offset, int>> cleared;  // cell and its colour, once each
  bool rainbow = false, shake = false, best_passed = false;
};

// The round's rules and dealer state.
class Rules {
 public:
  Board board;
  int combo = 0, shape_id = 0, num_tries = 0;
  bool shape_popped = false, best_passed = false, ended = false;
  double score = 0;
  std::optional<double> best;
  std::array<std::vector<int>, kGroups> bags;  // positions within each group not yet drawn
  std::vector<int> color_sequence;
  std::vector<Dealt> shelf;
  // The interface's ramp seconds (0 without it).
  std::function<double()> ramp_seconds;
  // Called for each deal made (rejected ones too) and when the round ends.
  std::function<void(const std::vector<Dealt>& deal, bool accepted, bool immediate)> on_deal;
  std::function<void()> on_end;

  int ramped_count() const;
  int get_random_color();
  int get_shape_def(int count, const std::vector<int>& exclusions);
  std::vector<Help> check_for_forced_shape(int depth);
  // The deal; false when it ended the round (the eleventh in a row).
  bool init(bool immediate);
  // Places a dealt shape (already off the shelf) with its anchor at the cell.
  Placed place_shape(const Dealt& shape, int row, int col);
  bool check_available_moves();
  // Takes the shape of that slot off the shelf; nullopt when none.
  std::optional<Dealt> take(int slot);
  // Empties rows 1 to 3; the cells and colours that left.
  std::vector<std::pair<Offset, int>> on_continue_game();

 private:
  std::vector<Help> search(int depth, std::uint64_t marks, int level);
};

// How many of the draws 1-100 run the help search at a level: those below
// 100 x (1 - level / 10).
int help_draws(int level);
// The snap-back's travel time for a distance in units: sqrt(d) x 10 ms.
double snap_back_ms(double distance);

// Picks an index from 1 to n favouring the front: k uniform in 1..n, then a
// position uniform in 1..k.
int pick_front_weighted(int n);

// --- the scene ---------------------------------------------------------------------

lib_object::ObjectPtr new_block_blast_minigame(minigame_scene_template::MinigameScene& scene);
// The rules of a game built above (nullptr for another object).
Rules* rules_of(const lib_object::ObjectPtr& game);
// Redraws the board's blocks after a test changed the rules' board directly.
void redraw(const lib_object::ObjectPtr& game);
// Replaces the shelf with the given entries (colours 1, 2, 3), as a test deal.
void deal(const lib_object::ObjectPtr& game, const std::vector<int>& entries);
// Screen centre of a board cell, and of the shelf slot of a shape.
std::pair<float, float> cell_centre(const lib_object::ObjectPtr& game, int row, int col);

void register_scene();

}  // namespace minigame_block_blast
