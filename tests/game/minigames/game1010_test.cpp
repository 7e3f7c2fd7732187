// 1010's rules (shapes, odds, drop tolerance, line clears) and the scene
// played through touches: a cleared line, a loss with a shape left, a
// continue, and the end after a hundred deals that fit nowhere.
#include "game/minigames/puzzle/minigame_1010.hpp"
#include "platform/input/touch.hpp"
#include "platform/particles/particles.hpp"
#include "platform/skeleton/module.hpp"
#include "tests/game/minigames/minigame_fixture.hpp"

namespace m = minigame_1010;

namespace {
// Every cell filled except those listed.
m::Board full_except(std::initializer_list<int> empty) {
  m::Board b;
  for (int k = 1; k <= m::kCells; ++k) b.set(k, 3);
  for (int k : empty) b.set(k, 0);
  return b;
}
// A checkerboard: isolated empty cells, no full line, nothing bigger than
// one block fits.
void checkerboard(m::Board& b) {
  for (int k = 1; k <= m::kCells; ++k) b.set(k, (m::row_of(k) + m::column_of(k)) % 2 ? 2 : 0);
}
}  // namespace

TEST(Rules1010, ShapeList) {
  EXPECT_EQ(m::shape(1).blocks.size(), 1u);
  EXPECT_EQ(m::shape(9).blocks.size(), 9u);
  EXPECT_EQ(m::shape(14).blocks, m::shape(15).blocks);
  EXPECT_EQ(m::shape(17).blocks, m::shape(18).blocks);
  EXPECT_NE(m::shape(14).blocks, m::shape(16).blocks);
  // Corner at the top left: the top row full, the left column full.
  EXPECT_EQ(m::shape(17).blocks, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}}));
}

TEST(Rules1010, RampWeights) {
  for (int e = 1; e <= m::kEntries; ++e) EXPECT_EQ(m::entry_weight(e, 0), 1) << e;
  EXPECT_EQ(m::entry_weight(9, 120), 3);
  EXPECT_EQ(m::entry_weight(14, 500), 3);
  EXPECT_EQ(m::entry_weight(9, 60), 2);
  EXPECT_EQ(m::entry_weight(8, 120), 1);  // four blocks is small
  // Without a ramp every entry holds an equal share of [0, 1).
  EXPECT_EQ(m::pick_entry(0, 0), 1);
  EXPECT_EQ(m::pick_entry(0, 0.999), 18);
  EXPECT_EQ(m::pick_entry(0, 8.5 / 18), 9);
  // At 120 s the total weight is 12 x 1 + 6 x 3 = 30: entry 9 covers (8, 11].
  EXPECT_EQ(m::pick_entry(120, 8.5 / 30), 9);
  EXPECT_EQ(m::pick_entry(120, 10.9 / 30), 9);
  EXPECT_EQ(m::pick_entry(120, 11.5 / 30), 10);
  EXPECT_EQ(m::pick_entry(120, 0.99999), 18);
}

TEST(Rules1010, DropToleranceAndFilledCells) {
  const auto g = m::Geometry::for_screen(480, 320, 320);
  m::Board b;
  const float x = g.cell_x(4), y = g.cell_y(5);
  struct Case {
    float dx, dy;
    bool found;
  } cases[] = {{0, 0, true}, {10, 10, true}, {-10, 10, true}, {11, 0, false}, {0, -11, false}};
  for (const auto& c : cases) {
    auto cell = b.cell_near(g, x + c.dx, y + c.dy);
    EXPECT_EQ(cell.has_value(), c.found) << c.dx << "," << c.dy;
    if (c.found) { EXPECT_EQ(*cell, m::cell_at(4, 5)); }
  }
  b.set(m::cell_at(4, 5), 1);
  EXPECT_FALSE(b.cell_near(g, x, y));                              // over a filled cell
  EXPECT_FALSE(b.cell_near(g, g.cell_x(1) - 23, g.cell_y(1)));     // off the board
  EXPECT_TRUE(b.fits_at(m::shape(4), 10, 1));
  EXPECT_FALSE(b.fits_at(m::shape(4), 11, 1));                     // would hang over the edge
}

TEST(Rules1010, ScreenSizes) {
  // The board's centre lies 17.5 below the screen's, 9 on short screens.
  for (auto [safe, s, below] : {std::tuple{320.f, 23.f, 17.5f}, std::tuple{319.f, 22.f, 9.f}}) {
    const auto g = m::Geometry::for_screen(480, 320, safe);
    EXPECT_EQ(g.s, s);
    EXPECT_FLOAT_EQ((g.cell_y(6) + g.cell_y(7)) / 2 - 160, below);
    EXPECT_FLOAT_EQ((g.cell_x(6) + g.cell_x(7)) / 2, 240);
    EXPECT_EQ(g.tolerance(), 10);
  }
}

