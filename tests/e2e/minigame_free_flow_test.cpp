// Free flow played through the game binary from the games menu: the first
// board read from the report, solved by drags along a solver's paths (one
// straight drag a stretch, each starting where the last ended), the next
// board left to time out, and the results with the coins of the score.
#include <cmath>
#include <map>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/e2e/free_flow_play.hpp"

namespace {

const char* kToFreeFlow =
    "at 0 wait-scene minigame_choose_menu 900\n"
    "at 10 tap-node scene_button_8\n"
    "at 20 wait-scene minigame_free_flow 300\n";

using free_flow_play::board_of;
using free_flow_play::drags;

}  // namespace

class FreeFlow : public e2e::Case {};

TEST_F(FreeFlow, MenuToASolvedFirstBoardThenATimeOut) {
  save_game({{"tutorial_mode", false}}, {{"coins", 100}, {"diamonds", 0}, {"level", 3}});
  const std::string seen = file("seen.json");
  e2e::Outcome first = play(std::string(kToFreeFlow) + "at 40 report " + seen + "\n", "--url pomsi://open?scene=minigames --seed 4");
  ASSERT_EQ(first.status, 0) << first.tail(3000);
  e2e::Json a = e2e::read_json(seen);
  ASSERT_EQ(a["scene"]["current"], "minigame_free_flow");
  EXPECT_EQ(a["scene"]["previous"], "minigame_choose_menu");
  const auto grid = board_of(a, 5);
  const auto paths = test_support::FlowSolver(grid).solve();
  ASSERT_FALSE(paths.empty());

  clear_home();
  save_game({{"tutorial_mode", false}}, {{"coins", 100}, {"diamonds", 0}, {"level", 3}});
  long at = 50;
  std::string script = std::string(kToFreeFlow) + drags(paths, 5, at);
  const std::string solved = file("solved.json"), second = file("second.json"), results = file("results.json");
  script += "at " + std::to_string(at + 80) + " report " + solved + "\n";
  script += "at " + std::to_string(at + 130) + " report " + second + "\n";
  script += "at " + std::to_string(at + 1700) + " report " + results + "\nat " + std::to_string(at + 1710) + " quit\n";
  e2e::Outcome r = play(script, "--url pomsi://open?scene=minigames --seed 4");
  ASSERT_EQ(r.status, 0) << r.tail(3000);

  // One second after the last join the board's 25 points are on the score.
  e2e::Json s = e2e::read_json(solved);
  EXPECT_EQ(e2e::node(s, "score_text")["text"], "25");
  // The next board is on and counted.
  e2e::Json b = e2e::read_json(second);
  EXPECT_FALSE(e2e::node(b, "free_flow_board").is_null());
  const std::string level = e2e::node(b, "level_text")["text"];
  ASSERT_FALSE(level.empty());
  EXPECT_EQ(level.back(), '2') << level;

  // Its 18 s run out; with no diamond the round ends on the results.
  e2e::Json res = e2e::read_json(results);
  ASSERT_FALSE(e2e::node(res, "over_group").is_null()) << res["scene"].dump();
  EXPECT_EQ(e2e::read_json(file("documents/scores.dat")).value("minigame_free_flow", 0.0), 25);
  EXPECT_EQ(e2e::stat(res, "coins"), 100 + std::floor(25 * 5.7 / 100));
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

// With the level-done placement on (through the remote configuration the
// game reads at start), the solved first board opens the level-done popup;
// its play button brings the next board, which then times out.
TEST_F(FreeFlow, LevelDonePopupWhenThePlacementIsOn) {
  auto setup = [&] {
    save_game({{"tutorial_mode", false}}, {{"coins", 100}, {"diamonds", 0}, {"level", 3}});
    std::filesystem::create_directories(file("documents"));
    std::ofstream(file("documents/remote_config.json"))
        << R"({"interstitial_params": "{\"new_placements\": {\"level_done_every\": 1}}"})";
  };
  setup();
  const std::string seen = file("seen.json");
  e2e::Outcome first = play(std::string(kToFreeFlow) + "at 40 report " + seen + "\n", "--url pomsi://open?scene=minigames --seed 4");
  ASSERT_EQ(first.status, 0) << first.tail(3000);
  const auto paths = test_support::FlowSolver(board_of(e2e::read_json(seen), 5)).solve();
  ASSERT_FALSE(paths.empty());

  clear_home();
  setup();
  long at = 50;
  std::string script = std::string(kToFreeFlow) + drags(paths, 5, at);
  const std::string popup = file("popup.json"), second = file("second.json"), results = file("results.json");
  script += "at " + std::to_string(at + 140) + " report " + popup + "\n";
  script += "at " + std::to_string(at + 150) + " tap-node level_done_resume\n";
  script += "at " + std::to_string(at + 200) + " report " + second + "\n";
  script += "at " + std::to_string(at + 1800) + " report " + results + "\nat " + std::to_string(at + 1810) + " quit\n";
  e2e::Outcome r = play(script, "--url pomsi://open?scene=minigames --seed 4");
  ASSERT_EQ(r.status, 0) << r.tail(3000);

  e2e::Json p = e2e::read_json(popup);
  ASSERT_FALSE(e2e::node(p, "level_done_group").is_null()) << "no level-done popup";
  EXPECT_EQ(e2e::node(p, "score_text")["text"], "25");
  e2e::Json b = e2e::read_json(second);
  EXPECT_TRUE(e2e::node(b, "level_done_group").is_null());
  const std::string level = e2e::node(b, "level_text")["text"];
  ASSERT_FALSE(level.empty());
  EXPECT_EQ(level.back(), '2') << level;
  e2e::Json res = e2e::read_json(results);
  ASSERT_FALSE(e2e::node(res, "over_group").is_null()) << res["scene"].dump();
  EXPECT_EQ(e2e::stat(res, "coins"), 100 + std::floor(25 * 5.7 / 100));
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}
