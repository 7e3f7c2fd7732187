#pragma once
// Tic tac toe's computer player (always player 2): every empty cell gets a
// score from its lines and the difficulty, the first best cell in scan order
// (columns left to right, rows bottom to top) is played. The hard player
// answers a corner opening with a reply drawn once.
#include <array>
#include <functional>
#include <optional>

namespace tic_tac_toe_ai {

// [i - 1][j - 1]: column i from the left, row j from the bottom; 0 empty,
// else the player.
using Board = std::array<std::array<int, 3>, 3>;
struct Cell {
  int i = 0, j = 0;
  bool operator==(const Cell& o) const { return i == o.i && j == o.j; }
};
// A whole random number from lo to hi.
using Random = std::function<int(int lo, int hi)>;

// Marks of `player` on line 1..8 (columns 1-3, rows 4-6, i = j 7, i + j = 4 8).
int line_count(const Board& board, int line, int player);
// The hard player's reply to a corner opening: an edge 64 in 100, the
// opposite corner 20 in 100, none 16 in 100. Nothing for any other board
// or difficulty (and no number is drawn then).
std::optional<Cell> forced_reply(const Board& board, int hardness, const Random& random);
// A cell's score; a forced reply is used up once its cell is scored.
double move_score(const Board& board, int i, int j, int hardness, std::optional<Cell>& forced, const Random& random);
// The cell the computer plays; none on a full board.
std::optional<Cell> choose_move(const Board& board, int hardness, std::optional<Cell>& forced, const Random& random);

}  // namespace tic_tac_toe_ai
