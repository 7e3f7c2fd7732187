// The games against the computer at each of their three difficulties, one
// match after another in one run (the result dialog's restart opens the
// setup panel again): tic tac toe played by a player who reads the board
// before each move, perfectly against easy and hard and carelessly against
// normal, so the dialog shows a win, a loss and a draw; four in a row played
// column by column to each match's end; air hockey played by a striker that
// nudges the resting pucks over the centre line until the computer wins.
#include <array>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/deep_walk.hpp"
#include "tests/e2e/minigame_rounds.hpp"

namespace {

using e2e::Json;
using e2e::Script;

std::set<std::string> names_of(const Json& seen) {
  std::set<std::string> out;
  for (const Json& n : seen["nodes"]) out.insert(n.value("name", ""));
  return out;
}

// A tic tac toe board: 0 free, 1 the player's, 2 the computer's; cells 0..8
// row by row, cell k is "r_c" with r = k / 3 + 1, c = k % 3 + 1.
using Board = std::array<int, 9>;

std::string cell_name(int k) { return std::to_string(k / 3 + 1) + "_" + std::to_string(k % 3 + 1); }

int winner(const Board& b) {
  static const int lines[8][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6}, {1, 4, 7}, {2, 5, 8}, {0, 4, 8}, {2, 4, 6}};
  for (const auto& l : lines)
    if (b[l[0]] && b[l[0]] == b[l[1]] && b[l[1]] == b[l[2]]) return b[l[0]];
  return 0;
}

// The game's value for `who` to move: 1 a win, 0 a draw, -1 a loss.
int value(Board& b, int who) {
  if (const int w = winner(b)) return w == who ? 1 : -1;
  int best = -2;
  for (int k = 0; k < 9; ++k)
    if (!b[k]) {
      b[k] = who;
      best = std::max(best, -value(b, 3 - who));
      b[k] = 0;
    }
  return best == -2 ? 0 : best;
}

int perfect_move(Board b) {
  int best = -2, move = -1;
  for (int k : {4, 0, 2, 6, 8, 1, 3, 5, 7})
    if (!b[k]) {
      b[k] = 1;
      const int v = -value(b, 2);
      b[k] = 0;
      if (v > best) best = v, move = k;
    }
  return move;
}

// The careless player takes the first free cell of a fixed order.
int careless_move(const Board& b) {
  for (int k : {0, 1, 2, 3, 4, 5, 6, 7, 8})
    if (!b[k]) return k;
  return -1;
}

}  // namespace

class DeepWalkVersus : public DeepWalk {
 protected:
  // Opens the setup panel's difficulty and plays; `move` answers the next
  // cell or column to tap from what the last probe showed (nothing when the
  // board is full), and the match is played until the result dialog shows.
  // A tap after a match's end shows the dialog. Returns that probe.
  Json match(Script& s, const std::string& args, int difficulty,
             const std::function<std::string(const std::set<std::string>&)>& move) {
    s.at(30, "tap-node level_area_" + std::to_string(difficulty));
    s.at(10, "tap-node button_play");
    s.at(50, "");
    for (int step = 0; step < 30; ++step) {
      const Json seen = seen_after(s, args);
      if (seen.is_null()) return seen;
      const auto names = names_of(seen);
      if (names.count("result_dialog")) return seen;
      const std::string tap = move(names);
      // A board with no move left is over: a tap on the screen brings the
      // results, as after any end.
      s.at(0, tap.empty() ? "tap 20 300" : "tap-node " + tap);
      s.at(100, "");  // the token falls and the computer answers
    }
    ADD_FAILURE() << "the match at difficulty " << difficulty << " did not end";
    return Json();
  }

  // From the result dialog to the setup panel again.
  static void restart(Script& s) {
    s.at(60, "tap-node button_restart");
    s.at(1, "wait-node setup_panel 300");
  }

  // The walk's own run from a fresh home: it ends whole, and the game's file
  // keeps the last difficulty played.
  void finish(Script& s, const std::string& args, const std::string& saved) {
    s.at(10, "quit");
    clear_home();
    const e2e::Outcome r = play(s.text, args);
    ASSERT_EQ(r.status, 0) << r.tail();
    EXPECT_EQ(e2e::read_json(file("documents/" + saved))["difficulty"], 3);
    expect_whole(r);
  }
};

