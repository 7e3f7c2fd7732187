// Fish ninja: throw types, spawn delays, the long-step rule, cuts by a slow
// stroke with the combo, the eel's shock (back key ignored, one life), the
// world order after another game, the slow stroke's length on a small fish,
// wall contacts for a cut fish and for a fish already gone, the swimming
// sheets, water drops, background fish, waves and swaying reeds.
#include "game/minigames/arcade/minigame_fish_ninja.hpp"
#include "game/minigames/arcade/sprite_sheets_def.hpp"
#include "platform/particles/particles.hpp"
#include "platform/input/touch.hpp"
#include "platform/physics/physics.hpp"
#include "tests/game/minigames/minigame_fixture.hpp"

using minigame_fish_ninja::FishNinja;

TEST(FishNinjaRules, ThrowsDelaysAndLongSteps) {
  using minigame_fish_ninja::throw_type;
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(throw_type(n, 4, 3), 3) << n;  // never an eel early
  EXPECT_EQ(throw_type(6, 4, 3), 6);
  EXPECT_EQ(throw_type(6, 3, 2), 2);
  using minigame_fish_ninja::spawn_delay;
  EXPECT_EQ(spawn_delay(1, -1000), 500);
  EXPECT_EQ(spawn_delay(1, 1000), 2500);
  EXPECT_EQ(spawn_delay(7, -1000), 1);
  // Every type weighs about the same at full size.
  for (int t = 1; t <= 6; ++t) {
    const auto& f = minigame_fish_ninja::fish_type(t);
    const double mass = minigame_fish_ninja::fish_width(f) * f.height * f.density;
    EXPECT_GT(mass, 11300) << t;
    EXPECT_LT(mass, 11360) << t;
  }
  EXPECT_DOUBLE_EQ(minigame_fish_ninja::body_density(1, 0.5), 7.28);
  using minigame_fish_ninja::long_step_cuts;
  EXPECT_TRUE(long_step_cuts(0, 100, 200, 100, 100, 120, 30));
  EXPECT_FALSE(long_step_cuts(0, 100, 200, 100, 100, 140, 30));
  EXPECT_FALSE(long_step_cuts(80, 100, 120, 100, 100, 100, 30));  // a step of 40 points
}

namespace {
class FishNinjaTest : public MinigameTest {
 protected:
  FishNinja* game() {
    auto* s = mscene();
    return s ? dynamic_cast<FishNinja*>(s->game.object.get()) : nullptr;
  }
  double t = 300000;
  // The round opened with its start timer cut and the world's pull gone, so fish held still stay put.
  FishNinja* still_round() {
    go("minigame_fish_ninja");
    auto* g = game();
    if (!g) return nullptr;
    g->cancel_timer("start_timer");
    platform::physics::world().set_gravity(0, 0);
    return g;
  }
  // A fish held still at (x, y): its body stops and the world's pull goes.
  int still_fish(int type, float x, float y) {
    const int n = game()->throw_fish(type, 1, true, 100, 100);
    auto g = game()->fish_group(n);
    g->x = x;
    g->y = y;
    g->rotation = 0;
    if (auto b = platform::physics::world().body_of(*g)) b->set_linear_velocity(0, 0);
    return n;
  }
  void stroke(float x0, float x1, float y) {
    platform::input::touch("began", x0, y, 1, t += 5);
    for (float x = x0; x <= x1; x += 10) platform::input::touch("moved", x, y, 1, t += 5);
    platform::input::touch("ended", x1, y, 1, t += 5);
  }
};
}  // namespace

