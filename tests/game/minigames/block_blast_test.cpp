// Block blast's rules (catalogue, placement scoring, streak, shake, best,
// the dealer's groups, colours, help and end) and the scene played through
// touches (lift, candidates, preview, snap-back, clears, loss, continue).
#include <chrono>
#include <set>

#include "game/minigames/puzzle/minigame_block_blast.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/touch.hpp"
#include "tests/game/minigames/minigame_fixture.hpp"

namespace bb = minigame_block_blast;

namespace {

// A board from eight rows of '.' (empty) and digits (colours).
bb::Board board_of(std::initializer_list<const char*> rows) {
  bb::Board b;
  int r = 0;
  for (const char* row : rows) {
    ++r;
    for (int c = 1; c <= 8; ++c)
      if (row[c - 1] != '.') b.set(r, c, row[c - 1] - '0');
  }
  return b;
}

// Empty only at cells with an odd row and an odd column: no two empty
// cells touch, even at a corner, so nothing of the catalogue fits.
bb::Board stuck_board() {
  bb::Board b;
  for (int r = 1; r <= 8; ++r)
    for (int c = 1; c <= 8; ++c)
      if (r % 2 == 0 || c % 2 == 0) b.set(r, c, 1);
  return b;
}

}  // namespace

TEST(BlockBlastRules, CatalogueOffsetsAndLevels) {
  EXPECT_EQ(bb::entry(31).blocks, (std::vector<bb::Offset>{{0, 0}, {1, -1}, {2, -2}}));
  EXPECT_EQ(bb::entry(11).blocks, bb::entry(13).blocks);
  for (int g = 1, i = 1; i <= bb::kEntries; ++i) {
    EXPECT_GE(bb::entry(i).group, g) << i;  // groups in catalogue order
    g = bb::entry(i).group;
    EXPECT_GE(bb::entry(i).blocks.size(), 2u) << i;
  }
  for (auto [n, level] : {std::pair{0, 1}, {99, 1}, {100, 2}, {399, 4}, {400, 5}, {5000, 5}})
    EXPECT_EQ(bb::difficulty_level(n), level) << n;
  for (auto [level, draws] : {std::pair{1, 89}, {2, 79}, {3, 69}, {4, 59}, {5, 49}})
    EXPECT_EQ(bb::help_draws(level), draws) << level;
  EXPECT_DOUBLE_EQ(bb::snap_back_ms(100), 100);
  EXPECT_DOUBLE_EQ(bb::snap_back_ms(400), 200);
}

TEST(BlockBlastRules, PlacementScoresTheExamples) {
  struct Case {
    const char* what;
    bb::Board board;
    int entry, row, col, combo_before, points, combo_after;
    std::size_t cleared;
    bool rainbow, shake;
  } cases[] = {
      {"XXX completes a row", board_of({"11111...", "........", "........", "........", "........", "........",
                                        "........", "........"}),
       3, 1, 6, 0, 13, 1, 8, false, false},
      // The row and the column cross at (1, 7): 2 lines, 5 cross points, the
      // crossing block cleared once (8 + 8 - 1).
      {"XX/XX completes a row and a column", board_of({"111111..", "........", "......1.", "......1.",
                                                       "......1.", "......1.", "......1.", "......1."}),
       7, 1, 7, 1, 31, 2, 15, false, true},
      {"3x3 completes three rows", board_of({"11111...", "11111...", "11111...", "........", "........",
                                             "........", "........", "........"}),
       10, 1, 6, 4, 51, 5, 24, true, true},
      {"nothing full", bb::Board(), 3, 4, 4, 2, 3, 2, 0, false, false},
  };
  for (auto& c : cases) {
    bb::Rules r;
    r.board = c.board;
    r.combo = c.combo_before;
    const int before = r.board.num_blocks();
    auto p = r.place_shape({1, c.entry, 4}, c.row, c.col);
    EXPECT_EQ(p.points, c.points) << c.what;
    EXPECT_EQ(r.combo, c.combo_after) << c.what;
    EXPECT_EQ(p.cleared.size(), c.cleared) << c.what;  // a crossing cell once
    EXPECT_EQ(p.rainbow, c.rainbow) << c.what;
    EXPECT_EQ(p.shake, c.shake) << c.what;
    EXPECT_EQ(r.board.num_blocks(), before + p.blocks - static_cast<int>(c.cleared)) << c.what;
  }
}

