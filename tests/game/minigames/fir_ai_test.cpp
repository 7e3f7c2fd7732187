// The four-in-a-row computer player: line tables, line values after a drop,
// the opening, wins and blocks, depth sequences per difficulty, the coin-flip
// tie shares, peek, and refused input.
#include <gtest/gtest.h>

#include <map>

#include "game/core/globals.hpp"
#include "game/minigames/minigame_lib_ui.hpp"
#include "game/minigames/versus/fir_ai.hpp"
#include "platform/log/log.hpp"

namespace {

fir_ai::Board empty_board() { return {}; }

// Plays the moves (columns) alternately from player 1 on a fresh match.
void play(std::initializer_list<int> columns, int difficulty = 2) {
  fir_ai::init(empty_board(), difficulty);
  int p = 1;
  for (int c : columns) {
    ASSERT_GT(fir_ai::drop_piece(p, c), 0) << c;
    p = p == 1 ? 2 : 1;
  }
}

}  // namespace

TEST(FirAi, LineTablesAndColumnOrder) {
  EXPECT_EQ(fir_ai::count_lines(7, 6, 4), 69);
  EXPECT_EQ(fir_ai::count_lines(3, 3, 4), 0);
  EXPECT_EQ(fir_ai::count_lines(3, 6, 4), 9);
  EXPECT_EQ(fir_ai::count_lines(7, 2, 4), 8);
  EXPECT_EQ(fir_ai::column_order(), (std::array<int, 7>{4, 5, 3, 6, 2, 7, 1}));
  EXPECT_EQ(fir_ai::cell_lines(1, 1).size(), 3u);
  EXPECT_EQ(fir_ai::cell_lines(4, 3).size(), 13u);
  EXPECT_EQ(fir_ai::cell_lines(4, 4).size(), 13u);
  EXPECT_EQ(fir_ai::cell_lines(4, 1).size(), 7u);
  // Numbering: the first horizontal, vertical and both diagonals.
  EXPECT_EQ(fir_ai::cell_lines(1, 1), (std::vector<int>{1, 25, 46}));
  EXPECT_EQ(fir_ai::cell_lines(7, 1), (std::vector<int>{4, 43, 58}));
  int total = 0;
  for (int c = 1; c <= 7; ++c)
    for (int r = 1; r <= 6; ++r) total += static_cast<int>(fir_ai::cell_lines(c, r).size());
  EXPECT_EQ(total, 69 * 4);
}

TEST(FirAi, CentreDropValuesAndScores) {
  for (int difficulty : {1, 2}) {
    fir_ai::init(empty_board(), difficulty);
    EXPECT_EQ(fir_ai::drop_piece(1, 4), 1);
    const auto& pos = fir_ai::position();
    for (int line : fir_ai::cell_lines(4, 1)) {
      EXPECT_EQ(pos.line_value(1, line), 2);
      EXPECT_EQ(pos.line_value(2, line), 0);
    }
    EXPECT_EQ(pos.score[0], 76);
    EXPECT_EQ(pos.score[1], 62);
    EXPECT_EQ(fir_ai::position_value(1), difficulty == 1 ? 0 : 14);
    EXPECT_EQ(fir_ai::position_value(2), difficulty == 1 ? 0 : -14);
  }
}

TEST(FirAi, OpeningPlaysTheCentreAndOtherFirstMovesSearch) {
  fir_ai::init(empty_board(), 2);
  EXPECT_EQ(fir_ai::calc_move(2), 4);
  EXPECT_EQ(fir_ai::moves_chosen(), 0);
  EXPECT_EQ(fir_ai::position().cell(4, 1), 2);

  play({4});
  EXPECT_EQ(fir_ai::calc_move(2), 4);
  EXPECT_EQ(fir_ai::position().cell(4, 2), 2);
  EXPECT_EQ(fir_ai::moves_chosen(), 0);

  play({2});
  fir_ai::calc_move(2);
  EXPECT_EQ(fir_ai::moves_chosen(), 1);
  EXPECT_EQ(fir_ai::search_depth(), 0);
}

