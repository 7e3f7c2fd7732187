// Timbercat played through the game binary from the games menu: twenty good
// taps past two clocks, a tap on the empty side and a fall, no continue to
// pay for, and the results with the coins and "scores.dat".
#include <string>

#include "tests/e2e/e2e.hpp"

class Timbercat : public e2e::Case {};

TEST_F(Timbercat, MenuToAClimbAFallAndTheResults) {
  save_game({{"tutorial_mode", false}}, {{"coins", 100}, {"level", 20}, {"diamonds", 0}});
  const std::string start = file("start.json"), climbed = file("climbed.json"), results = file("results.json");
  // The good sides of the seed-7 round's first 21 heights (read once from a
  // report of its branches); the 21st is tapped on the wrong side.
  const std::string sides = "LRRLLLRLRRRLLLRRLRRLR";
  std::string script =
      "at 0 wait-scene minigame_choose_menu 900\n"
      "at 6 drag 240 260 240 110 20\n"
      "at 60 tap-node scene_button_25\n"
      "at 70 wait-scene minigame_timbercat 300\n"
      "at 90 report " + start + "\n";
  int at = 110;
  for (std::size_t i = 0; i < sides.size(); ++i, at += 10) {
    const bool right = (sides[i] == 'R') != (i + 1 == sides.size());
    const std::string x = right ? "380" : "100";
    script += "at " + std::to_string(at) + " touch began " + x + " 200\n";
    script += "at " + std::to_string(at + 2) + " touch ended " + x + " 200\n";
    if (i + 2 == sides.size()) script += "at " + std::to_string(at + 5) + " report " + climbed + "\n";
  }
  script += "at " + std::to_string(at + 600) + " report " + results + "\n";
  script += "at " + std::to_string(at + 610) + " quit\n";
  e2e::Outcome r = play(script, "--url pomsi://open?scene=minigames --seed 7");
  ASSERT_EQ(r.status, 0) << r.tail();
  e2e::Json a = e2e::read_json(start);
  EXPECT_EQ(a["scene"]["current"], "minigame_timbercat");
  EXPECT_EQ(a["scene"]["previous"], "minigame_choose_menu");
  EXPECT_EQ(e2e::node(a, "branch_1")["x"], 53);  // left of the trunk: its box from 218 - 165
  e2e::Json b = e2e::read_json(climbed);
  EXPECT_EQ(e2e::node(b, "score_text")["text"], "20");
  e2e::Json c = e2e::read_json(results);
  ASSERT_FALSE(e2e::node(c, "over_group").is_null());
  EXPECT_EQ(e2e::read_json(file("documents/scores.dat")).value("minigame_timbercat", 0.0), 20);
  EXPECT_EQ(e2e::stat(c, "coins"), 101);  // floor(20 x 5.8 / 100) = 1
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}