TEST(BlockBlastRules, StreakShakeAndBest) {
  // One line with the streak going to 1: no shake; to 2: shake.
  struct Case {
    int combo_before;
    bool shake;
  } cases[] = {{0, false}, {1, true}, {3, true}};
  for (auto c : cases) {
    bb::Rules r;
    r.board = board_of({"11111...", "........", "........", "........", "........", "........", "........", "........"});
    r.combo = c.combo_before;
    EXPECT_EQ(r.place_shape({1, 3, 2}, 1, 6).shake, c.shake) << c.combo_before;
  }
  // A set that clears nothing resets the streak at the next deal.
  bb::Rules r;
  r.combo = 3;
  r.shape_popped = false;
  EXPECT_TRUE(r.check_available_moves());  // empty shelf: a deal
  EXPECT_EQ(r.combo, 0);
  EXPECT_EQ(r.shelf.size(), 3u);
  // A set whose last placement clears keeps the streak.
  r.combo = 3;
  r.shape_popped = true;
  r.shelf.clear();
  r.check_available_moves();
  EXPECT_EQ(r.combo, 3);
  EXPECT_FALSE(r.shape_popped);

  // The best: passed once, not when only equalled, never without one.
  struct BestCase {
    std::optional<double> best;
    std::vector<int> passes;  // placement points added in turn
    int shown;
  } bests[] = {{10, {3, 3, 4}, 0}, {10, {3, 3, 5, 3}, 1}, {std::nullopt, {3, 3, 3}, 0}};
  for (auto& b : bests) {
    bb::Rules rr;
    rr.best = b.best;
    int shown = 0;
    for (int pts : b.passes) {
      rr.board.clear();
      shown += rr.place_shape({1, pts == 3 ? 3 : pts == 4 ? 5 : 15, 1}, 4, 2).best_passed;
    }
    EXPECT_EQ(shown, b.shown);
  }
}

TEST(BlockBlastRules, DealerGroupsColoursAndTheEleventhDeal) {
  // The first 80 shapes come from group 1.
  bb::Rules r;
  std::set<int> groups;
  for (int count = 1; count <= 80; ++count) groups.insert(bb::entry(r.get_shape_def(count, {})).group);
  EXPECT_EQ(groups, std::set<int>{1});
  // Later counts reach every group.
  for (int i = 0; i < 400; ++i) groups.insert(bb::entry(r.get_shape_def(400, {})).group);
  EXPECT_EQ(groups.size(), 5u);
  // Excluded entries are drawn around while the bag has others.
  bb::Rules ex;
  for (int i = 0; i < 30; ++i) EXPECT_NE(ex.get_shape_def(1, {1, 2, 3}), 1);

  // Colour bags: six below shape 100 (no 2, no 6), seven from 100, eight from 200.
  struct Case {
    int shape_id;
    std::set<int> colours;
  } cases[] = {{0, {1, 3, 4, 5, 7, 8}}, {99, {1, 3, 4, 5, 7, 8}}, {100, {1, 3, 4, 5, 7, 8, 2}},
               {200, {1, 2, 3, 4, 5, 6, 7, 8}}};
  for (auto& c : cases) {
    bb::Rules rr;
    rr.shape_id = c.shape_id;
    std::set<int> seen;
    for (std::size_t i = 0; i < c.colours.size(); ++i) seen.insert(rr.get_random_color());
    EXPECT_EQ(seen, c.colours) << c.shape_id;
    EXPECT_TRUE(rr.color_sequence.empty());
  }

  // Nothing fits: ten deals are rejected and the eleventh ends the round.
  bb::Rules stuck;
  stuck.board = stuck_board();
  int deals = 0, ends = 0;
  stuck.on_deal = [&](const std::vector<bb::Dealt>&, bool, bool) { ++deals; };
  stuck.on_end = [&] { ++ends; };
  EXPECT_FALSE(stuck.init(false));
  EXPECT_EQ(deals, 11);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(stuck.num_tries, 0);
  EXPECT_EQ(stuck.shape_id, 33);
}

