/*
 * Plays the computer's side of four in a row on its own copy of the match. init() loads the copy,
 * drop_piece() mirrors a move made elsewhere, and calc_move() picks a column and, unless peeking,
 * drops the piece itself. A drop updates the worth of the lines through its cell, so the search
 * reads running totals instead of rescanning the board. All of it works on the one State, so the
 * search saves the position before a trial drop and restores it after.
 */
#include "game/minigames/versus/fir_ai.hpp"

#include <cstdio>

#include "game/minigames/minigame_lib_ui.hpp"
#include "platform/log/log.hpp"

namespace fir_ai {
namespace {

struct Tables {
  std::array<std::array<std::vector<int>, kRows>, kColumns> lines;
  std::array<int, kColumns> order{};
  int count = 0;
};

// The line map in the order of the numbering: horizontals by row, then
// verticals by column, then the diagonals rising right, then rising left.
Tables build_line_map() {
  Tables t;
  int n = 0;
  // The number rises before it is stored, so lines count from 1: horizontals are 1 to 24,
  // verticals 25 to 45, diagonals rising right 46 to 57 and rising left 58 to 69.
  auto add = [&](int c, int r, int dc, int dr) {
    ++n;
    for (int k = 0; k < kLineLength; ++k) t.lines[c - 1 + dc * k][r - 1 + dr * k].push_back(n);
  };
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kColumns - kLineLength + 1; ++c) add(c, r, 1, 0);
  for (int c = 1; c <= kColumns; ++c)
    for (int r = 1; r <= kRows - kLineLength + 1; ++r) add(c, r, 0, 1);
  for (int r = 1; r <= kRows - kLineLength + 1; ++r)
    for (int c = 1; c <= kColumns - kLineLength + 1; ++c) add(c, r, 1, 1);
  for (int r = 1; r <= kRows - kLineLength + 1; ++r)
    for (int c = kColumns; c >= kLineLength; --c) add(c, r, -1, 1);
  // Alternating jumps that grow by one give 4, 5, 3, 6, 2, 7, 1. Strong central replies tried
  // early let the search cut more branches.
  int index = (kColumns - 1) / 2;
  for (int i = 1; i <= kColumns; ++i) {
    t.order[i - 1] = index + 1;
    index += (i % 2 == 1) ? i : -i;
  }
  t.count = count_lines(kColumns, kRows, kLineLength);
  return t;
}

const Tables& tables() {
  static const Tables t = build_line_map();
  return t;
}

struct State {
  Position current;
  std::vector<Position> position_stack;
  int search_depth = 0;
  int difficulty = 2;
  int moves_chosen = 0;
  int stupid_moves = 0;
  int last_depth = 0;
};

State& state() {
  static State s;
  return s;
}

int other(int p) { return p == 1 ? 2 : 1; }

// Keeps a whole copy because a drop can't be undone by arithmetic: a line value set to 0 has lost
// what it was. Each save needs its restore, or search_depth drifts.
void save_position() {
  auto& s = state();
  s.position_stack.push_back(s.current);
  ++s.search_depth;
}

void restore_position() {
  auto& s = state();
  s.current = s.position_stack.back();
  s.position_stack.pop_back();
  --s.search_depth;
}

// A line is worth 1 when empty, doubles with each own piece up to 16 and stays 0 once the other
// player is on it. Doubling adds the old value, which is what gained sums. A first piece at column
// 4, row 1 touches seven lines: its player's score goes from 69 to 76, the other's to 62.
void apply_drop_to_lines(int p, int column, int row) {
  Position& pos = state().current;
  const int o = other(p);
  int gained = 0, lost = 0;
  auto& mine = pos.score_array[p - 1];
  auto& theirs = pos.score_array[o - 1];
  for (int line : tables().lines[column - 1][row - 1]) {
    gained += mine[line - 1];
    lost += theirs[line - 1];
    mine[line - 1] = static_cast<std::uint8_t>(mine[line - 1] * 2);
    theirs[line - 1] = 0;
    if (mine[line - 1] == line_complete_value && pos.winner == 0) pos.winner = p;
  }
  pos.score[p - 1] += gained;
  pos.score[o - 1] -= lost;
}

// The drop without the range checks, for the search.
int drop(int player, int column) {
  Position& pos = state().current;
  auto& col = pos.board[column - 1];
  for (int r = 0; r < kRows; ++r)
    if (col[r] == 0) {
      col[r] = static_cast<std::uint8_t>(player);
      ++pos.num_of_pieces;
      apply_drop_to_lines(player, column, r + 1);
      return r + 1;
    }
  return -1;
}

}  // namespace

