// Stick hero played through the game binary from the games menu: a stick
// held to the first tower's top and a crossing, then one held far too long
// and a fall, no continue to pay for, and the results with the coins and
// "scores.dat".
#include <string>

#include "tests/e2e/e2e.hpp"

class StickHero : public e2e::Case {};

TEST_F(StickHero, MenuToACrossingAFallAndTheResults) {
  save_game({{"tutorial_mode", false}}, {{"coins", 100}, {"level", 20}, {"diamonds", 0}});
  const std::string start = file("start.json"), crossed = file("crossed.json"), results = file("results.json");
  // The seed-7 round's first tower (read once from a report) is 67 wide at
  // x 178: its top runs from 102 to 169 points past the hero. A stick held
  // 60 frames, two points a frame, ends on it, away from its middle.
  const int hold = 60;
  std::string script =
      "at 0 wait-scene minigame_choose_menu 900\n"
      "at 5 report " + file("menu.json") + "\n"
      "at 6 drag 240 260 240 110 20\n"
      "at 60 tap-node scene_button_22\n"
      "at 70 wait-scene minigame_stick_hero 300\n"
      "at 90 report " + start + "\n"
      "at 110 touch began 240 160\n"
      "at " + std::to_string(110 + hold) + " touch ended 240 160\n"
      "at 450 report " + crossed + "\n"
      "at 470 touch began 240 160\n"
      "at 650 touch ended 240 160\n"
      "at 1250 report " + results + "\n"
      "at 1260 quit\n";
  e2e::Outcome r = play(script, "--url pomsi://open?scene=minigames --seed 7");
  ASSERT_EQ(r.status, 0) << r.tail();
  e2e::Json a = e2e::read_json(start);
  EXPECT_EQ(a["scene"]["current"], "minigame_stick_hero");
  EXPECT_EQ(a["scene"]["previous"], "minigame_choose_menu");
  EXPECT_EQ(e2e::node(a, "stick_tower_2")["x"], 178);
  e2e::Json b = e2e::read_json(crossed);
  EXPECT_EQ(e2e::node(b, "score_text")["text"], "1");
  e2e::Json c = e2e::read_json(results);
  ASSERT_FALSE(e2e::node(c, "over_group").is_null());
  EXPECT_EQ(e2e::read_json(file("documents/scores.dat")).value("minigame_stick_hero", 0.0), 1);
  EXPECT_EQ(e2e::stat(c, "coins"), 100);  // floor(1 x 64 / 100) = 0
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}
