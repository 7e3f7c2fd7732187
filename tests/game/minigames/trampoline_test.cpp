// Trampoline: the landing's offset, where new balloons go, the trampoline's
// steps by pops, and the scene played: the bounce that reaches the balloons,
// the turn on an off-centre landing, falls, the continue, the pause that
// holds the way back, and the game over.
#include "game/minigames/physics/minigame_trampoline.hpp"
#include "platform/input/touch.hpp"
#include "platform/physics/physics.hpp"
#include "tests/game/minigames/minigame_fixture.hpp"

namespace t = minigame_trampoline;

TEST(TrampolineRules, OffsetAndBalloonBands) {
  EXPECT_DOUBLE_EQ(t::bounce_offset(240, 240), 0);
  EXPECT_NEAR(t::bounce_offset(294, 240), 3.098, 1e-3);  // 54 right of the centre
  EXPECT_NEAR(t::bounce_offset(186, 240), -3.098, 1e-3);

  auto lowest = [](int lo, int) { return lo; };
  auto highest = [](int, int hi) { return hi; };
  // The pet on the middle edge: only the two outer bands, 50 inside the sides.
  EXPECT_EQ(t::calc_x_position(240, 0, 480, lowest), 50);
  EXPECT_EQ(t::calc_x_position(240, 0, 480, highest), 430);
  // Over the second band: it and the bands with an edge within 20 are out.
  EXPECT_EQ(t::calc_x_position(100, 0, 480, lowest), 240);   // band 4 [240, 360]
  EXPECT_EQ(t::calc_x_position(100, 0, 480, highest), 430);  // band 5
  // With a letterbox the inner edges are fractions of the right edge.
  EXPECT_EQ(t::calc_x_position(300, -40, 520, lowest), 10);  // band 2 from left + 50
}

TEST(TrampolineRules, SizesByPopsWithAndWithoutAssist) {
  auto run = [](float scale, bool assist, int upto) {
    std::map<int, float> at;
    for (int pops = 1; pops <= upto; ++pops) {
      if (assist)
        if (auto target = t::assist_step(pops, scale)) scale = *target;
      if (t::regular_step(pops, scale)) scale -= 0.05f;
      at[pops] = scale;
    }
    return at;
  };
  auto regular = run(1, false, 360);
  const std::pair<int, float> expect[] = {{29, 1}, {30, 0.95f}, {59, 0.95f}, {60, 0.90f}, {299, 0.55f},
                                          {300, 0.50f}, {330, 0.50f}, {360, 0.50f}};
  for (auto [pops, scale] : expect) EXPECT_NEAR(regular[pops], scale, 1e-4) << pops;
  auto assisted = run(t::kAssistScale, true, 90);
  const std::pair<int, float> with[] = {{9, 1.15f}, {10, 1.10f}, {20, 1.05f}, {30, 1.00f}, {40, 0.95f},
                                        {50, 0.95f}, {60, 0.90f}, {70, 0.90f}};
  for (auto [pops, scale] : with) EXPECT_NEAR(assisted[pops], scale, 1e-4) << pops;
  EXPECT_EQ(t::pop_points(5, 3), 15);
}

class TrampolineScene : public MinigameTest {
 protected:
  lib_object::ObjectPtr game() { return mscene() ? mscene()->game.object : nullptr; }
  t::Snapshot snap() { return t::snapshot(game()); }
  std::int64_t finger = 900;
  void place_trampoline(float x) {
    const std::int64_t id = ++finger;
    platform::input::touch("began", x, 200, id, 0);
    h->frames(1);
    platform::input::touch("ended", x, 200, id, 0);
    h->frames(1);
  }
  // The highest point of the body over `ms`.
  float highest(double ms) {
    float top = 1e9f;
    for (double t = 0; t < ms; t += 1000.0 / 60) {
      h->frames(1);
      top = std::min(top, snap().body_y);
    }
    return top;
  }
};

