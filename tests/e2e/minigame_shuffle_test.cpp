// The shell game played through the game binary from the games menu: the
// pet's box found after the first sequence, three wrong boxes that cost the
// three lives, a continue paid with a diamond, a last wrong box, and the
// results with the round's coins and the best score in "scores.dat".
#include <cmath>

#include "tests/e2e/e2e.hpp"

class Shuffle : public e2e::Case {};

TEST_F(Shuffle, MenuToARightGuessThreeWrongAContinueAndTheLastLoss) {
  save_game({{"tutorial_mode", false}}, {{"coins", 100}, {"diamonds", 1}, {"level", 5}});
  const std::string picked = file("picked.json"), lost = file("lost.json"), results = file("results.json");
  // A box tapped before its sequence ends does nothing, so each tap comes
  // well after the longest sequence it can follow (intro 3.2 s, then up to
  // 1.1 s a swap).
  std::string script =
      "at 0 wait-scene minigame_choose_menu 900\n"
      "at 10 tap-node scene_button_13\n"
      "at 20 wait-scene minigame_shuffle 300\n"
      "at 500 tap-node shuffle_box_3\n"
      "at 700 report " + picked + "\n";
  for (long at : {1100, 1700, 2300}) script += "at " + std::to_string(at) + " tap-node shuffle_box_1\n";
  script += "at 2560 report " + lost + "\n"
            "at 2570 tap-node cnt_price_button\n"
            "at 3200 tap-node shuffle_box_2\n"
            "at 3500 report " + results + "\n"
            "at 3510 quit\n";
  e2e::Outcome r = play(script, "--url pomsi://open?scene=minigames --seed 5");
  ASSERT_EQ(r.status, 0) << r.tail(3000);

  e2e::Json a = e2e::read_json(picked);
  ASSERT_EQ(a["scene"]["current"], "minigame_shuffle");
  EXPECT_EQ(a["scene"]["previous"], "minigame_choose_menu");
  EXPECT_EQ(e2e::node(a, "score_text")["text"], "50");

  // Three lives gone: the continue popup offers a diamond's continue.
  e2e::Json l = e2e::read_json(lost);
  EXPECT_FALSE(e2e::node(l, "cnt_price_button").is_null()) << l["scene"].dump();

  e2e::Json res = e2e::read_json(results);
  ASSERT_FALSE(e2e::node(res, "over_group").is_null()) << res["scene"].dump();
  EXPECT_EQ(e2e::stat(res, "diamonds"), 0);
  EXPECT_EQ(e2e::read_json(file("documents/scores.dat")).value("minigame_shuffle", 0.0), 50);
  EXPECT_EQ(e2e::stat(res, "coins"), 100 + std::floor(50 * 2.3 / 100));
  EXPECT_GE(e2e::stat(res, "coins"), 101);
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}
