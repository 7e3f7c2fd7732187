// Basketball: the throw from a swipe, the hoops' speed, and the scene played
// through touches: baskets through one and both hoops, the bar running out,
// a continue with its 30-second bar, pause, and the world left clean.
#include "game/minigames/physics/minigame_basketball.hpp"
#include "platform/input/touch.hpp"
#include "platform/physics/physics.hpp"
#include "tests/game/minigames/minigame_fixture.hpp"

namespace b = minigame_basketball;

TEST(BasketballRules, ThrowSpeedAngleAndSpin) {
  struct Case {
    double ms, dx, dy;
    double speed, angle, spin;
  } cases[] = {
      {20, 0, -30, 575, 270, 0},     // quicker than 30 ms counts as 30
      {30, 0, -30, 575, 270, 0},
      {50, 0, -30, 475, 270, 0},
      {70, 0, -30, 375, 270, 0},
      {90, 0, -30, 375, 270, 0},     // slower than 70 ms counts as 70
      {70, 0, 30, 375, 90, -75},     // straight down: far left of straight up
  };
  for (const auto& c : cases) {
    const b::Throw t = b::throw_for(c.ms, c.dx, c.dy);
    EXPECT_DOUBLE_EQ(t.speed, c.speed) << c.ms;
    EXPECT_NEAR(t.angle, c.angle, 1e-9) << c.ms;
    EXPECT_NEAR(t.spin, c.spin, 1e-9) << c.ms;
  }
  // 15 degrees right of straight up at 500 points a second reaches the limit.
  const double r = 285 * 3.14159265358979 / 180;
  const b::Throw lean = b::throw_for(45, std::cos(r) * 30, std::sin(r) * 30);
  EXPECT_NEAR(lean.angle, 285, 1e-9);
  EXPECT_NEAR(lean.spin, 75, 1e-9);
  EXPECT_NEAR(b::throw_for(45, std::cos(r + 0.1) * 30, std::sin(r + 0.1) * 30).spin, 75, 1e-9);
  EXPECT_LT(b::throw_for(45, -5, -30).spin, 0);  // leaning left
  EXPECT_NEAR(lean.vx, 500 * std::cos(r), 1e-6);
  EXPECT_NEAR(lean.vy, 500 * std::sin(r), 1e-6);
  EXPECT_FLOAT_EQ(b::frame_factor(), 0.5f);
}

TEST(BasketballRules, HoopSpeedStartsInItsDirectionThenGrows) {
  EXPECT_DOUBLE_EQ(b::increased_speed(0, 1, 0.1), 0.1);
  EXPECT_DOUBLE_EQ(b::increased_speed(0, -1, 0.15), -0.15);
  EXPECT_DOUBLE_EQ(b::increased_speed(0.1, 1, 0.1), 0.2);
  EXPECT_DOUBLE_EQ(b::increased_speed(-0.2, 1, 0.1), -0.30000000000000004);
  EXPECT_DOUBLE_EQ(b::increased_speed(0.15, -1, 0.15), 0.3);
}

class BasketballScene : public MinigameTest {
 protected:
  std::int64_t finger = 500;
  double clock = 10000;
  lib_object::ObjectPtr game() { return mscene() ? mscene()->game.object : nullptr; }
  b::Snapshot snap() { return b::snapshot(game()); }
  // A straight swipe up from the waiting ball, `ms` from the first move to
  // passing 20 points (the ball waits at 240, 265 of the screen).
  void swipe_up(double ms) {
    const std::int64_t id = ++finger;
    platform::input::touch("began", 240, 265, id, clock);
    h->frames(1);
    platform::input::touch("moved", 240, 262, id, clock += 10);
    h->frames(1);
    platform::input::touch("moved", 240, 230, id, clock += ms);
    h->frames(1);
    platform::input::touch("ended", 240, 230, id, clock += 10);
    clock += 1000;
  }
};

