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
#include "tests/e2e/minigame_rounds.hpp"

namespace {

using minigame_rounds::in_frame_order;
using minigame_rounds::k1010Drags;

e2e::Json read_json(const std::string& path) {
  std::ifstream in(path);
  std::stringstream t;
  t << in.rdbuf();
  return e2e::Json::parse(t.str(), nullptr, false);
}

using e2e::node_text;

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
  script += k1010Drags;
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
  EXPECT_EQ(node_text(read_json(cleared), "score_text"), "144");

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
  EXPECT_EQ(node_text(res, "end_score"), std::to_string(static_cast<int>(score)));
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