TEST(Rules1010, FullLines) {
  struct Case {
    const char* what;
    std::function<void(m::Board&)> fill;
    std::size_t cells;
  } cases[] = {
      {"nothing full", [](m::Board& b) { b.set(1, 1); }, 0},
      {"two rows", [](m::Board& b) {
         for (int c = 1; c <= 12; ++c) b.set(m::cell_at(c, 3), 1), b.set(m::cell_at(c, 4), 1);
       }, 24},
      {"a row and a crossing column", [](m::Board& b) {
         for (int i = 1; i <= 12; ++i) b.set(m::cell_at(i, 7), 1), b.set(m::cell_at(5, i), 1);
       }, 23},
  };
  for (const auto& c : cases) {
    m::Board b;
    c.fill(b);
    EXPECT_EQ(b.full_lines().size(), c.cells) << c.what;
  }
  EXPECT_EQ(m::kPointsPerCell * 24, 288);
  EXPECT_EQ(m::kPointsPerCell * 23, 276);
  EXPECT_TRUE(full_except({}).full_lines().size() == 144u);
}

class Scene1010 : public MinigameTest {
 protected:
  lib_object::ObjectPtr game() { return mscene()->game.object; }
  m::Board& board() { return *m::board_of(game()); }
  // Drags the shape of a slot so that its top-left block box lands on a
  // cell, lifted to the left of the finger as the game lifts it.
  void drag_to(int slot, int column, int row, float miss = 0, bool settle = true) {
    static std::int64_t finger = 7000;
    ++finger;
    auto g = h->find("shape_" + std::to_string(slot));
    ASSERT_TRUE(g);
    const auto& sh = m::shape(g->fields["entry"].get<int>());
    const auto geo = m::Geometry::for_screen(480, 320, 320);
    const float sx = g->x + 5, sy = g->y + 5;
    const float anchor_x = g->x - sh.columns * geo.s / 2 - 10, anchor_y = g->y;
    const float tx = geo.cell_x(column) - geo.s / 2 + miss, ty = geo.cell_y(row) - geo.s / 2;
    const float ex = sx + tx - anchor_x, ey = sy + ty - anchor_y;
    platform::input::touch("began", sx, sy, finger, 0);
    h->frames(2);
    platform::input::touch("moved", (sx + ex) / 2, (sy + ey) / 2, finger, 0);
    h->frames(1);
    platform::input::touch("moved", ex, ey, finger, 0);
    h->frames(1);
    platform::input::touch("ended", ex, ey, finger, 0);
    if (settle) h->advance(400);
  }
  int filled() {
    int n = 0;
    for (int k = 1; k <= m::kCells; ++k) n += board().filled(k);
    return n;
  }
  void set_board(const m::Board& b) {
    board() = b;
    m::redraw(game());
  }
};

TEST_F(Scene1010, NewRoundDealsShapesThatFit) {
  go("minigame_1010");
  ASSERT_TRUE(mscene());
  EXPECT_EQ(filled(), 0);
  EXPECT_EQ(ui()->last_score(), 0);
  for (int e : m::shelf_of(game())) EXPECT_GE(e, 1);
  EXPECT_TRUE(h->find("cell_144"));
  EXPECT_TRUE(h->find("snowman"));
  EXPECT_TRUE(platform::particles::find_emitter("SnowEmmiter"));
  // The snowman's nine clips and the figure itself come from one module.
  EXPECT_TRUE(platform::skeleton::load_module("images.minigames.minigame_1010.snowman.snowman_skeleton"));
}

TEST_F(Scene1010, DropsClearLinesOrReturnToTheShelf) {
  go("minigame_1010");
  m::Board b;
  for (int c = 1; c <= 11; ++c) b.set(m::cell_at(c, 12), 4);
  for (int r = 1; r <= 11; ++r) b.set(m::cell_at(12, r), 4);
  set_board(b);
  m::deal(game(), {1, 8, 6});
  h->advance(400);

  // Eleven points to the side misses the cell: back to the shelf.
  drag_to(1, 12, 12, 11);
  EXPECT_EQ(m::shelf_of(game())[0], 1);
  EXPECT_FLOAT_EQ(h->find("shape_1")->xScale, 0.6f);
  // Over filled cells: back as well.
  drag_to(2, 1, 11);
  EXPECT_EQ(m::shelf_of(game())[1], 8);
  EXPECT_EQ(filled(), 22);

  // Ten points still finds the cell; the row and the column clear at once.
  drag_to(1, 12, 12, 10);
  EXPECT_EQ(m::shelf_of(game())[0], 0);
  EXPECT_EQ(filled(), 0);
  EXPECT_EQ(m::score_of(game()), 276);
  EXPECT_EQ(ui()->last_score(), 276);
  EXPECT_EQ(h->find("cell_144")->fields["tile"], 0);

  drag_to(2, 1, 1);
  EXPECT_TRUE(board().filled(m::cell_at(2, 2)));
  EXPECT_EQ(h->find("cell_14")->fields["colour"], board().colour(m::cell_at(2, 2)));
  // The last shape of the set brings a new set.
  drag_to(3, 1, 5);
  EXPECT_EQ(filled(), 8);
  for (int e : m::shelf_of(game())) EXPECT_GE(e, 1);
}

