// Air hockey played through the game binary from the games menu: the setup
// panel set to easy, a seeded match against the computer in which the
// player only nudges each resting puck across the centre line and then
// waits in a corner, the result dialog with the coins credited, and
// "air_hockey.json" kept.
#include <set>
#include <string>

#include "tests/e2e/e2e.hpp"
#include "tests/e2e/minigame_rounds.hpp"

class AirHockey : public e2e::Case {};

TEST_F(AirHockey, MenuToAMatchAgainstTheComputer) {
  save_game({{"tutorial_mode", false}}, {{"coins", 100}, {"level", 20}});
  const std::string panel = file("panel.json"), match = file("match.json"), done = file("done.json");
  std::string script =
      "at 0 wait-scene minigame_choose_menu 900\n"
      "at 6 drag 240 260 240 60 20\n"
      "at 40 drag 240 260 240 60 20\n"
      "at 80 tap-node scene_button_28\n"
      "at 90 wait-scene minigame_air_hockey 300\n"
      "at 110 report " + panel + "\n"
      "at 120 tap-node level_area_1\n"
      "at 130 tap-node button_play\n"
      "at 170 report " + match + "\n";
  // Every four seconds: from the corner (or, the first time, from home) the
  // striker comes down slowly through the centre line's resting pucks and
  // goes back up.
  int at = 180;
  for (int i = 0; i < 60; ++i, at += 240) script += minigame_rounds::hockey_push(at, i == 0);
  script += "at " + std::to_string(at) + " report " + done + "\n" + "at " + std::to_string(at + 5) + " quit\n";
  e2e::Outcome r = play(script, "--url pomsi://open?scene=minigames --seed 7");
  ASSERT_EQ(r.status, 0) << r.tail();

  e2e::Json a = e2e::read_json(panel);
  EXPECT_EQ(a["scene"]["current"], "minigame_air_hockey");
  EXPECT_EQ(a["scene"]["previous"], "minigame_choose_menu");
  EXPECT_FALSE(e2e::node(a, "setup_panel").is_null());
  e2e::Json b = e2e::read_json(match);
  EXPECT_FALSE(e2e::node(b, "hockey_map").is_null());
  EXPECT_FALSE(e2e::node(b, "ball").is_null());
  EXPECT_TRUE(e2e::node(b, "setup_panel").is_null());

  e2e::Json c = e2e::read_json(done);
  ASSERT_FALSE(e2e::node(c, "result_dialog").is_null()) << "the match did not end";
  ASSERT_FALSE(e2e::node(c, "winner_striker").is_null());
  // Named, like the other versus games' winners: by its striker's colour.
  const std::string name = e2e::node_text(c, "winner_name");
  static const std::set<std::string> kLines = {"Pink wins!",   "Blue wins!", "Orange wins!",
                                                "Purple wins!", "Red wins!",  "Green wins!"};
  EXPECT_TRUE(kLines.count(name)) << name;
  const double earned = e2e::stat(c, "coins") - 100;
  // The seeded match is the computer's: a loss at easy pays 5 (a win 10).
  EXPECT_EQ(earned, 5);
  e2e::Json saved = e2e::read_json(file("documents/air_hockey.json"));
  EXPECT_EQ(saved["mode"], "single");
  EXPECT_EQ(saved["difficulty"], 1);
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}
