// Free flow's boards (checked on load, every one solvable), its drawing
// rules, the progression by board count, and the scene played to a solved
// board, the next boards, a time-out and a continue.
#include <functional>
#include <set>

#include "game/core/settings.hpp"
#include "game/minigames/puzzle/minigame_free_flow.hpp"
#include "platform/input/touch.hpp"
#include "tests/game/minigames/minigame_fixture.hpp"
#include "tests/support/free_flow_solver.hpp"

namespace ff = minigame_free_flow;
using free_flow_levels::Grid;

namespace {
const Grid kFirst = {{1, 0, 0, 0, 1}, {2, 6, 0, 6, 2}, {0, 4, 0, 4, 0}, {0, 7, 0, 7, 0}, {0, 0, 0, 0, 0}};

// Draws a path of (row, col) from 1: begin on the first cell, move along.
void draw(ff::Flow& f, std::vector<std::pair<int, int>> cells) {
  f.begin(cells[0].first, cells[0].second);
  for (std::size_t i = 1; i < cells.size(); ++i) f.move(cells[i].first, cells[i].second);
}
}  // namespace

TEST(FreeFlowLevels, EveryGridIsCheckedAndSolvable) {
  const auto& sets = free_flow_levels::sets();
  EXPECT_EQ(sets.at(-1).size(), 5u);
  EXPECT_EQ(sets.at(-1)[0], kFirst);
  EXPECT_EQ(sets.at(1)[0], (Grid{{0, 1, 2, 0, 0}, {0, 4, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 0, 0}, {4, 2, 0, 0, 0}}));
  for (int s : {1, 2, 3}) EXPECT_GE(sets.at(s).size(), 6u) << s;
  for (const auto& g : sets.at(2)) EXPECT_EQ(g.size(), 6u);
  for (const auto& g : sets.at(3)) EXPECT_EQ(g.size(), 7u);
  for (const auto& [set, grids] : sets)
    for (std::size_t i = 0; i < grids.size(); ++i) {
      auto paths = test_support::FlowSolver(grids[i]).solve();
      EXPECT_FALSE(paths.empty()) << "set " << set << " grid " << i + 1;
      // The solver's paths, drawn by the rules, solve the board.
      ff::Flow f(grids[i]);
      for (auto& [colour, path] : paths) {
        std::vector<std::pair<int, int>> cells;
        for (auto [r, c] : path) cells.push_back({r + 1, c + 1});
        draw(f, cells);
      }
      EXPECT_TRUE(f.solved()) << "set " << set << " grid " << i + 1;
    }
  // Damaged entries are left out with a reason.
  struct Case {
    const char* what;
    Grid grid;
    const char* why;
  } bad[] = {
      {"side 4", Grid(4, std::vector<int>(4, 0)), "a side of 4"},
      {"ragged", Grid{{1, 0, 0, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}, "a row"},
      {"three of a colour", Grid{{1, 1, 1, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
       "colour 1 3 times"},
      {"colour 9", Grid{{9, 0, 0, 0, 9}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}, "a cell of 9"},
  };
  for (const auto& b : bad) {
    auto why = free_flow_levels::check(b.grid);
    ASSERT_TRUE(why) << b.what;
    EXPECT_NE(why->find(b.why), std::string::npos) << *why;
  }
  platform::log::clear();
  auto loaded = free_flow_levels::load({{1, {kFirst, bad[2].grid}}});
  EXPECT_EQ(loaded.at(1).size(), 1u);
  EXPECT_TRUE(platform::log::contains("set 1 grid 2 is left out"));
}

TEST(FreeFlowRules, DrawingCases) {
  ff::Flow f(kFirst);
  // A line joins its pair; the rest of the drag does nothing.
  draw(f, {{2, 2}, {2, 3}, {2, 4}, {3, 4}});
  EXPECT_TRUE(f.joined(6));
  EXPECT_EQ(f.path(3, 4), 0);
  EXPECT_EQ(f.pieces().size(), 2u);

  // Touching an endpoint of a joined colour removes its line.
  f.begin(2, 4);
  EXPECT_FALSE(f.joined(6));
  EXPECT_TRUE(f.pieces().empty());
  EXPECT_EQ(f.path(2, 3), 0);

  // Back onto its own start: the whole line goes, drawing goes on from there.
  draw(f, {{1, 1}, {1, 2}, {1, 3}});
  f.move(1, 2);  // back along its own line: cut to (1, 2)
  EXPECT_EQ(f.pieces().size(), 1u);
  f.move(1, 1);  // onto the start
  EXPECT_TRUE(f.pieces().empty());
  EXPECT_EQ(f.drawing(), 1);
  f.move(1, 2);
  EXPECT_EQ(f.pieces().size(), 1u);

  // A skipped cell adds nothing until the finger is next to the last cell.
  f.move(1, 4);
  EXPECT_EQ(f.pieces().size(), 1u);
  f.move(1, 3);
  f.move(1, 4);
  f.move(1, 5);
  EXPECT_TRUE(f.joined(1));

  // Touching the middle of a joined line cuts it back there and un-joins.
  f.begin(1, 3);
  EXPECT_FALSE(f.joined(1));
  EXPECT_EQ(f.path(1, 4), 0);
  EXPECT_EQ(f.path(1, 3), 1);
  EXPECT_EQ(f.drawing(), 1);

  // Another colour's head or line stops a line; the other is unchanged.
  draw(f, {{3, 2}, {3, 3}});
  f.move(2, 3);  // free
  f.move(1, 3);  // colour 1's line
  EXPECT_EQ(f.path(1, 3), 1);
  EXPECT_EQ(f.path(2, 3), 4);

  // A drag that begins on an empty cell draws nothing, across a head too.
  draw(f, {{5, 3}, {5, 2}, {4, 2}});
  EXPECT_EQ(f.drawing(), 0);
  EXPECT_EQ(f.path(5, 2), 0);

  // A drag that begins off the board continues the line drawn last: no
  // begin, only moves next to its last cell.
  ff::Flow g(kFirst);
  draw(g, {{4, 2}, {4, 3}});
  g.move(4, 4);
  EXPECT_TRUE(g.joined(7));
  draw(g, {{3, 2}, {3, 3}});
  g.move(3, 4);  // the off-board drag reaching the next cell
  EXPECT_TRUE(g.joined(4));
  // Solved only when every pair is joined, empty cells or not.
  EXPECT_FALSE(g.solved());
  draw(g, {{2, 2}, {2, 3}, {2, 4}});
  draw(g, {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}});
  draw(g, {{2, 1}, {3, 1}, {4, 1}, {5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5}, {4, 5}, {3, 5}, {2, 5}});
  EXPECT_TRUE(g.solved());
}

TEST(FreeFlowRules, ProgressionByBoard) {
  struct Case {
    int board, set;
    double seconds;
    int points;
  } cases[] = {{1, -1, 20, 25}, {2, 1, 18, 50},  {7, 1, 18, 50},   {8, 2, 20, 75},  {14, 2, 20, 75},
               {15, 3, 23, 100}, {20, 3, 23, 100}, {21, 3, 20, 100}, {26, 3, 16, 100}, {31, 3, 13, 100},
               {36, 3, 10, 100}, {90, 3, 10, 100}};
  for (auto c : cases) {
    auto s = ff::stage_of_board(c.board);
    EXPECT_EQ(s.set, c.set) << c.board;
    EXPECT_EQ(s.seconds, c.seconds) << c.board;
    EXPECT_EQ(s.points, c.points) << c.board;
  }
}

class FreeFlowScene : public MinigameTest {
 protected:
  ff::Flow& flow() { return *ff::flow_of(mscene()->game.object); }
  // Solves the board being played through its rules.
  void solve() {
    Grid grid(flow().side(), std::vector<int>(flow().side()));
    for (int r = 1; r <= flow().side(); ++r)
      for (int c = 1; c <= flow().side(); ++c) grid[r - 1][c - 1] = flow().head(r, c);
    auto paths = test_support::FlowSolver(grid).solve();
    ASSERT_FALSE(paths.empty());
    for (auto& [colour, path] : paths) {
      std::vector<std::pair<int, int>> cells;
      for (auto [r, c] : path) cells.push_back({r + 1, c + 1});
      draw(flow(), cells);
    }
  }
};

TEST_F(FreeFlowScene, SolvedBoardsScoreAndTheNextComeFromTheSets) {
  go("minigame_free_flow");
  EXPECT_EQ(flow().side(), 5);
  EXPECT_EQ(ui()->level, 1);
  solve();
  h->advance(900);
  EXPECT_EQ(ff::score_of(mscene()->game.object), 0);
  h->advance(200);
  EXPECT_EQ(ff::score_of(mscene()->game.object), 25);
  h->advance(800);
  EXPECT_EQ(ff::boards_of(mscene()->game.object), 2);
  EXPECT_EQ(ui()->level, 2);
  // Boards 2 to 7 come from set 1, none twice; the pool then refills.
  std::set<Grid> seen;
  for (int b = 2; b <= 7; ++b) {
    Grid g(flow().side(), std::vector<int>(flow().side()));
    for (int r = 1; r <= flow().side(); ++r)
      for (int c = 1; c <= flow().side(); ++c) g[r - 1][c - 1] = flow().head(r, c);
    EXPECT_TRUE(seen.insert(g).second) << b;
    solve();
    h->advance(1800);
  }
  EXPECT_EQ(ff::boards_of(mscene()->game.object), 8);
  EXPECT_EQ(ff::score_of(mscene()->game.object), 25 + 6 * 50);
  EXPECT_EQ(flow().side(), 6);  // set 2
}

TEST_F(FreeFlowScene, TimeOutThenContinueKeepsTheLinesWithThreeQuartersOfTheTime) {
  lib_stats::set_stats_data("diamonds", 1);
  go("minigame_free_flow");
  solve();
  h->advance(2000);
  ASSERT_EQ(ff::boards_of(mscene()->game.object), 2);
  // An unfinished line on board 2, then the 18 s run out.
  for (int r = 1; r <= 5; ++r)
    for (int c = 1; c <= 5; ++c)
      if (flow().head(r, c) && flow().pieces().empty()) {
        flow().begin(r, c);
        for (auto [dr, dc] : {std::pair{0, 1}, {0, -1}, {1, 0}, {-1, 0}}) flow().move(r + dr, c + dc);
      }
  const auto pieces = flow().pieces().size();
  h->advance(19000);
  ASSERT_EQ(ui()->current_state, "continue");
  EXPECT_TRUE(h->tap("cnt_price_button"));
  h->advance(300);
  EXPECT_EQ(ui()->current_state, "game");
  EXPECT_EQ(flow().pieces().size(), pieces);
  h->advance(13000);
  EXPECT_EQ(ui()->current_state, "game");
  h->advance(1500);
  EXPECT_NE(ui()->current_state, "game");
}

TEST_F(FreeFlowScene, LevelDonePopupLeadsToTheNextBoardWhenItsPlacementIsOn) {
  settings::set("interstitial_params", {{"new_placements", {{"level_done_every", 1}}}});
  go("minigame_free_flow");
  solve();
  h->advance(2000);
  EXPECT_EQ(ui()->current_state, "level_done");
  EXPECT_EQ(ff::boards_of(mscene()->game.object), 1);
  EXPECT_TRUE(h->tap("level_done_resume"));
  h->advance(500);
  EXPECT_EQ(ff::boards_of(mscene()->game.object), 2);
  EXPECT_EQ(ui()->current_state, "game");
}

TEST_F(FreeFlowScene, LinesAreDrawnByDragsAndPausedTouchesAreSwallowed) {
  go("minigame_free_flow");
  auto game = mscene()->game.object;
  // The colour-6 head of the first board and two cells to its right, or
  // whatever pair the board holds: drag from a head to its neighbour.
  int r0 = 0, c0 = 0;
  for (int r = 1; r <= 5 && !r0; ++r)
    for (int c = 1; c <= 4 && !r0; ++c)
      if (flow().head(r, c) && !flow().head(r, c + 1)) r0 = r, c0 = c;
  ASSERT_TRUE(r0);
  auto [x0, y0] = ff::cell_centre(game, r0, c0);
  auto [x1, y1] = ff::cell_centre(game, r0, c0 + 1);
  mscene()->game.pause_callback();
  platform::input::touch("began", x0, y0, 61, 0);
  platform::input::touch("moved", x1, y1, 61, 0);
  platform::input::touch("ended", x1, y1, 61, 0);
  EXPECT_TRUE(flow().pieces().empty());
  mscene()->game.pause_callback();
  platform::input::touch("began", x0, y0, 62, 0);
  h->frames(1);
  platform::input::touch("moved", (x0 + x1) / 2 + 5, y0, 62, 0);
  h->frames(1);
  platform::input::touch("moved", x1, y1, 62, 0);
  h->frames(1);
  EXPECT_TRUE(h->find("ff_touch_glow")->isVisible);
  platform::input::touch("ended", x1, y1, 62, 0);
  h->frames(1);
  ASSERT_EQ(flow().pieces().size(), 1u);
  EXPECT_EQ(flow().path(r0, c0 + 1), flow().head(r0, c0));
  EXPECT_FALSE(h->find("ff_touch_glow")->isVisible);
}

// A joined line cut before its light has run along it: no cell keeps a glow,
// and none lights up later.
TEST_F(FreeFlowScene, ALineCutWhileItsLightRunsLeavesNoGlow) {
  go("minigame_free_flow");
  Grid grid(flow().side(), std::vector<int>(flow().side()));
  for (int r = 1; r <= flow().side(); ++r)
    for (int c = 1; c <= flow().side(); ++c) grid[r - 1][c - 1] = flow().head(r, c);
  auto paths = test_support::FlowSolver(grid).solve();
  ASSERT_FALSE(paths.empty());
  std::vector<std::pair<int, int>> cells;
  for (auto [r, c] : paths.begin()->second) cells.push_back({r + 1, c + 1});
  ASSERT_GE(cells.size(), 2u);
  auto glows_lit = [&] {
    int lit = 0;
    std::function<void(const platform::display::NodePtr&)> walk = [&](const platform::display::NodePtr& n) {
      if (!n || !n->isVisible) return;
      if (n->name == "ff_glow" || n->name.rfind("ff_middle_glow_", 0) == 0) ++lit;
      for (const auto& c : n->children()) walk(c);
    };
    walk(h->find("free_flow_board"));
    return lit;
  };
  draw(flow(), cells);
  h->advance(40);
  EXPECT_GT(glows_lit(), 0);  // the join shows its ends at once
  flow().begin(cells.front().first, cells.front().second);  // the head again: the line goes
  EXPECT_EQ(glows_lit(), 0);
  h->advance(40.0 * (2 * cells.size() + 4));
  EXPECT_EQ(glows_lit(), 0);
}

// The line drawn last is taken up again by a drag that begins off the board;
// when that drag leaves the board and ends there, the touch glow goes out.
TEST_F(FreeFlowScene, ADragFromOffTheBoardContinuesTheLastLineAndEndsItsGlow) {
  go("minigame_free_flow");
  auto game = mscene()->game.object;
  int r0 = 0, c0 = 0;
  for (int r = 1; r <= 5 && !r0; ++r)
    for (int c = 1; c <= 3 && !r0; ++c)
      if (flow().head(r, c) && !flow().head(r, c + 1) && !flow().head(r, c + 2)) r0 = r, c0 = c;
  ASSERT_TRUE(r0);
  auto at = [&](int c) { return ff::cell_centre(game, r0, c); };
  auto [x0, y0] = at(c0);
  auto [x1, y1] = at(c0 + 1);
  auto [x2, y2] = at(c0 + 2);
  platform::input::touch("began", x0, y0, 81, 0);
  platform::input::touch("moved", x1, y1, 81, 0);
  platform::input::touch("ended", x1, y1, 81, 0);
  h->frames(1);
  ASSERT_EQ(flow().pieces().size(), 1u);
  // Below the board, clear of every control.
  const float off_x = x2, off_y = ff::cell_centre(game, 5, 1).second + 45;
  platform::input::touch("began", off_x, off_y, 82, 0);
  platform::input::touch("moved", x2, y2, 82, 0);
  h->frames(1);
  EXPECT_EQ(flow().pieces().size(), 2u);
  EXPECT_TRUE(h->find("ff_touch_glow")->isVisible);
  platform::input::touch("moved", off_x, off_y, 82, 0);
  platform::input::touch("ended", off_x, off_y, 82, 0);
  h->frames(1);
  EXPECT_FALSE(h->find("ff_touch_glow")->isVisible);
  EXPECT_FALSE(platform::input::focus(82));
}
