// Paint played through the game binary from the games menu: five grids
// cleared by taps on the heads of the second colour (each read from the
// report of the run before, replayed with the same seed), then the time
// bar runs out and the results pay the coins of the score.
#include <cmath>

#include "tests/e2e/e2e.hpp"
#include "tests/e2e/paint_play.hpp"

namespace {

const char* kToPaint =
    "at 0 wait-scene minigame_choose_menu 900\n"
    "at 10 tap-node scene_button_10\n"
    "at 20 wait-scene minigame_paint 300\n";

}  // namespace

class Paint : public e2e::Case {};

TEST_F(Paint, MenuToFiveClearsThenTheTimeRunsOut) {
  std::string taps;
  long at = 60;
  const std::string seen = file("seen.json");
  for (int grid = 1; grid <= 5; ++grid) {
    clear_home();
    save_game({{"tutorial_mode", false}}, {{"coins", 100}, {"diamonds", 0}});
    e2e::Outcome r = play(std::string(kToPaint) + taps + "at " + std::to_string(at) + " report " + seen + "\n",
                          "--url pomsi://open?scene=minigames --seed 9");
    ASSERT_EQ(r.status, 0) << r.tail(3000);
    e2e::Json rep = e2e::read_json(seen);
    ASSERT_EQ(rep["scene"]["current"], "minigame_paint");
    if (grid == 1) { EXPECT_EQ(rep["scene"]["previous"], "minigame_choose_menu"); }
    const auto heads = paint_play::second_colour_heads(rep);
    ASSERT_FALSE(heads.empty()) << "grid " << grid;
    for (const auto& name : heads) {
      taps += "at " + std::to_string(at) + " tap-node " + name + "\n";
      at += 4;
    }
    at += 30;  // the next grid pops in
  }
  // The last run: the fifth clear, then the time bar (15 s and a second a
  // clear) runs out; with no diamond the continue offer times out too.
  clear_home();
  save_game({{"tutorial_mode", false}}, {{"coins", 100}, {"diamonds", 0}});
  const std::string cleared = file("cleared.json"), results = file("results.json");
  e2e::Outcome r = play(std::string(kToPaint) + taps + "at " + std::to_string(at) + " report " + cleared + "\n" +
                            "at 1800 report " + results + "\nat 1810 quit\n",
                        "--url pomsi://open?scene=minigames --seed 9");
  ASSERT_EQ(r.status, 0) << r.tail(3000);
  e2e::Json c = e2e::read_json(cleared);
  const double score = std::stod(e2e::node(c, "score_text")["text"].get<std::string>());
  EXPECT_GE(score, 5 * (4 + 6 + 8 + 12 + 20));
  e2e::Json res = e2e::read_json(results);
  ASSERT_FALSE(e2e::node(res, "over_group").is_null()) << res["scene"].dump();
  EXPECT_EQ(e2e::read_json(file("documents/scores.dat")).value("minigame_paint", 0.0), score);
  EXPECT_EQ(e2e::stat(res, "coins"), 100 + std::floor(score * 0.7 / 100));
  EXPECT_GE(e2e::stat(res, "coins"), 101);
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}
