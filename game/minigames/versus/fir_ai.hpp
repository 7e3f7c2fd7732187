#pragma once
// The computer opponent of four in a row: its own copy of one match (board,
// the value of every line of four for each player, the winner), a
// depth-limited negamax search with alpha-beta pruning over the columns in
// centre-first order, and a difficulty table mixing full-depth moves with
// shallower ones. One match lives in module state; init() ends the last.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace fir_ai {

inline constexpr int kColumns = 7;
inline constexpr int kRows = 6;
inline constexpr int kLineLength = 4;
inline constexpr int line_complete_value = 16;
inline constexpr std::int64_t max_value = 2147483647;
inline constexpr int kLineCount = 69;

// Cells by column then row, both from 1 in the accessors; 0 empty, else the
// player (1 or 2).
using Board = std::array<std::array<std::uint8_t, kRows>, kColumns>;

struct Position {
  Board board{};
  int winner = 0;
  int num_of_pieces = 0;
  std::array<std::array<std::uint8_t, kLineCount>, 2> score_array{};  // by player - 1, line - 1
  std::array<int, 2> score{};
  int cell(int column, int row) const { return board[column - 1][row - 1]; }
  int line_value(int player, int line) const { return score_array[player - 1][line - 1]; }
};

struct Level {
  const char* name;
  int starting_smart_moves, smart_ai_level, base_ai_level, stupid_ai_level;
  double stupidity;
};
const std::array<Level, 4>& ai_levels();

// Line numbers (1 to 69, increasing) through a cell, and the column order.
const std::vector<int>& cell_lines(int column, int row);
const std::array<int, kColumns>& column_order();
int count_lines(int columns, int rows, int in_a_row);

// A new match. Difficulty outside 1 to 4 is refused with a debug line and
// played as 2. The board's occupancy is taken; the line values are those of
// an empty board.
void init(const Board& board, int difficulty);
// The row where the piece landed, or -1 (full column, or a column or player
// out of range, the last two with a debug line).
int drop_piece(int player, int column, bool print = false);
// A column 1 to 7, or -1 when all are full. Unless `peek`, the piece is
// dropped there.
int calc_move(int player, bool peek = false);
// First column, first row, last column, last row of the winner's line;
// zeros without a winner.
std::array<int, 4> win_coords();

std::int64_t position_value(int player);
std::int64_t search_value(int player, int level, std::int64_t alpha, std::int64_t beta);
int choose_search_depth();

// The module's state, read by tests and the game's trace.
const Position& position();
int difficulty();
int moves_chosen();
int stupid_moves();
int search_depth();
// The depth used by the last calc_move that searched (0 before any).
int last_depth();

}  // namespace fir_ai
