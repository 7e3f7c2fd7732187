// The 2048 board's rules and the scene played through touches.
#include "game/minigames/puzzle/minigame_2048.hpp"
#include "game/minigames/ui_parts.hpp"
#include "platform/input/touch.hpp"
#include "tests/game/minigames/minigame_fixture.hpp"

using minigame_2048::Board;

namespace {
// Row 1 from a list of four values (0 empty), left to right.
Board row_board(std::initializer_list<int> values) {
  Board b;
  int c = 1;
  for (int v : values) b.set(c++, 1, v);
  return b;
}
std::vector<int> row_values(const Board& b) { return {b.value(1, 1), b.value(2, 1), b.value(3, 1), b.value(4, 1)}; }
}  // namespace

TEST(Board2048, RowsMovedRight) {
  struct Case {
    std::initializer_list<int> before;
    std::vector<int> after;
    int gained;
  } cases[] = {
      {{2, 2, 2, 0}, {0, 0, 2, 4}, 4},
      {{2, 2, 2, 2}, {0, 0, 4, 4}, 8},
      {{4, 4, 8, 0}, {0, 0, 8, 8}, 8},  // the new 8 does not merge again
      {{2, 4, 8, 16}, {2, 4, 8, 16}, 0},
      {{0, 0, 0, 2}, {0, 0, 0, 2}, 0},
  };
  for (const auto& c : cases) {
    Board b = row_board(c.before);
    auto res = b.move(1, 0);
    EXPECT_EQ(row_values(b), c.after);
    EXPECT_EQ(res.gained, c.gained);
    EXPECT_EQ(res.changed, c.gained > 0 || row_values(row_board(c.before)) != c.after);
  }
  Board b = row_board({2, 2, 2, 0});
  b.move(-1, 0);
  EXPECT_EQ(row_values(b), (std::vector<int>{4, 2, 0, 0}));
}

TEST(Board2048, FreeCellsFollowTheTiles) {
  Board b;
  EXPECT_EQ(b.free_cells().size(), 16u);
  EXPECT_EQ(b.free_cells().front(), 0);
  b.set(1, 1, 2);
  b.move(1, 0);
  // The left cell joins the list at its end; the entered one leaves it.
  EXPECT_EQ(b.free_cells().back(), minigame_2048::cell_index(1, 1));
  EXPECT_EQ(std::count(b.free_cells().begin(), b.free_cells().end(), minigame_2048::cell_index(4, 1)), 0);
  EXPECT_EQ(b.free_cells().size(), 15u);
}

TEST(Board2048, FullBoards) {
  Board stuck, open;
  int v = 2;
  for (int c = 1; c <= 4; ++c)
    for (int r = 1; r <= 4; ++r) {
      stuck.set(c, r, ((c + r) % 2) ? 2 : 4);
      open.set(c, r, v);
      v *= 2;
    }
  EXPECT_FALSE(stuck.check_game_over());
  open.set(4, 4, open.value(4, 3));  // two equal tiles touch
  EXPECT_TRUE(open.check_game_over());
  EXPECT_FALSE(stuck.spawn(2));
}

TEST(Board2048, ContinueRemovesTheEightLowest) {
  Board b;
  // Four 2s, five 4s and seven larger tiles, column by column.
  std::vector<int> values = {4, 2, 64, 4, 2, 128, 4, 256, 2, 512, 4, 1024, 2, 4, 2048, 4096};
  for (int i = 0; i < 16; ++i) b.set(i / 4 + 1, i % 4 + 1, values[i]);
  auto removed = b.remove_lowest(8);
  EXPECT_EQ(removed.size(), 8u);
  int twos = 0, fours = 0;
  for (int i = 0; i < 16; ++i) twos += b.value_at(i) == 2, fours += b.value_at(i) == 4;
  EXPECT_EQ(twos, 0);
  EXPECT_EQ(fours, 1);
  EXPECT_EQ(b.value_at(13), 4);  // the fifth 4 in column order stays
  EXPECT_EQ(b.free_cells().size(), 8u);
}

