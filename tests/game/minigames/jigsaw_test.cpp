// The jigsaw piece engine: the variant table against its images' edges,
// shapes that fit over many creates, init's refusals, geometry, the laid-out
// slots, narrow bands, solve, drags that snap or fly back, pause, and the
// win 800 ms after the last snap.
#include <cmath>
#include <set>

#include "game/minigames/puzzle/jigsaw.hpp"
#include "game/minigames/ui_parts.hpp"
#include "platform/input/touch.hpp"
#include "tests/game/minigames/minigame_fixture.hpp"

namespace jg = jigsaw;

TEST(JigsawTables, EveryVariantIsItsImageMirroredThenTurned) {
  int count = 0;
  for (const auto& cls : jg::shape_classes()) {
    std::set<jg::Edges> shapes;
    for (const auto& v : cls.variants) {
      ++count;
      const auto& row = jg::piece_images()[v.img - 1];
      EXPECT_EQ(jg::transform_edges(row.base, v.rot, v.sca_x, v.sca_y), v.shape) << v.name;
      // The image sizes follow the knobs of the base edges.
      EXPECT_EQ(row.width, 160 + 40 * ((row.base[1] > 0) + (row.base[3] > 0))) << row.image;
      EXPECT_EQ(row.height, 160 + 40 * ((row.base[0] > 0) + (row.base[2] > 0))) << row.image;
      shapes.insert(v.shape);
    }
    // Each combination of the class's open edges exactly once.
    EXPECT_EQ(shapes.size(), cls.variants.size()) << cls.name;
  }
  EXPECT_EQ(count, 64);
  EXPECT_EQ(jg::mask_file(1), "images/minigames/minigame_jigsaw/mask_corner_0.png");
  EXPECT_EQ(jg::shadow_file(14), "images/minigames/minigame_jigsaw/shadow_inner_3.png");
}

TEST(JigsawTables, LaidOutSlots) {
  // Nine pieces over two columns, margins 60 and 90 on a 320-high screen.
  auto s = jg::sides_slots(9, {55, 425}, 60, 230);
  ASSERT_EQ(s.size(), 9u);
  const float first[] = {90, 132.5f, 175, 217.5f, 260};
  for (int k = 0; k < 5; ++k) {
    EXPECT_FLOAT_EQ(s[k].x, 55);
    EXPECT_FLOAT_EQ(s[k].y, first[k]);
  }
  const float second[] = {90, 146.6667f, 203.3333f, 260};
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(s[5 + k].x, 425);
    EXPECT_NEAR(s[5 + k].y, second[k], 0.001);
  }
  EXPECT_FLOAT_EQ(jg::sides_slots(1, {40, 80}, 50, 200)[0].y, 80);
  // Nine pieces on a rectangle twice as wide as high: top 4, right 1,
  // bottom 3, left 1; no corner twice.
  auto a = jg::aligned_slots(9, 0, 0, 200, 100);
  ASSERT_EQ(a.size(), 9u);
  std::set<std::pair<float, float>> distinct;
  for (auto& p : a) distinct.insert({p.x, p.y});
  EXPECT_EQ(distinct.size(), 9u);
  // In order: top (from the top-left corner), right, bottom (to the
  // bottom-right corner), left (down to the bottom-left corner).
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(a[k].y, 0);
    EXPECT_FLOAT_EQ(a[k].x, 50 * k);
  }
  EXPECT_FLOAT_EQ(a[4].x, 200);
  EXPECT_FLOAT_EQ(a[4].y, 0);
  for (int k = 5; k < 8; ++k) EXPECT_FLOAT_EQ(a[k].y, 100);
  EXPECT_FLOAT_EQ(a[7].x, 200);
  EXPECT_FLOAT_EQ(a[8].x, 0);
  EXPECT_FLOAT_EQ(a[8].y, 100);
}

