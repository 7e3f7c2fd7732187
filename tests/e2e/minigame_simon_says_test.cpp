// Simon says played through the game binary from the games menu: the first
// step read from the spotlight that shines in the report, repeated by a
// tap; then three taps on another pet lose the three hearts, and with no
// diamond for a continue the round ends on the results.
#include <cmath>

#include "tests/e2e/e2e.hpp"

namespace {

const char* kToSimon =
    "at 0 wait-scene minigame_choose_menu 900\n"
    "at 10 tap-node scene_button_14\n"
    "at 20 wait-scene minigame_simon_says 300\n";
const char* kPets[] = {"bass", "vocal", "saxophone", "guitar"};
std::string tap_pet(long at, int pet) {
  return "at " + std::to_string(at) + " tap-node ss_cat_" + kPets[pet - 1] + "\n";
}

}  // namespace

class SimonSays : public e2e::Case {};

TEST_F(SimonSays, MenuToARepeatThenThreeMistakes) {
  save_game({{"tutorial_mode", false}}, {{"coins", 100}, {"diamonds", 0}, {"level", 5}});
  const std::string seen = file("seen.json");
  // The curtain rises for 2.5 s, the first step starts 1.2 s later.
  e2e::Outcome first = play(std::string(kToSimon) + "at 250 report " + seen + "\n", "--url pomsi://open?scene=minigames --seed 8");
  ASSERT_EQ(first.status, 0) << first.tail(3000);
  e2e::Json a = e2e::read_json(seen);
  ASSERT_EQ(a["scene"]["current"], "minigame_simon_says");
  EXPECT_EQ(a["scene"]["previous"], "minigame_choose_menu");
  int step = 0;
  for (int i = 0; i < 4; ++i) {
    auto light = e2e::node(a, std::string("ss_light_") + kPets[i]);
    if (!light.is_null() && light["alpha"].get<double>() > 0.5) step = i + 1;
  }
  ASSERT_NE(step, 0) << "no spotlight shines during the first step";
  const int wrong = step % 4 + 1;

  clear_home();
  save_game({{"tutorial_mode", false}}, {{"coins", 100}, {"diamonds", 0}, {"level", 5}});
  const std::string scored = file("scored.json"), results = file("results.json");
  std::string script = std::string(kToSimon) + tap_pet(330, step) + "at 480 report " + scored + "\n";
  // Each try: the two-step playback (up to 3.6 s) then the wrong first tap.
  for (long at : {670, 1030, 1390}) script += tap_pet(at, wrong);
  script += "at 1840 report " + results + "\nat 1850 quit\n";
  e2e::Outcome r = play(script, "--url pomsi://open?scene=minigames --seed 8");
  ASSERT_EQ(r.status, 0) << r.tail(3000);

  EXPECT_EQ(e2e::node(e2e::read_json(scored), "score_text")["text"], "50");
  e2e::Json res = e2e::read_json(results);
  ASSERT_FALSE(e2e::node(res, "over_group").is_null()) << res["scene"].dump();
  EXPECT_EQ(e2e::read_json(file("documents/scores.dat")).value("minigame_simon_says", 0.0), 50);
  EXPECT_EQ(e2e::stat(res, "coins"), 100 + std::floor(50 * 4.6 / 100));
  EXPECT_GE(e2e::stat(res, "coins"), 102);
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}
