// Timbercat played through the game binary from the games menu: twenty good
// taps past two clocks, a tap on the empty side and a fall, no continue to
// pay for, and the results with the coins and "scores.dat".
#include <array>
#include <string>

#include "tests/e2e/e2e.hpp"

class Timbercat : public e2e::Case {};

TEST_F(Timbercat, MenuToAClimbAFallAndTheResults) {
  save_game({{"tutorial_mode", false}}, {{"coins", 100}, {"level", 20}, {"diamonds", 0}});
  const std::string start = file("start.json"), climbed = file("climbed.json"), results = file("results.json");
  // The good sides of the seed-7 round's first 21 heights (read once from a
  // report of its branches); the 21st is tapped on the wrong side.
  const std::string sides = "LRRLLLRLRRRLLLRRLRRLR";
  std::string script =
      "at 0 wait-scene minigame_choose_menu 900\n"
      "at 6 drag 240 260 240 110 20\n"
      "at 60 tap-node scene_button_25\n"
      "at 70 wait-scene minigame_timbercat 300\n"
      "at 90 report " + start + "\n";
  int at = 110;
  for (std::size_t i = 0; i < sides.size(); ++i, at += 10) {
    const bool right = (sides[i] == 'R') != (i + 1 == sides.size());
    const std::string x = right ? "380" : "100";
    script += "at " + std::to_string(at) + " touch began " + x + " 200\n";
    script += "at " + std::to_string(at + 2) + " touch ended " + x + " 200\n";
    if (i + 2 == sides.size()) script += "at " + std::to_string(at + 5) + " report " + climbed + "\n";
  }
  script += "at " + std::to_string(at + 600) + " report " + results + "\n";
  script += "at " + std::to_string(at + 610) + " quit\n";
  e2e::Outcome r = play(script, "--url pomsi://open?scene=minigames --seed 7");
  ASSERT_EQ(r.status, 0) << r.tail();
  e2e::Json a = e2e::read_json(start);
  EXPECT_EQ(a["scene"]["current"], "minigame_timbercat");
  EXPECT_EQ(a["scene"]["previous"], "minigame_choose_menu");
  EXPECT_EQ(e2e::node(a, "branch_1")["x"], 53);  // left of the trunk: its box from 218 - 165
  e2e::Json b = e2e::read_json(climbed);
  EXPECT_EQ(e2e::node(b, "score_text")["text"], "20");
  e2e::Json c = e2e::read_json(results);
  ASSERT_FALSE(e2e::node(c, "over_group").is_null());
  EXPECT_EQ(e2e::read_json(file("documents/scores.dat")).value("minigame_timbercat", 0.0), 20);
  EXPECT_EQ(e2e::stat(c, "coins"), 101);  // floor(20 x 5.8 / 100) = 1
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

// Where one tree section meets the next the lower section is drawn over the
// upper one (its top branches reach across the seam), and the "Continue?"
// countdown's sweep stays inside its round face.
TEST_F(Timbercat, TheSeamBetweenSectionsAndTheContinueDialDrawWhole) {
  save_game({{"tutorial_mode", false}}, {{"diamonds", 5}});
  // The good sides of the seed-1 round's first 22 heights.
  const std::string sides = "LLLLRLLRRRRLRLRLLLRLRR";
  const std::string seam = file("seam.json"), dial = file("dial.json"), shot = file("dial.png");
  std::string script = "at 0 wait-scene minigame_timbercat 900\n";
  int at = 60;
  for (char side : sides) {
    script += "at " + std::to_string(at) + " tap " + (side == 'R' ? "380" : "100") + " 200\n";
    at += 24;
  }
  script += "at " + std::to_string(at + 40) + " report " + seam + "\n";
  e2e::Outcome climb = play(script + "at " + std::to_string(at + 50) + " quit\n", "--scene minigame_timbercat --seed 1");
  ASSERT_EQ(climb.status, 0) << climb.tail();
  const e2e::Json s = e2e::read_json(seam);
  int lower = -1, upper = -1, i = 0;
  for (const auto& n : s["nodes"]) {
    if (n.value("name", "") == "bg_screen1") lower = i;
    if (n.value("name", "") == "bg_screen2") upper = i;
    ++i;
  }
  ASSERT_GE(upper, 0) << "the climb reached the second section";
  EXPECT_LT(upper, lower) << "the second section is drawn first, under the first one's top branches";

  // A good tap, then one on the empty side: the fall, then the continue popup.
  e2e::Outcome fall = play("at 0 wait-scene minigame_timbercat 900\n"
                           "at 60 tap 100 200\n"
                           "at 84 tap 380 200\n"
                           "at 260 report " + dial + "\n"
                           "at 261 screenshot " + shot + "\n"
                           "at 270 quit\n",
                           "--scene minigame_timbercat --seed 1", true);
  ASSERT_EQ(fall.status, 0) << fall.tail();
  const e2e::Json face = e2e::node(e2e::read_json(dial), "clock_bg");
  ASSERT_TRUE(face.is_object()) << "the continue popup's clock";
  const e2e::Picture p = e2e::read_png(shot);
  ASSERT_TRUE(p);
  const double scale = p.w / 480.0;
  const double cx = face["x"].get<double>() + face["width"].get<double>() / 2, cy = face["y"].get<double>() + face["height"].get<double>() / 2;
  auto pixel = [&](double dx, double dy) {
    const int x = static_cast<int>((cx + dx) * scale), y = static_cast<int>((cy + dy) * scale);
    const std::uint8_t* c = &p.rgba[(static_cast<std::size_t>(y) * p.w + x) * 4];
    return std::array<int, 3>{c[0], c[1], c[2]};
  };
  auto bluish = [](std::array<int, 3> c) { return c[2] > c[0] + 40; };
  // The sweep has passed one o'clock by now: its fill shows inside the face
  // there, and the white ring beyond the face's edge stays white.
  EXPECT_TRUE(bluish(pixel(7, -9))) << "the sweep inside the face";
  const auto ring = pixel(15, -15);
  EXPECT_FALSE(bluish(ring)) << "no corner of the sweep on the ring: " << ring[0] << " " << ring[1] << " " << ring[2];
}
