// 2048 played deep: a player that reads the board and looks ahead joins the
// tiles up past 256 and 512 to 1024, then swipes on round and round until
// the board is full and the round is lost. A diamond continues it without its
// eight lowest tiles, and it is lost again; the results show the score, and
// their restart deals a fresh board, played to its loss and results again.
//
// The player reads the board from a probe run (a fresh home playing the
// script so far, seeded, so it meets the same new tiles), plans the next
// swipes against sampled new tiles, and the probe plays them, reporting the
// board after each. The swipes are kept up to the first that the player
// would not make (nor one nearly as good) on the board the probe met: up to
// there the run is what the probe played, and the next probe starts there.
// About sixty probes of half a second each reach the 1024.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/deep_walk.hpp"
#include "tests/e2e/e2e.hpp"
#include "tests/e2e/tiles_play.hpp"
#include "tests/support/tiles_solver.hpp"

namespace {

using e2e::Json;
using e2e::Script;
using test_support::Swipe;
using test_support::TileBoard;
using tiles_play::kSwipeFrames;

const std::string kArgs = "--seed 5 --scene minigame_2048";
constexpr int kPlanned = 16;       // swipes a probe plays
constexpr double kSlack = 0.005;   // a swipe this close to the best is kept
constexpr int kMostProbes = 150;   // the walk's bound

// The lost board under a popup: sixteen tiles, each at its full size.
void expect_whole_board(const Json& report) {
  int tiles = 0;
  for (const auto& n : report["nodes"]) {
    if (n.value("name", "").rfind("tile_", 0) != 0) continue;
    ++tiles;
    EXPECT_NEAR(n.value("width", 0.0), 66, 1) << n.dump();
  }
  EXPECT_EQ(tiles, 16);
}

class DeepWalk2048 : public DeepWalk {
 protected:
  // A diamond pays for one continue.
  void fresh_home() override {
    clear_home();
    save_game({{"tutorial_mode", false}}, {{"diamonds", 1}});
  }

  test_support::TilesPlayer player{2, 0.5, 4};
  std::set<int> shown;  // every tile value on the boards the walk kept
  int probes = 0;
  long last_swipe = 0;  // the frame the latest swipe began

  void swipe(Script& s, Swipe w) {
    last_swipe = s.frame;
    s.at(0, tiles_play::step(w));
    s.at(kSwipeFrames, "");
  }

  // The board the script so far leads to.
  std::optional<TileBoard> board_after(const Script& s) {
    ++probes;
    return tiles_play::board_of(seen_after(s, kArgs));
  }

  // One probe: `swipes` played on from the script so far; the boards after
  // each, up to the first that cannot be read.
  std::vector<TileBoard> boards_after(const Script& s, const std::vector<Swipe>& swipes) {
    Script p = s;
    for (std::size_t i = 0; i < swipes.size(); ++i) {
      p.at(0, tiles_play::step(swipes[i]));
      p.at(kSwipeFrames - 1, "report " + file("after_" + std::to_string(i) + ".json"));
      p.at(1, "");
    }
    ++probes;
    seen_after(p, kArgs);
    std::vector<TileBoard> out;
    for (std::size_t i = 0; i < swipes.size(); ++i) {
      const Json r = e2e::read_json(file("after_" + std::to_string(i) + ".json"));
      const auto b = tiles_play::board_of(r);
      if (!b) break;
      out.push_back(*b);
    }
    return out;
  }

  // Plays on from `b`, the board the script so far leads to, until a tile of
  // 2^`goal`, no swipe left or the probes' bound; the board reached.
  TileBoard play_well(Script& s, TileBoard b, int goal) {
    while (test_support::highest_power(b) < goal && test_support::can_swipe(b) && probes < kMostProbes) {
      const auto plan = player.plan(b, kPlanned, kSlack, 8, static_cast<std::uint32_t>(probes));
      const auto boards = boards_after(s, plan);
      if (boards.empty()) {
        ADD_FAILURE() << "the probe showed no board";
        return b;
      }
      for (std::size_t j = 0; j < boards.size(); ++j) {
        if (j > 0 && !player.good(b, plan[j], kSlack)) break;
        swipe(s, plan[j]);
        b = boards[j];
        for (int i = 0; i < 16; ++i)
          if (const int power = test_support::power_at(b, i / 4, i % 4)) shown.insert(1 << power);
      }
    }
    return b;
  }