TEST(BlockBlastRules, HelpSearchDirectAndChained) {
  // Row 1 lacks (1,8): the vertical pair there completes it; level 1 offers
  // group 1 only, each entry at its first working anchor.
  bb::Rules r;
  r.board = board_of({"1111111.", "........", "........", "........", "........", "........", "........", "........"});
  auto help = r.check_for_forced_shape(1);
  ASSERT_FALSE(help.empty());
  EXPECT_EQ(help.front().shape_id, 2);
  for (const auto& h : help) {
    EXPECT_EQ(bb::entry(h.shape_id).group, 1);
    EXPECT_TRUE(h.combo_shapes.empty());
  }
  // Two gaps apart: no group-1 shape completes the row alone, a pair does.
  r.board = board_of({".1.11111", "........", "........", "........", "........", "........", "........", "........"});
  EXPECT_TRUE(r.check_for_forced_shape(1).empty());
  help = r.check_for_forced_shape(2);
  ASSERT_EQ(help.size(), 1u);
  EXPECT_EQ(help[0].shape_id, 2);
  ASSERT_FALSE(help[0].combo_shapes.empty());
  EXPECT_EQ(help[0].combo_shapes[0].shape_id, 2);
  // The front-weighted pick stays in range.
  for (int i = 0; i < 50; ++i) {
    const int k = bb::pick_front_weighted(5);
    EXPECT_GE(k, 1);
    EXPECT_LE(k, 5);
  }
}

TEST(BlockBlastRules, ContinueEmptiesTheTopThreeRowsAndEveryEntryFits) {
  bb::Rules r;
  // The densest board a round can leave: no full line, so a gap in each.
  for (int row = 1; row <= 8; ++row)
    for (int c = 1; c <= 8; ++c)
      if (c != row) r.board.set(row, c, 2);
  const auto gone = r.on_continue_game();
  EXPECT_EQ(gone.size(), 21u);
  for (int row = 1; row <= 3; ++row)
    for (int c = 1; c <= 8; ++c) EXPECT_TRUE(r.board.check_grid_pos(row, c));
  for (int i = 1; i <= bb::kEntries; ++i) EXPECT_TRUE(r.board.fits_anywhere(bb::entry(i))) << i;
}

class BlockBlastScene : public MinigameTest {
 protected:
  lib_object::ObjectPtr game() { return mscene()->game.object; }
  bb::Rules& rules() { return *bb::rules_of(game()); }
  void set_board(const bb::Board& b) {
    rules().board = b;
    bb::redraw(game());
  }
  // The content centre of the shape in a slot.
  std::pair<float, float> slot_centre(int slot) {
    auto g = h->find("shape_" + std::to_string(slot));
    auto p = g->parent()->local_to_content(g->x, g->y);
    return {p.x, p.y};
  }
  // Lifts the shape of a slot and moves it so that its anchor block's
  // centre lies at (x, y) plus `miss`, counting the lift to the upper left.
  void lift_to(int slot, float x, float y, int finger, int settle_ms = 350) {
    const auto& e = bb::entry(h->find("shape_" + std::to_string(slot))->fields["entry"].get<int>());
    const float ax = (e.anchor_col + 0.5f - e.cols / 2.f) * bb::kCell, ay = (e.anchor_row + 0.5f - e.rows / 2.f) * bb::kCell;
    auto [sx, sy] = slot_centre(slot);
    const float ex = x - ax + 40, ey = y - ay + 20;
    platform::input::touch("began", sx, sy, finger, 0);
    h->advance(settle_ms);
    for (int i = 1; i <= 4; ++i) {
      platform::input::touch("moved", sx + (ex - sx) * i / 4, sy + (ey - sy) * i / 4, finger, 0);
      h->frames(1);
    }
  }
  void drop(int finger, float x, float y) {
    platform::input::touch("ended", x, y, finger, 0);
    h->frames(1);
  }
  // The whole drag with the anchor onto a cell; `dx`, `dy` move it off the
  // cell's centre.
  void drag_to(int slot, int row, int col, float dx = 0, float dy = 0) {
    static int finger = 300;
    ++finger;
    auto [cx, cy] = bb::cell_centre(game(), row, col);
    lift_to(slot, cx + dx, cy + dy, finger);
    drop(finger, 0, 0);
    h->advance(120);
  }
  int visible(const std::string& name) {
    auto n = h->find(name);
    return n && n->isVisible;
  }
};