TEST_F(FishNinjaTest, WorldOrderCutsComboAndTheEel) {
  // After a game with its own world, fish ninja's world is the default one.
  go("minigame_pop_balloons");
  go("minigame_fish_ninja");
  auto* g = game();
  ASSERT_TRUE(g);
  auto& world = platform::physics::world();
  EXPECT_FLOAT_EQ(world.gravity().y, 9.8f);
  EXPECT_FLOAT_EQ(world.scale(), 30);
  EXPECT_FALSE(platform::input::multitouch());
  g->cancel_timer("start_timer");
  world.set_gravity(0, 0);
  // Three fish cut in one slow stroke: 5, 10 and 15.
  int cut[3];
  for (int k = 0; k < 3; ++k) cut[k] = still_fish(1 + k, 120.f + 110 * k, 120);
  stroke(60, 420, 120);
  EXPECT_EQ(g->score, 30);
  EXPECT_EQ(g->combo, 3);
  // Each cut's slash flashes and goes; it does not hang where the fish was.
  h->advance(400);
  for (int n : cut) {
    auto f = g->fish_group(n);
    if (!f) continue;
    for (auto& c : f->children()) EXPECT_NE(c->name, "slash") << n;
  }
  h->advance(700);
  EXPECT_EQ(g->combo, 1);
  // The eel: a shock of 700 ms with the back key ignored, then a life.
  still_fish(6, 240, 200);
  stroke(100, 400, 200);
  EXPECT_FALSE(g->back_key);
  EXPECT_TRUE(g->paused);
  mscene()->functions["onBackButtonPressed"](nullptr);
  EXPECT_EQ(ui()->current_state, "game");
  h->advance(800);
  EXPECT_TRUE(g->back_key);
  EXPECT_FALSE(g->paused);
  EXPECT_EQ(g->lives, 2);
  EXPECT_EQ(g->score, 30);  // the eel scores nothing
}

TEST_F(FishNinjaTest, WallContactForAGoneFishIsIgnored) {
  go("minigame_fish_ninja");
  auto* g = game();
  g->cancel_timer("start_timer");
  const int n = g->throw_fish(2, 0.8, false, 120, 120);
  auto fish = g->fish_group(n);
  ASSERT_TRUE(fish);
  // The fish leaves through a wall: it goes, and a later contact for it is ignored.
  fish->x = -400;
  h->advance(500);
  EXPECT_FALSE(g->fish_group(n));
  // A late contact for it (or for a body without a node) is ignored.
  platform::log::clear();
  auto ghost = std::make_shared<platform::display::Node>();
  ghost->fields["fish_count"] = n;
  g->wall_contact(ghost);
  EXPECT_TRUE(platform::log::contains("fish " + std::to_string(n) + ", already destroyed, is ignored"));
  g->wall_contact(nullptr);
  EXPECT_TRUE(platform::log::contains("a wall contact for a fish already destroyed is ignored"));
  EXPECT_EQ(g->lives, 3);
}

// A slow stroke cuts once it has gone on, in the fish's own unscaled
// points, two-thirds of the fish's scaled height past its entry: a half-size
// fish of height 64 (21.3 of its points, 10.7 on screen) is cut by a stroke
// of 20 screen points, not by one of 10.
TEST_F(FishNinjaTest, SlowStrokeCutsAfterTwoThirdsOfTheScaledHeight) {
  auto* g = still_round();
  ASSERT_TRUE(g);
  struct Case {
    float to;
    bool cut;
  } cases[] = {{232, false}, {242, true}};
  for (const auto& c : cases) {
    const int n = g->throw_fish(1, 0.5, true, 100, 100);
    auto f = g->fish_group(n);
    f->x = 240;
    f->y = 150;
    f->rotation = 0;
    if (auto b = platform::physics::world().body_of(*f)) b->set_linear_velocity(0, 0);
    stroke(222, c.to, 150);  // enters the core at 222, 18 points from the centre
    EXPECT_EQ(!f->fields["can_slice"].get<bool>(), c.cut) << c.to;
  }
}

// A cut fish goes once both its halves have reached a wall: a half that
// comes to rest on a wall may never touch it again.
TEST_F(FishNinjaTest, CutFishGoesWhenBothHalvesReachAWall) {
  go("minigame_fish_ninja");
  auto* g = game();
  ASSERT_TRUE(g);
  g->cancel_timer("start_timer");
  const int n = still_fish(2, 240, 150);
  g->slice_item(g->fish_group(n));
  const std::string name = "game_fish" + std::to_string(n);
  auto head = (*g->items)[name + "_head"], tail = (*g->items)[name + "_tail"];
  ASSERT_TRUE(head && tail);
  g->wall_contact(head);
  EXPECT_FALSE(head->isVisible);
  EXPECT_TRUE(tail->isVisible);
  ASSERT_TRUE(g->fish_group(n));
  g->wall_contact(tail);
  EXPECT_FALSE(g->fish_group(n));
  EXPECT_FALSE(g->items->count(name + "_head"));
  EXPECT_FALSE(g->items->count(name + "_tail"));
  EXPECT_FALSE(head->parent());
  EXPECT_FALSE(platform::physics::world().body_of(*tail));
}