  // Swipes round and round (up, right, down, left) from `b` until no swipe
  // is left; the script then ends with the swipe that filled the board, and
  // `b` is that board.
  void play_to_loss(Script& s, TileBoard& b) {
    static const std::vector<Swipe> kRound = {Swipe::up, Swipe::right, Swipe::down, Swipe::left};
    std::vector<Swipe> swipes;
    for (int i = 0; i < 40; ++i) swipes.push_back(kRound[i % 4]);
    while (test_support::can_swipe(b) && probes < kMostProbes) {
      const auto boards = boards_after(s, swipes);
      ASSERT_FALSE(boards.empty()) << "the probe showed no board";
      for (std::size_t j = 0; j < boards.size() && test_support::can_swipe(b); ++j) {
        swipe(s, swipes[j]);
        b = boards[j];
      }
    }
    ASSERT_FALSE(test_support::can_swipe(b)) << "the round was not lost within the walk's bound";
  }
};

TEST_F(DeepWalk2048, TilesJoinedTo1024ThenLostContinuedLostToTheResultsAndPlayedAgain) {
  Script s;
  s.text = "at 0 wait-scene minigame_2048 900\n";
  s.at(20, "");
  const auto start = board_after(s);
  ASSERT_TRUE(start) << "no board";
  const TileBoard deep = play_well(s, *start, 10);
  ASSERT_EQ(test_support::highest_power(deep), 10) << "1024 not reached in " << probes << " probes";
  for (int v = 2; v <= 1024; v *= 2) EXPECT_TRUE(shown.count(v)) << "no tile of " << v << " was shown";
  s.text += "at " + std::to_string(last_swipe + 4) + " report " + file("sliding.json") + "\n";
  s.at(0, "report " + file("deep.json"));

  TileBoard lost = deep;
  play_to_loss(s, lost);
  s.at(1, "wait-node cnt_price_button 300");
  s.at(10, "report " + file("continue.json"));
  s.at(10, "tap-node cnt_price_button");
  s.at(30, "");
  auto continued = board_after(s);
  ASSERT_TRUE(continued) << "no board after the continue";
  EXPECT_EQ(test_support::free_count(*continued), 8) << "the continue takes the eight lowest tiles";
  EXPECT_EQ(test_support::highest_power(*continued), test_support::highest_power(lost));
  play_to_loss(s, *continued);
  s.at(1, "wait-node over_group 600");
  s.at(30, "report " + file("results.json"));
  s.at(10, "tap-node over_restart");
  s.at(1, "wait-scene minigame_level_restart 300");
  s.at(1, "wait-scene minigame_2048 300");
  s.at(20, "report " + file("again.json"));
  auto again = board_after(s);
  ASSERT_TRUE(again) << "no board after the restart";
  play_to_loss(s, *again);
  s.at(1, "wait-node over_group 600");
  s.at(30, "report " + file("results_again.json"));
  s.at(10, "tap-node over_home");
  s.at(120, "quit");

  fresh_home();
  const e2e::Outcome r = play(s.text, kArgs);
  ASSERT_EQ(r.status, 0) << r.tail();

  bool heard = false;
  const Json sliding = e2e::read_json(file("sliding.json"));
  for (const auto& sound : sliding["sounds"]) heard |= sound.value("id", "") == "move_2048";
  EXPECT_TRUE(heard) << "the swipe was silent";
  const Json at_deep = e2e::read_json(file("deep.json"));
  EXPECT_EQ(tiles_play::board_of(at_deep), deep) << "the run met the board its probes met";
  EXPECT_TRUE(tiles_play::values_of(at_deep).count(1024));

  const Json offer = e2e::read_json(file("continue.json"));
  EXPECT_TRUE(e2e::node(offer, "continue_group").is_object()) << "the loss offers a continue for the diamond";
  expect_whole_board(offer);

  const Json results = e2e::read_json(file("results.json"));
  ASSERT_TRUE(e2e::node(results, "over_group").is_object()) << "no results after the loss";
  expect_whole_board(results);
  EXPECT_EQ(e2e::stat(results, "diamonds"), 0) << "the continue took the diamond";
  const Json best = e2e::read_json(file("documents/scores.dat"));
  const double score = best.value("minigame_2048", 0.0);
  EXPECT_GE(score, 8192) << "a 1024 joined even from fours alone scores 8192";
  EXPECT_EQ(e2e::node(results, "end_score").value("text", ""), std::to_string(static_cast<long>(score)));

  const Json fresh = e2e::read_json(file("again.json"));
  EXPECT_EQ(fresh["scene"]["current"], "minigame_2048");
  EXPECT_EQ(tiles_play::values_of(fresh), (std::set<int>{2})) << "the restart deals a fresh board";
  const Json results_again = e2e::read_json(file("results_again.json"));
  EXPECT_TRUE(e2e::node(results_again, "over_group").is_object());
  expect_whole_board(results_again);
  EXPECT_EQ(r.report["scene"]["current"], "minigame_choose_menu") << "home from the results";
  EXPECT_TRUE(e2e::log_lines(r.report, "WARNING").empty()) << r.report["log"].dump();
  expect_whole(r);
}

}  // namespace
