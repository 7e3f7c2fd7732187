// The shell game: points by swap count, the speed ramp and its floor, the
// swaps as drawn (feints, paths, drawing order, durations), and the scene
// played through taps: a right guess, three wrong ones with the pet shown,
// a continue with one life and a last loss.
#include "game/minigames/puzzle/minigame_shuffle.hpp"
#include "tests/game/minigames/minigame_fixture.hpp"

namespace sh = minigame_shuffle;

TEST(ShuffleRules, PointsBySwapCountAndTheSpeedFloor) {
  for (auto [n, pts] : {std::pair{3, 50}, {6, 50}, {7, 75}, {10, 75}, {11, 100}, {15, 150}, {19, 150}, {20, 200},
                        {25, 250}, {29, 250}, {30, 300}, {44, 300}})
    EXPECT_EQ(sh::points_for_swaps(n), pts) << n;
  double speed = sh::kStartSpeed;
  int guesses = 0;
  while (speed > 80) {
    speed = sh::next_speed(speed);
    ++guesses;
  }
  EXPECT_EQ(guesses, 18);
  EXPECT_EQ(speed, 74);
  EXPECT_EQ(sh::next_speed(74), 74);
  EXPECT_EQ(sh::next_speed(81), 74);
}

TEST(ShuffleRules, SwapsAsDrawn) {
  globals().random.seed(3);
  int feints = 0, straight = 0, left_behind = 0;
  for (int i = 0; i < 4000; ++i) {
    const double speed = i % 2 ? 200 : 80;
    const sh::Swap s = sh::plan_swap(speed);
    ASSERT_NE(s.from, s.to);
    ASSERT_EQ(s.steps, std::abs(s.from - s.to));
    // Places 1 and 3 take twice as long per half as neighbours.
    EXPECT_EQ(s.half_ms, speed * s.steps + (s.feint ? 150 : 0));
    const float dir = s.to > s.from ? 1.f : -1.f;
    if (s.feint) {
      ++feints;
      EXPECT_GT(speed, 80) << "a feint at the speed floor";
      EXPECT_FALSE(s.straight);
      // Past the half distance and back to where each began.
      EXPECT_EQ(s.a_x, dir * (s.steps * 75 + 20));
      EXPECT_EQ(s.a_x + s.a_second_x, 0);
      EXPECT_EQ(s.b_x + s.b_second_x, 0);
    } else {
      EXPECT_EQ(s.a_x + s.a_second_x, dir * s.steps * 150);
      EXPECT_EQ(s.b_x + s.b_second_x, -dir * s.steps * 150);
    }
    if (s.straight) {
      ++straight;
      EXPECT_EQ(s.a_y, 0);
      EXPECT_EQ(s.b_y, 0);
    } else {
      // The box in front dips, the one behind rises.
      EXPECT_EQ(s.a_y, s.a_in_front ? 25 : -25);
      EXPECT_EQ(s.b_y, -s.a_y);
    }
    if (dir < 0) {
      EXPECT_TRUE(s.a_in_front) << "a leftward box passes in front";
    } else if (!s.a_in_front) {
      ++left_behind;
    }
  }
  EXPECT_NEAR(straight, 2000, 150);
  // 3/20 of the curved half at speed 200 only: about 150.
  EXPECT_NEAR(feints, 150, 50);
  // A rightward box goes behind with probability 49/100.
  EXPECT_NEAR(left_behind, 2000 * 0.49, 120);
}

class ShuffleScene : public MinigameTest {
 protected:
  sh::View view() { return sh::view_of(mscene()->game.object); }
  void wait_for_picking() {
    for (int i = 0; i < 6000 && !view().picking; ++i) h->frames(1);
    ASSERT_TRUE(view().picking);
  }
  bool tap_box(int index) { return h->tap("shuffle_box_" + std::to_string(index)); }
};

