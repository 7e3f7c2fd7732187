// Block blast's board, catalogue, dealer and scoring, free of display code.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/minigames/minigame_lib_ui.hpp"
#include "game/minigames/puzzle/minigame_block_blast.hpp"

namespace minigame_block_blast {

using minigame_lib_ui::random_int;

namespace {

// Turns a drawn pattern into offsets from its anchor, the first X in reading order. For {".X",
// "XX"} the anchor is row 0, column 1, and the blocks become (0,0), (1,-1) and (1,0), so a column
// offset can be negative.
Entry make(int index, int group, std::initializer_list<const char*> rows) {
  Entry e;
  e.index = index;
  e.group = group;
  int r = 0;
  bool first = true;
  for (const char* row : rows) {
    const std::string line(row);
    e.cols = std::max(e.cols, static_cast<int>(line.size()));
    for (int c = 0; c < static_cast<int>(line.size()); ++c) {
      if (line[c] != 'X') continue;
      if (first) e.anchor_row = r, e.anchor_col = c, first = false;
      e.blocks.push_back({r - e.anchor_row, c - e.anchor_col});
    }
    ++r;
  }
  e.rows = r;
  return e;
}

// Entries 11 and 13 share a pattern on purpose: that pattern comes up twice
// in each pass through group 2's bag.
const std::vector<Entry>& catalogue() {
  // Indices follow the order of the add calls, starting at 1. Entries of one group must stay next
  // to each other, because group_span describes a group by its first index and size alone.
  static const std::vector<Entry> list = [] {
    std::vector<Entry> v;
    int i = 0;
    auto add = [&](int g, std::initializer_list<const char*> rows) { v.push_back(make(++i, g, rows)); };
    add(1, {"XX"});
    add(1, {"X", "X"});
    add(1, {"XXX"});
    add(1, {"X", "X", "X"});
    add(1, {"XXXX"});
    add(1, {"X", "X", "X", "X"});
    add(1, {"XX", "XX"});
    add(1, {"XX", "XX", "XX"});
    add(1, {"XXX", "XXX"});
    add(1, {"XXX", "XXX", "XXX"});
    add(2, {"X..", "XXX"});
    add(2, {"XX", "X.", "X."});
    add(2, {"X..", "XXX"});
    add(2, {".X", ".X", "XX"});
    add(2, {"X..", "X..", "XXX"});
    add(2, {"XXX", "X..", "X.."});
    add(2, {"XXX", "..X", "..X"});
    add(2, {"..X", "..X", "XXX"});
    add(2, {"X.", "XX"});
    add(2, {".X", "XX"});
    add(2, {"XX", "X."});
    add(2, {"XX", ".X"});
    add(3, {".X.", "XXX"});
    add(3, {"XXX", ".X."});
    add(3, {".X", "XX", ".X"});
    add(3, {"X.", "XX", "X."});
    add(3, {"X.", "XX", ".X"});
    add(3, {".X", "XX", "X."});
    add(3, {"XX.", ".XX"});
    add(3, {".XX", "XX."});
    add(4, {"..X", ".X.", "X.."});
    add(4, {"X..", ".X.", "..X"});
    add(4, {"X.X", "XXX"});
    add(4, {"XXX", "X.X"});
    add(4, {"XX", "X.", "XX"});
    add(4, {"XX", ".X", "XX"});
    add(5, {"X.X", "X.X", "XXX"});
    add(5, {"XXX", "X.X", "X.X"});
    add(5, {"XXX", "..X", "XXX"});
    add(5, {"XXX", "X..", "XXX"});
    add(5, {"XXX", ".X.", ".X."});
    add(5, {"..X", "XXX", "..X"});
    add(5, {".X.", ".X.", "XXX"});
    add(5, {"X..", "XXX", "X.."});
    return v;
  }();
  return list;
}

// First index and size of each group in the catalogue.
std::pair<int, int> group_span(int g) {
  // Indices start at 1, so a first of 0 means none found yet. Group 2 gives {11, 12}.
  int first = 0, size = 0;
  for (const auto& e : catalogue())
    if (e.group == g) {
      if (!first) first = e.index;
      ++size;
    }
  return {first, size};
}

// Fisher-Yates from the back: position i swaps with a random one in 1 to i, itself included.
// Vectors of zero or one element stay as they are.
template <class T>
void shuffle_array(std::vector<T>& v) {
  for (std::size_t i = v.size(); i >= 2; --i) std::swap(v[i - 1], v[random_int(1, static_cast<int>(i)) - 1]);
}

constexpr std::uint64_t kRowMask = 0xFF;
// Bit 0 of every byte, which is column 1; shifting the board right by c - 1 brings column c under
// it.
constexpr std::uint64_t kColMask = 0x0101010101010101ULL;

// The cells an entry takes with its anchor at (row, col); 0 when it does
// not lie inside the board.
std::uint64_t mask_at(const Entry& e, int row, int col) {
  // Zero can stand for "does not fit" because each catalogue entry has at least one block, so a
  // valid placement sets at least one bit.
  std::uint64_t m = 0;
  for (const auto& b : e.blocks) {
    const int r = row + b.row, c = col + b.col;
    if (r < 1 || r > kSide || c < 1 || c > kSide) return 0;
    m |= bit(r, c);
  }
  return m;
}

// Rows and columns through the cells of `through` that are full in `occupied`.
Board::Lines lines_of(std::uint64_t occupied, const std::vector<Offset>& through) {
  // Several cells may share a row or column, so the find calls keep a line from being reported
  // twice.
  Board::Lines out;
  for (const auto& cell : through) {
    const int r = cell.row, c = cell.col;
    if (std::find(out.rows.begin(), out.rows.end(), r) == out.rows.end() &&
        ((occupied >> ((r - 1) * kSide)) & kRowMask) == kRowMask)
      out.rows.push_back(r);
    if (std::find(out.cols.begin(), out.cols.end(), c) == out.cols.end() &&
        ((occupied >> (c - 1)) & kColMask) == kColMask)
      out.cols.push_back(c);
  }
  return out;
}

// Full rows and columns that `placed` touches, counted on 64-bit masks:
// byte r is row r + 1, bit c of each byte column c + 1.
int line_count(std::uint64_t occupied, std::uint64_t placed) {
  // cols_full starts with all bits set and is ANDed with each row, so a column bit survives only
  // if every row has it.
  std::uint32_t rows_touched = 0, rows_full = 0, cols_touched = 0, cols_full = 0xFF;
  for (int r = 0; r < kSide; ++r) {
    const auto p = static_cast<std::uint32_t>((placed >> (r * kSide)) & kRowMask);
    const auto o = static_cast<std::uint32_t>((occupied >> (r * kSide)) & kRowMask);
    if (p) rows_touched |= 1u << r;
    if (o == kRowMask) rows_full |= 1u << r;
    cols_touched |= p;
    cols_full &= o;
  }
  return __builtin_popcount(rows_touched & rows_full) + __builtin_popcount(cols_touched & cols_full);
}

// Every anchor cell of every entry in reading order with the cells it
// takes (0 where the entry leaves the board), worked out once.
const std::vector<std::array<std::uint64_t, kSide * kSide>>& placements() {
  // The cell number k counts along the rows: k = 0 is row 1, column 1, and k = 9 is row 2, column
  // 2.
  static const auto table = [] {
    std::vector<std::array<std::uint64_t, kSide * kSide>> t(kEntries);
    for (int i = 0; i < kEntries; ++i)
      for (int k = 0; k < kSide * kSide; ++k) t[i][k] = mask_at(catalogue()[i], k / kSide + 1, k % kSide + 1);
    return t;
  }();
  return table;
}

}  // namespace

const Entry& entry(int index) { return catalogue()[std::clamp(index, 1, kEntries) - 1]; }

// Counts below 100 give level 1, 100 to 199 level 2, and 400 or more level 5.
int difficulty_level(int n) { return std::clamp(1 + n / 100, 1, 5); }

std::array<int, 3> colour_rgb(int id) {
  static constexpr std::array<int, 3> kColours[8] = {{255, 0, 0},    {255, 122, 20}, {255, 223, 31}, {184, 255, 25},
                                                     {25, 255, 209}, {64, 88, 255},  {156, 99, 236}, {231, 66, 218}};
  return kColours[std::clamp(id, 1, 8) - 1];
}

// The range tests come before bit(), so it is evaluated only for a cell on the board.
bool Board::check_grid_pos(int row, int col) const {
  return row >= 1 && row <= kSide && col >= 1 && col <= kSide && !(bits_ & bit(row, col));
}

bool Board::check_can_place_on_pos(const Entry& e, Offset target) const {
  const std::uint64_t m = mask_at(e, target.row, target.col);
  return m && !(m & bits_);
}

// Tries each cell as the anchor, which also covers shapes that reach left of their anchor.
bool Board::fits_anywhere(const Entry& e) const {
  for (int r = 1; r <= kSide; ++r)
    for (int c = 1; c <= kSide; ++c)
      if (check_can_place_on_pos(e, {r, c})) return true;
  return false;
}

// Keeps the colours, the occupancy bits and the block count in step; colour 0 empties the cell.
// Repainting a filled cell adds 1 - 1 = 0 to the count. Row and column are not checked here, so
// callers must pass 1 to kSide.
void Board::set(int row, int col, int colour) {
  const bool had = bits_ & bit(row, col);
  colours_[(row - 1) * kSide + col - 1] = colour;
  if (colour) bits_ |= bit(row, col);
  else bits_ &= ~bit(row, col);
  num_blocks_ += (colour != 0) - had;
}

void Board::clear() { *this = Board(); }

Board::Lines Board::check_can_pop(const std::vector<Offset>& cells) const { return lines_of(bits_, cells); }
Board::Lines Board::check_can_pop_with(const std::vector<Offset>& cells, std::uint64_t extra) const {
  return lines_of(bits_ | extra, cells);
}

// Level 1 gives 89 and level 5 gives 49; init compares this with a draw from 1 to 100, so help
// gets rarer as the level rises.
int help_draws(int level) {
  // 100 x (1 - L / 10) in whole numbers, so no rounding moves the edge.
  return std::clamp(100 - 10 * level, 1, 100) - 1;
}

// The time grows with the square root: a distance of 100 takes 100 ms, one of 400 takes 200 ms.
double snap_back_ms(double distance) { return std::sqrt(std::max(0.0, distance)) * 10; }

// Draws an upper limit first and then a position up to it, which favours the front: for n = 3 the
// chances are 11, 5 and 2 in 18. The result starts at 1 even for n = 0, so callers must rule out
// an empty list.
int pick_front_weighted(int n) {
  const int k = random_int(1, std::max(1, n));
  return random_int(1, k);
}

// Only the help logic uses this time-boosted count; colours and random shapes go by shape_id
// alone.
int Rules::ramped_count() const {
  const double r = ramp_seconds ? ramp_seconds() : 0;
  return shape_id + static_cast<int>(std::floor(std::max(0.0, r)));
}

// Colours come from a shuffled bag, so none repeats until the bag is used up. The bag holds 6 ids
// at level 1, 7 at level 2 and 8 from level 3, and a new size takes effect at the next refill.
int Rules::get_random_color() {
  if (color_sequence.empty()) {
    static constexpr int kOrder[8] = {1, 3, 4, 5, 7, 8, 2, 6};
    const int k = std::clamp(5 + difficulty_level(shape_id), 6, 8);
    color_sequence.assign(kOrder, kOrder + k);
    shuffle_array(color_sequence);
  }
  const int id = color_sequence.back();
  color_sequence.pop_back();
  return id;
}

// Every 80 steps of the draw open another group: 1 to 80 is group 1, 321 to 400 group 5. With a
// count of 100, 20 draws in 100 reach group 2. Each group's bag persists between calls.
int Rules::get_shape_def(int count, const std::vector<int>& exclusions) {
  const int r = random_int(1, std::clamp(count, 1, 400));
  const int g = std::clamp((r + 79) / 80, 1, kGroups);
  const auto span = group_span(g);
  const int first = span.first, size = span.second;
  auto& bag = bags[g - 1];
  auto next = [&] {
    if (bag.empty()) {
      for (int i = 1; i <= size; ++i) bag.push_back(i);
      shuffle_array(bag);
    }
    const int pos = bag.back();
    bag.pop_back();
    return first + pos - 1;
  };
  int index = next();
  // Rejected entries are gone from the bag until its refill. After ten redraws the last entry is
  // accepted even if excluded, so the loop ends.
  for (int tries = 0; tries < 10 && std::find(exclusions.begin(), exclusions.end(), index) != exclusions.end(); ++tries)
    index = next();
  return index;
}

// Lists entries that can complete a line at once or, with depth left, prepare one for a following
// entry. Marks stand for pieces placed only in thought; the board is untouched. The search goes
// deeper only when no line was completed, so marks never need lines removed.
std::vector<Help> Rules::search(int depth, std::uint64_t marks, int level) {
  std::vector<Help> out;
  const std::uint64_t occupied = board.bits() | marks;
  for (const auto& e : catalogue()) {
    if (e.group > level) continue;
    for (const std::uint64_t m : placements()[e.index - 1]) {
      if (!m || (m & occupied)) continue;
      const int lines = line_count(occupied | m, m);
      // A chain is tried only while the list is empty, since the nested search is the costly part;
      // this also limits each call to one chain entry.
      if (lines == 0 && depth > 1 && out.empty()) {
        auto follow = search(depth - 1, marks | m, level);
        if (!follow.empty()) {
          out.push_back({e.index, std::move(follow)});
          break;
        }
      }
      if (lines > 0) {
        out.push_back({e.index, {}});
        break;
      }
    }
  }
  return out;
}

std::vector<Help> Rules::check_for_forced_shape(int depth) {
  return search(depth, 0, difficulty_level(ramped_count()));
}

// Deals three pieces at a time until at least one fits the board, or until the eleventh deal in a
// row ends the round. A deal may include pieces found by the help search; the other slots are
// drawn at random.
bool Rules::init(bool immediate) {
  for (;;) {
    shelf.clear();
    const int depth = board.num_blocks() > 20 ? 2 : 1;
    const int level = difficulty_level(ramped_count());
    std::vector<Help> help;
    if (random_int(1, 100) <= help_draws(level)) help = check_for_forced_shape(depth);
    // The chain entry (at most one) goes last; direct entries keep their order.
    std::stable_partition(help.begin(), help.end(), [](const Help& h) { return h.combo_shapes.empty(); });
    std::vector<int> forced;
    if (!help.empty()) {
      const Help& h = help[pick_front_weighted(static_cast<int>(help.size())) - 1];
      if (h.combo_shapes.empty()) {
        forced = {h.shape_id};
      } else {
        const Help& follow = h.combo_shapes[pick_front_weighted(static_cast<int>(h.combo_shapes.size())) - 1];
        // Both halves of the chain are dealt, since the first piece completes no line without the
        // second.
        forced = {follow.shape_id, h.shape_id};
      }
    }
    std::vector<int> exclusions = forced;
    // Shuffled slots keep forced pieces from always showing up in the same place; the sort below
    // restores the shelf's order.
    std::vector<int> slots{1, 2, 3};
    shuffle_array(slots);
    std::size_t next_forced = 0;
    for (int slot : slots) {
      // Counts pieces of rejected deals too, so the difficulty also moves on while redealing.
      ++shape_id;
      int index;
      if (next_forced < forced.size()) {
        index = forced[next_forced++];
      } else {
        index = get_shape_def(shape_id, exclusions);
        exclusions.push_back(index);
      }
      shelf.push_back({slot, index, get_random_color()});
    }
    std::sort(shelf.begin(), shelf.end(), [](const Dealt& a, const Dealt& b) { return a.slot < b.slot; });
    if (++num_tries > 10) {
      num_tries = 0;
      // Marked first: the eleventh deal stays on the shelf, for a continue.
      ended = true;
      if (on_deal) on_deal(shelf, false, immediate);
      if (on_end) on_end();
      return false;
    }
    bool fits = false;
    for (const auto& d : shelf) fits = fits || board.fits_anywhere(entry(d.entry));
    if (!fits) {
      if (on_deal) on_deal(shelf, false, immediate);
      // Only the first deal of a call can be immediate; the redeals after it are not.
      immediate = false;
      continue;
    }
    num_tries = 0;
    if (on_deal) on_deal(shelf, true, immediate);
    return true;
  }
}

// The piece is copied out before the erase, which invalidates the iterator.
std::optional<Dealt> Rules::take(int slot) {
  for (auto it = shelf.begin(); it != shelf.end(); ++it)
    if (it->slot == slot) {
      Dealt d = *it;
      shelf.erase(it);
      return d;
    }
  return std::nullopt;
}

// Writes the piece, finds full lines, scores and then empties them. The caller must have checked
// the position, because set overwrites without asking. Three blocks completing one row at combo 0
// score 3 + 10 = 13.
Placed Rules::place_shape(const Dealt& shape, int row, int col) {
  Placed out;
  const Entry& e = entry(shape.entry);
  std::vector<Offset> cells;
  for (auto it = e.blocks.rbegin(); it != e.blocks.rend(); ++it) {
    board.set(row + it->row, col + it->col, shape.color_id);
    cells.push_back({row + it->row, col + it->col});
  }
  out.blocks = static_cast<int>(e.blocks.size());
  out.popped = board.check_can_pop(cells);
  out.lines = out.popped.count();
  out.points = out.blocks;
  if (out.lines > 0) {
    ++combo;
    // n x 10 x (1 + 0.1 x (combo - 1)), kept whole.
    out.line_points = out.lines * (9 + combo);
    // Five points for each crossing of a popped row and column: one row with two columns adds 10.
    out.cross_points = static_cast<int>(out.popped.rows.size() * out.popped.cols.size() * 5);
    out.points += out.line_points + out.cross_points;
    shape_popped = true;
  }
  out.combo = combo;
  score += out.points;
  if (best && score > *best && !best_passed) {
    best_passed = true;
    out.best_passed = true;
  }
  for (int r : out.popped.rows)
    for (int c = 1; c <= kSide; ++c) out.cleared.push_back({{r, c}, board.colour(r, c)});
  // Cells already listed with a popped row are skipped, so a crossing row and column yield 15
  // cells, not 16.
  for (int c : out.popped.cols)
    for (int r = 1; r <= kSide; ++r)
      if (std::find(out.popped.rows.begin(), out.popped.rows.end(), r) == out.popped.rows.end())
        out.cleared.push_back({{r, c}, board.colour(r, c)});
  // Emptied only once the list is complete, since set also wipes the colour that the list records.
  for (const auto& [cell, colour] : out.cleared) board.set(cell.row, cell.col, 0);
  out.rainbow = out.lines > 0 && combo > 4;
  out.shake = out.lines > 1 || (out.lines == 1 && combo > 1);
  return out;
}

// With an empty shelf the combo survives only if some piece since the last such check popped a
// line; then a new shelf is dealt. The result is true even when that deal ends the round, which is
// reported through ended and on_end.
bool Rules::check_available_moves() {
  if (shelf.empty()) {
    if (!shape_popped) combo = 0;
    shape_popped = false;
    init(false);
    return true;
  }
  for (const auto& d : shelf)
    if (board.fits_anywhere(entry(d.entry))) return true;
  return false;
}

// Empties the top three rows and returns the removed cells with their colours, read before each is
// cleared. The shelf stays as it was.
std::vector<std::pair<Offset, int>> Rules::on_continue_game() {
  std::vector<std::pair<Offset, int>> out;
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= kSide; ++c)
      if (board.colour(r, c)) {
        out.push_back({{r, c}, board.colour(r, c)});
        board.set(r, c, 0);
      }
  ended = false;
  return out;
}

}  // namespace minigame_block_blast