TEST_F(BlockBlastScene, DragWithTheLiftClearsARowAndShowsItsPoints) {
  go("minigame_block_blast");
  ASSERT_EQ(rules().shelf.size(), 3u);
  for (int s = 1; s <= 3; ++s) EXPECT_TRUE(h->find("shape_" + std::to_string(s))->isVisible);  // first deal at once
  set_board(board_of({"11111...", "........", "........", "........", "........", "........", "........", "........"}));
  bb::deal(game(), {3, 1, 2});
  drag_to(1, 1, 6);
  EXPECT_EQ(rules().score, 13);
  EXPECT_EQ(ui()->last_score(), 13);
  EXPECT_EQ(rules().board.num_blocks(), 0);
  EXPECT_EQ(rules().combo, 1);
  // Half a second later the line points rise from the row.
  h->advance(450);
  bool points = false;
  for (const auto& n : h->find("block_blast_board")->children())
    for (const auto& t : n->children())
      if (auto tx = std::dynamic_pointer_cast<platform::display::Text>(t)) points = points || tx->text() == "10";
  EXPECT_TRUE(points);
}

TEST_F(BlockBlastScene, ReleasedNearACellThatDoesNotFitLandsOnTheNextSurroundingOne) {
  go("minigame_block_blast");
  // (4, 4) is taken; the horizontal pair aimed just right of (4, 3)'s centre
  // lands on (5, 3) or (4, 3) only where it fits.
  set_board(board_of({"........", "........", "........", "...1....", "........", "........", "........", "........"}));
  bb::deal(game(), {1, 2, 3});
  drag_to(1, 4, 3, 4, 4);  // nearest (4, 3): XX would cover (4, 4); next nearest (5, 3)
  EXPECT_TRUE(rules().board.colour(5, 3));
  EXPECT_TRUE(rules().board.colour(5, 4));
  EXPECT_EQ(rules().board.num_blocks(), 3);

  // Off the board: back to its slot at shelf scale.
  auto [sx, sy] = slot_centre(2);
  drag_to(2, 1, 1, -200, 0);
  h->advance(400);
  EXPECT_EQ(rules().shelf.size(), 2u);
  auto [bx, by] = slot_centre(2);
  EXPECT_NEAR(bx, sx, 0.5);
  EXPECT_NEAR(by, sy, 0.5);
  EXPECT_FLOAT_EQ(h->find("shape_2")->xScale, 0.65f);
}