class JigsawEngine : public MinigameTest {
 protected:
  int wins = 0;
  std::vector<std::pair<float, float>> scored;
  void TearDown() override {
    jg::destroy();
    MinigameTest::TearDown();
  }
  jg::Params params(int nx, int ny) {
    jg::Params p;
    p.image = "puzzle_1.png";
    p.image_width = p.image_height = 255;
    p.cnt_x = nx;
    p.cnt_y = ny;
    p.board_scale = 255.f / 160 / std::max(nx, ny);
    p.shuffled_scale = 0.5f;
    p.auto_create = true;
    p.win_callback = [this] { ++wins; };
    p.score_callback = [this](float x, float y) { scored.push_back({x, y}); };
    return p;
  }
  std::int64_t finger = 500;
  void drag(float x0, float y0, float x1, float y1) {
    const std::int64_t id = ++finger;
    const double t = minigame_parts::now();
    platform::input::touch("began", x0, y0, id, t);
    h->frames(1);
    platform::input::touch("moved", x1, y1, id, t + 16);
    h->frames(1);
    platform::input::touch("ended", x1, y1, id, t + 32);
    h->frames(1);
  }
  void shuffle_and_land(const std::string& mode = "random") {
    jg::ShuffleParams sp;
    sp.mode = mode;
    jg::shuffle(sp);
    h->advance(1100);
  }
  void drag_home(const jg::PieceView& p, float miss = 0) {
    drag(p.tile->x, p.tile->y, p.pos_x + miss, p.pos_y);
  }
};

TEST_F(JigsawEngine, NeighboursFitOverManyCreatesAndBordersStayFlat) {
  for (auto [nx, ny] : {std::pair{2, 2}, {2, 4}, {3, 3}, {5, 5}, {4, 3}}) {
    std::set<std::vector<std::string>> layouts;
    for (int round = 0; round < 25; ++round) {
      ASSERT_TRUE(jg::init(params(nx, ny)));
      auto ps = jg::pieces();
      ASSERT_EQ(ps.size(), static_cast<std::size_t>(nx * ny));
      std::vector<std::string> names;
      for (auto& p : ps) {
        names.push_back(p.variant);
        EXPECT_EQ(p.cnt, (p.row - 1) * nx + p.col);
        EXPECT_EQ(p.shape[0] == 0, p.row == 1);
        EXPECT_EQ(p.shape[2] == 0, p.row == ny);
        EXPECT_EQ(p.shape[3] == 0, p.col == 1);
        EXPECT_EQ(p.shape[1] == 0, p.col == nx);
        if (p.col < nx) {
          EXPECT_EQ(p.shape[1] + ps[p.cnt].shape[3], 0);
        }
        if (p.row < ny) {
          EXPECT_EQ(p.shape[2] + ps[p.cnt - 1 + nx].shape[0], 0);
        }
        const std::string cls = jg::class_of(p.row, p.col, nx, ny);
        if (nx == 2 && ny == 2) {
          EXPECT_EQ(cls.rfind("corners_", 0), 0u) << cls;
        }
        // Two rows or columns: nothing inner.
        if (ny == 2 || nx == 2) {
          EXPECT_NE(cls, "inner");
        }
        EXPECT_NE(jg::shape_class(cls), nullptr);
        bool of_class = false;
        for (auto& v : jg::shape_class(cls)->variants) of_class = of_class || p.variant == v.name;
        EXPECT_TRUE(of_class) << p.variant << " " << cls;
      }
      layouts.insert(names);
    }
    EXPECT_GT(layouts.size(), 5u) << nx << "x" << ny;
  }
}

TEST_F(JigsawEngine, InitRefusesAndLeavesNothing) {
  ASSERT_TRUE(jg::init(params(3, 3)));
  ASSERT_FALSE(jg::pieces().empty());
  auto narrow = params(1, 3);
  EXPECT_FALSE(jg::init(narrow));
  EXPECT_FALSE(jg::exists());
  EXPECT_EQ(h->find("jigsaw_piece_1"), nullptr);
  for (int c = 0; c < 4; ++c) {
    auto p = params(3, 3);
    if (c == 0) p.image = "";
    if (c == 1) p.image_width = 0;
    if (c == 2) p.cnt_y = 1;
    if (c == 3) {
      EXPECT_FALSE(jg::init(std::nullopt));
      continue;
    }
    EXPECT_FALSE(jg::init(p)) << c;
    EXPECT_FALSE(jg::exists());
  }
  // Stretched, the picture takes the board's size whatever it declares.
  auto st = params(3, 3);
  st.image_width = 0;
  st.image_stretch = true;
  EXPECT_TRUE(jg::init(st));
  // Calls without a puzzle do nothing.
  jg::destroy();
  jg::shuffle();
  jg::solve();
  jg::toggle_preview();
  jg::pause_reset(true);
  jg::destroy_puzzle();
  jg::destroy();
}

