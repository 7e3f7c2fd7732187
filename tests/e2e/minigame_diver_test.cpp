// The diver played through the game binary from the games menu: a finger
// held at the bottom right takes the submarine down to the floor and along
// it past the shells, one at the top brings it up for a breath, then it
// dives again and stays down until the air runs out; no continue to pay
// for, and the results with the coins and "scores.dat".
#include <string>

#include "tests/e2e/e2e.hpp"

class Diver : public e2e::Case {};

TEST_F(Diver, MenuToADiveABreathADrowningAndTheResults) {
  save_game({{"tutorial_mode", false}}, {{"coins", 100}, {"level", 20}, {"diamonds", 0}});
  const std::string start = file("start.json"), down = file("down.json"), up = file("up.json"),
                    drowned = file("drowned.json"), results = file("results.json");
  // Down from the start near the island to the floor, along it to the left
  // past a shell (the seed-7 field, found by playing it), up for a breath,
  // then a short dive and a wait under water until the air runs out.
  std::string script =
      "at 0 wait-scene minigame_choose_menu 900\n"
      "at 6 drag 240 260 240 110 20\n"
      "at 60 tap-node scene_button_24\n"
      "at 70 wait-scene minigame_diver 300\n"
      "at 90 report " + start + "\n"
      "at 100 touch began 240 315\n"
      "at 700 touch ended 240 315\n"
      "at 710 touch began 10 300\n"
      "at 790 touch ended 10 300\n"
      "at 791 report " + down + "\n"
      "at 792 touch began 100 5\n"
      "at 1400 touch ended 100 5\n"
      "at 1401 report " + up + "\n"
      "at 1410 touch began 240 250\n"
      "at 1470 touch ended 240 250\n"
      "at 3430 report " + drowned + "\n"
      "at 3800 report " + results + "\n"
      "at 3810 quit\n";
  e2e::Outcome r = play(script, "--url pomsi://open?scene=minigames --seed 7");
  ASSERT_EQ(r.status, 0) << r.tail();
  e2e::Json a = e2e::read_json(start);
  EXPECT_EQ(a["scene"]["current"], "minigame_diver");
  EXPECT_EQ(a["scene"]["previous"], "minigame_choose_menu");
  EXPECT_FALSE(e2e::node(a, "submarine").is_null());
  e2e::Json b = e2e::read_json(down);
  const int score = std::stoi(e2e::node(b, "score_text")["text"].get<std::string>());
  EXPECT_GE(score, 10);  // a shell taken on the way along the floor
  EXPECT_LT(e2e::node(b, "bar_fill")["width"].get<double>(), 150);
  e2e::Json u = e2e::read_json(up);
  EXPECT_EQ(e2e::node(u, "bar_fill")["width"], 150);  // full again at the surface
  e2e::Json d = e2e::read_json(drowned);
  EXPECT_LT(e2e::node(d, "bar_fill")["width"].get<double>(), 1);
  e2e::Json c = e2e::read_json(results);
  EXPECT_EQ(c["scene"]["current"], "minigame_diver");
  ASSERT_FALSE(e2e::node(c, "over_group").is_null());
  const double best = e2e::read_json(file("documents/scores.dat")).value("minigame_diver", 0.0);
  EXPECT_GE(best, score);
  EXPECT_EQ(e2e::stat(c, "coins"), 100 + static_cast<int>(best * 20.2 / 100));
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}
