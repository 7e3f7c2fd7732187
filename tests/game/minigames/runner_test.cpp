// The runner: its rules as tables (roof levels, windows, follow distances,
// star values, the rat's jump times), then rounds on the stepped loop with
// the physics world: the opening houses, jumps and the third tap, the jump's
// reach, pickups and bites, a fall, the rat, a win driven to the last dawn
// stage, pause and suspension, and the world basketball finds next.
#include <algorithm>
#include <filesystem>
#include <cmath>

#include "game/minigames/dream/minigame_runner.hpp"
#include "game/minigames/ui_parts.hpp"
#include "game/display/osd.hpp"
#include "game/kit/kit.hpp"
#include "platform/bmfont/bitmap_text.hpp"
#include "platform/physics/physics.hpp"
#include "platform/skeleton/state.hpp"
#include "tests/game/minigames/minigame_fixture.hpp"
#include "tests/support/assets_overlay.hpp"

namespace mr = minigame_runner;
using mr::Runner;

// Roofs lie 19 points apart, from 138 at level 1 down to 43 at level 6. The next house is at most
// three levels away and never on the same one, so level 1 leads to 2, 3 or 4, and level 3 to any
// other.
TEST(RunnerTables, RoofLevelsWindowsAndFollowDistances) {
  EXPECT_FLOAT_EQ(mr::roof_height(1), 138);
  EXPECT_FLOAT_EQ(mr::roof_height(6), 43);
  EXPECT_EQ(mr::next_levels(1), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(mr::next_levels(6), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(mr::next_levels(3), (std::vector<int>{1, 2, 4, 5, 6})) << "never the same level twice";
  struct Case {
    int level, rows;
  };
  for (const Case& c : {Case{1, 2}, Case{3, 2}, Case{4, 1}, Case{5, 1}, Case{6, 0}})
    EXPECT_EQ(mr::window_rows(c.level), c.rows) << c.level;
  // In the tested cases the range runs from half a segment short of the count to the full count, a
  // segment being 82 points: 2.5 x 82 = 205 to 3 x 82 = 246.
  EXPECT_EQ(mr::spaced_range(3), (std::pair<int, int>{205, 246}));
  EXPECT_EQ(mr::spaced_range(2), (std::pair<int, int>{123, 164}));
}

// The first three stars give 5 + 10 + 15 = 30, and a bite after the third costs twice its 15, so
// it takes back the whole sum.
TEST(RunnerTables, StarsAreWorthFiveMoreEachAndABiteTwiceTheLast) {
  EXPECT_EQ(mr::star_value(1) + mr::star_value(2) + mr::star_value(3), 30);
  EXPECT_EQ(mr::star_penalty(3), 30);
  EXPECT_EQ(mr::star_penalty(0), 0) << "before the first star a bite costs nothing";
}

// The peak lies 50 points above the higher of the two spots, y growing downwards. Rise and fall
// together last 1050 ms, and each point of height difference moves 0.8 ms between them: from 200
// up to 150 the rise takes 525 + 40 = 565 and the fall 485.
TEST(RunnerTables, TheRatsJumpTimesAtSpeedFive) {
  struct Case {
    float rat_y, roof;
    double up, down;
    float peak;
  };
  for (const Case& c : {Case{200, 200, 525, 525, 150}, Case{150, 200, 485, 565, 100}, Case{200, 150, 565, 485, 100}}) {
    const auto j = mr::rat_jump_times(c.rat_y, c.roof, 5);
    EXPECT_DOUBLE_EQ(j.up_ms, c.up);
    EXPECT_DOUBLE_EQ(j.down_ms, c.down);
    EXPECT_FLOAT_EQ(j.peak_y, c.peak);
  }
}

namespace {

class RunnerTest : public MinigameTest {
 protected:
  // Looked up afresh on each call, since changing scenes replaces the object; it gives null when
  // the current scene runs another game.
  Runner* game() {
    auto* s = mscene();
    return s ? dynamic_cast<Runner*>(s->game.object.get()) : nullptr;
  }
  // The extra frame lets the jump reach the body before a test reads its speed or flags.
  void tap() {
    const auto s = kit::screen();
    h->tap_at(s.cx + 100, s.top + 40);
    h->frames(1);
  }
  // The texts floating over the round (the score popups), a frame after they were asked for: each
  // popup's text, which an outlined popup draws over its outline's copies, as its last child.
  std::vector<std::string> popups() {
    h->frames(1);
    std::vector<std::string> out;
    for (const auto& p : osd::items()) {
      // Slots without a popup or without a node are skipped, and a popup with no children is taken
      // to be its own text.
      if (!p || !p->node) continue;
      const auto& kids = p->node->children();
      auto shown = kids.empty() ? p->node : kids.back();
      if (auto t = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(shown)) out.push_back(t->text());
    }
    return out;
  }
  // Steps until the pet's box rests on a roof (at most two seconds).
  bool landed() {
    for (int i = 0; i < 120; ++i) {
      // Both conditions are needed: at the top of a jump the vertical speed also passes zero, but
      // jumped is still set there. A box that has not begun to fall has no speed either, so tests
      // advance the round before asking.
      if (!game()->jumped && std::abs(game()->player_body->linear_velocity().y) < 1) return true;
      h->frames(1);
    }
    return false;
  }
};

}  // namespace

TEST_F(RunnerTest, TheRoundOpensOnTwoHousesWithTheRatOnTheFirstRoof) {
  go("minigame_runner");
  auto* g = game();
  ASSERT_TRUE(g);
  EXPECT_EQ(lib_stats::store().minigame_return_scene, "home_bedroom");
  auto house1 = std::dynamic_pointer_cast<mr::House>(g->item("house1"));
  ASSERT_TRUE(house1);
  EXPECT_EQ(house1->segments, 6);
  // The base speed is 5, and the two houses placed at the start bring it to 5 + 2 x 0.035 = 5.07.
  EXPECT_NEAR(g->speed_level, 5.07, 1e-9) << "each opening house adds 0.035";
  EXPECT_FLOAT_EQ(g->rat_x, g->s.cx - 170);
  EXPECT_FLOAT_EQ(g->start_gap, 170);
  EXPECT_TRUE(g->item("house2"));
  EXPECT_TRUE(ui()->item("bar_fill"));
  h->advance(1500);
  // The rat stands on the first roof; the pet's box has come down on it.
  EXPECT_NEAR(g->rat_group->y, house1->y - 69, 1);
  EXPECT_TRUE(landed());
  // A house's roof lies 69 points above its centre and the pet's box reaches 26.5 below its own,
  // so the two edges must meet within 2 points.
  EXPECT_NEAR(g->player_rect->y + 26.5f, house1->y - 69, 2);
  EXPECT_FALSE(g->is_game_over);
}

TEST_F(RunnerTest, ATapJumpsASecondJumpsAgainAndAThirdDoesNothingUntilTheLanding) {
  go("minigame_runner");
  auto* g = game();
  h->advance(1000);
  ASSERT_TRUE(landed());
  tap();
  EXPECT_TRUE(g->jumped);
  EXPECT_FALSE(g->double_jumped);
  EXPECT_LT(g->player_body->linear_velocity().y, -100) << "upwards";
  h->frames(10);
  tap();
  EXPECT_TRUE(g->double_jumped);
  h->frames(3);
  // Taken after the second jump's push has gone in. Upward speed is negative, so gravity alone
  // makes the next reading larger, while another lift would make it smaller.
  const float vy = g->player_body->linear_velocity().y;
  tap();
  h->frames(1);
  EXPECT_GT(g->player_body->linear_velocity().y, vy) << "the third tap added no lift";
  ASSERT_TRUE(landed());
  EXPECT_FALSE(g->jumped || g->double_jumped) << "the landing clears both";
}

TEST_F(RunnerTest, AtSpeedFiveAJumpClearsTheWidestGapAndADoubleJumpReachesThreeLevelsUp) {
  go("minigame_runner");
  auto* g = game();
  auto house1 = g->item("house1");
  h->advance(1000);
  ASSERT_TRUE(landed());
  // How long a jump keeps the box above its roof, and how high it gets; the
  // roof is kept under the pet for the measure.
  auto measure = [&](bool twice, float& height) {
    // The roof is put back under the pet here and in each frame of the loop, because the houses
    // scroll and the box would otherwise come down in a gap.
    house1->x = g->player_rect->x - 100;
    h->frames(2);
    const float y0 = g->player_rect->y;
    tap();
    height = 0;
    int frames = 1;
    // For a single jump the second tap counts as already made, so the loop only waits for the
    // landing.
    bool second = !twice;
    for (; frames < 300; ++frames) {
      house1->x = g->player_rect->x - 100;
      h->frames(1);
      const float vy = g->player_body->linear_velocity().y;
      // The second tap comes when the rise has just ended, which gives the double jump its
      // greatest height.
      if (!second && vy >= 0) {
        tap();
        second = true;
      }
      height = std::max(height, y0 - g->player_rect->y);
      // The speed was read before a second tap in this frame, so it alone could end the loop at
      // the top; the height test keeps it going until the box is back within half a point of its
      // start.
      if (second && vy >= 0 && g->player_rect->y >= y0 - 0.5f) break;
    }
    return frames;
  };
  float height = 0;
  const int frames = measure(false, height);
  const double speed = g->speed_level * mr::kScrollFactor * 30;  // points a second
  const double widest = mr::kSegment + 2 * 8.2 + 4;               // images 82 apart, bodies 16.4 more, one step
  // Air time in seconds times scroll speed is the ground covered, and it must reach 82 + 16.4 + 4
  // = 102.4 points.
  EXPECT_GE(frames / 60.0 * speed, widest) << "air time " << frames << " frames";
  ASSERT_TRUE(landed());
  measure(true, height);
  EXPECT_GT(height, 57 + 10) << "over a roof three levels (57 points) up";
}

TEST_F(RunnerTest, StarsCountFiveTenFifteenAndTheRatsBiteTakesThirty) {
  go("minigame_runner");
  auto* g = game();
  for (int n = 1; n <= 3; ++n) {
    // The stars are handed straight to pickup and eat_star, so the values are checked without
    // steering the pet or the rat into them.
    auto star = g->new_star(100 + n, g->s.cx, g->s.cy);
    ASSERT_TRUE(star);
    g->pickup(star);
  }
  EXPECT_EQ(g->score, 30);
  EXPECT_EQ(g->stars_collected, 3);
  EXPECT_EQ(popups(), (std::vector<std::string>{"+ 5", "+ 10", "+ 15"})) << "each pickup floats its value";
  EXPECT_FALSE(g->item("star_101")) << "a collected star is gone";
  // Its seven frames tile the whole picture, so no glint frame shows a sliver of its neighbour.
  {
    auto probe = g->new_star(150, g->s.cx, g->s.cy);
    ASSERT_TRUE(probe && probe->sprite());
    const auto& sheet = probe->sprite()->sheet();
    ASSERT_TRUE(sheet && sheet->texture && !sheet->texture->placeholder);
    ASSERT_EQ(sheet->frames.size(), 7u);
    // The multiplication comes before the division, so a sheet width that is not a multiple of
    // seven spreads its remainder over the frames instead of leaving it all at the end.
    for (std::size_t k = 0; k < 7; ++k) {
      EXPECT_EQ(sheet->frames[k].x, static_cast<int>(k) * sheet->texture->width / 7) << "frame " << k + 1;
      EXPECT_EQ(sheet->frames[k].h, sheet->texture->height) << "frame " << k + 1;
    }
    g->destroy_item("star_150");
  }
  auto bitten = g->new_star(200, g->s.cx, g->s.cy);
  g->eat_star(bitten);
  EXPECT_EQ(g->score, 0);
  const auto after_bite = popups();
  // Older popups may still be floating, so only the newest one is compared, after making sure
  // there is one.
  ASSERT_FALSE(after_bite.empty());
  EXPECT_EQ(after_bite.back(), "- 30");
  EXPECT_EQ(g->stars_collected, 3) << "never reset within a round";
  // A star eaten before any was collected costs nothing.
  go("minigame_choose_menu");
  // Coming back through the menu starts a new round whose star count is zero again, which the bite
  // without cost depends on.
  go("minigame_runner");
  auto* g2 = game();
  g2->eat_star(g2->new_star(300, g2->s.cx, g2->s.cy));
  EXPECT_EQ(g2->score, 0);
  const auto last = popups();
  ASSERT_FALSE(last.empty());
  EXPECT_EQ(last.back(), "- 0");
  EXPECT_EQ(mscene()->game.visit_count(), 0);
}

TEST_F(RunnerTest, StarsBehindTheOneLeavingAtTheLeftEdgeKeepPaceWithTheRoofs) {
  go("minigame_runner");
  auto* g = game();
  ASSERT_TRUE(g);
  auto gone = g->new_star(101, g->s.left - 300, g->s.cy);
  auto kept = g->new_star(102, g->s.cx, g->s.cy);
  ASSERT_TRUE(gone && kept);
  auto house = g->item("house2");
  ASSERT_TRUE(house);
  const float star_x = kept->sprite()->x, house_x = house->x;
  // One direct call with no frames in between, so the positions change by a single step of 5.07 x
  // 0.8 = 4.056 points. Dropping the first star during that pass must not make it skip the second.
  g->update_houses_positions(1);
  EXPECT_FALSE(g->item("star_101")) << "more than 100 points past the left edge";
  const float step = static_cast<float>(g->speed_level * 0.8);
  EXPECT_NEAR(house->x, house_x - step, 1e-3);
  EXPECT_NEAR(kept->sprite()->x, star_x - step, 1e-3) << "the star behind it moves with its roof";
}

TEST_F(RunnerTest, AHouseDrawsItsSegmentsAndWindowsInItsOwnLayerAboveItsLevel) {
  go("minigame_runner");
  auto* g = game();
  ASSERT_TRUE(g);
  for (int k = 0; k < 12; ++k) {
    // Inside this loop h is the new house and hides the fixture's h. The house picks its own
    // level, so twelve are built to meet several levels, and the trace names the level of one that
    // fails.
    auto h = g->new_house("house_probe" + std::to_string(k), 3, g->s.cx);
    ASSERT_TRUE(h && h->layers && h->layers->count("house_layer"));
    auto layer = h->layers->at("house_layer");
    SCOPED_TRACE(h->level);
    // With the roof 69 points above the centre, this puts the roof exactly roof_height over the
    // bottom of the screen.
    EXPECT_FLOAT_EQ(h->y, g->s.bottom + 69 - mr::roof_height(h->level));
    EXPECT_FLOAT_EQ(h->edge_x, 82 * 2.25f);
    int windows = 0, changing = 0;
    for (const auto& [key, node] : *h->items) {
      if (key.rfind("house_", 0) != 0 && key.rfind("second_", 0) != 0) continue;
      EXPECT_EQ(node->parent(), layer.get()) << key;
      windows += key.rfind("house_window_", 0) == 0;
      changing += key.rfind("second_", 0) == 0;
    }
    // Three segments with two rows give six windows at levels 1 to 3, and none at level 6.
    EXPECT_EQ(windows, 3 * mr::window_rows(h->level));
    EXPECT_LE(changing, 1) << "at most one changing window";
    // Removed at once, so that the probes do not pile up in the round.
    g->destroy_item("house_probe" + std::to_string(k));
  }
}

TEST_F(RunnerTest, AFallEndsTheRoundOnceAndTheResultsFollowTheCarryOff) {
  go("minigame_runner");
  auto* g = game();
  // Recording starts before the fall, so the single event is caught and a repeated one would show
  // in the count.
  h->record("runner_ended");
  h->advance(500);
  // The pet's box dropped below the screen.
  g->player_rect->y = 1.5f * g->s.bottom + 10;
  h->frames(2);
  EXPECT_TRUE(g->is_game_over);
  EXPECT_FALSE(g->is_won);
  EXPECT_EQ(h->events("runner_ended").size(), 1u);
  g->player_death();
  EXPECT_EQ(h->events("runner_ended").size(), 1u) << "a second death is ignored";
  // Waits in steps of 100 ms, at most ten seconds, because the results only come after the
  // carry-off has played.
  for (int i = 0; i < 100 && ui()->current_state != "game_over"; ++i) h->advance(100);
  EXPECT_EQ(ui()->current_state, "game_over");
  EXPECT_LT(g->rat_group->x, g->s.left - 100) << "the rat was carried off first";
  // The dawn no longer makes it a win.
  g->dawn_stage = 4;
  g->stage_fade = 0;
  // A finished fade at stage 4 would normally complete the dawn and win the round; after a death
  // it has to leave is_won unset.
  g->background_animation();
  EXPECT_FALSE(g->is_won);
}

TEST_F(RunnerTest, RunningIntoTheRatEndsTheRound) {
  go("minigame_runner");
  auto* g = game();
  h->advance(500);
  // Both boxes are laid over each other by hand, and the frames that follow let the physics step
  // report the contact.
  g->player_rect->x = g->rat_x + 15;
  g->player_rect->y = g->rat_group->y - 45;
  h->frames(3);
  EXPECT_TRUE(g->is_game_over);
}

// The rat's clip a second after it took off for the next roof: hunting again,
// or still biting when the pet died mid-jump; a win mid-jump lets it hunt on.
TEST_F(RunnerTest, AfterAJumpTheRatHuntsAgainUnlessThePetDiedDuringIt) {
  struct Case {
    const char* ending;
    // A member function pointer, null for the case in which nothing ends the round during the
    // jump.
    void (Runner::*end)();
    const char* clip;
  };
  bool first = true;
  for (const Case& c : {Case{"none", nullptr, "hunt"}, Case{"death", &Runner::player_death, "bite"},
                        Case{"win", &Runner::game_won, "hunt"}}) {
    // Leaving for the menu first gives each later case a new round, so no death or win carries
    // over.
    if (!first) go("minigame_choose_menu");
    first = false;
    go("minigame_runner");
    auto* g = game();
    ASSERT_TRUE(g && g->rat_state) << c.ending;
    g->rat_jump(1);
    ASSERT_EQ(g->rat_state->getCurrent(0)->name(), "jump") << c.ending;
    if (c.end) (g->*c.end)();
    h->advance(1000);
    auto now = g->rat_state->getCurrent(0);
    // An empty track is turned into a readable name, so a missing clip fails the comparison
    // instead of being dereferenced.
    EXPECT_EQ(now ? now->name() : "(no clip)", c.clip) << c.ending;
  }
}

TEST_F(RunnerTest, TheLastDawnStageWinsWithTheCompletedTitle) {
  go("minigame_runner");
  auto* g = game();
  h->advance(500);
  // Stage 4 about to end.
  g->dawn_stage = 4;
  // A frame at sixty a second takes 0.0005 off the stage fade, so 0.0004 is used up by the next
  // one and the stage turns to 5.
  g->stage_fade = 0.0004;
  g->night_fade = 0.001;
  h->frames(2);
  EXPECT_EQ(g->dawn_stage, 5);
  EXPECT_TRUE(g->is_won);
  EXPECT_FALSE(g->item("background_1")) << "the night-sky strips are gone";
  for (int i = 0; i < 100 && ui()->current_state != "game_over"; ++i) h->advance(100);
  EXPECT_EQ(ui()->current_state, "game_over");
  h->advance(2000);
  auto& root = platform::display::stage().root();
  EXPECT_TRUE(root.find("over_home")) << "the result offers the way home";
  EXPECT_FALSE(root.find("over_restart")) << "the runner offers no restart";
}

TEST_F(RunnerTest, ADawnStageLastsAThousandFramesAtThirtyAndTwoThousandAtSixty) {
  go("minigame_runner");
  auto* g = game();
  for (float ff : {1.f, 0.5f}) {
    g->frame_factor = ff;
    g->dawn_stage = 1;
    g->stage_fade = 1;
    int frames = 0;
    while (g->dawn_stage == 1 && frames < 5000) {
      // The method is called directly, without the game loop, so only frame_factor sets the pace:
      // 0.001 a call at factor 1 and 0.0005 at 0.5. Both last the same real time, about 33
      // seconds. The limit of 5000 stops a stage that never ends.
      g->background_animation();
      ++frames;
    }
    EXPECT_NEAR(frames, 1000 / ff, 1) << ff;
  }
}

TEST_F(RunnerTest, APauseHoldsTheWorldAndTheClocksAndTheRatTakesUpFromNow) {
  go("minigame_runner");
  auto* g = game();
  h->advance(1000);
  auto house1 = g->item("house1");
  ASSERT_TRUE(house1);
  // Kept from before the pause, since resuming moves the base forward by the time spent paused:
  // the 2000 ms here and the few frames around the tap, hence 2050 with a margin of 60.
  const double base = g->clock_base;
  g->pause_callback();
  ASSERT_TRUE(g->is_paused);
  EXPECT_EQ(platform::physics::world().state(), platform::physics::World::State::Paused);
  const float x = house1->x;
  const float rat_y = g->rat_group->y;
  h->advance(2000);
  EXPECT_FLOAT_EQ(house1->x, x) << "the houses stand still";
  EXPECT_FLOAT_EQ(g->rat_group->y, rat_y);
  tap();
  EXPECT_FALSE(g->jumped) << "no jump while paused";
  g->pause_callback();
  EXPECT_FALSE(g->is_paused);
  EXPECT_NEAR(g->clock_base - base, 2050, 60) << "the paused time does not count";
  // The rat's clock is set anew from the current time on resuming; kept at its old value, it would
  // make the rat catch up on the pause.
  EXPECT_NEAR(g->rat_clock, minigame_parts::now() * g->speed_level / 5000, 1e-6);
  EXPECT_TRUE(platform::physics::world().running());
  h->frames(2);
  EXPECT_LT(house1->x, x) << "the world scrolls again";
}

TEST_F(RunnerTest, ASuspendPausesBehindThePopupAndASecondChangesNothing) {
  go("minigame_runner");
  auto* g = game();
  h->advance(500);
  auto& fns = platform::scene::current()->functions;
  fns["onApplicationEvent"]("suspend");
  EXPECT_TRUE(g->is_paused);
  EXPECT_EQ(ui()->current_state, "pause");
  // pause_callback switches between paused and running, so a repeated suspend must not simply call
  // it again, or the game would run on behind the popup.
  fns["onApplicationEvent"]("suspend");
  EXPECT_TRUE(g->is_paused) << "not toggled back";
}

TEST_F(RunnerTest, BasketballAfterTheRunnerFindsAFreshWorld) {
  go("minigame_runner");
  h->advance(500);
  // Makes sure the runner really has bodies in the world, as otherwise the comparison below would
  // prove nothing.
  ASSERT_GT(platform::physics::world().body_count(), 2u);
  go("minigame_basketball");
  auto& world = platform::physics::world();
  EXPECT_TRUE(world.running());
  EXPECT_FLOAT_EQ(world.gravity().y, 13) << "basketball's own gravity, not the runner's";
  // This count is taken right after the runner and compared with a visit that comes from the menu;
  // bodies left over would make the first one larger.
  const std::size_t bodies = world.body_count();
  go("minigame_choose_menu");
  go("minigame_basketball");
  EXPECT_EQ(platform::physics::world().body_count(), bodies) << "no body of the runner left";
}

namespace {
class RunnerDrawn : public RunnerTest {
 protected:
  // Set in the constructor, so the flag is in place before the fixture's SetUp runs.
  RunnerDrawn() { gl = true; }
};
}  // namespace

TEST_F(RunnerDrawn, AtStageThreeTheSunRisesOverTheHousesStarsAndRat) {
  go("minigame_runner");
  auto* g = game();
  h->advance(800);
  g->dawn_stage = 2;
  // Below the 0.0005 that one frame takes off, so a single frame moves the round to stage 3 and
  // the sun is read near its starting place, 70 points past the right edge.
  g->stage_fade = 0.0003;
  h->frames(1);
  ASSERT_EQ(g->dawn_stage, 3);
  auto sun = g->item("sun_group");
  ASSERT_TRUE(sun);
  EXPECT_NEAR(sun->x, g->s.right + 70, 1);
  const float y0 = sun->y;
  h->frames(30);
  EXPECT_LT(sun->y, y0) << "it rises as it drifts left";
  g->new_star(90, g->s.cx + 40, g->s.cy);
  h->frames(2);
  const std::string path = testing::TempDir() + "runner_stage3.png";
  ASSERT_TRUE(h->screenshot_png(path));
  // Only the file's size is checked, as a sign that something was drawn; the picture itself is not
  // compared.
  EXPECT_GT(std::filesystem::file_size(path), 5000u);
}

TEST_F(RunnerTest, TapsAndCollisionsAfterTheRoundIsGoneReachNothing) {
  go("minigame_runner");
  h->advance(500);
  // A weak pointer does not keep the round alive, so its expiry shows that no timer, listener or
  // physics callback still owns it.
  std::weak_ptr<lib_object::DisplayObject> gone = mscene()->game.object;
  go("minigame_choose_menu");
  h->advance(300);
  EXPECT_TRUE(gone.expired());
  h->tap_at(300, 80);
  platform::physics::world().step(1 / 60.0);
  h->frames(5);
  EXPECT_EQ(platform::scene::current_name(), "minigame_choose_menu");
}

TEST_F(RunnerTest, TheCometFadesFromAFifthOfItsPathAndComesBackOnlyBeforeTheThirdStage) {
  go("minigame_runner");
  auto* g = game();
  ASSERT_TRUE(g);
  // The roofs stand still, so the pet keeps its place while the sky is watched.
  g->speed_level = 0;
  for (int round = 0; round < 2; ++round) {
    // The comet already scheduled is called off, so the one started here is the only one in the
    // sky.
    g->cancel_timer("spawn_timer1");
    g->new_comet();
    auto comet = g->comet_sprite;
    ASSERT_TRUE(comet);
    const double sc = comet->xScale;
    // Ticks are the comet's moves; it fades 0.04 a tick from the tick its progress reaches 0.2.
    int ticks = 0, first_fade = 0;
    float x = comet->x;
    // Moves are counted by changes of x rather than by frames, since a frame may pass without one.
    for (int f = 0; f < 600 && comet->alpha > 0; ++f) {
      h->frames(1);
      if (comet->x != x) ++ticks;
      x = comet->x;
      // Zero means the fade has not begun; the count of moves is kept at the first drop of alpha
      // and not overwritten later.
      if (!first_fade && comet->alpha < 1) first_fade = ticks;
    }
    ASSERT_FLOAT_EQ(comet->alpha, 0) << "gone";
    // 0.2 of the path at 0.0115 to 0.0135 of it a tick, times the comet's scale.
    EXPECT_GE(first_fade, static_cast<int>(0.2 / (0.0135 * sc))) << sc;
    // At scale 1 the fade may start between move 14, from 0.2 / 0.0135, and move 18, from 0.2 /
    // 0.0115 plus one.
    EXPECT_LE(first_fade, static_cast<int>(0.2 / (0.0115 * sc)) + 1) << sc;
    EXPECT_NEAR(ticks - first_fade, 24, 1) << "25 steps of 0.04 (one more for the float's rest)";
    EXPECT_FALSE(g->timers->count("comet")) << "its clock stopped";
    ASSERT_TRUE(g->timers->count("spawn_timer1")) << "the next one waits";
    // From the third stage the sky has no more comets.
    g->dawn_stage = round == 0 ? 1 : 3;
    bool again = false;
    // 310 frames are a little over five seconds, the longest wait allowed for the next comet; it
    // reuses the same sprite, so a risen alpha is enough to notice it.
    for (int f = 0; f < 310 && !again; ++f) {
      h->frames(1);
      again = comet->alpha > 0;
    }
    ASSERT_FALSE(g->is_game_over);
    EXPECT_EQ(again, round == 0) << "within 5 s at stage " << g->dawn_stage;
    // The returned comet is let fade out before the second pass starts another one.
    if (round == 0)
      for (int f = 0; f < 600 && comet->alpha > 0; ++f) h->frames(1);
  }
}

TEST_F(RunnerTest, WithoutTheRatsModuleAnUnseenRatHuntsAndTheRoundStillEnds) {
  // The file is hidden before the scene is entered, so the round is built without it, and the
  // overlay object lives to the end of the test.
  AssetsOverlay changed({{"images/minigames/minigame_runner/rat/rat_skeleton.json", std::nullopt}}, /*files=*/false);
  settings::set("debug", true);
  go("minigame_runner");
  auto* g = game();
  ASSERT_TRUE(g);
  EXPECT_TRUE(platform::log::contains("rat_skeleton could not be read")) << "a clear line";
  EXPECT_FALSE(g->rat);
  // The group and the physics box must exist without the drawn rat, because movement and biting
  // depend on them.
  ASSERT_TRUE(g->rat_group && g->enemy_rect);
  h->advance(1500);
  tap();
  h->advance(1500);
  // The rat's box still bites: a run into it ends the round.
  g->player_rect->x = g->rat_x + 15;
  g->player_rect->y = g->rat_group->y - 45;
  h->frames(3);
  EXPECT_TRUE(g->is_game_over);
  for (int i = 0; i < 100 && ui()->current_state != "game_over"; ++i) h->advance(100);
  EXPECT_EQ(ui()->current_state, "game_over");
  settings::set("debug", false);
}