TEST_F(BlockBlastScene, PreviewShowsGhostsBandsAndARainbowFromTheFifthStreak) {
  go("minigame_block_blast");
  set_board(board_of({"11111...", "........", "........", "........", "........", "........", "........", "........"}));
  bb::deal(game(), {3, 3, 3});
  rules().combo = 4;
  auto [cx, cy] = bb::cell_centre(game(), 1, 6);
  lift_to(1, cx, cy, 77);
  EXPECT_TRUE(visible("glow_over_rainbow_row_1"));
  EXPECT_TRUE(visible("glow_over_row_1"));
  EXPECT_FALSE(visible("glow_under_row_1"));
  int ghosts = 0;
  for (const auto& n : h->find("block_blast_board")->children())
    for (const auto& b : n->children()) ghosts += b->name == "ghost_block" && b->isVisible;
  EXPECT_EQ(ghosts, 3);
  // The row's blocks take the colour of their column.
  auto [x3, y3] = bb::cell_centre(game(), 1, 3);
  for (const auto& n : h->find("block_blast_board")->children())
    for (const auto& b : n->children())
      if (b->name == "block" && std::fabs(b->x - (3 - 4.5f) * 35) < 1 && std::fabs(b->y - (1 - 4.5f) * 35) < 1) {
        EXPECT_EQ(b->fields["color_id"], 3);
      }
  (void)x3, (void)y3;
  drop(77, 0, 0);
  h->advance(200);
  EXPECT_EQ(rules().combo, 5);
  EXPECT_EQ(rules().score, 3 + 14);
  EXPECT_FALSE(visible("glow_over_rainbow_row_1"));

  // Below the fifth step the tinted band shows instead.
  set_board(board_of({"11111...", "........", "........", "........", "........", "........", "........", "........"}));
  rules().combo = 1;
  std::tie(cx, cy) = bb::cell_centre(game(), 1, 6);
  lift_to(2, cx, cy, 78);
  EXPECT_TRUE(visible("glow_under_row_1"));
  EXPECT_FALSE(visible("glow_over_rainbow_row_1"));
  drop(78, 0, 0);
}

TEST_F(BlockBlastScene, TwoClearsWithinHalfASecondShowOnlyTheLaterPoints) {
  go("minigame_block_blast");
  set_board(board_of({"11111...", "11111...", "........", "........", "........", "........", "........", "........"}));
  bb::deal(game(), {3, 3, 1});
  // The second shape picked up as the first lands, and dropped about 400 ms
  // after it, just once its lift has settled.
  auto [x1, y1] = bb::cell_centre(game(), 1, 6);
  lift_to(1, x1, y1, 501);
  drop(501, 0, 0);
  auto [x2, y2] = bb::cell_centre(game(), 2, 6);
  lift_to(2, x2, y2, 502, 310);
  drop(502, 0, 0);
  h->advance(590);
  EXPECT_EQ(rules().board.num_blocks(), 0);
  EXPECT_EQ(rules().score, 13 + 14);
  // The second clear (streak 2: 11 points) replaced the first's pending text.
  std::vector<std::string> texts;
  for (const auto& n : h->find("block_blast_board")->children())
    for (const auto& t : n->children())
      if (auto tx = std::dynamic_pointer_cast<platform::display::Text>(t); tx && tx->text() != "5")
        texts.push_back(tx->text());
  EXPECT_EQ(texts, std::vector<std::string>{"11"});
}

