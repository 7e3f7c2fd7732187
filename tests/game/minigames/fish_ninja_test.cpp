// Fish ninja: throw types, spawn delays, the long-step rule, cuts by a slow
// stroke with the combo, the eel's shock (back key ignored, one life), the
// world order after another game, and wall contacts for a fish already gone.
#include "game/minigames/arcade/minigame_fish_ninja.hpp"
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
  for (int k = 0; k < 3; ++k) still_fish(1 + k, 120.f + 110 * k, 120);
  stroke(60, 420, 120);
  EXPECT_EQ(g->score, 30);
  EXPECT_EQ(g->combo, 3);
  h->advance(1100);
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
