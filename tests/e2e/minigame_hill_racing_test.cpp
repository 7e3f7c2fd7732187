// Hill racing through the game binary from the games menu: the gas held
// over the first hills takes coins and a fuel can until the car lands on its
// roof (the pet thrown out, the continue offered about 2.45 s later); a
// continue for a diamond sets it upright with a full tank; left at rest the
// tank runs dry; the game over pays floor(score x 1.4 / 100) coins and keeps
// the best; a restart starts afresh, and home leads back to the menu.
#include <cmath>

#include "tests/e2e/e2e.hpp"

namespace {

using e2e::node_text;
bool shown(const e2e::Json& report, const std::string& name) { return !e2e::node(report, name).is_null(); }
double bar(const e2e::Json& report) { return e2e::node(report, "bar_fill").value("width", 0.0); }

}  // namespace

class HillRacing : public e2e::Case {};

// Hill racing is the 23rd icon of the menu, below its first screen.
TEST_F(HillRacing, MenuToCoinsAFuelCanACrashAContinueAnEmptyTankResultsRestartAndHome) {
  save_game({{"tutorial_mode", false}}, {{"diamonds", 1}, {"coins", 100}, {"level", 20}});
  std::string script =
      "at 0 wait-scene minigame_choose_menu 900\n"
      "at 12 drag 300 280 300 100 10\n"
      "at 80 tap-node scene_button_23\n"
      "at 90 wait-scene minigame_hill_racing 300\n"
      "at 95 report " + file("start.json") + "\n"
      "at 100 touch began 460 160 3\n";  // the gas, held
  for (int k = 0; k < 40; ++k) script += "at " + std::to_string(110 + 15 * k) + " report " + file("d" + std::to_string(k) + ".json") + "\n";
  script += "at 710 touch ended 460 160 3\n"
            "at 720 tap-node cnt_price_button\n"
            "at 760 report " + file("continued.json") + "\n"
            "at 2900 report " + file("dry.json") + "\n"
            "at 3700 report " + file("results.json") + "\n"
            "at 3710 tap-node over_restart\n"
            "at 3800 wait-scene minigame_hill_racing 300\n"
            "at 3810 report " + file("fresh.json") + "\n"
            "at 3820 tap-node pause_button\n"
            "at 3840 tap-node pause_confirm_quit\n"
            "at 3920 tap-node over_home\n"
            "at 3930 wait-scene minigame_choose_menu 300\n"
            "at 3940 quit\n";
  e2e::Outcome r = play(script, "--url pomsi://open?scene=minigames --seed 1");
  ASSERT_EQ(r.status, 0) << r.tail();

  e2e::Json start = e2e::read_json(file("start.json"));
  EXPECT_EQ(start["scene"]["previous"], "minigame_choose_menu");
  for (const char* n : {"car", "body", "wheel_1", "wheel_2", "forward", "backward", "speed_monitor", "poly_20",
                        "background_1", "fog", "progress_bar"})
    EXPECT_TRUE(shown(start, n)) << n;
  const double full = bar(start);
  ASSERT_GT(full, 0);

  // Driving: the score rises by coins, the bar falls and once jumps back up;
  // then the pet is thrown out and the continue comes.
  int crash = -1, offer = -1, refills = 0;
  double last_bar = full, score = 0;
  for (int k = 0; k < 40; ++k) {
    e2e::Json d = e2e::read_json(file("d" + std::to_string(k) + ".json"));
    if (bar(d) > last_bar + 3) ++refills;
    last_bar = bar(d);
    const std::string st = node_text(d, "score_text");
    if (!st.empty()) score = std::stod(st);
    if (crash < 0 && d["pet"]["clips"].is_array() && !d["pet"]["clips"].empty() &&
        d["pet"]["clips"][0] == "racing_fly")
      crash = k;
    if (offer < 0 && shown(d, "continue_group")) offer = k;
  }
  EXPECT_GE(refills, 1) << "a fuel can fills the tank";
  EXPECT_GT(score, 0);
  EXPECT_EQ(static_cast<int>(score) % 5, 0);
  ASSERT_GE(crash, 0) << "the pet is thrown out of the car";
  ASSERT_GT(offer, crash);
  EXPECT_NEAR((offer - crash) * 15, 147, 16) << "the interface is asked 2450 ms after the crash";

  e2e::Json c = e2e::read_json(file("continued.json"));
  EXPECT_FALSE(shown(c, "continue_group"));
  EXPECT_EQ(e2e::stat(c, "diamonds"), 0);
  EXPECT_GT(bar(c), 0.97 * full) << "a continue fills the tank";
  EXPECT_NEAR(e2e::node(c, "car").value("rotation", 0.0), 0, 1);

  // At rest the tank runs dry: 0.03 of it a second, about 33 s.
  e2e::Json dry = e2e::read_json(file("dry.json"));
  EXPECT_TRUE(shown(dry, "continue_group") || shown(dry, "over_group"));

  e2e::Json res = e2e::read_json(file("results.json"));
  ASSERT_TRUE(shown(res, "over_group"));
  const double end = std::stod(node_text(res, "end_score"));
  EXPECT_EQ(end, score);
  EXPECT_EQ(e2e::stat(res, "coins"), 100 + std::floor(end * 1.4 / 100));
  EXPECT_EQ(e2e::read_json(file("documents/scores.dat")).value("minigame_hill_racing", 0.0), end);

  e2e::Json fresh = e2e::read_json(file("fresh.json"));
  EXPECT_EQ(fresh["scene"]["current"], "minigame_hill_racing");
  EXPECT_EQ(node_text(fresh, "score_text"), "0");
  EXPECT_EQ(r.report["scene"]["current"], "minigame_choose_menu");
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

// Drawn on the GL renderer: the car on the first hills, the pedals and the monitor.
TEST_F(HillRacing, TheRaceDrawn) {
  save_game({{"tutorial_mode", false}});
  const std::string shot = file("hill_racing.png");
  e2e::Outcome r = play("at 0 wait-scene minigame_hill_racing 900\nat 90 screenshot " + shot + "\nat 91 quit\n",
                        "--scene minigame_hill_racing --seed 7", /*gl=*/true);
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_TRUE(std::filesystem::exists(shot));
  EXPECT_GT(std::filesystem::file_size(shot), 1000u);
}
