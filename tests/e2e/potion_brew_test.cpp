// Brewing as a player does it: through the town into the hospital's hall,
// along it to the potion desk, three tubes poured, the burner lit and the
// bottle tapped; back at the desk the potion flies onto the table and is in
// the saved foods, and a second visit brings nothing new.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/e2e/e2e.hpp"
#include "tests/e2e/hospital_play.hpp"

// The way from the living room into the hall.
using hospital_play::kToTheHall;

namespace {

using Json = e2e::Json;

// Touches that carry tube `i` of the rack to the pot's mouth (240, 128),
// jiggling there while it pours, from frame `f`; returns the next free frame.
int pour(std::string& s, int f, int i) {
  const float x = 165 + (i - 3) * 40.f, y = 50;
  s += "at " + std::to_string(f) + " touch began " + std::to_string(x) + " " + std::to_string(y) + "\n";
  for (int k = 1; k <= 30; ++k) {
    const float t = std::min(k, 10) / 10.f;
    s += "at " + std::to_string(f + k) + " touch moved " + std::to_string(x + (240 - x) * t + k % 2) + " " +
         std::to_string(y + 100 * t) + "\n";
  }
  s += "at " + std::to_string(f + 170) + " touch ended 240 150\n";
  return f + 190;
}

}  // namespace

class PotionBrew : public e2e::Case {};

TEST_F(PotionBrew, TheDeskLeadsToABrewWhosePotionArrivesOnTheHallsTable) {
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}}, {{"level", 5}, {"coins", 100}});
  const std::string bench = file("bench.json"), brewed = file("brewed.json"), back = file("back.json"),
                    again = file("again.json");
  std::string s = kToTheHall;
  // Walks to the right end of the hall, where the desk stands.
  for (int f = 730; f <= 1630; f += 180) s += "at " + std::to_string(f) + " tap 470 315\n";
  s += "at 1800 tap-node potion_desk\n"
       "at 1810 wait-scene hospital_potions 300\n"
       "at 1830 report " + bench + "\n";
  int f = 1900;  // the glass door is open by now
  for (int i : {2, 3, 4}) f = pour(s, f, i);
  s += "at " + std::to_string(f + 90) + " tap 318 276\n";  // the start button
  s += "at " + std::to_string(f + 900) + " report " + brewed + "\n";
  s += "at " + std::to_string(f + 920) + " tap-node potion\n";
  s += "at " + std::to_string(f + 930) + " wait-scene hospital_reception 300\n";
  s += "at " + std::to_string(f + 940) + " report " + back + "\n";
  s += "at " + std::to_string(f + 1000) + " tap-node potion_desk\n";
  s += "at " + std::to_string(f + 1010) + " wait-scene hospital_potions 300\n";
  s += "at " + std::to_string(f + 1100) + " tap-node exit\n";
  s += "at " + std::to_string(f + 1110) + " wait-scene hospital_reception 300\n";
  s += "at " + std::to_string(f + 1120) + " report " + again + "\n";
  s += "at " + std::to_string(f + 1140) + " quit\n";
  e2e::Outcome r = play(s);
  ASSERT_EQ(r.status, 0) << r.tail();
  const Json b = e2e::read_json(bench);
  EXPECT_EQ(b["scene"]["previous"], "hospital_reception");
  for (const char* n : {"chalk_board", "holder", "device", "pot", "tree", "jar", "plate", "exit"})
    EXPECT_TRUE(e2e::node(b, n).is_object()) << n;
  const Json brew = e2e::read_json(brewed);
  EXPECT_TRUE(e2e::node(brew, "potion").is_object()) << "the corked bottle";
  EXPECT_TRUE(e2e::node(brew, "potion_drawing").is_object()) << "the board drew the potion";
  const Json h = e2e::read_json(back);
  EXPECT_EQ(h["scene"]["previous"], "hospital_potions");
  EXPECT_TRUE(e2e::node(h, "tmp_food").is_object()) << "the brewed potion flies onto the table";
  const Json owned = e2e::read_json(file("documents/lib_stats_owned.json"));
  EXPECT_EQ(owned["food"]["52"].value("qty", 0), 1) << owned.dump();
  const Json a = e2e::read_json(again);
  EXPECT_EQ(a["scene"]["previous"], "hospital_potions");
  EXPECT_TRUE(e2e::node(a, "tmp_food").is_null()) << "nothing brewed, nothing arrives";
  EXPECT_EQ(r.report["scene"]["current"], "hospital_reception");
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}

// The brew shows in the pot from the first pour on: the pot's wall lets the
// liquid through, so a child sees each tube's colour arrive.
TEST_F(PotionBrew, TheFirstPourShowsInThePot) {
  const std::string bench = file("bench.json"), empty = file("empty.png"), poured = file("poured.png");
  std::string s = "at 380 report " + bench + "\nat 390 screenshot " + empty + "\n";
  const int f = pour(s, 400, 2);
  s += "at " + std::to_string(f + 150) + " screenshot " + poured + "\nat " + std::to_string(f + 160) + " quit\n";
  e2e::Outcome r = play(s, "--scene hospital_potions --seed 7", true);
  ASSERT_EQ(r.status, 0) << r.tail();
  const Json pot = e2e::node(e2e::read_json(bench), "pot");
  ASSERT_TRUE(pot.is_object());
  const e2e::Picture a = e2e::read_png(empty), b = e2e::read_png(poured);
  ASSERT_TRUE(a && b && a.w == b.w && a.h == b.h);
  // The bottom of the pot's body (its picture is 120 x 110 from the group's
  // top), where the first pour's liquid stands.
  const int k = a.w / 480;
  const float cx = pot.value("x", 0.f) + pot.value("width", 0.f) / 2, top = pot.value("y", 0.f);
  long change = 0, n = 0;
  for (int y = static_cast<int>((top + 88) * k); y < static_cast<int>((top + 100) * k); ++y)
    for (int x = static_cast<int>((cx - 20) * k); x < static_cast<int>((cx + 20) * k); ++x, ++n) {
      const std::size_t i = (static_cast<std::size_t>(y) * a.w + x) * 4;
      for (int c = 0; c < 3; ++c) change += std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
    }
  ASSERT_GT(n, 0);
  EXPECT_GT(change / n, 40) << "the pot's body looks the same before and after the pour";
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}
