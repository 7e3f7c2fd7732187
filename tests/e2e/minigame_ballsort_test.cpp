// Ball sort played through the game binary from the games menu: easy
// chosen on the panel, the dealt level read from the report and solved by
// taps a solver picks (the same seed deals it again), then home from the
// level-done popup to the results with the coins of the level's points.
#include <cmath>

#include "tests/e2e/ballsort_play.hpp"

using ballsort_play::kToBallsort;
using ballsort_play::tubes_of;

class Ballsort : public e2e::Case {};

TEST_F(Ballsort, MenuToASolvedLevelThenHomeFromTheLevelDonePopup) {
  save_game({{"tutorial_mode", false}}, {{"coins", 100}, {"level", 4}});
  const std::string dealt = file("dealt.json");
  e2e::Outcome first = play(std::string(kToBallsort) + "at 260 report " + dealt + "\n", "--url pomsi://open?scene=minigames --seed 6");
  ASSERT_EQ(first.status, 0) << first.tail(3000);
  e2e::Json a = e2e::read_json(dealt);
  ASSERT_EQ(a["scene"]["current"], "minigame_ballsort");
  EXPECT_EQ(a["scene"]["previous"], "minigame_choose_menu");
  EXPECT_EQ(e2e::read_json(file("documents/ballsort.json")), (e2e::Json{{"mode", 1}, {"difficulty", 1}}));
  const auto tubes = tubes_of(a);
  ASSERT_GE(tubes.size(), 4u);
  ASSERT_LE(tubes.size(), 5u);  // easy
  const auto moves = test_support::solve_sort(tubes);
  ASSERT_FALSE(moves.empty());

  clear_home();
  save_game({{"tutorial_mode", false}}, {{"coins", 100}, {"level", 4}});
  std::string script = kToBallsort;
  long at = 260;
  for (auto [from, to] : moves) {
    script += "at " + std::to_string(at) + " tap-node tube_" + std::to_string(from + 1) + "\n";
    script += "at " + std::to_string(at + 45) + " tap-node tube_" + std::to_string(to + 1) + "\n";
    at += 110;
  }
  const std::string popup = file("popup.json"), results = file("results.json");
  script += "at " + std::to_string(at + 240) + " report " + popup + "\n";
  script += "at " + std::to_string(at + 250) + " tap-node level_done_home\n";
  script += "at " + std::to_string(at + 400) + " report " + results + "\nat " + std::to_string(at + 410) + " quit\n";
  e2e::Outcome r = play(script, "--url pomsi://open?scene=minigames --seed 6");
  ASSERT_EQ(r.status, 0) << r.tail(3000);

  e2e::Json p = e2e::read_json(popup);
  ASSERT_FALSE(e2e::node(p, "level_done_group").is_null()) << "no level-done popup";
  const double score = std::stod(e2e::node(p, "score_text")["text"].get<std::string>());
  EXPECT_TRUE(score == 100 || score == 150) << score;

  e2e::Json res = e2e::read_json(results);
  ASSERT_FALSE(e2e::node(res, "over_group").is_null()) << res["scene"].dump();
  EXPECT_EQ(e2e::read_json(file("documents/scores.dat")).value("minigame_ballsort", 0.0), score);
  EXPECT_EQ(e2e::stat(res, "coins"), 100 + std::floor(score * 3.3 / 100));
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}
