// Paint's colour rules and grid sizes, and the scene played through taps:
// clears, the time bar's extra second, pause, the end and the continue.
#include <set>

#include "game/minigames/puzzle/minigame_paint.hpp"
#include "tests/game/minigames/minigame_fixture.hpp"

namespace mp = minigame_paint;

TEST(PaintRules, ColoursDifferAndStartingColoursAreMixed) {
  struct Case {
    int last, drawn, chosen;
  } cases[] = {{0, 3, 3}, {3, 3, 4}, {7, 7, 6}, {1, 1, 2}, {5, 2, 2}};
  for (auto c : cases) EXPECT_EQ(mp::next_colour(c.last, c.drawn), c.chosen) << c.last << "," << c.drawn;
  globals().random.seed(11);
  for (int n : {4, 6, 10, 16, 30}) {
    const int m = static_cast<int>(std::lround(n / 5.0));
    for (int round = 0; round < 40; ++round) {
      auto v = mp::generate_color_array(n);
      const int second = static_cast<int>(std::count(v.begin() + 1, v.end(), true));
      EXPECT_GE(second, m) << n;
      EXPECT_LE(second, n - m) << n;
    }
  }
  // 6 x 5 starts with at least 6 of each.
  EXPECT_EQ(std::lround(30 / 5.0), 6);
  std::set<std::pair<int, int>> level3(mp::sizes_of_level(3).begin(), mp::sizes_of_level(3).end());
  EXPECT_EQ(level3, (std::set<std::pair<int, int>>{{4, 2}, {5, 2}, {2, 4}}));
  EXPECT_EQ(mp::sizes_of_level(1), (std::vector<std::pair<int, int>>{{2, 2}}));
}

TEST(PaintRules, GridSizesByLevel) {
  globals().random.seed(5);
  for (int level = 1; level <= 5; ++level)
    for (int k = 0; k < 30; ++k) {
      const auto size = mp::draw_grid_size(level);
      const auto& row = mp::sizes_of_level(level);
      EXPECT_NE(std::find(row.begin(), row.end(), size), row.end()) << level;
    }
  // From level 6 on: at least 4 by 4, but for about one grid in five.
  int small = 0, largest = 0;
  const int draws = 4000;
  for (int k = 0; k < draws; ++k) {
    const auto [columns, rows] = mp::draw_grid_size(6 + k % 10);
    ASSERT_TRUE(columns >= 2 && columns <= 6 && rows >= 2 && rows <= 5) << columns << "x" << rows;
    small += columns < 4 || rows < 4;
    largest += columns == 6 && rows == 5;
  }
  // Of the 20 % drawn from 2 up, (1 - 3/5 * 2/4) end below 4 by 4: 14 %.
  EXPECT_NEAR(small / double(draws), 0.14, 0.03);
  EXPECT_GT(largest, 0);
}

class PaintScene : public MinigameTest {
 protected:
  mp::View view() { return mp::view_of(mscene()->game.object); }
  // Taps every head showing the second colour: the grid turns to the first.
  void clear_grid() {
    h->advance(300);
    const auto v = view();
    for (int n = 1; n <= v.heads; ++n)
      if (v.shows_second[n]) { ASSERT_TRUE(h->tap("cat_obj_" + std::to_string(n))); }
  }
};

TEST_F(PaintScene, ClearsScoreAndGrowTheGrid) {
  go("minigame_paint");
  auto v = view();
  EXPECT_EQ(v.columns * v.rows, 4);
  EXPECT_GE(v.second, 1);
  EXPECT_LE(v.second, 3);
  EXPECT_NE(v.first_colour, v.second_colour);
  const int before_second = v.second_colour;

  // The same head twice: back as it was, no clear.
  h->advance(300);
  int first_head = 1;
  ASSERT_TRUE(h->tap("cat_obj_1"));
  ASSERT_TRUE(h->tap("cat_obj_1"));
  EXPECT_EQ(view().second, v.second);
  EXPECT_EQ(view().levels, 1);
  (void)first_head;

  clear_grid();
  v = view();
  EXPECT_EQ(v.score, 20);
  EXPECT_EQ(ui()->last_score(), 20);
  EXPECT_EQ(v.levels, 2);
  EXPECT_EQ(v.columns * v.rows, 6);
  EXPECT_NE(v.first_colour, before_second);
  for (int level = 3; level <= 5; ++level) {
    clear_grid();
    v = view();
    const auto& sizes = mp::sizes_of_level(level);
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), std::pair{v.columns, v.rows}), sizes.end()) << level;
  }
  // Later grids until the largest, 6 by 5, which starts with at least six
  // heads of each colour and clears for 150.
  for (int grid = 0; grid < 200 && !(v.columns == 6 && v.rows == 5); ++grid) {
    clear_grid();
    v = view();
  }
  ASSERT_EQ(v.columns * v.rows, 30);
  EXPECT_GE(v.second, 6);
  EXPECT_LE(v.second, 24);
  const int score = v.score;
  clear_grid();
  EXPECT_EQ(view().score, score + 150);

  // Paused: a tap changes nothing, and the faces keep still and open-eyed.
  h->advance(300);
  mscene()->game.pause_callback();
  const int second = view().second;
  ASSERT_TRUE(h->tap("cat_obj_1"));
  EXPECT_EQ(view().second, second);
  h->advance(40000);
  auto head = h->find("cat_obj_1");
  ASSERT_TRUE(head);
  EXPECT_TRUE(head->find("ff_eyes_normal")->isVisible);
  for (const char* layer : {"head_layer_1", "head_layer_2"}) EXPECT_FALSE(head->find(layer)->find("wink")->isVisible);
  mscene()->game.pause_callback();
}

TEST_F(PaintScene, TimeOutContinueWithTenSecondsThenResults) {
  lib_stats::set_stats_data("diamonds", 1);
  go("minigame_paint");
  clear_grid();  // 20 points
  h->advance(16000);
  ASSERT_EQ(ui()->current_state, "continue");
  EXPECT_TRUE(h->tap("cnt_price_button"));
  h->advance(300);
  EXPECT_EQ(ui()->current_state, "game");
  EXPECT_EQ(view().bar_seconds, 10);
  // A clear adds a second but never past 10.
  clear_grid();
  h->advance(9000);
  EXPECT_EQ(ui()->current_state, "game");
  h->advance(2500);
  EXPECT_NE(ui()->current_state, "game");
}
