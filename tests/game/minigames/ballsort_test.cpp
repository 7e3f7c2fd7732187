// Ball sort's tables, levels (checked when read, every one solvable),
// move rules and colour map, "ballsort.json", and the scene played from
// the panel to a solved level, the level-done popup and a restart.
#include <set>

#include "game/core/utils.hpp"
#include "game/minigames/puzzle/minigame_ballsort.hpp"
#include "platform/display/stage.hpp"
#include "platform/fs/fs.hpp"
#include "platform/input/touch.hpp"
#include "tests/game/minigames/minigame_fixture.hpp"
#include "tests/support/ballsort_solver.hpp"

namespace bs = minigame_ballsort;

TEST(BallsortRules, TablesBandsAndBonus) {
  for (auto [d, lo, hi, pts] : {std::tuple{1, 4, 5, 100}, {2, 5, 6, 150}, {3, 6, 7, 200}, {4, 7, 8, 250}}) {
    EXPECT_EQ(bs::difficulty(d).min_tubes, lo);
    EXPECT_EQ(bs::difficulty(d).max_tubes, hi);
    EXPECT_EQ(bs::difficulty(d).points, pts);
  }
  for (auto [v, d] : {std::pair{0.0, 1}, {24.0, 1}, {25.0, 2}, {49.9, 2}, {50.0, 3}, {75.0, 4}, {100.0, 4}})
    EXPECT_EQ(bs::difficulty_at(v), d) << v;
  for (auto [d, v] : {std::pair{1, 0.0}, {2, 33.0}, {3, 66.0}, {4, 100.0}}) EXPECT_EQ(bs::stop_of(d), v);
  // The bonus counts a scoring moment exactly at the limit.
  EXPECT_EQ(bs::level_points(1, 4, 9), 150);
  EXPECT_EQ(bs::level_points(1, 4, 9.01), 100);
  EXPECT_EQ(bs::level_points(3, 6, 13), 250);
  EXPECT_EQ(bs::level_points(3, 6, 15), 200);
  EXPECT_EQ(bs::tube_scale(8), 0.75);
}

TEST(BallsortRules, AcceptRefuseAndOwnTube) {
  bs::Sort s({{1, 2}, {2}, {}, {1, 1, 1, 2}});
  EXPECT_EQ(s.tap(2), bs::Sort::Tap::Nothing);  // an empty tube, nothing lifted
  EXPECT_EQ(s.tap(0), bs::Sort::Tap::Lifted);   // the 2 on top of tube 0
  EXPECT_EQ(s.tap(0), bs::Sort::Tap::Dropped);  // back into its own tube
  EXPECT_EQ(s.tubes()[0], (std::vector<int>{1, 2}));
  s.tap(0);
  EXPECT_EQ(s.tap(1), bs::Sort::Tap::Dropped);  // onto its own colour
  EXPECT_EQ(s.tubes()[1], (std::vector<int>{2, 2}));
  s.tap(0);                                      // lifts the 1
  EXPECT_EQ(s.tap(3), bs::Sort::Tap::Returned);  // full: refused, its top lifted instead
  EXPECT_EQ(s.tubes()[0], (std::vector<int>{1}));
  EXPECT_EQ(*s.lifted_from(), 3);
  EXPECT_EQ(*s.lifted_colour(), 2);
  EXPECT_EQ(s.tap(2), bs::Sort::Tap::Dropped);  // an empty tube takes any colour
  EXPECT_FALSE(s.solved());
}

TEST(BallsortRules, ColourMapNeverHoldsSevenWithTwelve) {
  globals().random.seed(5);
  for (int i = 0; i < 200; ++i) {
    auto m = bs::colour_map(12);
    std::set<int> seen(m.begin(), m.end());
    EXPECT_EQ(seen.size(), 12u);
    EXPECT_FALSE(seen.count(7) && seen.count(12));
  }
  EXPECT_EQ(bs::colour_map(3).size(), 3u);
}