TEST_F(BlockBlastScene, LossContinueDropsTheTopRowsThenResults) {
  lib_stats::set_stats_data("diamonds", 1);
  const double before = coins();
  go("minigame_block_blast");
  set_board(board_of({"11111...", "........", "........", "........", "........", "........", "........", "........"}));
  bb::deal(game(), {3, 7, 7});
  drag_to(1, 1, 6);
  EXPECT_EQ(rules().score, 13);
  rules().score = 500;
  // Room for one vertical pair at (1,1)-(2,1) that completes no line, and
  // none for a square.
  auto one_pair = [] {
    return board_of({".1111.11", ".1.11111", "11111111", "11111111", ".1111111", "11111111", "11111111",
                     "11111111"});
  };
  set_board(one_pair());
  bb::deal(game(), {2, 7, 7});
  drag_to(2, 6, 6);  // over filled cells: back to the shelf, no end
  EXPECT_EQ(rules().shelf.size(), 3u);
  drag_to(1, 1, 1);
  EXPECT_EQ(rules().shelf.size(), 2u);
  // From the end until a continue every touch is swallowed.
  set_board(bb::Board());
  drag_to(2, 5, 5);
  EXPECT_EQ(rules().shelf.size(), 2u);
  set_board(one_pair());
  h->advance(900);
  ASSERT_EQ(ui()->current_state, "continue");
  EXPECT_TRUE(h->tap("cnt_price_button"));
  h->advance(200);
  EXPECT_EQ(ui()->current_state, "game");
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 8; ++c) EXPECT_TRUE(rules().board.check_grid_pos(r, c)) << r << "," << c;
  ASSERT_EQ(rules().shelf.size(), 2u);  // the same shapes wait, and fit
  for (const auto& d : rules().shelf) EXPECT_TRUE(rules().board.fits_anywhere(bb::entry(d.entry)));
  h->advance(1500);
  // A last loss, with no diamond left: the results.
  set_board(one_pair());
  bb::deal(game(), {2, 7, 7});
  drag_to(1, 1, 1);
  h->advance(900);
  ASSERT_EQ(ui()->current_state, "game_over");
  EXPECT_EQ(rules().score, 504);
  EXPECT_EQ(minigame_lib_ui::scores::best("minigame_block_blast"), 504);
  EXPECT_EQ(coins(), before + 18);  // 504 x 3.7 / 100, rounded down
}

// The last pair's only room leaves a board where nothing fits: ten deals are
// rejected and the eleventh ends the round. That deal is on the shelf, so
// after a continue there are shapes to play.
TEST_F(BlockBlastScene, TheDealThatEndsTheRoundWaitsOnTheShelfForAContinue) {
  lib_stats::set_stats_data("diamonds", 1);
  go("minigame_block_blast");
  set_board(board_of({"111.11..", ".1.1.111", "111.11.1", ".1111.1.", "1.111111", ".11.1.1.", "1111.111",
                      ".1.111.1"}));
  bb::deal(game(), {1});
  drag_to(1, 1, 7);
  EXPECT_EQ(rules().shelf.size(), 3u);
  h->advance(900);
  ASSERT_EQ(ui()->current_state, "continue");
  EXPECT_TRUE(h->tap("cnt_price_button"));
  h->advance(1500);
  ASSERT_EQ(ui()->current_state, "game");
  ASSERT_EQ(rules().shelf.size(), 3u);
  for (const auto& d : rules().shelf) {
    auto shape = h->find("shape_" + std::to_string(d.slot));
    ASSERT_TRUE(shape) << d.slot;
    EXPECT_TRUE(shape->isVisible) << d.slot;
    EXPECT_NEAR(shape->xScale, 0.65, 1e-3) << d.slot;
  }
  const int slot = rules().shelf.front().slot;
  drag_to(slot, 1, 1);
  EXPECT_EQ(rules().shelf.size(), 2u);
}

TEST_F(BlockBlastScene, TheBestIsReadAgainForEveryRound) {
  go("minigame_block_blast");
  EXPECT_FALSE(rules().best);  // none stored: no best text can show
  ASSERT_TRUE(minigame_lib_ui::scores::store_if_best("minigame_block_blast", 40));
  ASSERT_TRUE(platform::scene::goto_scene("minigame_choose_menu"));
  h->advance(800);
  go("minigame_block_blast");
  ASSERT_TRUE(rules().best);
  EXPECT_EQ(*rules().best, 40);
  // A new best of this run is what the next round measures against.
  ASSERT_TRUE(minigame_lib_ui::scores::store_if_best("minigame_block_blast", 75));
  ASSERT_TRUE(platform::scene::goto_scene("minigame_choose_menu"));
  h->advance(800);
  go("minigame_block_blast");
  EXPECT_EQ(*rules().best, 75);
  // Passing it shows the best text once; equalling it does not.
  set_board(bb::Board());
  rules().score = 72;
  bb::deal(game(), {3, 3, 3});
  drag_to(1, 8, 1);  // 75: equal, no text
  EXPECT_FALSE(rules().best_passed);
  drag_to(2, 7, 1);  // 78
  EXPECT_TRUE(rules().best_passed);
}
