// Simon says: points by length and the playback's step times, and the
// scene played through taps: a repeated sequence, three mistakes with the
// replays, a continue and a last mistake.
#include "game/minigames/puzzle/minigame_simon_says.hpp"
#include "tests/game/minigames/minigame_fixture.hpp"

namespace ss = minigame_simon_says;

TEST(SimonSaysRules, PointsByLengthAndStepTimes) {
  for (auto [n, pts] : {std::pair{1, 50}, {4, 50}, {5, 75}, {7, 75}, {8, 100}, {11, 150}, {15, 200}, {20, 250},
                        {24, 250}, {25, 300}, {40, 300}})
    EXPECT_EQ(ss::points_for_length(n), pts) << n;
  // The same pet twice in a row plays 1400 ms after the one before.
  EXPECT_EQ(ss::step_times({1, 2, 2, 3}), (std::vector<double>{1200, 2400, 3800, 5000}));
  EXPECT_EQ(ss::step_times({4}), (std::vector<double>{1200}));
}

class SimonScene : public MinigameTest {
 protected:
  ss::View view() { return ss::view_of(mscene()->game.object); }
  const char* pet(int n) {
    static const char* names[] = {"ss_cat_bass", "ss_cat_vocal", "ss_cat_saxophone", "ss_cat_guitar"};
    return names[n - 1];
  }
  void wait_for_input() {
    for (int i = 0; i < 900 && !view().input; ++i) h->frames(1);
    ASSERT_TRUE(view().input);
  }
  void repeat() {
    wait_for_input();
    for (int p : view().sequence) {
      ASSERT_TRUE(h->tap(pet(p)));
      h->advance(100);
    }
  }
  int wrong_pet() { return view().sequence[0] % 4 + 1; }
};

TEST_F(SimonScene, RepeatScoresThenMistakesReplayUntilTheCurtainAndAContinue) {
  lib_stats::set_stats_data("diamonds", 1);
  go("minigame_simon_says");
  EXPECT_TRUE(h->find("top_curtains_group"));
  // Taps during the opening curtain and the playback do nothing.
  ASSERT_TRUE(h->tap(pet(1)));
  EXPECT_EQ(view().expected, 1);
  repeat();
  EXPECT_EQ(view().sequence.size(), 1u);
  h->advance(1300);
  EXPECT_EQ(view().score, 50);
  EXPECT_EQ(ui()->last_score(), 50);
  h->advance(900);
  EXPECT_EQ(view().sequence.size(), 2u);
  EXPECT_EQ(ui()->level, 2);
  // A wrong tap costs a heart; the same sequence plays again.
  const auto seq = view().sequence;
  for (int mistake = 1; mistake <= 3; ++mistake) {
    wait_for_input();
    ASSERT_TRUE(h->tap(pet(wrong_pet())));
    EXPECT_FALSE(view().input);
    h->advance(600);
    EXPECT_EQ(view().hearts, 3 - mistake);
    EXPECT_EQ(view().sequence, seq);
    EXPECT_EQ(ui()->level, 2);
  }
  EXPECT_TRUE(view().ended);
  h->advance(3000);
  ASSERT_EQ(ui()->current_state, "continue");
  EXPECT_TRUE(h->tap("cnt_price_button"));
  h->advance(300);
  EXPECT_FALSE(view().ended);
  EXPECT_EQ(view().hearts, 1);
  // The curtain rises and the same sequence is replayed.
  repeat();
  h->advance(2300);
  EXPECT_EQ(view().sequence.size(), 3u);
  EXPECT_EQ(view().score, 100);
  wait_for_input();
  ASSERT_TRUE(h->tap(pet(wrong_pet())));
  h->advance(4000);
  ASSERT_EQ(ui()->current_state, "game_over");
  EXPECT_EQ(minigame_lib_ui::scores::best("minigame_simon_says"), 100);
}

TEST_F(SimonScene, PausedTapsDoNothing) {
  go("minigame_simon_says");
  auto bulbs = std::dynamic_pointer_cast<platform::display::Sprite>(h->find("ss_bulbs"));
  ASSERT_TRUE(bulbs);
  EXPECT_FALSE(bulbs->isPlaying());
  wait_for_input();
  // The bulbs blink while the player repeats, and hold still in a pause.
  EXPECT_TRUE(bulbs->isPlaying());
  mscene()->game.pause_callback();
  EXPECT_FALSE(bulbs->isPlaying());
  ASSERT_TRUE(h->tap(pet(view().sequence[0])));
  EXPECT_EQ(view().expected, 1);
  mscene()->game.pause_callback();
  EXPECT_TRUE(bulbs->isPlaying());
  ASSERT_TRUE(h->tap(pet(view().sequence[0])));
  EXPECT_EQ(view().expected, 2);
}