TEST_F(JigsawEngine, GeometryFollowsTheKnobs) {
  auto p = params(3, 3);
  p.start_x = 100;
  p.start_y = 40;
  p.tile_spacing = 10;
  ASSERT_TRUE(jg::init(p));
  const float s = p.board_scale;
  auto frames = jg::frames();
  for (auto& v : jg::pieces()) {
    const float kt = v.shape[0] > 0, kr = v.shape[1] > 0, kb = v.shape[2] > 0, kl = v.shape[3] > 0;
    EXPECT_FLOAT_EQ(v.pos_x, 100 + 80 * s + ((v.col - 1) * 170 + 20 * (kr - kl)) * s);
    EXPECT_FLOAT_EQ(v.pos_y, 40 + 80 * s + ((v.row - 1) * 170 + 20 * (kb - kt)) * s);
    auto f = frames[v.cnt - 1];
    EXPECT_FLOAT_EQ(f[0], ((v.col - 1) * 160 - 40 * kl) * s);
    EXPECT_FLOAT_EQ(f[1], ((v.row - 1) * 160 - 40 * kt) * s);
    // The variant's image size, turned.
    const auto& row = jg::piece_images()[v.img - 1];
    const jg::Variant* def = nullptr;
    for (auto& c : jg::shape_classes())
      for (auto& x : c.variants)
        if (v.variant == x.name) def = &x;
    const bool quarter = std::abs(def->rot) == 90;
    EXPECT_FLOAT_EQ(f[2], (quarter ? row.height : row.width) * s) << v.variant;
    EXPECT_FLOAT_EQ(f[3], (quarter ? row.width : row.height) * s) << v.variant;
    EXPECT_LE(f[0] + f[2], 3 * 160 * s + 0.01);
    // Built off the screen, not draggable, its spot its home.
    EXPECT_EQ(v.tile->x, v.cnt % 2 == 0 ? -100 : 580);
    EXPECT_FALSE(v.draggable);
  }
  EXPECT_FLOAT_EQ(jg::snap_distance(), 80 * s);
}

TEST_F(JigsawEngine, SolveBringsEveryPieceHomeWithoutAWin) {
  auto p = params(3, 3);
  p.fix_on_snap = true;
  ASSERT_TRUE(jg::init(p));
  jg::solve(1000);
  h->advance(1200);
  for (auto& v : jg::pieces()) {
    EXPECT_FLOAT_EQ(v.tile->x, v.pos_x);
    EXPECT_FLOAT_EQ(v.tile->y, v.pos_y);
    EXPECT_FLOAT_EQ(v.tile->xScale, 1);
    EXPECT_FLOAT_EQ(v.tile->rotation, 0);
    EXPECT_FALSE(v.is_solved);
    EXPECT_FALSE(v.draggable);
  }
  h->advance(1500);
  EXPECT_EQ(wins, 0);
  EXPECT_TRUE(scored.empty());
  EXPECT_EQ(h->find("camera_flash"), nullptr);
}

