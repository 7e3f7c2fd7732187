// The space shooter played through the game binary from the games menu: the
// rocket dragged onto the first wave's line shoots it down, then stays put
// until the aimed asteroids and rams have used up its health; no continue to
// pay for, and the results with the coins and "scores.dat".
#include <string>

#include "tests/e2e/e2e.hpp"

class SpaceShooter : public e2e::Case {};

TEST_F(SpaceShooter, MenuToShootingAKillAndTheResults) {
  save_game({{"tutorial_mode", false}}, {{"coins", 100}, {"level", 20}, {"diamonds", 0}});
  const std::string start = file("start.json"), shot = file("shot.json"), results = file("results.json");
  std::string script =
      "at 0 wait-scene minigame_choose_menu 900\n"
      "at 6 drag 240 260 240 110 20\n"
      "at 60 tap-node scene_button_19\n"
      "at 70 wait-scene minigame_space_shooter 300\n"
      "at 120 report " + start + "\n"
      // The rocket from the middle up onto the first wave's line (y 110).
      "at 130 drag 70 160 70 110 10\n"
      "at 600 report " + shot + "\n"
      "at 5000 report " + results + "\n"
      "at 5010 quit\n";
  e2e::Outcome r = play(script, "--url pomsi://open?scene=minigames --seed 7");
  ASSERT_EQ(r.status, 0) << r.tail();
  e2e::Json a = e2e::read_json(start);
  EXPECT_EQ(a["scene"]["current"], "minigame_space_shooter");
  EXPECT_EQ(a["scene"]["previous"], "minigame_choose_menu");
  e2e::Json b = e2e::read_json(shot);
  // The first wave's three UFOs (10 each), maybe an asteroid or two (5 each).
  EXPECT_GE(std::stoi(e2e::node(b, "score_text")["text"].get<std::string>()), 30);
  e2e::Json c = e2e::read_json(results);
  EXPECT_EQ(c["scene"]["current"], "minigame_space_shooter");
  ASSERT_FALSE(e2e::node(c, "over_group").is_null());
  const double best = e2e::read_json(file("documents/scores.dat")).value("minigame_space_shooter", 0.0);
  EXPECT_GE(best, 30);
  EXPECT_EQ(e2e::stat(c, "coins"), 100 + static_cast<int>(best * 1.5 / 100));
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}
