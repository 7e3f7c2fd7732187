// Milking: stretching by counted downward moves (sideways and upward never
// squirt, one squirt a touch), four fingers at once filling two pots (milk
// as food 2, no coins, "cow_sleep", two achievement steps), drops landing
// after the time ran out, and a pause holding the count-down.
#include "game/minigames/arcade/minigame_milking.hpp"
#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "game/core/startup_globals.hpp"
#include "platform/input/touch.hpp"
#include "tests/game/minigames/minigame_fixture.hpp"

using minigame_milking::Milking;

namespace {

class MilkingTest : public MinigameTest {
 protected:
  Milking* game() {
    auto* s = mscene();
    return s ? dynamic_cast<Milking*>(s->game.object.get()) : nullptr;
  }
  double t = 100000;
  // One finger on teat n: `downs` counted moves of 6 points, then one more
  // move of (dx, dy), then the release.
  void pull(int n, int id, int downs, float dx = 0, float dy = 6) {
    auto area = h->find("udder_" + std::to_string(n) + "_rect");
    ASSERT_TRUE(area);
    const auto b = area->content_bounds();
    float x = (b.xMin + b.xMax) / 2, y = b.yMin + 20;
    platform::input::touch("began", x, y, id, t += 5);
    for (int i = 0; i < downs; ++i) platform::input::touch("moved", x, y += 6, id, t += 5);
    platform::input::touch("moved", x += dx, y += dy, id, t += 5);
    platform::input::touch("moved", x, y += 6, id, t += 5);
    platform::input::touch("ended", x, y, id, t += 5);
  }
  void start_play() {
    go("minigame_milking");
    ASSERT_TRUE(game());
    h->advance(3700);
    ASSERT_TRUE(game()->teats_live);
  }
};

}  // namespace

TEST_F(MilkingTest, StretchAndSquirtRules) {
  start_play();
  struct Case {
    int downs;
    float dx, dy;
    int drops;
  } cases[] = {{8, 0, 6, 1}, {8, 10, 0, 1}, {8, 0, -10, 1}, {7, 0, 0, 0}, {20, 0, 6, 1}, {0, 30, 0, 0}};
  for (const auto& c : cases) {
    const int before = game()->drops_thrown;
    // Without a counted downward move the last moves never stretch.
    if (c.downs == 0) {
      auto area = h->find("udder_1_rect");
      const auto b = area->content_bounds();
      const float x = (b.xMin + b.xMax) / 2, y = b.yMin + 40;
      platform::input::touch("began", x, y, 1, t += 5);
      for (int i = 0; i < 20; ++i) platform::input::touch("moved", x + (i % 2 ? 10 : -10), y - i, 1, t += 5);
      platform::input::touch("ended", x, y, 1, t += 5);
    } else {
      pull(1, 1, c.downs, c.dx, c.dy);
    }
    EXPECT_EQ(game()->drops_thrown - before, c.drops) << c.downs << " " << c.dx << " " << c.dy;
    EXPECT_FLOAT_EQ(h->find("udder_1")->yScale, 1);
  }
  h->advance(500);
  EXPECT_EQ(game()->drop_count, 4);
}

TEST_F(MilkingTest, FourFingersToTwoPotsThenMilk) {
  startup_globals().gamenetworks = true;
  lib_gamenetworks::reset();
  const double before_coins = coins();
  const int before_milk = lib_stats::get_food_qty(2);
  start_play();
  // Four fingers at once, one on each teat, 25 times: 100 drops.
  for (int round = 0; round < 25; ++round) {
    std::vector<std::pair<float, float>> at;
    for (int n = 1; n <= 4; ++n) {
      auto b = h->find("udder_" + std::to_string(n) + "_rect")->content_bounds();
      at.emplace_back((b.xMin + b.xMax) / 2, b.yMin + 20);
      platform::input::touch("began", at.back().first, at.back().second, n, t += 1);
    }
    for (int i = 0; i < 10; ++i)
      for (int n = 1; n <= 4; ++n) platform::input::touch("moved", at[n - 1].first, at[n - 1].second += 6, n, t += 1);
    for (int n = 1; n <= 4; ++n) platform::input::touch("ended", at[n - 1].first, at[n - 1].second, n, t += 1);
    h->advance(200);
  }
  h->advance(500);
  EXPECT_EQ(game()->drop_count, 100);
  EXPECT_EQ(game()->full_pots, 2);
  EXPECT_FLOAT_EQ(game()->milk_level, game()->empty_mark);
  EXPECT_TRUE(lib_stats::get_game_data("cow_sleep").is_number());
  // The time runs out; a drop still falling then lands without counting.
  pull(2, 9, 8);
  h->advance(56000);
  h->advance(1000);
  EXPECT_EQ(game()->drop_count, 101);
  pull(3, 9, 8);
  ui()->set_progress_bar(1);
  h->advance(1100);
  EXPECT_FALSE(game()->running);
  h->advance(600);
  EXPECT_EQ(game()->drop_count, 101);
  // No diamond: the continue popup has nothing to offer; the results.
  h->advance(6000);
  ASSERT_EQ(ui()->current_state, "game_over");
  EXPECT_EQ(coins(), before_coins);
  // Two milk credited (a new stock record starts from the food's default).
  EXPECT_GE(lib_stats::get_food_qty(2) - before_milk, 2);
  EXPECT_EQ(last("minigame_milk")["minigame_milk"]["value"], "2");
  ASSERT_TRUE(h->tap("over_home"));
  h->advance(600);
  EXPECT_EQ(lib_gamenetworks::recorded_achievement("achievement_dairy_farmer"), 2);
}

TEST_F(MilkingTest, PauseHoldsTheCountDown) {
  go("minigame_milking");
  h->advance(1000);
  ui()->on_back_button();
  EXPECT_TRUE(game()->paused);
  h->advance(5000);
  EXPECT_FALSE(game()->teats_live);
  ui()->on_back_button();
  h->advance(3000);
  EXPECT_TRUE(game()->teats_live);
}