TEST_F(JigsawEngine, SnapAtTheDistanceAndTheWinAfterTheLastOne) {
  auto p = params(2, 2);
  p.fix_on_snap = true;
  ASSERT_TRUE(jg::init(p));
  shuffle_and_land();
  auto ps = jg::pieces();
  for (auto& v : ps) {
    EXPECT_TRUE(v.draggable);
    EXPECT_FLOAT_EQ(v.tile->xScale, 0.5f);
  }
  const float d = jg::snap_distance();
  // Exactly the snap distance away: no snap; the piece stays, shrunk.
  drag_home(ps[0], d);
  EXPECT_FALSE(jg::pieces()[0].is_solved);
  EXPECT_FLOAT_EQ(ps[0].tile->x, ps[0].pos_x + d);
  EXPECT_FLOAT_EQ(ps[0].tile->xScale, 0.5f);
  // Just inside: snapped exactly home, at scale 1, reported, fixed.
  drag(ps[0].tile->x, ps[0].tile->y, ps[0].pos_x + d - 0.5f, ps[0].pos_y);
  ps = jg::pieces();
  EXPECT_TRUE(ps[0].is_solved);
  EXPECT_FALSE(ps[0].draggable);
  EXPECT_FLOAT_EQ(ps[0].tile->x, ps[0].pos_x);
  EXPECT_FLOAT_EQ(ps[0].tile->xScale, 1);
  ASSERT_EQ(scored.size(), 1u);
  EXPECT_FLOAT_EQ(scored[0].first, ps[0].pos_x);
  for (std::size_t i = 1; i < ps.size(); ++i) drag_home(ps[i]);
  EXPECT_EQ(scored.size(), 4u);
  // Flash at 300 ms, the win at 800 ms; a pause in between holds them.
  h->advance(250);
  jg::pause_reset(true);
  h->advance(1000);
  EXPECT_EQ(h->find("camera_flash"), nullptr);
  jg::pause_reset(false);
  h->advance(150);
  EXPECT_NE(h->find("camera_flash"), nullptr);
  EXPECT_EQ(wins, 0);
  h->advance(550);
  EXPECT_EQ(wins, 1);
}

TEST_F(JigsawEngine, MissedDropFliesBackAndPauseReturnsAHeldPiece) {
  auto p = params(3, 3);
  p.snap_back_to_shuffled = true;
  ASSERT_TRUE(jg::init(p));
  shuffle_and_land("sides");
  auto v = jg::pieces()[4];
  const float sx = v.tile->x, sy = v.tile->y;
  // Dropped 300 units from its spot (and far from home): back in 300 ms.
  const float tx = sx < 240 ? sx + 300 : sx - 300;
  drag(sx, sy, tx, sy);
  EXPECT_TRUE(jg::pieces()[4].in_transition);
  h->advance(150);
  const float mid = v.tile->x;
  // Taken during the flight: nothing moves it.
  drag(mid, sy, mid, sy + 40);
  EXPECT_NEAR(v.tile->y, sy, 1);
  h->advance(200);
  EXPECT_FALSE(jg::pieces()[4].in_transition);
  EXPECT_FLOAT_EQ(v.tile->x, sx);
  EXPECT_FLOAT_EQ(v.tile->xScale, 0.5f);
  // Held when the game pauses: back on its spot, no drop, no sound of one.
  const std::int64_t id = 901;
  platform::input::touch("began", sx, sy, id, minigame_parts::now());
  h->frames(1);
  platform::input::touch("moved", v.pos_x, v.pos_y, id, minigame_parts::now());
  h->frames(1);
  ASSERT_TRUE(jg::pieces()[4].focused);
  jg::pause_reset(true);
  EXPECT_FALSE(jg::pieces()[4].focused);
  EXPECT_FLOAT_EQ(v.tile->x, sx);
  EXPECT_FLOAT_EQ(v.tile->xScale, 0.5f);
  platform::input::touch("ended", v.pos_x, v.pos_y, id, minigame_parts::now());
  h->frames(1);
  jg::pause_reset(false);
  EXPECT_FALSE(jg::pieces()[4].is_solved);
  EXPECT_TRUE(scored.empty());
}

TEST_F(JigsawEngine, ShuffleModesKeepPiecesOnScreenAndNarrowBandsUseTheMiddle) {
  ASSERT_TRUE(jg::init(params(3, 3)));
  for (const char* mode : {"random", "around", "aligned", "sides", "nonsense"}) {
    shuffle_and_land(mode);
    for (auto& v : jg::pieces()) {
      EXPECT_FLOAT_EQ(v.tile->x, v.shuffled_x) << mode;
      EXPECT_TRUE(v.draggable);
      if (std::string(mode) != "sides" && std::string(mode) != "aligned") {
        EXPECT_GE(v.tile->x, v.width / 2) << mode;
        EXPECT_LE(v.tile->x, 480 - v.width / 2) << mode;
      }
    }
  }
  // Pieces wider than the screen: "random" and "around" centre them.
  auto wide = params(2, 2);
  wide.board_scale = 4;
  ASSERT_TRUE(jg::init(wide));
  for (const char* mode : {"random", "around"}) {
    jg::ShuffleParams sp;
    sp.mode = mode;
    sp.margin_left = sp.margin_right = 0;
    jg::shuffle(sp);
    h->advance(1100);
    for (auto& v : jg::pieces())
      if (v.cnt % 4 != 2 && v.cnt % 4 != 0) {
        EXPECT_FLOAT_EQ(v.tile->x, 240) << mode << v.cnt;
      }
  }
  EXPECT_FLOAT_EQ(jg::draw_between(300, 100), 200);
  EXPECT_FLOAT_EQ(jg::draw_between(10.2f, 10.8f), 10.5f);
}