TEST(FirAi, FirstWinningColumnInOrderAndForcedBlock) {
  for (int difficulty : {1, 2, 3, 4}) {
    // Player 2 has three in columns 3 and 5 (rows 1 to 3): both win; 5 comes first.
    play({1, 3, 1, 3, 7, 3, 6, 5, 6, 5, 7, 5}, difficulty);
    ASSERT_EQ(fir_ai::position().winner, 0);
    EXPECT_EQ(fir_ai::calc_move(2, true), 5) << difficulty;
    // Player 1 holds column 4 rows 1 to 3; player 2 must block there.
    play({4, 1, 4, 7, 4}, difficulty);
    EXPECT_EQ(fir_ai::calc_move(2), 4) << difficulty;
    EXPECT_EQ(fir_ai::position().cell(4, 4), 2);
  }
}

TEST(FirAi, SearchDepthsPerDifficulty) {
  auto depths = [](int difficulty, int n) {
    fir_ai::init(empty_board(), difficulty);
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(fir_ai::choose_search_depth());
    return out;
  };
  EXPECT_EQ(depths(1, 10), std::vector<int>(10, 4));
  EXPECT_EQ(depths(4, 10), std::vector<int>(10, 4));
  EXPECT_EQ(depths(2, 10), (std::vector<int>{4, 4, 4, 2, 2, 2, 2, 2, 2, 2}));
  for (int run = 0; run < 20; ++run) {
    auto d = depths(3, 14);
    EXPECT_EQ(std::vector<int>(d.begin(), d.begin() + 6), (std::vector<int>{4, 4, 4, 3, 3, 3}));
    for (int i = 6; i < 14; ++i) {
      if (i % 2 == 0) EXPECT_TRUE(d[i] == 3 || d[i] == 4) << i;  // the 7th, 9th ... choice
      else EXPECT_EQ(d[i], 3) << i;
    }
  }
  // A searching calc_move takes the depth of the table.
  play({1, 7}, 2);
  for (int i = 0; i < 3; ++i) {
    fir_ai::calc_move(2, true);
    EXPECT_EQ(fir_ai::moves_chosen(), 0);
  }
}

TEST(FirAi, EasyTiesFollowTheCoinFlips) {
  globals().random.seed(11);
  std::map<int, int> counts;
  const int trials = 3200;
  for (int i = 0; i < trials; ++i) {
    play({1, 7}, 1);
    counts[fir_ai::calc_move(1, true)]++;
  }
  const std::map<int, double> shares = {{1, 1 / 2.0}, {7, 1 / 4.0},  {2, 1 / 8.0}, {6, 1 / 16.0},
                                        {3, 1 / 32.0}, {5, 1 / 64.0}, {4, 1 / 64.0}};
  for (auto [column, share] : shares)
    EXPECT_NEAR(counts[column] / double(trials), share, 0.03 + share * 0.25) << column;
}

TEST(FirAi, FullColumnsPeekAndWinCoords) {
  play({3, 3, 3, 3, 3, 3});
  const int pieces = fir_ai::position().num_of_pieces;
  EXPECT_EQ(fir_ai::drop_piece(1, 3), -1);
  EXPECT_EQ(fir_ai::position().num_of_pieces, pieces);

  play({1, 7, 2, 7});
  fir_ai::calc_move(1);
  const int chosen = fir_ai::moves_chosen(), stupid = fir_ai::stupid_moves();
  const fir_ai::Position before = fir_ai::position();
  fir_ai::calc_move(2, true);
  EXPECT_EQ(fir_ai::moves_chosen(), chosen);
  EXPECT_EQ(fir_ai::stupid_moves(), stupid);
  EXPECT_EQ(fir_ai::position().board, before.board);

  // Player 1 completes row 1 (columns 1-4), then a second line (column 1
  // upwards) is made later: the winner stays and the lowest line is named.
  play({1, 7, 2, 7, 3, 6, 4});
  EXPECT_EQ(fir_ai::position().winner, 1);
  EXPECT_EQ(fir_ai::win_coords(), (std::array<int, 4>{1, 1, 4, 1}));
  fir_ai::drop_piece(2, 5);
  fir_ai::drop_piece(2, 5);
  fir_ai::drop_piece(2, 5);
  fir_ai::drop_piece(2, 5);
  EXPECT_EQ(fir_ai::position().winner, 1);
  EXPECT_EQ(fir_ai::win_coords(), (std::array<int, 4>{1, 1, 4, 1}));
  play({1, 2});
  EXPECT_EQ(fir_ai::win_coords(), (std::array<int, 4>{0, 0, 0, 0}));

  // Every column full: no move.
  fir_ai::Board full{};
  for (int c = 0; c < 7; ++c)
    for (int r = 0; r < 6; ++r) full[c][r] = static_cast<std::uint8_t>(((c / 2 + r) % 2) + 1);
  fir_ai::init(full, 2);
  EXPECT_EQ(fir_ai::position().num_of_pieces, 42);
  EXPECT_EQ(fir_ai::calc_move(2), -1);
}

