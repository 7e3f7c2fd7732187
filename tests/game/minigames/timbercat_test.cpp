// Timbercat: the screen plans (clocks and broken branches by level), and
// rounds through the scene: quick taps, a clock near the cap, a wrong first
// tap, the levels, a broken branch, both continues and the results.
#include "game/minigames/bar/minigame_timbercat.hpp"
#include "platform/input/touch.hpp"
#include "platform/skeleton/data.hpp"
#include "tests/game/minigames/menu_entry.hpp"
#include "tests/game/minigames/minigame_fixture.hpp"

using minigame_timbercat::HeightPlan;
using minigame_timbercat::Timbercat;
using minigame_timbercat::timbercat_levels_def;

TEST(TimbercatRules, LevelRowsAndScreenPlans) {
  struct Row {
    int level, clock_offset, broken_delay, broken_possibility;
  } rows[] = {{1, 6, 3, 10}, {2, 7, 3, 9}, {4, 9, 2, 8}, {7, 12, 0, 7}, {8, 12, 0, 7}, {0, 6, 3, 10}};
  for (const auto& r : rows) {
    const auto& d = timbercat_levels_def(r.level);
    EXPECT_EQ(d.clock_offset, r.clock_offset) << r.level;
    EXPECT_EQ(d.broken_delay, r.broken_delay) << r.level;
    EXPECT_EQ(d.broken_possibility, r.broken_possibility) << r.level;
  }
  // Two level-1 screens: clocks on every seventh height counted across both,
  // and never a broken branch.
  globals().random.seed(3);
  int clock_count = 0;
  std::vector<int> clocks;
  for (int screen = 0; screen < 2; ++screen) {
    auto plan = minigame_timbercat::plan_screen(timbercat_levels_def(1), clock_count);
    ASSERT_EQ(plan.size(), 24u);
    for (int i = 0; i < 24; ++i) {
      EXPECT_FALSE(plan[i].broken);
      if (plan[i].clock) clocks.push_back(screen * 24 + i + 1);
    }
  }
  EXPECT_EQ(clocks, (std::vector<int>{7, 14, 21, 28, 35, 42}));
  // At the last level about three heights in ten have a broken branch.
  int broken = 0;
  for (int n = 0; n < 50; ++n) {
    auto plan = minigame_timbercat::plan_screen(timbercat_levels_def(7), clock_count);
    for (const auto& h : plan) broken += h.broken;
  }
  EXPECT_GT(broken, 250);
  EXPECT_LT(broken, 470);
}

namespace {

class TimbercatTest : public MinigameTest {
 protected:
  Timbercat* game() {
    auto* s = mscene();
    return s ? dynamic_cast<Timbercat*>(s->game.object.get()) : nullptr;
  }
  double t = 100000;
  // The good branch's side of the height the next tap goes to.
  std::string next_side() {
    auto* g = game();
    int tree = g->current_tree, height = g->current_branch + 1;
    if (height > 24) ++tree, height = 1;
    return g->screen(tree)->heights[height - 1].side;
  }
  const HeightPlan& next_plan() {
    auto* g = game();
    int tree = g->current_tree, height = g->current_branch + 1;
    if (height > 24) ++tree, height = 1;
    return g->screen(tree)->heights[height - 1];
  }
  void tap(const std::string& side, double wait = 100) {
    const float x = side == "right" ? 380 : 100;
    platform::input::touch("began", x, 200, 1, t += 10);
    platform::input::touch("ended", x, 200, 1, t += 10);
    h->advance(wait);
  }
  void good_tap(double wait = 100) { tap(next_side(), wait); }
  float bar() { return ui()->item("bar_fill")->xScale; }
  // Frames until the continue has handed play back.
  void resumed() {
    for (int i = 0; i < 60 && ui()->current_state != "game"; ++i) h->advance(50);
    ASSERT_EQ(ui()->current_state, "game");
  }
  void start(bool from_menu = false) {
    if (from_menu) {
      ASSERT_TRUE(enter_from_menu(*h, 25));
      ASSERT_EQ(platform::scene::current_name(), "minigame_timbercat");
    } else {
      go("minigame_timbercat");
    }
    ASSERT_TRUE(game());
    h->advance(300);
    ASSERT_TRUE(game()->can_touch);
  }
};

}  // namespace