TEST_F(DeepWalkVersus, TicTacToeAtEveryDifficultyEndsInAWinALossAndADraw) {
  const std::string args = "--seed 5 --scene minigame_tic_tac_toe";
  Script s;
  s.text = "at 0 wait-scene minigame_tic_tac_toe 900\n";
  struct Round {
    int difficulty;
    bool perfect;
  };
  std::vector<std::string> outcomes;
  for (const Round& round : {Round{1, true}, Round{2, false}, Round{3, true}}) {
    SCOPED_TRACE("difficulty " + std::to_string(round.difficulty));
    std::set<int> mine;  // the cells this player's taps took
    const Json over = match(s, args, round.difficulty, [&](const std::set<std::string>& names) {
      Board b{};
      for (int k = 0; k < 9; ++k)
        if (names.count("token_" + cell_name(k))) b[k] = mine.count(k) ? 1 : 2;
      for (int k : std::set<int>(mine))
        if (!b[k]) mine.erase(k);  // the tap fell in the computer's turn
      const int k = round.perfect ? perfect_move(b) : careless_move(b);
      if (k < 0) return std::string();
      mine.insert(k);
      return "tile_" + cell_name(k);
    });
    ASSERT_FALSE(over.is_null());
    const auto names = names_of(over);
    // The dialog marks the winner, or both players after a draw.
    const bool one = names.count("winner_mark_1") > 0, two = names.count("winner_mark_2") > 0;
    outcomes.push_back(one && two ? "draw" : one ? "won" : two ? "lost" : "none");
    EXPECT_TRUE(names.count("coins_text")) << "a match against the computer pays";
    restart(s);
  }
  EXPECT_EQ(outcomes, (std::vector<std::string>{"won", "lost", "draw"}));
  finish(s, args, "tictactoe.json");
}

TEST_F(DeepWalkVersus, FourInARowAtEveryDifficultyIsPlayedToItsEnd) {
  const std::string args = "--seed 5 --scene minigame_four_in_a_row";
  Script s;
  s.text = "at 0 wait-scene minigame_four_in_a_row 900\n";
  for (int difficulty = 1; difficulty <= 3; ++difficulty) {
    SCOPED_TRACE("difficulty " + std::to_string(difficulty));
    int moves = 0;
    const Json over = match(s, args, difficulty, [&](const std::set<std::string>& names) {
      // From the middle outwards, turn by turn, past the full columns.
      std::vector<int> open;
      for (int c : {4, 3, 5, 2, 6, 1, 7})
        if (!names.count("token_" + std::to_string(c) + "_6")) open.push_back(c);
      if (open.empty()) return std::string();
      return "touch_column_" + std::to_string(open[moves++ % open.size()]);
    });
    ASSERT_FALSE(over.is_null());
    EXPECT_TRUE(names_of(over).count("coins_text"));
    restart(s);
  }
  finish(s, args, "fir.json");
}

TEST_F(DeepWalkVersus, AirHockeyAtEveryDifficultyIsPlayedToItsEnd) {
  const std::string args = "--seed 5 --scene minigame_air_hockey";
  Script s;
  s.text = "at 0 wait-scene minigame_air_hockey 900\n";
  for (int difficulty = 1; difficulty <= 3; ++difficulty) {
    SCOPED_TRACE("difficulty " + std::to_string(difficulty));
    s.at(30, "tap-node level_area_" + std::to_string(difficulty));
    s.at(10, "tap-node button_play");
    s.at(40, "");
    Json over;
    for (int push = 0; push < 120 && over.is_null(); ++push) {
      // Every four seconds the striker comes down through the centre line
      // from its corner (the first time from its home) and goes back up.
      s.text += minigame_rounds::hockey_push(s.frame, push == 0);
      s.at(240, "");
      if (push % 10 != 9) continue;
      const Json seen = seen_after(s, args);
      ASSERT_FALSE(seen.is_null());
      if (names_of(seen).count("result_dialog")) over = seen;
    }
    ASSERT_FALSE(over.is_null()) << "the match did not end";
    const auto names = names_of(over);
    EXPECT_TRUE(names.count("winner_striker"));
    EXPECT_TRUE(names.count("coins_text"));
    restart(s);
  }
  finish(s, args, "air_hockey.json");
}
