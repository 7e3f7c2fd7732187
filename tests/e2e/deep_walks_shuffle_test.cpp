// The shell game past its first sequences: the pet hides in the third box,
// so tapping that box while the boxes rest finds it round after round, each
// round one swap longer and faster, until the sequences run past twenty
// swaps. Then the first box is picked until the lives are gone, to the
// results, and the restart deals a new round.
#include <string>

#include "tests/e2e/deep_walk.hpp"

class DeepWalkShuffle : public DeepWalk {};

TEST_F(DeepWalkShuffle, RoundAfterRoundPastTwentySwapsThenTheResultsAndARestart) {
  e2e::Script s;
  s.text = "at 0 wait-scene minigame_shuffle 900\n";
  s.at(240, "");
  // A tap while the boxes move does nothing; the first one after a sequence
  // ends picks.
  for (int i = 0; i < 640; ++i) s.at(15, "tap-node shuffle_box_3");
  s.at(10, "report " + file("deep.json"));
  for (int i = 0; i < 150; ++i) s.at(15, "tap-node shuffle_box_1");
  // Nothing to continue with.
  const e2e::Outcome r = results_and_again(s, "--seed 4 --scene minigame_shuffle", 1200, 300);
  ASSERT_EQ(r.status, 0) << r.tail();

  // Right guesses from three to nineteen swaps score 1650; more reach the
  // sequences of twenty and beyond.
  const e2e::Json deep = e2e::read_json(file("deep.json"));
  EXPECT_GT(score_shown(deep), 1650);
  EXPECT_EQ(lives_left(deep), 3) << "every pick was right";
  const e2e::Json over = e2e::read_json(file("over.json"));
  EXPECT_TRUE(e2e::node(over, "over_group").is_object());
  EXPECT_EQ(lives_left(over), 0);
  EXPECT_EQ(e2e::read_json(file("documents/scores.dat")).value("minigame_shuffle", 0.0), score_shown(deep));
  const e2e::Json again = e2e::read_json(file("again.json"));
  EXPECT_EQ(again["scene"]["current"], "minigame_shuffle");
  EXPECT_EQ(score_shown(again), 0);
  EXPECT_EQ(lives_left(again), 3);
  expect_whole(r);
}
