// Cheese builder: cubes lost by the row's shift over the tower, points by
// streak, the scenery's removals, a round of a perfect drop, total misses,
// a continue and the end, with the pause holding the round's end; landing
// bursts and the clouds that come and go with the shifts.
#include "game/minigames/arcade/minigame_cheese_builder.hpp"
#include "platform/particles/particles.hpp"
#include "tests/game/minigames/minigame_fixture.hpp"

using minigame_cheese_builder::CheeseBuilder;

TEST(CheeseBuilderRules, ShiftsStreaksAndScenery) {
  using minigame_cheese_builder::missed_count;
  std::vector<float> tower;
  for (int i = 0; i < 8; ++i) tower.push_back(100 + 41.f * i);
  struct Case {
    float shift;
    int missed;
  } cases[] = {{0, 0}, {40, 0}, {-40, 0}, {41, 1}, {81, 1}, {82, 2}, {-82, 2}, {122, 2}, {123, 3}, {400, 8}};
  for (const auto& c : cases) {
    std::vector<float> held;
    for (float x : tower) held.push_back(x + c.shift);
    EXPECT_EQ(missed_count(held, tower), c.missed) << c.shift;
  }
  const int points[14] = {0, 5, 5, 5, 5, 10, 10, 10, 15, 15, 15, 20, 20, 20};
  for (int n = 1; n <= 13; ++n) EXPECT_EQ(minigame_cheese_builder::landing_points(5, n), points[n]) << n;
  EXPECT_EQ(minigame_cheese_builder::landing_points(6, 10), 18);
  EXPECT_EQ(minigame_cheese_builder::landing_points(6, 11), 24);
  EXPECT_EQ(minigame_cheese_builder::landing_points(6, 13), 24);
  // A 320-point-high screen: the floor goes after 4 shifts, the lower sky
  // after 67, the mountains after 79.
  auto s = minigame_cheese_builder::initial_scenery(240, 160, 320);
  int floor_at = 0, sky_at = 0, mountains_at = 0;
  for (int n = 1; n <= 100; ++n) {
    minigame_cheese_builder::scroll(s, 160, 320);
    if (s.floor_gone && !floor_at) floor_at = n;
    if (s.lower_sky_gone && !sky_at) sky_at = n;
    if (s.mountains_gone && !mountains_at) mountains_at = n;
  }
  EXPECT_EQ(floor_at, 4);
  EXPECT_EQ(sky_at, 67);
  EXPECT_EQ(mountains_at, 79);
  EXPECT_EQ(s.scenery_count, 0);
  EXPECT_FLOAT_EQ(s.upper_sky, 160);
}

namespace {
class CheeseBuilderTest : public MinigameTest {
 protected:
  CheeseBuilder* game() {
    auto* s = mscene();
    return s ? dynamic_cast<CheeseBuilder*>(s->game.object.get()) : nullptr;
  }
  void wait_ready() {
    for (int i = 0; i < 100 && !game()->hand_ready(); ++i) h->advance(50);
    ASSERT_TRUE(game()->hand_ready());
  }
};
}  // namespace