TEST_F(BasketballScene, AQuickerThrowDropsThroughBothHoopsScoring50Then100) {
  go("minigame_basketball");
  ASSERT_TRUE(game());
  ASSERT_TRUE(ui());
  EXPECT_EQ(platform::physics::world().gravity().y, 13.f);
  EXPECT_FLOAT_EQ(game()->y, -20);
  EXPECT_EQ(snap().balls, 1);
  EXPECT_TRUE(h->find("cat"));

  swipe_up(60);  // 425 points a second: above the top hoop, then down through both
  h->advance(3000);
  EXPECT_EQ(snap().score, 50 + 100);
  EXPECT_EQ(ui()->last_score(), 150);
  EXPECT_LE(ui()->current_time, 45.0);  // each basket adds 2 s, never past the round's 45
  // Each hoop moves after its first basket, the bottom one right, the top one left.
  EXPECT_DOUBLE_EQ(snap().bottom_velocity, 0.1);
  EXPECT_DOUBLE_EQ(snap().top_velocity, -0.15);
  EXPECT_EQ(snap().balls, 1);  // the thrown ball fell out below and is gone; the next waits
}

TEST_F(BasketballScene, TheBarRunsOutThenAContinueGivesThirtySecondsAndTheGameEnds) {
  lib_stats::set_stats_data("diamonds", 1);
  go("minigame_basketball");
  h->advance(45000 + 1500);
  ASSERT_EQ(ui()->current_state, "continue");
  EXPECT_TRUE(snap().over);
  ASSERT_TRUE(h->tap("cnt_price_button"));
  h->advance(600);
  EXPECT_EQ(ui()->current_state, "game");
  EXPECT_FALSE(snap().over);
  EXPECT_DOUBLE_EQ(snap().bar_seconds, 30);
  EXPECT_EQ(diamonds(), 0);
  h->advance(25000);
  EXPECT_EQ(ui()->current_state, "game");  // a 30-second bar, not 45 less what was used
  h->advance(6500);
  EXPECT_EQ(ui()->current_state, "game_over");
}

TEST_F(BasketballScene, ABallThrownInTheSecondBeforeTheEndScreenFliesButCannotScore) {
  go("minigame_basketball");
  h->advance(45000 + 300);  // the bar has run out; the end screen comes 1000 ms after
  ASSERT_TRUE(snap().over);
  ASSERT_EQ(snap().balls, 1);
  swipe_up(60);
  h->advance(600);
  EXPECT_EQ(snap().balls, 2);  // the thrown ball is still in the air, and the next one waits
  EXPECT_EQ(snap().score, 0);
}

TEST_F(BasketballScene, PauseFreezesTheWorldAndTheHoopsAndLeavingCleansTheWorld) {
  go("minigame_basketball");
  swipe_up(70);  // 375 points a second: up past the bottom hoop, down through it
  h->advance(3000);
  ASSERT_EQ(snap().score, 50);
  EXPECT_DOUBLE_EQ(snap().top_velocity, 0);
  ASSERT_TRUE(h->tap("pause_button"));
  h->advance(300);
  EXPECT_TRUE(snap().paused);
  EXPECT_EQ(platform::physics::world().state(), platform::physics::World::State::Paused);
  const float x = h->find("bottom_board")->x;
  h->advance(1000);
  EXPECT_FLOAT_EQ(h->find("bottom_board")->x, x);

  // Leaving for the menu hands over a world as a fresh one.
  ASSERT_TRUE(platform::scene::goto_scene("minigame_choose_menu"));
  h->advance(1000);
  auto& world = platform::physics::world();
  EXPECT_FALSE(world.started());
  EXPECT_EQ(world.gravity().y, 9.8f);
  EXPECT_EQ(world.scale(), 30.f);
  EXPECT_EQ(world.body_count(), 0u);
}

// A swipe that never gets 20 points from its start throws nothing; the pet
// finds the wardrobe entry of its special mode (no line about a missing one).
TEST_F(BasketballScene, AShortSwipeThrowsNothing) {
  go("minigame_basketball");
  platform::input::touch("began", 240, 265, 601, clock);
  h->frames(1);
  platform::input::touch("moved", 240, 250, 601, clock += 10);
  h->frames(1);
  platform::input::touch("ended", 240, 250, 601, clock += 10);
  h->advance(1500);
  EXPECT_EQ(snap().balls, 1);
  EXPECT_EQ(snap().score, 0);
  EXPECT_FALSE(platform::log::contains("no wardrobe entry for the special mode 'basketball'"));
}