TEST_F(ShuffleScene, RightGuessThenThreeWrongAContinueAndTheLastLoss) {
  lib_stats::set_stats_data("diamonds", 1);
  go("minigame_shuffle");
  // Boxes at three different places; a tap during the intro does nothing.
  auto v = view();
  EXPECT_EQ(std::set<int>(v.position.begin(), v.position.end()), (std::set<int>{1, 2, 3}));
  ASSERT_TRUE(tap_box(3));
  EXPECT_FALSE(view().lifted[2]);
  wait_for_picking();
  EXPECT_EQ(view().swaps_left, 0);
  EXPECT_TRUE(view().closed);
  // The boxes stand on their places after the sequence.
  for (int i = 1; i <= 3; ++i)
    EXPECT_FLOAT_EQ(h->find("shuffle_box_group_" + std::to_string(i))->x, 240 + (view().position[i - 1] - 2) * 150.f);

  ASSERT_TRUE(tap_box(3));
  EXPECT_FALSE(view().picking);
  // A second tap after the guess does nothing.
  ASSERT_TRUE(tap_box(1));
  EXPECT_FALSE(view().lifted[0]);
  EXPECT_EQ(view().score, 50);
  h->advance(800);
  EXPECT_EQ(ui()->last_score(), 50);
  h->advance(1600);
  EXPECT_EQ(view().swaps, 4);
  EXPECT_EQ(view().speed, 193);
  EXPECT_EQ(ui()->level, 2);

  for (int wrong = 1; wrong <= 3; ++wrong) {
    wait_for_picking();
    ASSERT_TRUE(tap_box(1));
    h->advance(900);
    // Every box is up: the pet's place is shown.
    EXPECT_TRUE(view().lifted[2]) << wrong;
    EXPECT_TRUE(h->find("shuffle_pet")->isVisible);
    h->advance(600);
    EXPECT_EQ(view().lives, 3 - wrong);
    EXPECT_EQ(view().swaps, 4);
    EXPECT_EQ(view().speed, 193);
  }
  h->advance(2500);
  ASSERT_EQ(ui()->current_state, "continue");
  EXPECT_TRUE(h->tap("cnt_price_button"));
  h->advance(300);
  EXPECT_EQ(view().lives, 1);
  EXPECT_FALSE(view().paused);
  wait_for_picking();
  EXPECT_EQ(view().swaps, 4);
  ASSERT_TRUE(tap_box(2));
  h->advance(4000);
  ASSERT_EQ(ui()->current_state, "game_over");
  EXPECT_EQ(minigame_lib_ui::scores::best("minigame_shuffle"), 50);
}

TEST_F(ShuffleScene, PausedTapsAndSwapsWait) {
  go("minigame_shuffle");
  wait_for_picking();
  mscene()->game.pause_callback();
  ASSERT_TRUE(tap_box(3));
  EXPECT_TRUE(view().picking);
  mscene()->game.pause_callback();
  ASSERT_TRUE(tap_box(3));
  EXPECT_FALSE(view().picking);
  // The next sequence holds its swaps while paused.
  h->advance(2400);
  ASSERT_EQ(view().swaps_left, 4);
  mscene()->game.pause_callback();
  const auto before = view().position;
  h->advance(3000);
  EXPECT_EQ(view().position, before);
  EXPECT_EQ(view().swaps_left, 4);
  mscene()->game.pause_callback();
  wait_for_picking();
}

// The rat runs only with a new sequence after a right guess, never twice at
// once; a tap turns it back at 1.75 times its speed, every time.
TEST_F(ShuffleScene, TheRatRunsAfterRightGuessesAndTurnsBackWhenTapped) {
  go("minigame_shuffle");
  bool seen = false;
  for (int guess = 0; guess < 12 && !seen; ++guess) {
    wait_for_picking();
    EXPECT_FALSE(view().rat_running) << "a rat before any right guess";
    ASSERT_TRUE(tap_box(3));
    h->advance(2400);
    seen = view().rat_running;
  }
  ASSERT_TRUE(seen) << "no rat after twelve right guesses";
  // Wait for it to come on screen, then tap it twice.
  auto rat = h->find("shuffle_rat");
  ASSERT_TRUE(rat);
  for (int i = 0; i < 600 && !(rat->isVisible && rat->x > 60 && rat->x < 420); ++i) h->frames(1);
  ASSERT_TRUE(rat->isVisible);
  const float speed = view().rat_speed, facing = rat->xScale;
  EXPECT_GE(std::abs(speed), 8);
  EXPECT_LE(std::abs(speed), 10);
  ASSERT_TRUE(h->tap("shuffle_rat"));
  EXPECT_FLOAT_EQ(view().rat_speed, speed * -1.75f);
  EXPECT_FLOAT_EQ(rat->xScale, -facing);
  ASSERT_TRUE(h->tap("shuffle_rat"));
  EXPECT_FLOAT_EQ(view().rat_speed, speed * 1.75f * 1.75f);
  // Off the screen it ends its run.
  for (int i = 0; i < 600 && view().rat_running; ++i) h->frames(1);
  EXPECT_FALSE(view().rat_running);
  EXPECT_FALSE(rat->isVisible);
}
