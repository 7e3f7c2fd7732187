// Golf through the game binary from the games menu: a held shot holed in
// one (the ball back at the counter, the next hole scrolled in, level 2),
// tapped shots given up through the retry bubble down to the last ball, a
// continue for a diamond (3 balls on the same hole), the game over with its
// coins and the best in "scores.dat", and home.
#include <cmath>

#include "tests/e2e/e2e.hpp"
#include "tests/e2e/minigame_rounds.hpp"

namespace {

using minigame_rounds::give_up_shot;

using e2e::node_text;

}  // namespace

class Golf : public e2e::Case {};

// Golf is the 27th icon of the menu, below its first screen.
TEST_F(Golf, MenuToAHoleInOneLostBallsContinueResultsAndHome) {
  save_game({{"tutorial_mode", false}}, {{"diamonds", 1}, {"coins", 100}, {"level", 20}});
  const std::string holed = file("holed.json"), last = file("last.json"), offer = file("offer.json"),
                    continued = file("continued.json"), results = file("results.json");
  std::string script =
      "at 0 wait-scene minigame_choose_menu 900\n"
      "at 12 drag 300 280 300 100 10\n"
      "at 80 tap-node scene_button_27\n"
      "at 90 wait-scene minigame_golf 300\n"
      // Begun as the aim swings past the seed-7 first hole's line, held for 33
      // frames (over 300 ms, so the release swings) to its power.
      "at 120 touch began 240 60 3\n"
      "at 153 touch ended 240 60 3\n"
      "at 690 report " + holed + "\n";
  int at = 700;
  for (int ball = 1; ball <= 10; ++ball, at += 330) {
    if (ball == 10) script += "at " + std::to_string(at) + " report " + last + "\n";
    script += give_up_shot(at + 1);
  }
  script += "at " + std::to_string(at) + " report " + offer + "\n";
  script += "at " + std::to_string(at + 10) + " tap-node cnt_price_button\n";
  script += "at " + std::to_string(at + 80) + " report " + continued + "\n";
  at += 100;
  for (int ball = 1; ball <= 3; ++ball, at += 330) script += give_up_shot(at);
  script += "at " + std::to_string(at + 200) + " report " + results + "\n";
  script += "at " + std::to_string(at + 210) + " tap-node over_home\n";
  script += "at " + std::to_string(at + 220) + " wait-scene minigame_choose_menu 300\n";
  script += "at " + std::to_string(at + 230) + " quit\n";
  e2e::Outcome r = play(script, "--url pomsi://open?scene=minigames --seed 7");
  ASSERT_EQ(r.status, 0) << r.tail();

  // The hole in one: 15 for the hole and 45 more, the ball back, hole 2.
  e2e::Json h = e2e::read_json(holed);
  EXPECT_EQ(h["scene"]["current"], "minigame_golf");
  EXPECT_EQ(h["scene"]["previous"], "minigame_choose_menu");
  for (const char* n : {"aiming_line", "ball", "pomsi_character", "flag", "hole_image", "background"})
    EXPECT_FALSE(e2e::node(h, n).is_null()) << n;
  EXPECT_EQ(node_text(h, "score_text"), "60");
  EXPECT_EQ(node_text(h, "balls_text"), "x 10");
  EXPECT_NE(node_text(h, "level_text").find('2'), std::string::npos) << node_text(h, "level_text");

  EXPECT_EQ(node_text(e2e::read_json(last), "balls_text"), "x 1");
  e2e::Json o = e2e::read_json(offer);
  EXPECT_FALSE(e2e::node(o, "continue_group").is_null());
  EXPECT_EQ(e2e::stat(o, "diamonds"), 1);
  e2e::Json c = e2e::read_json(continued);
  EXPECT_EQ(e2e::stat(c, "diamonds"), 0);
  EXPECT_EQ(node_text(c, "balls_text"), "x 3");
  EXPECT_NE(node_text(c, "level_text").find('2'), std::string::npos) << "the continue stays on the hole";

  // Game over: floor(60 x 8.5 / 100) = 5 coins, the best stored.
  e2e::Json res = e2e::read_json(results);
  ASSERT_FALSE(e2e::node(res, "over_group").is_null());
  EXPECT_EQ(node_text(res, "end_score"), "60");
  EXPECT_EQ(e2e::stat(res, "coins"), 100 + std::floor(60 * 8.5 / 100));
  EXPECT_EQ(e2e::read_json(file("documents/scores.dat")).value("minigame_golf", 0.0), 60);
  EXPECT_EQ(r.report["scene"]["current"], "minigame_choose_menu");
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

// Drawn on the GL renderer: a hole with its aiming line, cup, flag and cactuses.
TEST_F(Golf, AHoleDrawn) {
  save_game({{"tutorial_mode", false}});
  const std::string shot = file("golf.png");
  e2e::Outcome r = play("at 0 wait-scene minigame_golf 900\nat 60 screenshot " + shot + "\nat 61 quit\n",
                        "--scene minigame_golf --seed 7", /*gl=*/true);
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_TRUE(std::filesystem::exists(shot));
  EXPECT_GT(std::filesystem::file_size(shot), 1000u);
}