TEST(BallsortLevels, EveryLevelIsCheckedAndSolvable) {
  const auto& levels = minigame_ballsort_levels::levels();
  for (int n = 4; n <= 8; ++n) {
    ASSERT_TRUE(levels.count(n)) << n;
    for (std::size_t i = 0; i < levels.at(n).size(); ++i) {
      auto moves = test_support::solve_sort(levels.at(n)[i]);
      EXPECT_FALSE(moves.empty()) << n << " tubes, level " << i + 1;
      bs::Sort s(levels.at(n)[i]);
      for (auto [from, to] : moves) {
        s.tap(from);
        s.tap(to);
      }
      EXPECT_TRUE(s.solved()) << n << " tubes, level " << i + 1;
    }
  }
  struct Case {
    int key;
    minigame_ballsort_levels::Level level;
    const char* why;
  } bad[] = {{4, {{0, 0, 0, 0}, {}, {}}, "3 tubes under the key 4"},
             {4, {{0, 0, 0, 0, 1}, {1, 1, 1}, {}, {}}, "a tube of 5"},
             {4, {{12, 12, 12, 12}, {}, {}, {}}, "a colour 12"},
             {4, {{0, 0, 0}, {1, 1, 1, 1}, {}, {}}, "colour 0 with 3"}};
  for (const auto& b : bad) {
    auto why = minigame_ballsort_levels::check(b.key, b.level);
    ASSERT_TRUE(why);
    EXPECT_NE(why->find(b.why), std::string::npos) << *why;
  }
  platform::log::clear();
  auto loaded = minigame_ballsort_levels::load({{4, {levels.at(4)[0], bad[0].level}}});
  EXPECT_EQ(loaded.at(4).size(), 1u);
  EXPECT_TRUE(platform::log::contains("4-tube level 2 is left out"));
}

class BallsortScene : public MinigameTest {
 protected:
  lib_object::ObjectPtr game() { return mscene()->game.object; }
  bs::View view() { return bs::view_of(game()); }
  nlohmann::json stored() {
    auto t = utils::loadTable(bs::kSettingsFile);
    return t ? *t : nlohmann::json();
  }
  void tap_tube(int t) {
    ASSERT_TRUE(h->tap("tube_touch_" + std::to_string(t + 1)));
    h->advance(1400);
  }
  void solve() {
    h->advance(3000);
    auto moves = test_support::solve_sort(view().sort->tubes());
    ASSERT_FALSE(moves.empty());
    for (auto [from, to] : moves) {
      tap_tube(from);
      tap_tube(to);
    }
  }
};

TEST_F(BallsortScene, PanelPlaySolveLevelDoneNextAndRestart) {
  go("minigame_ballsort");
  EXPECT_EQ(stored(), (nlohmann::json{{"mode", 1}, {"difficulty", 1}}));
  auto* panel = bs::panel_of(game());
  ASSERT_TRUE(panel);
  EXPECT_TRUE(h->tap("difficulty_area_2"));
  EXPECT_EQ(panel->difficulty(), 2);
  EXPECT_EQ(panel->slider->value(), 33);
  EXPECT_TRUE(h->tap("play_button"));
  h->advance(400);
  EXPECT_EQ(stored(), (nlohmann::json{{"mode", 1}, {"difficulty", 2}}));
  EXPECT_GE(view().tubes, 5);
  EXPECT_LE(view().tubes, 6);
  // The restart-level button deals the same tubes and colours again.
  h->advance(3000);
  const auto before = view().sort->tubes();
  tap_tube(0);
  ui()->restart_current_level_callback();
  h->advance(100);
  EXPECT_EQ(view().sort->tubes(), before);
  EXPECT_TRUE(view().locked);  // during the deal nothing can be restarted
  solve();
  EXPECT_TRUE(view().locked);
  h->advance(1000);
  EXPECT_GE(view().score, 150);
  h->advance(2200);
  ASSERT_EQ(ui()->current_state, "level_done");
  EXPECT_TRUE(h->tap("level_done_resume"));
  h->advance(500);
  EXPECT_EQ(ui()->current_state, "game");
  EXPECT_FALSE(view().sort->solved());
  // Paused: taps on tubes do nothing.
  h->advance(3000);
  mscene()->game.pause_callback();
  const auto tubes = view().sort->tubes();
  tap_tube(0);
  EXPECT_FALSE(view().sort->lifted_from());
  EXPECT_EQ(view().sort->tubes(), tubes);
  mscene()->game.pause_callback();
}

