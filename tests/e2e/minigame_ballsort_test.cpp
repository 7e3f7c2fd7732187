// Ball sort played through the game binary from the games menu: easy
// chosen on the panel, the dealt level read from the report and solved by
// taps a solver picks (the same seed deals it again), then home from the
// level-done popup to the results with the coins of the level's points.
#include <algorithm>
#include <cmath>
#include <map>

#include "tests/e2e/e2e.hpp"
#include "tests/support/ballsort_solver.hpp"

namespace {

const char* kToBallsort =
    "at 0 wait-scene minigame_choose_menu 900\n"
    "at 10 tap-node scene_button_9\n"
    "at 20 wait-scene minigame_ballsort 300\n"
    "at 40 tap-node play_button\n";

// The tubes (left to right) with their balls from the bottom up, by the
// places of the tube and ball pictures in the report.
test_support::SortTubes tubes_of(const e2e::Json& report) {
  std::map<float, int> tube_x;  // centre x -> tube number
  std::vector<std::tuple<float, float, int>> balls;
  for (const auto& n : report["nodes"]) {
    const std::string name = n["name"];
    const float cx = n["x"].get<float>() + n["width"].get<float>() / 2, cy = n["y"].get<float>() + n["height"].get<float>() / 2;
    if (name.rfind("tube_", 0) == 0 && name.rfind("tube_touch", 0) != 0) tube_x[cx] = std::stoi(name.substr(5));
    if (name.rfind("ball_", 0) == 0) balls.emplace_back(cx, cy, std::stoi(name.substr(5)));
  }
  test_support::SortTubes t(tube_x.size());
  std::sort(balls.begin(), balls.end(), [](auto& a, auto& b) { return std::get<1>(a) > std::get<1>(b); });
  for (auto& [x, y, colour] : balls) {
    int best = 0;
    float d = 1e9;
    for (auto& [tx, number] : tube_x)
      if (std::fabs(tx - x) < d) d = std::fabs(tx - x), best = number;
    if (best) t[best - 1].push_back(colour);
  }
  return t;
}

}  // namespace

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