TEST_F(TrampolineScene, ACentreLandingReachesTheBalloonsAnOffCentreOneTurnsThePet) {
  go("minigame_trampoline");
  ASSERT_TRUE(game());
  EXPECT_EQ(platform::physics::world().gravity().y, 28.f);
  EXPECT_EQ(snap().balloon_x.size(), 3u);
  for (std::size_t i = 1; i < snap().balloon_colour.size(); ++i)
    EXPECT_NE(snap().balloon_colour[i], snap().balloon_colour[i - 1]);
  h->advance(800);  // the first drop lands on the trampoline at the centre
  const float top = highest(1500);
  EXPECT_LE(top, 320 - 180) << "a centre landing must lift the pet into the balloons' band";
  EXPECT_EQ(snap().flip, 1);
  EXPECT_EQ(snap().lives, 3);

  // Land it 40 points right of the centre: pushed right, facing right; then left.
  for (int i = 0; i < 240 && !(snap().body_y > 230 && snap().body_y < 260); ++i) h->frames(1);
  place_trampoline(snap().body_x - 40);
  h->advance(700);
  EXPECT_GT(snap().body_x, 240);
  EXPECT_FALSE(snap().pet_down);
}

TEST_F(TrampolineScene, FallsCostLivesThePauseHoldsTheWayBackAndAContinueGivesOne) {
  lib_stats::set_stats_data("diamonds", 1);
  go("minigame_trampoline");
  place_trampoline(20);  // away from where the pet drops
  h->advance(1000);
  ASSERT_TRUE(snap().pet_down);
  EXPECT_EQ(snap().lives, 2);
  // Paused while down: the respawn waits.
  ASSERT_TRUE(h->tap("pause_button"));
  h->advance(4000);
  EXPECT_TRUE(snap().pet_down);
  ASSERT_TRUE(h->tap("pause_resume"));
  h->advance(2300);  // the rest of the way back: 700 + 350 + 1500 ms from the fall
  EXPECT_FALSE(snap().pet_down);
  h->advance(1500);  // it drops in again, past the trampoline
  EXPECT_EQ(snap().lives, 1);
  h->advance(3200);
  EXPECT_EQ(snap().lives, 0);
  h->advance(1500);  // 700 + 750 ms after the last fall
  ASSERT_EQ(ui()->current_state, "continue");
  ASSERT_TRUE(h->tap("cnt_price_button"));
  h->advance(600);
  EXPECT_EQ(snap().lives, 1);
  EXPECT_EQ(ui()->current_state, "game");
  h->advance(3000);
  EXPECT_EQ(snap().lives, 0);
  h->advance(1500);
  EXPECT_EQ(ui()->current_state, "game_over");
}

TEST_F(TrampolineScene, PopsRaiseThePointsAndNarrowTheTrampoline) {
  go("minigame_trampoline");
  t::count_pops(game(), 30);
  h->advance(3500);
  EXPECT_EQ(snap().per_balloon, 5);  // the 30th narrows, with no bonus
  EXPECT_NEAR(snap().scale, 0.95f, 1e-3);
  t::count_pops(game(), 30);
  h->advance(3500);
  EXPECT_EQ(snap().per_balloon, 6);
  EXPECT_NEAR(snap().scale, 0.90f, 1e-3);
}

// A suspend between the last fall and the end screen: the pause popup stays
// on its own, and the end screen comes only after the resume.
TEST_F(TrampolineScene, ASuspendBeforeTheEndScreenKeepsThePausePopup) {
  go("minigame_trampoline");
  place_trampoline(20);
  for (int i = 0; i < 3; ++i) {
    for (int f = 0; f < 600 && !snap().pet_down; ++f) h->frames(1);
    if (i < 2) h->advance(2600);  // back in play and dropping again
  }
  ASSERT_EQ(snap().lives, 0);
  h->advance(900);  // the game has ended; the end screen is 750 ms away
  ASSERT_EQ(ui()->current_state, "game");
  mscene()->functions["onApplicationEvent"]("suspend");
  EXPECT_TRUE(snap().paused);
  h->advance(3000);
  EXPECT_EQ(ui()->current_state, "pause");
  ASSERT_TRUE(h->tap("pause_resume"));
  h->advance(1500);
  EXPECT_NE(ui()->current_state, "game");
}
