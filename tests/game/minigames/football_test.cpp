// Penalty football: the kick, the points of a run, the target's width and
// slide, the prediction, and the scene played through touches: goals, saves,
// misses, the continue, the game over, and the goals sent once on leaving.
#include "game/minigames/physics/minigame_football.hpp"

#include <algorithm>
#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "platform/input/touch.hpp"
#include "platform/physics/physics.hpp"
#include "tests/game/minigames/minigame_fixture.hpp"

namespace f = minigame_football;

TEST(FootballRules, KickPointsTargetAndEdges) {
  const f::Kick up = f::kick_for(0, -20);
  EXPECT_NEAR(up.angle, 270, 1e-9);
  EXPECT_NEAR(up.velocity_Y, -15, 1e-9);
  EXPECT_EQ(up.rotation_change, -25);                // straight up
  EXPECT_EQ(f::kick_for(5, -20).rotation_change, 25);  // leaning right
  EXPECT_EQ(f::kick_for(-5, -20).rotation_change, -25);

  const int points[] = {5, 5, 10, 10, 15, 15};
  for (int shot = 1; shot <= 6; ++shot) EXPECT_EQ(f::goal_points(shot), points[shot - 1]) << shot;

  EXPECT_EQ(f::target_width(false, 0), 78);
  EXPECT_EQ(f::target_width(true, 1), 95);
  EXPECT_EQ(f::target_width(true, 2), 78);
  EXPECT_FALSE(f::target_may_slide(false, 2));
  EXPECT_TRUE(f::target_may_slide(false, 3));
  EXPECT_FALSE(f::target_may_slide(true, 3));
  EXPECT_TRUE(f::target_may_slide(true, 4));

  // Exactly on the edge is saved.
  EXPECT_TRUE(f::inside_target(100, 100, 78));
  EXPECT_TRUE(f::inside_target(138.9, 100, 78));
  EXPECT_FALSE(f::inside_target(139, 100, 78));
  EXPECT_FALSE(f::inside_target(61, 100, 78));
}

TEST(FootballRules, ThePredictionFollowsTheBallToTheLineOrOffTheScreen) {
  const f::Field field{0, 480, 0, 320, 240, 160};
  const f::TargetCopy centre{240, 78, 0, 115, 365};
  struct Case {
    double dx, dy;
    const char* type;
    const char* direction;
  } cases[] = {
      {0, -20, "goal", "middle"},
      {-15, -20, "defend", "left"},   // reaches the line far left of the target
      {15, -20, "defend", "right"},
      {20, 0, "miss", ""},            // sideways: off the screen
      {0, 20, "miss", ""},            // backwards
  };
  for (const auto& c : cases) {
    const f::Kick k = f::kick_for(c.dx, c.dy);
    const f::Hit h = f::calculate_hit(240, 290, k.velocity_X, k.velocity_Y, centre, field);
    EXPECT_EQ(h.type, c.type) << c.dx << "," << c.dy;
    EXPECT_EQ(h.direction, c.direction) << c.dx << "," << c.dy;
  }
  // The target's copy moves along: a shot at where it will be scores.
  const f::Kick k = f::kick_for(0, -20);
  EXPECT_EQ(f::calculate_hit(240, 290, k.velocity_X, k.velocity_Y, {200, 78, 2, 115, 365}, field).type, "goal");
  EXPECT_EQ(f::calculate_hit(240, 290, k.velocity_X, k.velocity_Y, {200, 78, 0, 115, 365}, field).type, "defend");
}

TEST(FootballRules, AssistIsOnOnlyForTrue) {
  for (const Json& v : {Json(true), Json(1), Json("yes"), Json(false)}) {
    settings::set("minigame_assist", v);
    EXPECT_EQ(f::assist_on(), v == Json(true)) << v.dump();
  }
  settings::set("minigame_assist", nullptr);
}

class FootballScene : public MinigameTest {
 protected:
  std::int64_t finger = 700;
  lib_object::ObjectPtr game() { return mscene() ? mscene()->game.object : nullptr; }
  f::Snapshot snap() { return f::snapshot(game()); }
  // A kick from the spot (240, 270 on the screen) straight at `x` on the
  // scoring line.
  void kick_at(double x) {
    const double dx = x - 240, dy = -120, len = std::hypot(dx, dy);
    const std::int64_t id = ++finger;
    platform::input::touch("began", 240, 270, id, 0);
    h->frames(1);
    platform::input::touch("moved", static_cast<float>(240 + dx / len * 20), static_cast<float>(270 + dy / len * 20),
                           id, 0);
    h->frames(1);
    platform::input::touch("ended", 240, 250, id, 0);
  }
  void goal() { kick_at(snap().target_x); }
  // A shot at the far side of the goal from the target: saved.
  void save() { kick_at(snap().target_x > 240 ? 110 : 370); }
  void miss() {
    const std::int64_t id = ++finger;
    platform::input::touch("began", 240, 270, id, 0);
    h->frames(1);
    platform::input::touch("moved", 270, 270, id, 0);
    h->frames(1);
    platform::input::touch("ended", 270, 270, id, 0);
  }
};

