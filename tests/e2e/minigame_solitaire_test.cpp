// Solitaire played through the game binary from the games menu: a seeded
// deal played by drawing the whole pile and trying every column after each
// draw, to its end under the minigame interface: the results pay the
// score's coins and keep the best score.
#include <string>

#include "tests/e2e/e2e.hpp"

class Solitaire : public e2e::Case {};

TEST_F(Solitaire, MenuToTheEndOfADeal) {
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}}, {{"coins", 100}, {"level", 20}, {"diamonds", 0}});
  const std::string board = file("board.json"), end = file("end.json"), paid = file("paid.json");
  std::string script =
      "at 0 wait-scene home_kitchen 900\n"
      "at 5 tap-node button_games\n"
      "at 6 wait-scene minigame_choose_menu 300\n"
      "at 10 drag 240 290 240 30 20\n"
      "at 40 drag 240 290 240 30 20\n"
      "at 80 tap-node scene_button_26\n"
      "at 90 wait-scene minigame_solitaire 300\n"
      "at 100 report " + board + "\n";
  int t = 110;
  for (int round = 0; round < 18; ++round) {
    script += "at " + std::to_string(t) + " tap 195 257\n";
    t += 45;
    for (int pass = 0; pass < 3; ++pass)
      for (int i = 1; i <= 6; ++i) {
        script += "at " + std::to_string(t) + " tap " + std::to_string(240 - (i * 78 - 273)) + " 130\n";
        t += 55;
      }
  }
  script += "at " + std::to_string(t + 200) + " report " + end + "\n";
  e2e::Outcome r = play(script + "at " + std::to_string(t + 201) + " quit\n", "--seed 7");
  ASSERT_EQ(r.status, 0) << r.output.substr(r.output.size() > 3000 ? r.output.size() - 3000 : 0);
  e2e::Json a = e2e::read_json(board);
  EXPECT_EQ(a["scene"]["previous"], "minigame_choose_menu");
  EXPECT_FALSE(e2e::node(a, "draw_deck_counter").is_null());
  // The deal ended (lost, with no diamonds for a continue), the results
  // paid the score's coins and kept the best; the later taps went home.
  e2e::Json b = e2e::read_json(end);
  EXPECT_EQ(b["scene"]["previous"], "minigame_solitaire");
  e2e::Json scores = e2e::read_json(file("documents/scores.dat"));
  const double best = scores.value("minigame_solitaire", 0.0);
  EXPECT_GT(best, 0) << scores.dump();
  EXPECT_EQ(e2e::stat(b, "coins") - 100, static_cast<int>(best * 1.9 / 100));
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}
