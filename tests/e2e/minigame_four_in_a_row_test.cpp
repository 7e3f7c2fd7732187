// Four in a row played through the game binary from the games menu: the
// setup panel set to easy, a seeded match against the computer played to its
// end, the result dialog with the coins credited, and "fir.json" kept.
#include <string>

#include "tests/e2e/e2e.hpp"

class FourInARow : public e2e::Case {};

TEST_F(FourInARow, MenuToAMatchAgainstTheComputer) {
  save_game({{"tutorial_mode", false}}, {{"coins", 100}, {"level", 20}});
  const std::string panel = file("panel.json"), done = file("done.json");
  std::string script =
      "at 0 wait-scene minigame_choose_menu 900\n"
      "at 10 tap-node scene_button_16\n"
      "at 20 wait-scene minigame_four_in_a_row 300\n"
      "at 40 report " + panel + "\n"
      "at 50 tap-node level_area_1\n"
      "at 60 tap-node button_play\n";
  // One tap on a column every 2.5 s, across the board; a tap while the
  // computer moves or a token falls drops nothing.
  for (int i = 0; i < 28; ++i)
    script += "at " + std::to_string(120 + 150 * i) + " tap-node touch_column_" + std::to_string(1 + (i * 3) % 7) + "\n";
  script += "at 4400 tap 20 300\n"
            "at 4500 report " + done + "\n"
            "at 4510 quit\n";
  e2e::Outcome r = play(script, "--url pomsi://open?scene=minigames --seed 7");
  ASSERT_EQ(r.status, 0) << r.output.substr(r.output.size() > 4000 ? r.output.size() - 4000 : 0);

  e2e::Json a = e2e::read_json(panel);
  EXPECT_EQ(a["scene"]["current"], "minigame_four_in_a_row");
  EXPECT_EQ(a["scene"]["previous"], "minigame_choose_menu");
  EXPECT_FALSE(e2e::node(a, "setup_panel").is_null());

  e2e::Json b = e2e::read_json(done);
  ASSERT_FALSE(e2e::node(b, "result_dialog").is_null()) << "the match did not end";
  const double earned = e2e::stat(b, "coins") - 100;
  // A win at easy pays 24, a draw 12, a loss 4.
  EXPECT_TRUE(earned == 24 || earned == 12 || earned == 4) << earned;
  e2e::Json fir = e2e::read_json(file("documents/fir.json"));
  EXPECT_EQ(fir["mode"], "single");
  EXPECT_EQ(fir["difficulty"], 1);
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}