TEST_F(TimbercatTest, WrongFirstTapEndsWithTheBarNeverStarted) {
  start();
  auto* g = game();
  const std::string wrong = next_side() == "right" ? "left" : "right";
  tap(wrong, 50);
  EXPECT_FALSE(g->can_touch);
  EXPECT_EQ(g->player_position, wrong);
  EXPECT_EQ(g->animation_state, "jump_fail");
  // The pet falls where it stands (no hop) while the world still scrolls.
  EXPECT_NEAR(g->cat()->y, g->stand_y(), 0.01);
  h->advance(400);
  EXPECT_FLOAT_EQ((*g->layers)["wood_layer"]->y, 60);
  h->advance(2500);
  EXPECT_FLOAT_EQ(bar(), 1);
  EXPECT_EQ(ui()->round_info["death_cause"], "wrong_side");
  EXPECT_EQ(g->score, 0);
  EXPECT_NE(ui()->current_state, "game");
}

TEST_F(TimbercatTest, QuickTapsClockLevelsBrokenBranchContinuesAndResults) {
  settings::set("minigame_coins_factor", 1);
  lib_stats::set_stats_data("diamonds", 3);  // continues at 1, then 2
  const double before = coins();
  start(/*from_menu=*/true);
  auto* g = game();
  EXPECT_EQ(g->player_position, "middle");

  // Three taps 50 ms apart: each cancels the scroll before and the world
  // still ends 60 points a tap higher.
  for (int i = 0; i < 3; ++i) good_tap(50);
  h->advance(400);
  EXPECT_FLOAT_EQ((*g->layers)["wood_layer"]->y, 180);
  EXPECT_FLOAT_EQ((*g->layers)["back"]->y, 180);
  EXPECT_EQ(g->score, 3);
  EXPECT_EQ(ui()->current_time, 10);  // the bar started on the first tap
  // Past 9 s left, the clock of height 7 gives only 1 s.
  h->advance(700);
  EXPECT_EQ(ui()->current_time, 9);
  for (int i = 0; i < 3; ++i) good_tap(50);
  ASSERT_TRUE(next_plan().clock);
  good_tap(50);
  EXPECT_EQ(ui()->current_time, 10);
  EXPECT_NEAR(bar(), 1, 0.01);
  h->advance(300);
  EXPECT_FALSE(g->current_clock_obj->isVisible);

  // The levels rise on the jumps made at 25, 50, ... 150 and stop at 7.
  std::map<int, int> level_at;
  while (g->score < 160) {
    const int s = g->score;
    good_tap(60);
    level_at[s + 1] = g->current_level;
  }
  for (auto [score, level] : std::map<int, int>{{25, 1}, {26, 2}, {51, 3}, {76, 4}, {126, 6}, {151, 7}, {160, 7}})
    EXPECT_EQ(level_at[score], level) << score;
  EXPECT_LE(g->screens.size(), 2u);
  // Past the fourth screen the stars fade in; from the fifth the sky is plain night blue.
  ASSERT_GT(g->screen_count, 4);
  EXPECT_GT(g->stars()->alpha, 0);
  EXPECT_LT(g->stars()->alpha, 1);
  auto sky = std::dynamic_pointer_cast<platform::display::Quad>((*g->screens.back().node->items)["bg_gradient"]);
  ASSERT_TRUE(sky);
  EXPECT_EQ(sky->fill.type, platform::display::Paint::Type::Solid);
  EXPECT_NEAR(sky->fill.color.b, 178 / 255.0, 1e-3);

  // Up to a broken branch, then onto it: a hop, then the part falls with the pet.
  h->advance(300);
  int guard = 0;
  while (!next_plan().broken && ++guard < 200) good_tap(60);
  ASSERT_TRUE(next_plan().broken);
  const int score = g->score;
  const std::string good = next_side();
  const std::string broken_side = good == "right" ? "left" : "right";
  h->advance(300);
  tap(broken_side, 120);
  EXPECT_LT(g->cat()->y, g->stand_y() - 5);  // hopping
  h->advance(1200);
  auto* scr = g->screen(g->current_tree);
  auto part = (*scr->node->items)["branch_broken_" + std::to_string(g->current_branch)];
  EXPECT_NEAR(std::abs(part->rotation), 75, 0.5);
  h->advance(2500);
  EXPECT_EQ(ui()->round_info["death_cause"], "broken_branch");
  EXPECT_EQ(ui()->current_state, "continue");

  // The continue puts the pet on the good branch of that height: no point,
  // a full bar, and climbing goes on.
  ASSERT_TRUE(h->tap("cnt_price_button"));
  resumed();
  EXPECT_EQ(g->player_position, good);
  EXPECT_EQ(g->score, score);
  EXPECT_EQ(ui()->current_time, 10);
  EXPECT_TRUE(g->can_touch);
  good_tap(300);
  EXPECT_EQ(g->score, score + 1);

  // Out of time: a continue leaves the pet where it stands.
  const std::string standing = g->player_position;
  h->advance(11500);
  EXPECT_EQ(ui()->current_state, "continue");
  EXPECT_EQ(ui()->round_info["death_cause"], "time");
  ASSERT_TRUE(h->tap("cnt_price_button"));
  resumed();
  EXPECT_EQ(g->player_position, standing);
  EXPECT_EQ(ui()->current_time, 10);
  EXPECT_TRUE(g->can_touch);

  // No diamonds left for a third: out of time again, the results.
  h->advance(11500);
  h->advance(6000);
  EXPECT_EQ(ui()->current_state, "game_over");
  const int final_score = score + 1;
  EXPECT_EQ(minigame_lib_ui::scores::best("minigame_timbercat"), final_score);
  EXPECT_EQ(coins() - before, static_cast<int>(final_score * 5.8 / 100));
}