// The four touch areas run from the words row down past the slider, with
// gaps between them; a touch on the slider's track picks by its bands.
TEST_F(BallsortScene, PanelTouchAreasAndTrack) {
  go("minigame_ballsort");
  auto* panel = bs::panel_of(game());
  ASSERT_TRUE(panel);
  const auto& m = platform::display::stage().metrics();
  struct Case {
    float x, y;  // from the panel's centre
    int before, after;
  } cases[] = {
      {-64.5f, 27, 3, 1},  // under the slider, near the areas' bottom edge
      {-25, 27, 4, 2},     {25, 27, 1, 3},   {64.5f, -33, 1, 4},
      {-45, 27, 3, 3},     // between two areas
      {61.6f, 9, 1, 4},    // the track at 90
      {-30.8f, 9, 4, 2},   // the track at 30
      {40, 9, 1, 3},       // the track at 73.5, over the third area
      {-41, 9, 4, 2},      // the track at 25.9, over the second area
  };
  for (const auto& c : cases) {
    panel->set_difficulty(c.before);
    h->tap_at(m.contentWidth / 2 + c.x, m.contentHeight / 2 + c.y);
    h->advance(50);
    EXPECT_EQ(panel->difficulty(), c.after) << c.x << ", " << c.y;
    EXPECT_EQ(panel->slider->value(), bs::stop_of(c.after)) << c.x << ", " << c.y;
  }

  // Only the handle drags: a drag ending at 25, 50 or 75 takes the upper
  // band; a drag begun on the track beside the handle moves nothing more.
  struct Drag {
    int before;
    float from, to;  // along the track, from its centre
    int after;
  } drags[] = {
      {1, -77, -38.5f, 2}, {1, -77, 0, 3}, {4, 77, 38.5f, 4}, {4, 77, 38, 3}, {4, -30.8f, 61.6f, 2},
  };
  std::int64_t finger = 7700;
  for (const auto& d : drags) {
    panel->set_difficulty(d.before);
    const float y = m.contentHeight / 2 + 9;
    platform::input::touch("began", m.contentWidth / 2 + d.from, y, ++finger, 0);
    h->frames(1);
    platform::input::touch("moved", m.contentWidth / 2 + d.to, y, finger, 0);
    h->frames(1);
    platform::input::touch("ended", m.contentWidth / 2 + d.to, y, finger, 0);
    h->frames(1);
    EXPECT_EQ(panel->difficulty(), d.after) << d.from << " to " << d.to;
    EXPECT_EQ(panel->slider->value(), bs::stop_of(d.after)) << d.from << " to " << d.to;
  }
}

TEST_F(BallsortScene, SettingsFileCases) {
  struct Case {
    const char* what;
    std::string bytes;
    int difficulty;
    bool rewritten;
  } cases[] = {
      {"not a table", "[1, 2]", 1, true},
      {"truncated", "{\"mode\": 1, \"diffic", 1, true},
      {"difficulty 5", "{\"mode\": 1, \"difficulty\": 5}", 1, true},
      {"difficulty as text", "{\"mode\": 1, \"difficulty\": \"3\"}", 1, true},
      {"no difficulty", "{\"mode\": 2}", 2, false},
      {"good", "{\"mode\": 1, \"difficulty\": 4}", 4, false},
  };
  for (const auto& c : cases) {
    platform::fs::write_file(bs::kSettingsFile, platform::fs::Folder::Documents, c.bytes);
    go("minigame_ballsort");
    ASSERT_TRUE(bs::panel_of(game())) << c.what;
    EXPECT_EQ(bs::panel_of(game())->difficulty(), c.difficulty) << c.what;
    if (c.rewritten) {
      EXPECT_EQ(stored(), (nlohmann::json{{"mode", 1}, {"difficulty", 1}})) << c.what;
    }
    ASSERT_TRUE(platform::scene::goto_scene("minigame_choose_menu"));
    h->advance(800);
  }
}