TEST_F(CheeseBuilderTest, PerfectDropMissesContinueAndEnd) {
  settings::set("minigame_coins_factor", 1);
  lib_stats::set_stats_data("diamonds", 1);
  const double before = coins();
  go("minigame_cheese_builder");
  auto* g = game();
  ASSERT_TRUE(g);
  wait_ready();
  // Over the tower: a perfect drop onto the base row, 5 points.
  g->cancel_transition("hand_move");
  (*g->layers)["middle"]->x = 0;
  ASSERT_TRUE(h->tap("cheese_touch"));
  h->advance(1200);
  EXPECT_EQ(g->score, 5);
  EXPECT_EQ(g->perfect_streak, 1);
  EXPECT_EQ(g->row_width, 8);
  // Rows dropped far off the tower: total misses.
  for (int miss = 0; miss < 3; ++miss) {
    wait_ready();
    g->cancel_transition("hand_move");
    (*g->layers)["middle"]->x = 600;
    if (miss == 2) {
      ASSERT_TRUE(h->tap("cheese_touch"));
      h->advance(500);  // the last heart empties at the end of the fall
      // A suspend now pauses the game: the pause holds the round's end, so
      // no continue popup opens under the pause popup.
      mscene()->functions["onApplicationEvent"]("suspend");
      h->advance(2000);
      EXPECT_EQ(ui()->current_state, "pause");
      ASSERT_TRUE(h->tap("pause_resume"));
      h->advance(900);
    } else {
      ASSERT_TRUE(h->tap("cheese_touch"));
      h->advance(1500);
    }
  }
  EXPECT_EQ(g->lives, 0);
  EXPECT_EQ(g->row_width, 8);
  EXPECT_EQ(ui()->current_state, "continue");
  ASSERT_TRUE(h->tap("cnt_price_button"));
  h->advance(2500);
  EXPECT_EQ(g->lives, 1);
  wait_ready();
  g->cancel_transition("hand_move");
  (*g->layers)["middle"]->x = -600;
  ASSERT_TRUE(h->tap("cheese_touch"));
  h->advance(8000);
  EXPECT_EQ(ui()->current_state, "game_over");
  EXPECT_EQ(minigame_lib_ui::scores::best("minigame_cheese_builder"), 5);
  EXPECT_EQ(coins() - before, 0);  // floor(5 x 5 / 100)
}

TEST_F(CheeseBuilderTest, LandingsBurstAndCloudsComeWithTheShifts) {
  go("minigame_cheese_builder");
  auto* g = game();
  ASSERT_TRUE(g);
  // The crumbs are drawn outside the swinging layer.
  auto crumbs = platform::particles::find_type("CheeseParticles");
  ASSERT_TRUE(crumbs);
  EXPECT_EQ(crumbs->settings.drawParent.lock(), (*g->layers)["effects"]);
  const int first_clouds = g->cloud_count;
  std::vector<float> cloud_y;
  for (int n = 1; n <= first_clouds; ++n) cloud_y.push_back(h->find("cloud" + std::to_string(n))->y);
  // Two perfect drops: the second lands on a row and shifts the tower.
  for (int drop = 0; drop < 2; ++drop) {
    wait_ready();
    g->cancel_transition("hand_move");
    (*g->layers)["middle"]->x = 0;
    ASSERT_TRUE(h->tap("cheese_touch"));
    h->advance(500);
    // Each landed cube bursts from its own emitter at its bottom.
    for (int c = 1; c <= 8; ++c) {
      auto em = platform::particles::find_emitter("DropEmmiter" + std::to_string(c));
      ASSERT_TRUE(em) << c;
      EXPECT_EQ(em->parent(), (*g->layers)["effects"].get());
    }
    int drops = 0;
    platform::particles::for_each_particle([&](platform::particles::Particle& p) {
      drops += p.type_name() == "DropParticles";
    });
    EXPECT_GT(drops, 0);
    h->advance(1000);
  }
  ASSERT_EQ(g->shifts, 1);
  // The shift took every cloud 41 / 5 points down (a cloud still drifting
  // sideways keeps its height otherwise).
  for (int n = 1; n <= first_clouds; ++n) {
    auto c = h->find("cloud" + std::to_string(n));
    ASSERT_TRUE(c) << n;
    EXPECT_NEAR(c->y, cloud_y[n - 1] + 41.f / 5, 0.5) << n;
  }
  // Newcomers enter over the top as the shifts go on, until the upper sky
  // shows.
  for (int k = 0; k < 12; ++k) {
    wait_ready();
    g->cancel_transition("hand_move");
    (*g->layers)["middle"]->x = 0;
    ASSERT_TRUE(h->tap("cheese_touch"));
    h->advance(1500);
  }
  EXPECT_GT(g->cloud_count, first_clouds);
  auto newest = h->find("cloud" + std::to_string(g->cloud_count));
  ASSERT_TRUE(newest);
  EXPECT_LT(newest->y, 50);
}