TEST_F(TimbercatTest, PauseFreezesTheClimbAndScreensStayBounded) {
  start();
  auto* g = game();
  good_tap(50);
  ui()->on_back_button();
  EXPECT_TRUE(g->paused);
  const float y = (*g->layers)["wood_layer"]->y;
  h->advance(1000);
  EXPECT_FLOAT_EQ((*g->layers)["wood_layer"]->y, y);
  EXPECT_EQ(ui()->current_time, 10);
  ui()->on_back_button();
  EXPECT_FALSE(g->paused);
  h->advance(400);
  EXPECT_FLOAT_EQ((*g->layers)["wood_layer"]->y, 60);
}

TEST_F(TimbercatTest, AWrongTapRightAfterAGoodOneStillFalls) {
  start();
  auto* g = game();
  good_tap(30);
  const std::string wrong = next_side() == "right" ? "left" : "right";
  tap(wrong, 30);
  // The good tap's hop ends now; the pet does not land from it.
  h->advance(400);
  EXPECT_EQ(g->animation_state, "jump_fail");
  h->advance(2500);
  EXPECT_EQ(ui()->round_info["death_cause"], "wrong_side");
  EXPECT_EQ(g->score, 1);
}

TEST_F(TimbercatTest, AMissingClipOrBirdSkeletonIsNamedAndTheRoundGoesOn) {
  start();
  auto* g = game();
  platform::log::clear();
  EXPECT_FALSE(minigame_timbercat::bird_skeleton("images.minigames.minigame_timbercat.bird.none"));
  EXPECT_TRUE(platform::log::contains("the bird skeleton images.minigames.minigame_timbercat.bird.none could not be read"));
  auto birds = minigame_timbercat::bird_skeleton();
  ASSERT_TRUE(birds);
  for (const char* skin : {"bird_1", "bird_2", "bird_3"}) EXPECT_TRUE(birds->findSkin(skin)) << skin;
  for (const char* clip : {"fly_1", "fly_2"}) EXPECT_TRUE(birds->findAnimation(clip)) << clip;
  // A fall whose clip is missing still ends the life.
  g->play_pet("timber_missing_fall", "jump_fail");
  EXPECT_TRUE(platform::log::contains("the pet has no clip timber_missing_fall"));
  h->advance(1000);
  EXPECT_TRUE(g->dying);
  h->advance(500);
  EXPECT_NE(ui()->current_state, "game");
}