TEST(Board2048, SpawnOdds) {
  EXPECT_DOUBLE_EQ(minigame_2048::four_probability(0), 0.5);
  EXPECT_DOUBLE_EQ(minigame_2048::four_probability(60), 0.6);
  EXPECT_DOUBLE_EQ(minigame_2048::four_probability(500), 0.7);
}

class Scene2048 : public MinigameTest {
 protected:
  lib_object::ObjectPtr game() { return mscene()->game.object; }
  Board& board() { return *minigame_2048::board_of(game()); }
  void swipe(float dx, float dy) {
    static std::int64_t finger = 5000;
    ++finger;
    const float x = 240, y = 170;
    platform::input::touch("began", x, y, finger, 0);
    h->frames(1);
    platform::input::touch("moved", x + dx, y + dy, finger, 0);
    h->frames(1);
    platform::input::touch("ended", x + dx, y + dy, finger, 0);
    h->frames(1);
  }
  // A checkerboard of 8s and 16s with 64 over 64 at the top of column 4:
  // swiping down merges them (128 points) and the spawn into the freed cell
  // fills a board on which no two equal tiles touch.
  void losing_board() {
    Board& b = board();
    for (int c = 1; c <= 4; ++c)
      for (int r = 1; r <= 4; ++r) b.set(c, r, ((c + r) % 2) ? 8 : 16);
    b.set(4, 1, 64);
    b.set(4, 2, 64);
    minigame_2048::redraw(game());
  }
  void lose() {
    losing_board();
    swipe(0, 40);
    h->advance(1400);
  }
};

TEST_F(Scene2048, NewRoundHasTwoTwos) {
  go("minigame_2048");
  ASSERT_TRUE(mscene());
  int tiles = 0;
  for (int i = 0; i < 16; ++i) {
    if (board().value_at(i)) { EXPECT_EQ(board().value_at(i), 2); }
    tiles += board().value_at(i) != 0;
  }
  EXPECT_EQ(tiles, 2);
  EXPECT_EQ(ui()->last_score(), 0);
  EXPECT_EQ(ui()->current_state, "game");
}

TEST_F(Scene2048, SwipeMovesOnceAndDiagonalGoesSideways) {
  go("minigame_2048");
  Board& b = board();
  for (int i = 0; i < 16; ++i) b.set(i / 4 + 1, i % 4 + 1, 0);
  b.set(1, 1, 2);
  minigame_2048::redraw(game());
  swipe(30, 30);  // both pass 16 in one event: horizontal
  EXPECT_EQ(b.value(4, 1), 2);
  // A touch beginning while the move runs does nothing, even when swiped later.
  static std::int64_t f = 900;
  platform::input::touch("began", 240, 170, ++f, 0);
  h->advance(250);
  platform::input::touch("moved", 200, 170, f, 0);
  h->frames(1);
  platform::input::touch("ended", 200, 170, f, 0);
  h->frames(1);
  EXPECT_EQ(b.value(4, 1), 2);
}