// A drop stretches the ball on its glide and squashes it on landing, the
// tube dips; a tube filled with one colour sweeps its glow down the glass,
// which its mask keeps inside the glass. Everything rests afterwards.
TEST_F(BallsortScene, DropsSquashAndCompletedTubesSweepTheirGlow) {
  go("minigame_ballsort");
  EXPECT_TRUE(h->tap("play_button"));
  h->advance(3400);
  auto moves = test_support::solve_sort(view().sort->tubes());
  ASSERT_FALSE(moves.empty());
  ASSERT_TRUE(h->find("glass_glow_1")->parent()->mask());
  bool stretched = false, dipped = false, swept = false;
  for (auto [from, to] : moves) {
    tap_tube(from);
    ASSERT_TRUE(h->tap("tube_touch_" + std::to_string(to + 1)));
    for (int f = 0; f < 84; ++f) {
      h->frames(1);
      auto tube = h->find("tube_" + std::to_string(to + 1));
      dipped = dipped || tube->yScale < tube->xScale - 0.001f;
      for (auto& b : tube->children()[2]->children()) stretched = stretched || b->xScale > 1.05f || b->xScale < 0.95f;
      swept = swept || h->find("glass_glow_" + std::to_string(to + 1))->y > -200;
    }
  }
  EXPECT_TRUE(stretched);
  EXPECT_TRUE(dipped);
  EXPECT_TRUE(swept);
  h->advance(600);
  for (int t = 1; t <= view().tubes; ++t) {
    EXPECT_FLOAT_EQ(h->find("glass_glow_" + std::to_string(t))->y, -250);
    auto tube = h->find("tube_" + std::to_string(t));
    EXPECT_FLOAT_EQ(tube->yScale, tube->xScale);
  }
}