TEST(FirAi, RefusedInputIsReported) {
  platform::log::clear();
  fir_ai::init(empty_board(), 9);
  EXPECT_EQ(fir_ai::difficulty(), 2);
  EXPECT_TRUE(platform::log::contains("difficulty 9 is not 1 to 4"));
  fir_ai::init(empty_board(), 0);
  EXPECT_EQ(fir_ai::difficulty(), 2);
  for (int column : {0, 8, -3}) {
    EXPECT_EQ(fir_ai::drop_piece(1, column), -1);
    EXPECT_TRUE(platform::log::contains("column " + std::to_string(column)));
  }
  EXPECT_EQ(fir_ai::drop_piece(3, 4), -1);
  EXPECT_EQ(fir_ai::calc_move(0), -1);
  EXPECT_EQ(fir_ai::position().num_of_pieces, 0);
}

// Over seeded random positions at each difficulty: an immediate win is
// taken; else the other player's only immediate win is blocked (when the
// block does not itself hand over a win on top of it).
TEST(FirAi, TakesWinsAndBlocksOverRandomPositions) {
  globals().random.seed(5);
  // The player's columns that win at once, in the order the computer tries them.
  auto immediate_wins = [](const fir_ai::Position& pos, int player) {
    std::vector<int> out;
    for (int c : fir_ai::column_order()) {
      int r = 1;
      while (r <= 6 && pos.cell(c, r) != 0) ++r;
      if (r > 6) continue;
      fir_ai::Board b = pos.board;
      b[c - 1][r - 1] = static_cast<std::uint8_t>(player);
      auto at = [&](int cc, int rr) { return cc >= 1 && cc <= 7 && rr >= 1 && rr <= 6 ? b[cc - 1][rr - 1] : 0; };
      const int dirs[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
      for (auto& d : dirs) {
        int n = 1;
        for (int k = 1; at(c + d[0] * k, r + d[1] * k) == player; ++k) ++n;
        for (int k = 1; at(c - d[0] * k, r - d[1] * k) == player; ++k) ++n;
        if (n >= 4) {
          out.push_back(c);
          break;
        }
      }
    }
    return out;
  };
  for (int difficulty = 1; difficulty <= 4; ++difficulty) {
    int wins_checked = 0, blocks_checked = 0;
    for (int game = 0; game < 3000 && (wins_checked < 100 || blocks_checked < 100); ++game) {
      fir_ai::init(empty_board(), difficulty);
      int p = 1;
      for (int ply = 0; ply < 30 && fir_ai::position().winner == 0; ++ply) {
        const fir_ai::Position pos = fir_ai::position();
        if (p == 2) {
          auto mine = immediate_wins(pos, 2);
          auto theirs = immediate_wins(pos, 1);
          const int col = fir_ai::calc_move(2);
          if (!mine.empty()) {
            EXPECT_EQ(col, mine.front()) << "difficulty " << difficulty;
            ++wins_checked;
          } else if (theirs.size() == 1) {
            // Blocking is forced unless the cell on top of the block wins too.
            int r = 1;
            while (r <= 6 && pos.cell(theirs[0], r) != 0) ++r;
            fir_ai::Position after = pos;
            after.board[theirs[0] - 1][r - 1] = 2;
            auto next = immediate_wins(after, 1);
            if (next.empty()) {
              EXPECT_EQ(col, theirs[0]) << "difficulty " << difficulty;
              ++blocks_checked;
            }
          }
          if (col < 0) break;
        } else {
          int c;
          do c = minigame_lib_ui::random_int(1, 7);
          while (fir_ai::position().cell(c, 6) != 0);
          fir_ai::drop_piece(1, c);
        }
        p = p == 1 ? 2 : 1;
      }
    }
    EXPECT_GE(wins_checked, 100) << difficulty;
    EXPECT_GE(blocks_checked, 100) << difficulty;
  }
}
