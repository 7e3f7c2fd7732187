// The games menu and 2048 played through the game binary: opened by the
// HUD's games button in the living room, a seeded round swiped to a loss, a continue paid with the one
// diamond, a second loss, the results with the coins and "scores.dat", a
// restart with a fresh board, and home back to the menu.
#include <fstream>
#include <sstream>

#include "tests/e2e/e2e.hpp"
#include "tests/e2e/minigame_rounds.hpp"

namespace {

using minigame_rounds::swipes;

using e2e::node_text;

e2e::Json read_json(const std::string& path) {
  std::ifstream in(path);
  std::stringstream t;
  t << in.rdbuf();
  return e2e::Json::parse(t.str(), nullptr, false);
}

}  // namespace

class Minigames : public e2e::Case {};

// With seed 7 the clockwise swipes lose the first board so that its continue
// popup stands from about frame 2210, and the continued board before the
// swipes end, where the case waits for the results (found by playing the
// seed once; the round draws from a stream of its own, restarted from the
// seed as the game is built, so what the menu or a room drew before it moves
// none of these frames).
TEST_F(Minigames, MenuTo2048LossContinueResultsRestartAndHome) {
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}}, {{"diamonds", 1}, {"coins", 100}});
  const std::string during = file("continue.json"), results = file("results.json"), fresh = file("fresh.json");
  std::string script =
      "at 0 wait-scene home_livingroom 900\n"
      "at 10 tap-node button_games\n"
      "at 20 wait-scene minigame_choose_menu 300\n"
      "at 30 tap-node scene_button_1\n"
      "at 40 wait-scene minigame_2048 300\n";
  script += swipes(220, {{2217, "report " + during}, {2236, "tap-node cnt_price_button"}});
  script +=
      "at 4440 wait-node over_restart 900\n"
      "at 4520 report " + results + "\n"
      "at 4530 tap-node over_restart\n"
      "at 4620 wait-scene minigame_2048 300\n"
      "at 4630 report " + fresh + "\n"
      "at 4640 tap-node pause_button\n"
      "at 4660 tap-node pause_confirm_quit\n"
      "at 4740 tap-node over_home\n"
      "at 4750 wait-scene minigame_choose_menu 300\n"
      "at 4760 quit\n";
  e2e::Outcome r = play(script, "--seed 7");
  ASSERT_EQ(r.status, 0) << r.tail();

  // The first loss offers a continue for the one diamond.
  e2e::Json c = read_json(during);
  EXPECT_FALSE(e2e::node(c, "continue_group").is_null());
  EXPECT_EQ(node_text(c, "cnt_price_text"), " 1 ");
  EXPECT_EQ(e2e::stat(c, "diamonds"), 1);

  // The second loss, with no diamond left, goes straight to the results.
  e2e::Json res = read_json(results);
  ASSERT_FALSE(e2e::node(res, "over_group").is_null());
  EXPECT_EQ(e2e::stat(res, "diamonds"), 0);
  // "scores.dat" holds the round's score (the first of the game, so the best);
  // multiply 1 and coin factor 1 give a coin per 100 points, rounded down.
  const double score = read_json(file("documents/scores.dat")).value("minigame_2048", 0.0);
  EXPECT_GT(score, 500);
  EXPECT_EQ(node_text(res, "end_score"), std::to_string(static_cast<long>(score)));
  EXPECT_EQ(e2e::stat(res, "coins"), 100 + std::floor(score / 100));

  // The restart passed through the restart scene to a fresh board.
  e2e::Json f = read_json(fresh);
  EXPECT_EQ(f["scene"]["current"], "minigame_2048");
  EXPECT_EQ(f["scene"]["previous"], "minigame_level_restart");
  int tiles = 0;
  for (const auto& n : f["nodes"]) tiles += n.value("name", "").rfind("tile_", 0) == 0;
  EXPECT_EQ(tiles, 2);

  // Home from the quit round's results leads back to the menu.
  EXPECT_EQ(r.report["scene"]["current"], "minigame_choose_menu");
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

// Block blast opens by level like every other game: below level 16 its
// locked dialog names that level and offers it for diamonds; at 16 it plays.
TEST_F(Minigames, BlockBlastIsLockedUntilItsLevelAndThenPlays) {
  auto tap_block_blast = [&](int level) {
    clear_home();
    save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}}, {{"level", level}});
    e2e::Outcome r = play("at 0 wait-scene home_kitchen 900\n"
                          "at 10 tap-node button_games\n"
                          "at 20 wait-scene minigame_choose_menu 300\n"
                          "at 90 tap-node scene_button_11\n"
                          "at 180 quit\n");
    EXPECT_EQ(r.status, 0) << r.tail();
    EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
    return r;
  };
  const e2e::Outcome locked = tap_block_blast(15);
  ASSERT_EQ(e2e::node(locked.report, "item_name")["text"], "Block Blast");
  EXPECT_NE(e2e::node_text(locked.report, "level_text").find("16"), std::string::npos)
      << e2e::node(locked.report, "level_text").dump();
  EXPECT_TRUE(e2e::node(locked.report, "unlock_text").is_object());
  EXPECT_EQ(tap_block_blast(16).report["scene"]["current"], "minigame_block_blast");
}