const std::array<Level, 4>& ai_levels() {
  static const std::array<Level, 4> levels = {{{"easy", 3, 4, 4, 4, 95},
                                               {"medium", 3, 4, 3, 2, 95},
                                               {"hard", 3, 4, 4, 3, 50},
                                               {"expert", 3, 4, 4, 4, 0}}};
  return levels;
}

const std::vector<int>& cell_lines(int column, int row) { return tables().lines[column - 1][row - 1]; }
const std::array<int, kColumns>& column_order() { return tables().order; }

// A grid too short one way has lines only along the other. For 7, 6 and 4 the last formula gives
// 69, which kLineCount must match because it sizes the line values.
int count_lines(int c, int r, int n) {
  if (c < n && r < n) return 0;
  if (c < n) return c * (r - n + 1);
  if (r < n) return r * (c - n + 1);
  return 4 * c * r - 3 * c * n - 3 * r * n + 3 * c + 3 * r - 4 * n + 2 * n * n + 2;
}

void init(const Board& board, int difficulty) {
  auto& s = state();
  // Mended: a difficulty outside the table would read past it.
  if (difficulty < 1 || difficulty > 4) {
    platform::log::debug("FIR_AI", "difficulty " + std::to_string(difficulty) + " is not 1 to 4; playing 2");
    difficulty = 2;
  }
  s.difficulty = difficulty;
  s.search_depth = 0;
  s.moves_chosen = 0;
  s.stupid_moves = 0;
  s.last_depth = 0;
  s.position_stack.clear();
  s.position_stack.reserve(8);
  s.current = Position{};
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r) {
      const int v = board[c][r];
      s.current.board[c][r] = static_cast<std::uint8_t>(v == 1 || v == 2 ? v : 0);
      if (v == 1 || v == 2) ++s.current.num_of_pieces;
    }
  // reset_line_scores
  for (auto& player : s.current.score_array) player.fill(1);
  s.current.score = {tables().count, tables().count};
}

int drop_piece(int player, int column, bool print) {
  // Mended: a column or player out of range would write outside the board.
  if (column < 1 || column > kColumns || (player != 1 && player != 2)) {
    platform::log::debug("FIR_AI", "drop refused: player " + std::to_string(player) + ", column " +
                                       std::to_string(column) + " (players 1 and 2, columns 1 to 7)");
    return -1;
  }
  const int row = drop(player, column);
  if (print && row > 0) {
    std::string trace = "PLAYER: " + std::to_string(player) + "\n";
    for (int r = kRows; r >= 1; --r) {
      for (int c = 1; c <= kColumns; ++c) trace += (c > 1 ? "\t" : "") + std::to_string(state().current.cell(c, r));
      trace += "\n";
    }
    std::fputs(trace.c_str(), stdout);
  }
  return row;
}

// At difficulty 1 undecided positions all look equal, so only wins and losses within the search
// depth guide the choice.
std::int64_t position_value(int p) {
  const auto& s = state();
  if (s.difficulty == 1) return 0;
  return s.current.score[p - 1] - s.current.score[other(p) - 1];
}

// The value for p of a position where p has just moved and o is next. The loop finds o's best
// reply and returns it negated, so alpha and beta are in o's terms and swap with changed signs one
// level down.
std::int64_t search_value(int p, int level, std::int64_t alpha, std::int64_t beta) {
  auto& s = state();
  const int o = other(p);
  // Taking off the depth makes a sooner win worth more and a later loss less bad. The winner is
  // tested before the full board, since the last piece can win.
  if (s.current.winner == p) return max_value - s.search_depth;
  if (s.current.winner == o) return -(max_value - s.search_depth);
  if (s.current.num_of_pieces == kColumns * kRows) return 0;
  if (s.search_depth == level) return position_value(p);
  std::int64_t best = -max_value, floor = alpha;
  for (int c : column_order()) {
    if (s.current.board[c - 1][kRows - 1] != 0) continue;
    save_position();
    drop(o, c);
    const std::int64_t v = search_value(o, level, -beta, -floor);
    if (v > best) {
      best = v;
      if (best > floor) floor = best;
    }
    restore_position();
    // Cutting above beta but not at it keeps a value equal to the best so far exact, so calc_move
    // draws lots only between columns that are really equal.
    if (best > beta) break;
  }
  return -best;
}

