#pragma once
// The rules of the head, stomach and tail treatments that are plain data and
// arithmetic: the brain pieces and their drop test, the nerve layouts, the
// pill mazes and their walks, the tail's slots and the fleas' spawn line.
#include <array>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math/geometry.hpp"

namespace minigame_lib_ui {
int random_int(int lo, int hi);
}

namespace hospital {

using platform::math::Point;

// In-place shuffle from the last element down to the second, each swapped
// with one drawn from the first up to itself (the minigames' stream, as every
// treatment draw).
using minigame_lib_ui::random_int;
template <class T>
void shuffle_list(std::vector<T>& list) {
  for (int i = static_cast<int>(list.size()); i >= 2; --i) {
    const int j = random_int(1, i);
    std::swap(list[static_cast<std::size_t>(i - 1)], list[static_cast<std::size_t>(j - 1)]);
  }
}

// --- Brain puzzle -----------------------------------------------------------

struct BrainPiece {
  float w, h, edge_w, edge_h, target_x, target_y;
  int pool;  // 1 or 2
};
const std::array<BrainPiece, 6>& brain_pieces();
// A piece released with its origin (the middle of its bottom edge) at `at`
// snaps when its top centre lies under 30 points from its own target.
bool brain_snaps(int piece, Point at);
// The shelves' pieces: left top to bottom, then right top to bottom, drawn
// from the shuffled pools as the puzzle does.
std::array<int, 6> brain_shelves();

// --- Nerves -----------------------------------------------------------------

struct NerveKind {
  std::string name;
  int path;
  Point path_offset, end1, end2;
  float turn1, turn2;
};
const std::vector<NerveKind>& nerve_kinds();
const NerveKind* nerve_kind(const std::string& name);
struct NerveLayoutEntry {
  std::string kind;
  float turn;
};
const std::array<std::array<NerveLayoutEntry, 3>, 10>& nerve_layouts();
struct NervePick {
  std::string kind;
  int end_image = 1, colour = 1;
  float turn = 0;
};
// The three nerves of a visit: a shuffled layout, end images and colours;
// a "45" nerve always takes end image 2.
std::array<NervePick, 3> pick_nerves();

// --- Pill maze --------------------------------------------------------------

struct MazeDef {
  int start_row, start_col;
  std::array<std::array<int, 6>, 4> grid;
};
const std::array<MazeDef, 5>& mazes_def();
// The centre of a cell in the maze's frame.
Point maze_cell_centre(int row, int col);
// The wall polygons of a cell id at a cell centre, in the maze's frame.
std::vector<std::vector<Point>> maze_cell_walls(int id, Point centre);
struct MazeWalk {
  std::vector<std::pair<int, int>> path;  // (row, column) from the start to the end
  std::string error;                      // why a walk failed ("" when it reached the end)
};
// Walks the tube from the start cell to the end cell (id 7).
MazeWalk save_path(const MazeDef& maze);
struct MazeCheckpoint {
  int cell = 0;  // 1-based place on the path
  bool silent = false;
};
// Pill 1 a checkpoint on every second cell, pill 2 on every cell; only
// every fourth (pill 1) or second (pill 2) cell is one to collect.
std::vector<MazeCheckpoint> maze_checkpoints(int path_length, int pill);

// --- Tail -------------------------------------------------------------------

struct TailSlot {
  float x, y;
  bool taken = false;
};
struct TailSlots {
  std::vector<TailSlot> dirt, leaf, trash, hair;
  std::vector<Point> taken_positions;
};
// The four slot lists; a screen under 340 points high loses three slots.
TailSlots tail_item_slots(float visible_height);
// Takes a free slot for a kind ("dirt-big", "dirt-small", "leaf", "trash",
// "hair"): one of the five farthest from every taken slot.
std::optional<Point> calculate_position(TailSlots& slots, const std::string& type);

struct BugLinePoint {
  float x, y, h;
};
const std::array<BugLinePoint, 6>& tail_bug_line();
// The tail's centre line and the half spread at an x offset (102..310).
std::pair<float, float> get_bug_y_by_x(float x);
// An x offset on the root half (from 102) or the tip half, from the least
// used of eight stretches.
float get_bug_x(std::array<int, 8>& counters, float from_x);
struct BugSides {
  std::optional<bool> up, left;
  int same_up = 0, same_left = 0;
};
// Chooses the side of the next flea: mostly alternating, never more than
// three in a row on one side.
void choose_bug_side(BugSides& s);
// The kind of a new flea from a draw of 1..100 and the first kind in play.
int bug_kind(int draw, int first_kind);

// A flea's sprite sheet from its data module: the frame rectangles and the
// sequences, the walks first and the death last.
struct FleaSheet {
  struct Frame {
    int x = 0, y = 0, width = 0, height = 0;
  };
  struct Sequence {
    std::string name;
    std::vector<int> frames;
    double time = 0;
    int loop_count = 0;
  };
  std::vector<Frame> frames;
  std::vector<Sequence> sequences;
  int sheet_width = 0, sheet_height = 0;
  std::string error;  // why the data makes no flea ("" when it does)
};
FleaSheet read_flea_sheet(const nlohmann::json* data);

// --- Shared -----------------------------------------------------------------

// 1 - the mean opacity of the dirt spots (the wad's dirty look).
float wad_dirt(const std::vector<float>& spot_alphas);

}  // namespace hospital