TEST_F(JigsawEngine, PreviewTogglesAndStartsAsAsked) {
  auto p = params(3, 3);
  p.preview = false;
  ASSERT_TRUE(jg::init(p));
  EXPECT_FALSE(jg::preview_group()->isVisible);
  jg::toggle_preview();
  EXPECT_TRUE(jg::preview_group()->isVisible);
  jg::toggle_preview();
  EXPECT_FALSE(jg::preview_group()->isVisible);
  // A second init while pieces fly: the old flights never land.
  jg::solve();
  ASSERT_TRUE(jg::init(params(2, 2)));
  h->advance(1200);
  EXPECT_EQ(jg::pieces().size(), 4u);
  EXPECT_EQ(h->find("jigsaw_piece_9"), nullptr);
}

// The mask pictures: each at its row's size, the cell shown, a knob shown
// beyond every knob edge and a hole cut behind every hole edge, and a
// knob's band exactly the hole that its neighbour cuts.
TEST_F(JigsawEngine, MasksCutInterlockingPieces) {
  namespace display = platform::display;
  auto white = [](const display::Texture& t, int x, int y) {
    return t.pixels[(static_cast<std::size_t>(y) * t.width + x) * 4] >= 128;
  };
  struct Cell {
    int x0, y0;
  };
  auto cell_of = [](const jg::PieceImage& r) { return Cell{r.base[3] > 0 ? 40 : 0, r.base[0] > 0 ? 40 : 0}; };
  for (int img = 1; img <= 15; ++img) {
    const auto& row = jg::piece_images()[img - 1];
    auto t = display::load_texture(jg::mask_file(img));
    ASSERT_FALSE(t->placeholder) << jg::mask_file(img);
    ASSERT_EQ(t->width, row.width);
    ASSERT_EQ(t->height, row.height);
    const Cell c = cell_of(row);
    EXPECT_TRUE(white(*t, c.x0 + 80, c.y0 + 80));
    // Midpoints of top, right, bottom, left and their outward normals.
    const int mx[] = {c.x0 + 80, c.x0 + 160, c.x0 + 80, c.x0}, my[] = {c.y0, c.y0 + 80, c.y0 + 160, c.y0 + 80};
    const int nx[] = {0, 1, 0, -1}, ny[] = {-1, 0, 1, 0};
    for (int e = 0; e < 4; ++e) {
      if (row.base[e] > 0) {
        EXPECT_TRUE(white(*t, mx[e] + nx[e] * 19, my[e] + ny[e] * 19)) << row.image << e;
      }
      if (row.base[e] < 0) {
        EXPECT_FALSE(white(*t, mx[e] - nx[e] * 19, my[e] - ny[e] * 19)) << row.image << e;
      }
      if (row.base[e] == 0) {
        EXPECT_TRUE(white(*t, mx[e] - nx[e] * 3, my[e] - ny[e] * 3)) << row.image << e;
      }
    }
  }
  // Row 2's right knob against row 10's left hole, pixel by pixel.
  auto knob = display::load_texture(jg::mask_file(2)), hole = display::load_texture(jg::mask_file(10));
  int differ = 0;
  for (int d = 1; d < 40; ++d)
    for (int y = 40; y < 120; ++y) differ += white(*knob, 159 + d, y) != !white(*hole, d - 1, y);
  EXPECT_LT(differ, 40) << "of 3120 pixels";
}