int choose_search_depth() {
  auto& s = state();
  const Level& row = ai_levels()[s.difficulty - 1];
  int depth;
  if (s.moves_chosen < row.starting_smart_moves) {
    // The share of shallow moves is held near stupidity. On "hard" (50) moves four to six see 0,
    // 25 and 40 percent and go shallow; the seventh sees 3 of 6, not below 50, and draws its
    // depth. The smart opening moves also keep this divisor above 0.
    depth = row.smart_ai_level;
  } else if (s.stupid_moves * 100.0 / s.moves_chosen < row.stupidity) {
    depth = row.stupid_ai_level;
    ++s.stupid_moves;
  } else {
    depth = minigame_lib_ui::random_int(row.stupid_ai_level, row.base_ai_level);
  }
  ++s.moves_chosen;
  return depth;
}

int calc_move(int p, bool peek) {
  // Mended: another player number would index past the line arrays.
  if (p != 1 && p != 2) {
    platform::log::debug("FIR_AI", "no move for player " + std::to_string(p) + " (players 1 and 2)");
    return -1;
  }
  auto& s = state();
  int choice = -1;
  // A loss is worth at least one more than -max_value, so a column is chosen even when every one
  // loses.
  std::int64_t best = -max_value;
  // The first piece goes to the centre, and a second goes on top of a centre piece. Neither
  // searches, so moves_chosen and last_depth stay as they were.
  if (s.current.num_of_pieces < 2 && (s.current.num_of_pieces == 0 || s.current.board[3][0] != 0)) {
    choice = 4;
  } else {
    const int level = peek ? 4 : choose_search_depth();
    s.last_depth = level;
    for (int c : column_order()) {
      save_position();
      if (drop(p, c) == -1) {
        restore_position();
        continue;
      }
      if (s.current.winner == p) {
        choice = c;
        restore_position();
        break;
      }
      const std::int64_t v = search_value(p, level, -max_value, -best);
      if (v > best) {
        best = v;
        choice = c;
      } else if (v == best && minigame_lib_ui::random_int(0, 1) == 1) {
        choice = c;
      }
      restore_position();
    }
  }
  if (choice > 0 && !peek) drop(p, choice);
  return choice;
}

// The first cell is found from the bottom left, the last from the top right. A diagonal rising
// left from column 5, row 1 gives 5, 1, 2, 4.
std::array<int, 4> win_coords() {
  const Position& pos = state().current;
  if (pos.winner == 0) return {0, 0, 0, 0};
  for (int line = 1; line <= kLineCount; ++line) {
    if (pos.line_value(pos.winner, line) != line_complete_value) continue;
    auto on_line = [&](int c, int r) {
      for (int l : cell_lines(c, r))
        if (l == line) return true;
      return false;
    };
    std::array<int, 4> out{};
    bool found = false;
    for (int r = 1; r <= kRows && !found; ++r)
      for (int c = 1; c <= kColumns && !found; ++c)
        if (on_line(c, r)) out[0] = c, out[1] = r, found = true;
    found = false;
    for (int r = kRows; r >= 1 && !found; --r)
      for (int c = kColumns; c >= 1 && !found; --c)
        if (on_line(c, r)) out[2] = c, out[3] = r, found = true;
    return out;
  }
  return {0, 0, 0, 0};
}

const Position& position() { return state().current; }
int difficulty() { return state().difficulty; }
int moves_chosen() { return state().moves_chosen; }
int stupid_moves() { return state().stupid_moves; }
int search_depth() { return state().search_depth; }
int last_depth() { return state().last_depth; }

}  // namespace fir_ai