TEST_F(FishNinjaTest, SceneryMovesAndDropsFollowTheFish) {
  go("minigame_fish_ninja");
  auto* g = game();
  ASSERT_TRUE(g);
  g->cancel_timer("start_timer");
  // Swimmers play their eight-frame sheet; the eel shows its halves.
  const auto& sheets = sprite_sheets_def::getFishSheetData();
  ASSERT_EQ(sheets.size(), 5u);
  for (const auto& [type, data] : sheets) EXPECT_GE(data.numFrames, 8) << type;
  const int swimmer = still_fish(3, 200, 150);
  ASSERT_TRUE(g->fish_group(swimmer));
  auto sprite = g->fish_group(swimmer)->find("fish_sprite");
  ASSERT_TRUE(sprite);
  auto* sp = dynamic_cast<platform::display::Sprite*>(sprite.get());
  ASSERT_TRUE(sp);
  EXPECT_TRUE(sp->isPlaying());
  // Its water drops ride with it and stop at the cut.
  auto drops = platform::particles::find_emitter("FishDropsEmitter" + std::to_string(swimmer));
  ASSERT_TRUE(drops);
  EXPECT_EQ(drops->parent(), g->fish_group(swimmer).get());
  EXPECT_TRUE(drops->is_active());
  ASSERT_TRUE(platform::particles::find_type("Water"));
  // The pause holds the sprite too.
  g->pause_callback();
  EXPECT_FALSE(sp->isPlaying());
  g->pause_callback();
  EXPECT_TRUE(sp->isPlaying());
  stroke(120, 300, 150);
  EXPECT_FALSE(g->fish_group(swimmer)->fields["can_slice"].get<bool>());
  EXPECT_FALSE(drops->is_active());
  // Background fish: the first at once, the others within their delays;
  // they swim and rock.
  ASSERT_TRUE(g->bg_fish(1));
  const float x0 = g->bg_fish(1)->x;
  h->advance(500);
  EXPECT_NE(g->bg_fish(1)->x, x0);
  h->advance(20000);
  int swimming = 0;
  for (int i = 1; i <= 5; ++i) swimming += g->bg_fish(i) != nullptr;
  EXPECT_GE(swimming, 3);
  // Waves glide; a wave mirrored at the start heads left.
  auto wave2 = h->find("wave2");
  ASSERT_TRUE(wave2);
  EXPECT_LT(wave2->xScale, 0);
  const float w0 = wave2->x;
  h->advance(2000);
  EXPECT_LT(wave2->x, w0);
  // A cloud gone past the left edge comes back under its number beyond the
  // right one.
  auto cloud = h->find("cloud1");
  ASSERT_TRUE(cloud);
  cloud->x = -400;
  h->frames(1);
  auto again = h->find("cloud1");
  ASSERT_TRUE(again);
  EXPECT_GE(again->x, 480 + 100 - 1);
  // Once play is over, a background fish that swims away leaves its slot empty
  // (a slot already waiting for its fish still gets it).
  g->over = true;
  std::vector<int> gone;
  for (int i = 1; i <= 5; ++i)
    if (auto f = g->bg_fish(i)) {
      f->x = f->fields.value("end_target", 0.f) + (f->fields.value("move_speed", 0.0) > 0 ? 1 : -1);
      gone.push_back(i);
    }
  ASSERT_FALSE(gone.empty());
  h->advance(6000);
  for (int i : gone) EXPECT_FALSE(g->bg_fish(i)) << i;
}