// Only a touch that began on a tube while the board was free is a tap: a
// finger laid down during the deal, or one slid onto a tube from the space
// between tubes, lifts nothing when it comes up; a finger that began on a
// tube acts on release even off it.
TEST_F(BallsortScene, OnlyATouchBegunOnAFreeTubeLiftsItsBall) {
  go("minigame_ballsort");
  EXPECT_TRUE(h->tap("play_button"));
  h->advance(400);
  ASSERT_TRUE(view().locked);
  auto centre = [&](int t) {
    auto b = h->find("tube_touch_" + std::to_string(t))->content_bounds();
    return std::pair{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  };
  auto [x1, y1] = centre(1);
  auto [x2, y2] = centre(2);
  const auto now = [&] { return h->loop().now_ms(); };
  auto full = [&] {
    for (int t = 0; t < view().tubes; ++t)
      if (!view().sort->tubes()[t].empty()) return t;
    return -1;
  };
  const int t = full();
  ASSERT_GE(t, 0);
  auto [xt, yt] = centre(t + 1);
  // Laid down during the deal, lifted after it.
  platform::input::touch("began", xt, yt, 901, now());
  h->advance(3400);
  ASSERT_FALSE(view().locked);
  platform::input::touch("ended", xt, yt, 901, now());
  h->frames(2);
  EXPECT_FALSE(view().sort->lifted_from());
  // Slid in from between the first two tubes.
  const float gap = (x1 + x2) / 2;
  ASSERT_FALSE(h->find("tube_touch_1")->content_bounds().xMax > gap);
  platform::input::touch("began", gap, y1, 902, now());
  h->frames(1);
  platform::input::touch("moved", xt, yt, 902, now());
  h->frames(1);
  platform::input::touch("ended", xt, yt, 902, now());
  h->frames(2);
  EXPECT_FALSE(view().sort->lifted_from());
  // Begun on the tube, released off it.
  platform::input::touch("began", xt, yt, 903, now());
  h->frames(1);
  platform::input::touch("moved", gap, 20, 903, now());
  h->frames(1);
  platform::input::touch("ended", gap, 20, 903, now());
  h->frames(2);
  EXPECT_EQ(view().sort->lifted_from(), std::optional<int>(t));
}

// The back key: in play it pauses through the interface; on the panel it
// leaves for the menu.
TEST_F(BallsortScene, BackKeyPausesInPlayAndLeavesFromThePanel) {
  go("minigame_ballsort");
  EXPECT_TRUE(h->tap("play_button"));
  h->advance(3400);
  platform::scene::current()->call("onBackButtonPressed");
  h->advance(200);
  EXPECT_EQ(ui()->current_state, "pause");
  ASSERT_TRUE(platform::scene::goto_scene("minigame_choose_menu"));
  h->advance(500);
  go("minigame_ballsort");
  platform::scene::current()->call("onBackButtonPressed");
  h->advance(1500);
  EXPECT_EQ(platform::scene::current_name(), "minigame_choose_menu");
}

// An overlay over the round closes first, through the HUD's close, and the
// round goes on; only the next back key pauses it.
TEST_F(BallsortScene, BackKeyClosesAnOverlayFirst) {
  with_hud();
  platform::scene::register_scene("ballsort_test_overlay", [] { return std::make_shared<platform::scene::Scene>(); });
  go("minigame_ballsort");
  EXPECT_TRUE(h->tap("play_button"));
  h->advance(3400);
  auto& hud = home_lib_interface::module().main_interface;
  ASSERT_TRUE(hud);
  hud->minigame_mode = false;
  ASSERT_TRUE(platform::scene::show_overlay("ballsort_test_overlay"));
  h->advance(300);
  ASSERT_EQ(platform::scene::overlay_name(), "ballsort_test_overlay");
  platform::scene::current()->call("onBackButtonPressed");
  h->advance(300);
  EXPECT_EQ(platform::scene::overlay_name(), "");
  EXPECT_TRUE(hud->minigame_mode);
  EXPECT_EQ(ui()->current_state, "game");
  EXPECT_EQ(platform::scene::current_name(), "minigame_ballsort");
  platform::scene::current()->call("onBackButtonPressed");
  h->advance(200);
  EXPECT_EQ(ui()->current_state, "pause");
}

// A restart while a dropped ball is still on its way: the ball goes with its
// board, and nothing of its drop reaches the tubes dealt after it (no tube
// dips as if a ball had landed in it).
TEST_F(BallsortScene, RestartDuringADropLeavesTheNewTubesStill) {
  go("minigame_ballsort");
  EXPECT_TRUE(h->tap("play_button"));
  h->advance(3400);
  auto moves = test_support::solve_sort(view().sort->tubes());
  ASSERT_GT(moves.size(), 1u);
  auto [from, to] = moves[0];
  tap_tube(from);
  ASSERT_TRUE(h->tap("tube_touch_" + std::to_string(to + 1)));
  h->frames(3);
  ASSERT_FALSE(view().locked);
  ui()->restart_current_level_callback();
  bool dipped = false;
  for (int f = 0; f < 150; ++f) {
    h->frames(1);
    for (int t = 1; t <= view().tubes; ++t) {
      auto tube = h->find("tube_" + std::to_string(t));
      dipped = dipped || tube->yScale < tube->xScale - 0.001f;
    }
  }
  EXPECT_FALSE(dipped);
}