TEST_F(Scene2048, LossOffersContinueThenResultsAndBestScore) {
  lib_stats::set_stats_data("diamonds", 1);
  const double coins_before = coins();
  go("minigame_2048");
  lose();
  ASSERT_EQ(ui()->current_state, "continue");
  EXPECT_EQ(ui()->last_score(), 128);
  EXPECT_TRUE(h->find("continue_group")->isVisible);
  EXPECT_TRUE(ui()->on_back_button());  // blocked while the popup stands
  EXPECT_TRUE(h->tap("cnt_price_button"));
  h->advance(200);
  EXPECT_EQ(ui()->current_state, "game");
  EXPECT_EQ(diamonds(), 0);
  EXPECT_EQ(board().free_cells().size(), 8u);
  EXPECT_EQ(minigame_lib_ui::round_counters().continue_price, 2);
  EXPECT_EQ(ui()->continues_used, 1);

  // No diamonds, no video, no free continue: straight to the results.
  lose();
  ASSERT_EQ(ui()->current_state, "game_over");
  EXPECT_TRUE(sent("rewarded_video_continue_minigame"));
  EXPECT_EQ(ui()->last_score(), 256);
  EXPECT_EQ(coins(), coins_before + 2);
  EXPECT_EQ(minigame_lib_ui::scores::best("minigame_2048"), 256);
  h->advance(1500);
  EXPECT_TRUE(h->find("over_home")->isVisible);
  EXPECT_TRUE(h->find("over_restart")->isVisible);
  EXPECT_TRUE(sent("minigames"));

  // Restart: a fresh board at price 1.
  EXPECT_TRUE(h->tap("over_restart"));
  h->advance(1000);
  ASSERT_EQ(platform::scene::current_name(), "minigame_2048");
  EXPECT_EQ(ui()->last_score(), 0);
  EXPECT_EQ(minigame_lib_ui::round_counters().continue_price, 1);
  EXPECT_EQ(board().free_cells().size(), 14u);
}

// The swipe that fills the board joins the 64s, whose bounce still runs
// when the last tile pops in: the lost board under the continue popup shows
// every tile whole, the joined 128 and the new tile among them.
TEST_F(Scene2048, TheLostBoardShowsEveryTileWhole) {
  lib_stats::set_stats_data("diamonds", 1);
  go("minigame_2048");
  lose();
  ASSERT_EQ(ui()->current_state, "continue");
  int tiles = 0, joined = 0;
  for (const auto& t : (*game()->layers)["game"]->children()) {
    if (!t || t->name.rfind("tile_", 0) != 0) continue;
    ++tiles;
    joined += t->name == "tile_128";
    EXPECT_FLOAT_EQ(t->xScale, 1) << t->name;
    EXPECT_FLOAT_EQ(t->yScale, 1) << t->name;
  }
  EXPECT_EQ(tiles, 16);
  EXPECT_EQ(joined, 1);
}

TEST_F(Scene2048, WinEndsUnderCompletedTitle) {
  go("minigame_2048");
  Board& b = board();
  for (int i = 0; i < 16; ++i) b.set(i / 4 + 1, i % 4 + 1, 0);
  b.set(1, 1, 65536);
  b.set(2, 1, 65536);
  minigame_2048::redraw(game());
  swipe(40, 0);
  h->advance(1500);
  ASSERT_EQ(ui()->current_state, "game_over");
  EXPECT_EQ(ui()->end_title, minigame_parts::text("mng_game_completed"));
  EXPECT_EQ(ui()->last_score(), 131072);
  EXPECT_EQ(minigame_lib_ui::scores::best("minigame_2048"), 131072);
}

// The saucer is its skeleton looping "fly": its pose changes from frame to
// frame while the round runs and holds while the pause popup stands.
TEST_F(Scene2048, TheSaucerFliesItsLoopAndHoldsItInThePause) {
  go("minigame_2048");
  auto ufo = h->find("ufo");
  ASSERT_TRUE(ufo);
  ASSERT_FALSE(ufo->children().empty());
  auto pose = [&] {
    double sum = 0;
    std::function<void(const platform::display::Node&)> walk = [&](const platform::display::Node& n) {
      for (const auto& c : n.children()) {
        sum += c->x + 3 * c->y + 7 * c->rotation;
        walk(*c);
      }
    };
    walk(*ufo);
    return sum;
  };
  h->advance(100);
  const double a = pose();
  h->advance(250);
  EXPECT_NE(pose(), a);
  ASSERT_TRUE(h->tap("pause_button"));
  h->advance(400);
  ASSERT_EQ(ui()->current_state, "pause");
  const double held = pose();
  h->advance(500);
  EXPECT_EQ(pose(), held);
}