TEST_F(FishNinjaTest, ReedsSwayUnderAStroke) {
  go("minigame_fish_ninja");
  auto* g = game();
  ASSERT_TRUE(g);
  g->cancel_timer("start_timer");
  auto reeds = std::dynamic_pointer_cast<platform::display::Quad>(h->find("fn_reeds1"));
  auto area = h->find("reed_area1");
  ASSERT_TRUE(reeds && area);
  const auto c = area->local_to_content(0, 0);
  // A stroke to the right across the left reed: its top leans right (+6).
  platform::input::touch("began", c.x - 60, c.y, 1, t += 5);
  for (float x = c.x - 60; x <= c.x + 60; x += 10) {
    platform::input::touch("moved", x, c.y, 1, t += 5);
    h->frames(1);
  }
  // The stroke goes on beneath the reeds: its trail is drawn.
  EXPECT_GT((*g->groups)["line_bottom"]->num_children(), 0u);
  float most = 0;
  for (int i = 0; i < 12; ++i) {
    h->frames(1);
    most = std::max(most, reeds->path[0].x);
  }
  platform::input::touch("ended", c.x + 60, c.y, 1, t += 5);
  EXPECT_GT(most, 3);
  EXPECT_LE(most, 6.01f);
  EXPECT_FLOAT_EQ(reeds->path[0].y, 0);
  h->advance(1000);
  EXPECT_NEAR(reeds->path[0].x, 0, 0.01);
  EXPECT_FALSE(g->fields.contains("reed_start1"));
}

TEST_F(FishNinjaTest, ThreeEelsAContinueAndTheLastEel) {
  settings::set("minigame_coins_factor", 1);
  lib_stats::set_stats_data("diamonds", 1);
  const double before = coins();
  go("minigame_choose_menu");
  auto* g = still_round();
  ASSERT_TRUE(g);
  // 5 + 10 + 15 in one stroke, then 5 more once the combo has closed.
  for (int k = 0; k < 3; ++k) still_fish(1 + k, 120.f + 110 * k, 120);
  stroke(60, 420, 120);
  h->advance(1100);
  still_fish(4, 240, 120);
  stroke(100, 400, 120);
  ASSERT_EQ(g->score, 35);
  h->advance(1100);
  // Three eels, each its own shock and life.
  for (int eel = 0; eel < 3; ++eel) {
    still_fish(6, 240, 200);
    stroke(100, 400, 200);
    h->advance(800);
  }
  EXPECT_EQ(g->lives, 0);
  EXPECT_TRUE(g->over);
  h->advance(1200);
  ASSERT_EQ(ui()->current_state, "continue");
  ASSERT_TRUE(h->tap("cnt_price_button"));
  h->advance(2500);
  EXPECT_EQ(g->lives, 1);
  EXPECT_FALSE(g->over);
  // The next eel ends play again.
  g->cancel_timer("spawn_timer");
  still_fish(6, 240, 200);
  stroke(100, 400, 200);
  h->advance(800);
  EXPECT_TRUE(g->over);
  h->advance(8000);
  EXPECT_EQ(ui()->current_state, "game_over");
  EXPECT_EQ(minigame_lib_ui::scores::best("minigame_fish_ninja"), 35);
  EXPECT_EQ(coins() - before, 1);  // floor(35 x 3.3 / 100)
}

// A finger lifted while the game is paused (as during the eel's shock) sends
// its end to no one; the next stroke starts afresh, so its first step does
// not reach back to where the old stroke stopped and cut the fish between.
TEST_F(FishNinjaTest, AStrokeEndedDuringAPauseLeavesNoPointBehind) {
  auto* g = still_round();
  ASSERT_TRUE(g);
  const int n = still_fish(2, 240, 150);
  platform::input::touch("began", 60, 250, 1, t += 5);
  platform::input::touch("moved", 70, 250, 1, t += 5);
  g->pause_callback();
  platform::input::touch("ended", 70, 250, 1, t += 5);
  g->pause_callback();
  platform::input::touch("began", 420, 60, 1, t += 5);
  platform::input::touch("moved", 421, 60, 1, t += 5);
  platform::input::touch("ended", 421, 60, 1, t += 5);
  ASSERT_TRUE(g->fish_group(n));
  EXPECT_TRUE(g->fish_group(n)->fields.value("can_slice", false));
  EXPECT_EQ(g->score, 0);
}
