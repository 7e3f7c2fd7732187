// The hall's wall clock and potion desk as a player taps them: the clock's
// hands whirl, sounding, and come back to the time; the desk answers the
// flask with its own sound and the table with the button's, and both lead
// into the potion scene.
#include <ctime>
#include <string>

#include "tests/e2e/e2e.hpp"

namespace {

using Json = e2e::Json;

bool sounding(const Json& report, const std::string& id) {
  for (const auto& s : report["sounds"])
    if (s.value("id", "") == id) return true;
  return false;
}

// The box the node's picture takes on the screen: x, y, width, height.
std::array<double, 4> box(const Json& report, const std::string& name) {
  const Json n = e2e::node(report, name);
  if (n.is_null()) return {-1, -1, -1, -1};
  return {n["x"].get<double>(), n["y"].get<double>(), n["width"].get<double>(), n["height"].get<double>()};
}

}  // namespace

class HallPropsTapped : public e2e::Case {};

TEST_F(HallPropsTapped, TheClocksHandsWhirlOnATapAndComeBackToTheTime) {
  save_game({{"tutorial_mode", false}}, {{"level", 5}});
  // The camera dragged to the hall's left side shows the clock centred at (101, 87).
  const std::string before = file("before.json"), whirl = file("whirl.json"), after = file("after.json");
  // The clock shows the game's wall time, which starts at the real time: moved
  // to five seconds past a minute, no minute turns between the two readings.
  const long to_next_minute = 60 - static_cast<long>(std::time(nullptr) % 60) + 5;
  const std::string s = "at 0 clock +" + std::to_string(to_next_minute) + "\n"
                        "at 0 wait-scene hospital_reception 900\n"
                        "at 30 drag 100 200 460 200 40\n"
                        "at 100 report " + before + "\n"
                        "at 110 tap 101 87\n"
                        "at 125 report " + whirl + "\n"
                        "at 200 report " + after + "\n"
                        "at 210 quit\n";
  e2e::Outcome r = play(s, "--scene hospital_reception --seed 3");
  ASSERT_EQ(r.status, 0) << r.tail();
  const Json a = e2e::read_json(before), b = e2e::read_json(whirl), c = e2e::read_json(after);
  ASSERT_NEAR(box(a, "clock")[0], 74, 1) << "the camera left the clock elsewhere";
  EXPECT_TRUE(sounding(b, "clock_forward"));
  EXPECT_NE(box(b, "clock_hour"), box(a, "clock_hour")) << "the hour hand whirls";
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(box(c, "clock_hour")[k], box(a, "clock_hour")[k], 0.5) << k;
    EXPECT_NEAR(box(c, "clock_minute")[k], box(a, "clock_minute")[k], 0.5) << k;
  }
}

TEST_F(HallPropsTapped, TheDeskAnswersTheFlaskAndTheTableAndBothOpenThePotionScene) {
  save_game({{"tutorial_mode", false}}, {{"level", 5}});
  // The pet walked to the hall's right end brings the desk into view; the floor is tapped at the bottom
  // edge, below the waiting room's table, which takes a tap on it instead of walking.
  std::string walk = "at 0 wait-scene hospital_reception 900\n";
  for (int i = 0; i < 8; ++i) walk += "at " + std::to_string(30 + 120 * i) + " tap 470 315\n";
  const std::string seen = file("seen.json");
  e2e::Outcome r = play(walk + "at 1000 report " + seen + "\nat 1010 quit\n", "--scene hospital_reception --seed 3");
  ASSERT_EQ(r.status, 0) << r.tail();
  const auto table = box(e2e::read_json(seen), "potion_desk_table");
  ASSERT_GT(table[2], 0) << "no desk table in view";
  // The table's bottom centre is the desk's origin; the flask's middle stands 92 above it, 9 to the right.
  const double ox = table[0] + table[2] / 2, oy = table[1] + table[3];
  struct Case {
    double x, y;
    const char* sound;
  } cases[] = {{ox + 9, oy - 92, "bottle_tray_touch"}, {ox - 60, oy - 40, "button_sound"}};
  for (const auto& c : cases) {
    const std::string tapped = file(std::string("tapped_") + c.sound + ".json");
    e2e::Outcome t = play(walk + "at 1000 tap " + std::to_string(static_cast<int>(c.x)) + " " +
                              std::to_string(static_cast<int>(c.y)) + "\nat 1002 report " + tapped +
                              "\nat 1003 wait-scene hospital_potions 300\nat 1010 quit\n",
                          "--scene hospital_reception --seed 3");
    ASSERT_EQ(t.status, 0) << t.tail();
    EXPECT_TRUE(sounding(e2e::read_json(tapped), c.sound)) << c.sound;
    EXPECT_EQ(t.report["scene"]["current"], "hospital_potions") << c.sound;
  }
}
