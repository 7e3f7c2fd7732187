// 1010 played through the game binary from the games menu: a seeded round
// dragged to a cleared line, a loss with the continue paid by the one
// diamond, a second loss, and the results with the coins and "scores.dat".
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <set>

#include "platform/display/texture.hpp"
#include "tests/e2e/e2e.hpp"

namespace {

e2e::Json read_json(const std::string& path) {
  std::ifstream in(path);
  std::stringstream t;
  t << in.rdbuf();
  return e2e::Json::parse(t.str(), nullptr, false);
}

std::string text_of(const e2e::Json& report, const std::string& name) {
  auto n = e2e::node(report, name);
  return n.is_object() && n["text"].is_string() ? n["text"].get<std::string>() : "";
}

// The drags of the seed-7 round, one every 40 frames (found by playing the
// seed once, each drop chosen from the shelf the last report showed): a row
// clears by frame 320, the first loss comes at frame 1490 and the second
// after 2060.
const char* kDrags =
    "at 60 drag 438.5 106.0 148.8 53.3 6\n"
    "at 100 drag 438.5 186.0 167.2 60.2 6\n"
    "at 140 drag 438.5 266.0 199.4 46.4 6\n"
    "at 180 drag 438.5 106.0 240.8 53.3 6\n"
    "at 220 drag 438.5 186.0 305.2 46.4 6\n"
    "at 260 drag 438.5 266.0 355.8 46.4 6\n"
    "at 300 drag 438.5 106.0 383.4 67.1 6\n"
    "at 340 drag 438.5 186.0 185.6 46.4 6\n"
    "at 380 drag 438.5 266.0 286.8 53.3 6\n"
    "at 420 drag 438.5 106.0 259.2 46.4 6\n"
    "at 460 drag 438.5 186.0 351.2 46.4 6\n"
    "at 500 drag 438.5 266.0 351.2 83.2 6\n"
    "at 540 drag 438.5 106.0 130.4 69.4 6\n"
    "at 580 drag 438.5 186.0 217.8 99.3 6\n"
    "at 620 drag 438.5 266.0 277.6 115.4 6\n"
    "at 660 drag 438.5 106.0 167.2 152.2 6\n"
    "at 700 drag 438.5 186.0 217.8 145.3 6\n"
    "at 740 drag 438.5 266.0 263.8 92.4 6\n"
    "at 780 drag 438.5 106.0 282.2 152.2 6\n"
    "at 820 drag 438.5 186.0 314.4 159.1 6\n"
    "at 860 drag 438.5 266.0 148.8 115.4 6\n"
    "at 900 drag 438.5 106.0 374.2 152.2 6\n"
    "at 940 drag 438.5 186.0 360.4 138.4 6\n"
    "at 980 drag 438.5 266.0 153.4 175.2 6\n"
    "at 1020 drag 438.5 106.0 176.4 168.3 6\n"
    "at 1060 drag 438.5 186.0 286.8 161.4 6\n"
    "at 1100 drag 438.5 266.0 236.2 198.2 6\n"
    "at 1140 drag 438.5 106.0 286.8 191.3 6\n"
    "at 1180 drag 438.5 186.0 374.2 221.2 6\n"
    "at 1220 drag 438.5 266.0 167.2 221.2 6\n"
    "at 1260 drag 438.5 106.0 268.4 244.2 6\n"
    "at 1300 drag 438.5 186.0 309.8 237.3 6\n"
    "at 1340 drag 438.5 266.0 185.6 276.4 6\n"
    "at 1380 drag 438.5 186.0 378.8 237.3 6\n"
    "at 1420 drag 438.5 266.0 328.2 267.2 6\n"
    "at 1500 tap-node cnt_price_button\n"
    "at 1580 drag 438.5 106.0 130.4 46.4 6\n"
    "at 1620 drag 438.5 186.0 153.4 46.4 6\n"
    "at 1660 drag 438.5 266.0 176.4 46.4 6\n"
    "at 1700 drag 438.5 106.0 217.8 53.3 6\n"
    "at 1740 drag 438.5 186.0 263.8 53.3 6\n"
    "at 1780 drag 438.5 266.0 328.2 60.2 6\n"
    "at 1820 drag 438.5 106.0 360.4 67.1 6\n"
    "at 1860 drag 438.5 186.0 167.2 83.2 6\n"
    "at 1900 drag 438.5 266.0 332.8 53.3 6\n"
    "at 1940 drag 438.5 106.0 222.4 46.4 6\n"
    "at 1980 drag 438.5 186.0 383.4 60.2 6\n"
    "at 2020 drag 438.5 266.0 217.8 99.3 6\n"
    "at 2060 drag 438.5 106.0 236.2 267.2 6\n";

// The script's lines in frame order (stable for equal frames).
std::string in_frame_order(const std::string& text) {
  std::vector<std::pair<long, std::string>> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.emplace_back(std::stol(line.substr(3)), line);
  std::stable_sort(lines.begin(), lines.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::string out;
  for (auto& l : lines) out += l.second + "\n";
  return out;
}

}  // namespace

class Game1010 : public e2e::Case {};

TEST_F(Game1010, MenuToClearedLineLossContinueAndResults) {
  save_game({{"tutorial_mode", false}}, {{"diamonds", 1}, {"coins", 100}, {"level", 3}});
  const std::string first = file("first.json"), cleared = file("cleared.json"), during = file("continue.json"),
                    results = file("results.json");
  std::string script =
      "at 0 wait-scene minigame_choose_menu 900\n"
      "at 10 tap-node scene_button_3\n"
      "at 20 wait-scene minigame_1010 300\n"
      "at 55 report " + first + "\n"
      "at 330 report " + cleared + "\n"
      "at 1495 report " + during + "\n";
  script += kDrags;
  script += "at 2180 report " + results + "\n"
            "at 2190 quit\n";
  e2e::Outcome r = play(in_frame_order(script), "--url pomsi://open?scene=minigames --seed 7");
  ASSERT_EQ(r.status, 0) << r.tail();

  // Reached from the menu; a full shelf and the snowman.
  e2e::Json a = read_json(first);
  EXPECT_EQ(a["scene"]["current"], "minigame_1010");
  EXPECT_EQ(a["scene"]["previous"], "minigame_choose_menu");
  for (const char* n : {"shape_1", "shape_2", "shape_3", "snowman", "cell_144"})
    EXPECT_FALSE(e2e::node(a, n).is_null()) << n;

  // The first clear: a row of 12 cells, 12 points each.
  EXPECT_EQ(text_of(read_json(cleared), "score_text"), "144");

  // The first loss offers a continue for the one diamond.
  e2e::Json c = read_json(during);
  EXPECT_FALSE(e2e::node(c, "continue_group").is_null());
  EXPECT_EQ(e2e::stat(c, "diamonds"), 1);

  // The second loss goes to the results; the score is the best in
  // "scores.dat" and pays its coins by multiply 1.6.
  e2e::Json res = read_json(results);
  ASSERT_FALSE(e2e::node(res, "over_group").is_null());
  EXPECT_EQ(e2e::stat(res, "diamonds"), 0);
  const double score = read_json(file("documents/scores.dat")).value("minigame_1010", 0.0);
  EXPECT_GE(score, 144);
  EXPECT_EQ(text_of(res, "end_score"), std::to_string(static_cast<int>(score)));
  EXPECT_EQ(e2e::stat(res, "coins"), 100 + std::floor(score * 1.6 / 100));
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

// Opened by its scene name and drawn on the GL renderer: the winter board
// with the snowman and a full shelf, in the colours of the dealt shapes.
TEST_F(Game1010, SceneByNameDrawnWithSnowmanAndShelf) {
  save_game({{"tutorial_mode", false}});
  const std::string shot = file("board.png"), seen = file("seen.json");
  e2e::Outcome r = play("at 0 wait-scene minigame_1010 900\n"
                        "at 60 screenshot " + shot + "\n"
                        "at 61 report " + seen + "\n"
                        "at 70 quit\n",
                        "--scene minigame_1010 --seed 7", /*gl=*/true);
  ASSERT_EQ(r.status, 0) << r.tail();
  e2e::Json a = read_json(seen);
  for (const char* n : {"shape_1", "shape_2", "shape_3", "snowman", "shelf_1010"})
    EXPECT_FALSE(e2e::node(a, n).is_null()) << n;
  namespace display = platform::display;
  display::set_base_dir(display::BaseDir::Temporary, home.string());
  auto pic = display::load_texture("board.png", display::BaseDir::Temporary);
  ASSERT_FALSE(pic->placeholder) << "no screenshot";
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i + 3 < pic->pixels.size(); i += 4 * 53)
    colours.insert(pic->pixels[i] << 16 | pic->pixels[i + 1] << 8 | pic->pixels[i + 2]);
  EXPECT_GT(colours.size(), 20u);
  EXPECT_TRUE(e2e::log_lines(r.report, "does not compile").empty());
}