TEST_F(FootballScene, GoalsRunSavesAndMissesCostLivesContinueThenGameOver) {
  lib_stats::set_stats_data("diamonds", 1);
  go("minigame_football");
  ASSERT_TRUE(game());
  EXPECT_EQ(snap().lives, 3);
  EXPECT_EQ(snap().shot, 1);
  EXPECT_EQ(snap().target_velocity, 0);

  goal();
  h->advance(3000);
  EXPECT_EQ(snap().score, 5);
  EXPECT_EQ(snap().ball_state, "wait");
  goal();
  h->advance(3000);
  EXPECT_EQ(snap().score, 10);
  EXPECT_EQ(snap().shot, 3);

  save();
  h->advance(2000);
  EXPECT_EQ(snap().lives, 2);
  EXPECT_EQ(snap().shot, 1);  // a new run
  goal();
  h->advance(3000);
  EXPECT_EQ(snap().score, 15);  // 5 again after the loss

  miss();
  h->advance(2000);
  EXPECT_EQ(snap().lives, 1);
  save();
  h->advance(2000);
  EXPECT_EQ(snap().lives, 0);
  ASSERT_EQ(ui()->current_state, "continue");
  ASSERT_TRUE(h->tap("cnt_price_button"));
  h->advance(900);
  EXPECT_EQ(ui()->current_state, "game");
  EXPECT_EQ(snap().lives, 1);
  EXPECT_EQ(snap().ball_state, "wait");

  save();
  h->advance(2000);
  ASSERT_EQ(ui()->current_state, "game_over");
  // The saved ball left after the last life slows to a stop and stays there.
  h->advance(20000);
  EXPECT_GE(snap().speed_increase, 0);
  EXPECT_EQ(minigame_lib_ui::scores::best("minigame_football"), 15);
}

// The goal's points float up at the centre of the pitch, inside the game's
// own effects layer (the game object sits shifted on the screen).
TEST_F(FootballScene, AGoalsPointsPopUpInTheGamesEffectsLayer) {
  go("minigame_football");
  ASSERT_TRUE(game());
  const auto effects = (*game()->layers)["effects"];
  ASSERT_TRUE(effects);
  EXPECT_EQ(effects->num_children(), 0u);
  goal();
  h->advance(400);
  ASSERT_EQ(snap().score, 5);
  EXPECT_GE(effects->num_children(), 1u);
}

TEST_F(FootballScene, TheVisitsGoalsAreSentOnceWhenTheSceneGoes) {
  lib_gamenetworks::reset();
  startup_globals().gamenetworks = true;
  go("minigame_football");
  goal();
  h->advance(3000);
  goal();
  h->advance(3000);
  ASSERT_EQ(snap().goals, 2);
  EXPECT_EQ(lib_gamenetworks::recorded_achievement("achievement_football_fan"), 0);
  ASSERT_TRUE(platform::scene::goto_scene("minigame_choose_menu"));
  h->advance(1000);
  EXPECT_EQ(lib_gamenetworks::recorded_achievement("achievement_football_fan"), 2);
  // A visit without a goal still reports its count, which adds nothing.
  const auto reports = [] {
    const auto& c = lib_gamenetworks::calls();
    return std::count(c.begin(), c.end(), std::string("achievement:achievement_football_fan"));
  };
  const auto before = reports();
  go("minigame_football");
  ASSERT_TRUE(platform::scene::goto_scene("minigame_choose_menu"));
  h->advance(1000);
  EXPECT_EQ(reports(), before + 1);
  EXPECT_EQ(lib_gamenetworks::recorded_achievement("achievement_football_fan"), 2);
  lib_gamenetworks::reset();
}

// Trampoline, basketball, then football in one run, each scene changed
// straight to the next (the one before cleans up after the next one's
// start): football, which sets no gravity, finds the world as a fresh one
// with nothing of the others.
TEST_F(FootballScene, AfterTheOtherPhysicsGamesTheWorldIsFresh) {
  go("minigame_trampoline");
  h->advance(1000);
  go("minigame_basketball");
  h->advance(1000);
  go("minigame_football");
  auto& world = platform::physics::world();
  EXPECT_EQ(world.gravity().y, 9.8f);
  EXPECT_EQ(world.gravity().x, 0.f);
  EXPECT_EQ(world.scale(), 30.f);
  EXPECT_EQ(world.body_count(), 5u);  // four goal walls and the ball
  goal();
  h->advance(3000);
  EXPECT_EQ(snap().score, 5);
}

// Touches that must kick nothing: a touch that ends before 15 points, a
// second finger while the first holds the ball, a touch on a ball in flight.
TEST_F(FootballScene, ShortTouchesSecondFingersAndFlyingBallsKickNothing) {
  go("minigame_football");
  platform::input::touch("began", 240, 270, 801, 0);
  h->frames(1);
  platform::input::touch("moved", 240, 262, 801, 0);  // 8 points
  h->frames(1);
  platform::input::touch("began", 240, 270, 802, 0);  // a second finger
  h->frames(1);
  platform::input::touch("moved", 240, 230, 802, 0);
  h->frames(1);
  platform::input::touch("ended", 240, 230, 802, 0);
  platform::input::touch("ended", 240, 262, 801, 0);
  h->frames(2);
  EXPECT_EQ(snap().ball_state, "wait");
  goal();
  h->frames(3);
  ASSERT_EQ(snap().ball_state, "shoot");
  kick_at(100);  // on the ball in flight
  h->advance(3000);
  EXPECT_EQ(snap().score, 5);
  EXPECT_EQ(snap().lives, 3);
}
