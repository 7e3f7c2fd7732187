/*
 * Scores each empty cell for player 2 and returns the best one. choose_move walks the board and
 * asks move_score, which counts the marks on the two to four lines through the cell. The caller
 * keeps the `forced` cell between calls, typically filled from forced_reply, and move_score clears
 * it when used.
 */
#include "game/minigames/versus/tic_tac_toe_ai.hpp"

namespace tic_tac_toe_ai {

namespace {

constexpr int kOwn = 2, kOpponent = 1;

bool on_line(int line, int i, int j) {
  if (line <= 3) return i == line;
  if (line <= 6) return j == line - 3;
  if (line == 7) return i == j;
  return i + j == 4;
}

// True when exactly one coordinate is 2: (2, 1) is an edge, the centre and the corners are not.
bool is_edge(int i, int j) { return (i == 2) != (j == 2); }

}  // namespace

int line_count(const Board& b, int line, int player) {
  int n = 0;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j)
      if (on_line(line, i, j) && b[i - 1][j - 1] == player) ++n;
  return n;
}

std::optional<Cell> forced_reply(const Board& b, int hardness, const Random& random) {
  if (hardness != 3) return std::nullopt;
  int marks = 0;
  for (const auto& col : b)
    for (int v : col) marks += v != 0;
  if (marks != 1) return std::nullopt;
  for (Cell c : {Cell{1, 1}, Cell{3, 1}, Cell{1, 3}, Cell{3, 3}}) {
    if (b[c.i - 1][c.j - 1] != kOpponent) continue;
    const int r = random(1, 100);
    if (r < 65) {
      static const Cell edges[] = {{1, 2}, {2, 1}, {2, 3}, {3, 2}};
      return edges[random(1, 4) - 1];
    }
    // Mirrors the corner through the centre: (1, 3) gives (3, 1).
    if (r < 85) return Cell{4 - c.i, 4 - c.j};
    return std::nullopt;
  }
  return std::nullopt;
}

double move_score(const Board& b, int i, int j, int hardness, std::optional<Cell>& forced, const Random& random) {
  int lines[4], n = 0;
  lines[n++] = i;
  lines[n++] = j + 3;
  if (i == j) lines[n++] = 7;
  if (i + j == 4) lines[n++] = 8;
  bool win = false, block = false;
  int build = 0;
  for (int k = 0; k < n; ++k) {
    const int own = line_count(b, lines[k], kOwn), opp = line_count(b, lines[k], kOpponent);
    win = win || own == 2;
    block = block || opp == 2;
    if (own == 1 && opp == 0) ++build;
  }
  double score = 0;
  // The easy level gets nothing for a winning cell, though it does get the 50 for a block.
  if (win && hardness >= 2) score += 100;
  if (block) score += 50;
  if (hardness >= 2) score += 10 * build;
  if (hardness <= 2 && random(1, 5) > 2) score += 2;
  if (hardness == 1 && random(1, 8) > 7) score += 50;
  const bool centre = i == 2 && j == 2;
  if (centre && hardness >= 2) score += 1;
  if (hardness == 3) {
    if ((line_count(b, 7, kOpponent) == 2 || line_count(b, 8, kOpponent) == 2) && b[1][1] == kOwn && is_edge(i, j))
      score += 2;
    if (line_count(b, 7, kOpponent) == 2 && line_count(b, 7, kOwn) == 1 && i == 1 && j == 3) score += 2;
    if (line_count(b, i, kOpponent) == 1 && line_count(b, j + 3, kOpponent) == 1) score += 0.5;
    if (forced && forced->i == i && forced->j == j) {
      // Outweighs all the other points together, so the forced cell wins the scan.
      score += 10000;
      forced.reset();
    }
  }
  return score;
}

std::optional<Cell> choose_move(const Board& b, int hardness, std::optional<Cell>& forced, const Random& random) {
  std::optional<Cell> best;
  // Starts below the lowest score, 0, so a board with an empty cell always yields a move; the
  // strict comparison keeps the first of equals.
  double best_score = -1;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      if (b[i - 1][j - 1] != 0) continue;
      const double s = move_score(b, i, j, hardness, forced, random);
      if (s > best_score) {
        best_score = s;
        best = Cell{i, j};
      }
    }
  return best;
}

}  // namespace tic_tac_toe_ai
