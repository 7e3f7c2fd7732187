// Fish ninja, cheese builder and pop balloons played through the game
// binary from the games menu: a seeded round of swipes, drops or taps, and
// the results with the coins by the game's multiply and "scores.dat".
#include <cmath>
#include <string>

#include "tests/e2e/e2e.hpp"
#include "tests/e2e/minigame_rounds.hpp"

class Arcade : public e2e::Case {
 protected:
  // Opens the game by its menu button, plays `moves` from frame 220 on and
  // reports at the start, after the moves (then `after` runs) and at the end.
  e2e::Outcome round(const std::string& button, const std::string& scene, const std::string& moves,
                     int end_of_moves, const std::string& after, int end) {
    const std::string script = "at 0 wait-scene minigame_choose_menu 900\n"
                               "at 10 tap-node " + button + "\n"
                               "at 20 wait-scene " + scene + " 300\n"
                               "at 40 report " + file("start.json") + "\n" + moves +
                               "at " + std::to_string(end_of_moves) + " report " + file("played.json") + "\n" + after +
                               "at " + std::to_string(end) + " report " + file("end.json") + "\n" +
                               "at " + std::to_string(end + 5) + " quit\n";
    return play(script, "--url pomsi://open?scene=minigames --seed 7");
  }
  void expect_entered(const std::string& scene) {
    e2e::Json a = e2e::read_json(file("start.json"));
    EXPECT_EQ(a["scene"]["current"], scene);
    EXPECT_EQ(a["scene"]["previous"], "minigame_choose_menu");
  }
  double best(const std::string& scene) {
    return e2e::read_json(file("documents/scores.dat")).value(scene, 0.0);
  }
};

TEST_F(Arcade, FishNinjaSwipesToTheResults) {
  save_game({{"tutorial_mode", false}}, {{"coins", 100}, {"level", 20}});
  // Strokes across the water's edge, four heights in turn, for 20 seconds;
  // then the pause popup's quit.
  std::string moves;
  int f = 220;
  for (int i = 0; i < 40; ++i, f += 30) moves += minigame_rounds::stroke(f, 110 + (i % 4) * 30);
  // A shock from the last stroke holds the pause for 700 ms: the pause waits a second.
  const std::string after = "at " + std::to_string(f + 60) + " tap-node pause_button\n" + "at " +
                            std::to_string(f + 100) + " tap-node pause_confirm_quit\n";
  e2e::Outcome r = round("scene_button_6", "minigame_fish_ninja", moves, f, after, f + 300);
  ASSERT_EQ(r.status, 0) << r.tail();
  expect_entered("minigame_fish_ninja");
  e2e::Json c = e2e::read_json(file("end.json"));
  ASSERT_FALSE(e2e::node(c, "over_group").is_null()) << "no results";
  const double score = best("minigame_fish_ninja");
  EXPECT_GT(score, 0);
  EXPECT_EQ(e2e::stat(c, "coins"), 100 + std::floor(score * 3.3 / 100));
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

TEST_F(Arcade, CheeseBuilderDropsToTheEnd) {
  save_game({{"tutorial_mode", false}}, {{"coins", 100}, {"level", 20}, {"diamonds", 0}});
  // A drop every 1.3 seconds while the hand swings: some land, some miss,
  // until the last heart is gone; no continue is bought.
  std::string moves;
  int f = 220;
  for (int i = 0; i < 60; ++i, f += 78) moves += "at " + std::to_string(f) + " tap 240 250\n";
  e2e::Outcome r = round("scene_button_4", "minigame_cheese_builder", moves, f, "", f + 900);
  ASSERT_EQ(r.status, 0) << r.tail();
  expect_entered("minigame_cheese_builder");
  e2e::Json c = e2e::read_json(file("end.json"));
  ASSERT_FALSE(e2e::node(c, "over_group").is_null()) << "no results";
  const double score = best("minigame_cheese_builder");
  EXPECT_GT(score, 0);
  EXPECT_EQ(e2e::stat(c, "coins"), 100 + std::floor(score * 5 / 100));
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

TEST_F(Arcade, PopBalloonsTapsToTheResults) {
  save_game({{"tutorial_mode", false}}, {{"coins", 100}, {"level", 20}});
  // Taps over a grid of the sky for 15 seconds, then the pause popup's quit.
  std::string moves;
  int f = 220;
  for (int i = 0; i < 150; ++i, f += 6) {
    const int x = 60 + (i * 37) % 360, y = 60 + (i * 53) % 220;
    moves += "at " + std::to_string(f) + " tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
  }
  const std::string after = "at " + std::to_string(f + 5) + " tap-node pause_button\n" + "at " +
                            std::to_string(f + 40) + " tap-node pause_confirm_quit\n";
  e2e::Outcome r = round("scene_button_12", "minigame_pop_balloons", moves, f, after, f + 300);
  ASSERT_EQ(r.status, 0) << r.tail();
  expect_entered("minigame_pop_balloons");
  e2e::Json c = e2e::read_json(file("end.json"));
  ASSERT_FALSE(e2e::node(c, "over_group").is_null()) << "no results";
  const double score = best("minigame_pop_balloons");
  EXPECT_GT(score, 0);
  EXPECT_EQ(e2e::stat(c, "coins"), 100 + std::floor(score * 6.7 / 100));
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}