// A finger on a shape while the set slides in: the slide runs on, the set
// arrives on the shelf and its shapes can be played.
TEST_F(Scene1010, ATouchOnASlidingShapeLetsTheSetArrive) {
  go("minigame_1010");
  m::deal(game(), {1, 1, 1});
  h->advance(200);  // the shapes are still on their way in
  auto g = h->find("shape_3");
  ASSERT_TRUE(g);
  const float x = g->x + 5, y = g->y + 5;
  platform::input::touch("began", x, y, 7900, 0);
  h->frames(1);
  platform::input::touch("ended", x, y, 7900, 0);
  h->advance(400);
  drag_to(3, 1, 1);
  EXPECT_EQ(m::shelf_of(game())[2], 0) << "placed";
  EXPECT_TRUE(board().filled(m::cell_at(1, 1)));
}

// A pause right after a drop: the blocks still glide into their cells and
// the full row still clears, so play goes on from a settled board.
TEST_F(Scene1010, GlidesFinishUnderThePause) {
  go("minigame_1010");
  m::Board b;
  for (int c = 1; c <= 11; ++c) b.set(m::cell_at(c, 12), 4);
  set_board(b);
  m::deal(game(), {1, 1, 1});
  h->advance(400);
  drag_to(1, 12, 12, 0, false);
  mscene()->game.pause_callback();
  h->advance(400);
  EXPECT_EQ(filled(), 0);
  EXPECT_EQ(m::score_of(game()), 144);
  EXPECT_FALSE(h->find("shape_1"));
  mscene()->game.pause_callback();
  h->advance(100);
  drag_to(2, 1, 1);
  EXPECT_TRUE(board().filled(m::cell_at(1, 1)));
  EXPECT_EQ(h->find("cell_1")->fields["tile"], 1);
}

TEST_F(Scene1010, LossWithAShapeLeftThenContinueThenResults) {
  lib_stats::set_stats_data("diamonds", 1);
  const double coins_before = coins();
  go("minigame_1010");
  m::Board b;
  for (int c = 1; c <= 11; ++c) b.set(m::cell_at(c, 1), 2);
  set_board(b);
  m::deal(game(), {1, 1, 9});
  h->advance(400);
  drag_to(1, 12, 1);  // completes row 1
  EXPECT_EQ(m::score_of(game()), 144);

  // The second shape takes the last cell that leaves the big one nowhere.
  m::Board stuck;
  checkerboard(stuck);
  set_board(stuck);
  drag_to(2, 1, 1);
  EXPECT_EQ(m::shelf_of(game())[2], 9);  // still on the shelf
  h->advance(1000);
  ASSERT_EQ(ui()->current_state, "continue");
  EXPECT_TRUE(h->tap("cnt_price_button"));
  h->advance(600);
  EXPECT_EQ(ui()->current_state, "game");
  for (int k = 1; k <= 48; ++k) EXPECT_FALSE(board().filled(k)) << k;
  EXPECT_TRUE(board().filled(m::cell_at(1, 5)) || board().filled(m::cell_at(2, 5)));
  EXPECT_EQ(m::shelf_of(game()), (std::array<int, 3>{1, 1, 1}));
  EXPECT_EQ(m::score_of(game()), 144);

  // A second loss with no diamond left: the results and the best score.
  checkerboard(stuck);
  set_board(stuck);
  m::deal(game(), {1, 9, 9});
  h->advance(400);
  drag_to(1, 1, 1);
  h->advance(1000);
  ASSERT_EQ(ui()->current_state, "game_over");
  EXPECT_EQ(ui()->last_score(), 144);
  EXPECT_EQ(minigame_lib_ui::scores::best("minigame_1010"), 144);
  EXPECT_EQ(coins(), coins_before + 2);  // 144 x 1.6 / 100, rounded down
}

TEST_F(Scene1010, AHundredDealsThatFitNowhereEndTheLife) {
  go("minigame_1010");
  set_board(full_except({}));
  platform::log::clear();
  m::deal(game(), {1, 1, 1});
  h->advance(1000);
  EXPECT_NE(ui()->current_state, "game");
  EXPECT_TRUE(platform::log::contains("100 deals in a row"));
}
