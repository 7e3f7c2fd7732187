// Catch and milking as a player reaches them: from the kitchen through the
// HUD's games button and the games menu into a seeded round, to the results
// with what the round earned (coins and "scores.dat", or milk and the cow's
// rest) and home again to the menu.
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/fs/fs.hpp"
#include "tests/e2e/e2e.hpp"
#include "tests/e2e/minigame_rounds.hpp"

namespace {

using e2e::node_text;

const char* kToTheMenu =
    "at 0 wait-scene home_kitchen 900\n"
    "at 10 tap-node button_games\n"
    "at 20 wait-scene minigame_choose_menu 300\n";

}  // namespace

class ArcadeRounds : public e2e::Case {};

// With seed 7 and no touch the pet, resting mid-screen, catches a ball and
// misses the rest: the continue popup opens about frame 1160; the continued
// life catches more before the round ends (results about frame 1980). The
// round draws from its own seeded stream, so what the kitchen drew before it
// moves none of these frames.
TEST_F(ArcadeRounds, CatchToAContinueAndTheResults) {
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}}, {{"diamonds", 1}, {"coins", 100}});
  const std::string during = file("continue.json"), results = file("results.json");
  std::string script = kToTheMenu;
  script +=
      "at 40 tap-node scene_button_2\n"
      "at 50 wait-scene minigame_catch 300\n"
      "at 1200 report " + during + "\n"
      "at 1210 tap-node cnt_price_button\n"
      "at 2100 report " + results + "\n"
      "at 2110 tap-node over_home\n"
      "at 2200 wait-scene minigame_choose_menu 300\n"
      "at 2210 quit\n";
  e2e::Outcome r = play(script, "--seed 7");
  ASSERT_EQ(r.status, 0) << r.tail(3000);

  e2e::Json c = e2e::read_json(during);
  EXPECT_EQ(c["scene"]["current"], "minigame_catch");
  EXPECT_EQ(c["scene"]["previous"], "minigame_choose_menu");
  EXPECT_FALSE(e2e::node(c, "continue_group").is_null());
  EXPECT_EQ(node_text(c, "cnt_price_text"), " 1 ");
  const double at_continue = std::stod("0" + node_text(c, "score_text"));

  e2e::Json res = e2e::read_json(results);
  ASSERT_FALSE(e2e::node(res, "over_group").is_null());
  EXPECT_EQ(e2e::stat(res, "diamonds"), 0);  // the continue took the one diamond
  const double score = e2e::read_json(file("documents/scores.dat")).value("minigame_catch", 0.0);
  EXPECT_GT(score, at_continue);  // the continued life caught more
  EXPECT_EQ(node_text(res, "end_score"), std::to_string(static_cast<int>(score)));
  // Multiply 3.2 and coin factor 1: a coin per 100 / 3.2 points, rounded down.
  EXPECT_EQ(e2e::stat(res, "coins"), 100 + std::floor(score * 3.2 / 100));

  EXPECT_EQ(r.report["scene"]["current"], "minigame_choose_menu");
  EXPECT_EQ(r.report["scene"]["previous"], "minigame_catch");
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

// Four fingers, one on each teat, pull ten counted moves down 25 times: 100
// drops, two full pots. The time bar then runs out; with no diamond nothing
// is offered, and the results credit 2 milk and no coins.
TEST_F(ArcadeRounds, MilkingWithFourFingersToTwoPots) {
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}}, {{"diamonds", 0}, {"coins", 100}, {"level", 3}});
  const std::string results = file("results.json");
  e2e::Script s;
  s.text = std::string(kToTheMenu) +
           "at 40 tap-node scene_button_7\n"
           "at 50 wait-scene minigame_milking 300\n";
  s.frame = 50;
  minigame_rounds::milking_pulls(s);
  std::string script = s.text;
  script +=
      "at 4000 report " + results + "\n"
      "at 4010 tap-node over_home\n"
      "at 4100 wait-scene minigame_choose_menu 300\n"
      "at 4110 quit\n";
  e2e::Outcome r = play(script, "--seed 7");
  ASSERT_EQ(r.status, 0) << r.tail(3000);

  e2e::Json res = e2e::read_json(results);
  ASSERT_FALSE(e2e::node(res, "over_group").is_null());
  EXPECT_EQ(node_text(res, "end_score"), "100");
  EXPECT_EQ(node_text(res, "coins_text"), "2");
  EXPECT_EQ(e2e::stat(res, "coins"), 100);
  EXPECT_TRUE(e2e::node(res, "double_coins_button").is_null());
  // Milk is food 2 of the stock; a full pot put the cow to rest from then.
  const e2e::Json owned = e2e::read_json(file("documents/lib_stats_owned.json"));
  EXPECT_GE(owned["food"]["2"].value("qty", 0), 2) << owned.dump();
  const e2e::Json game = saved_game()["game"];
  ASSERT_TRUE(game["cow_sleep"].is_number());
  EXPECT_LE(game["cow_sleep"].get<double>(), game["last_update_time"].get<double>());
  EXPECT_EQ(r.report["scene"]["current"], "minigame_choose_menu");
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

// The cow pen of the town map leads into milking while the cow is awake.
TEST_F(ArcadeRounds, TheCowPenLeadsIntoMilking) {
  save_game({{"tutorial_mode", false}}, {{"level", 3}});
  e2e::Outcome r = play("at 0 wait-scene home_zorarerar 900\n"
                        "at 30 tap-node cow\n"
                        "at 40 wait-scene minigame_milking 300\n"
                        "at 50 quit\n",
                        "--url 'pomsi://open?scene=world&action=hint&zoom_item=cow&zoom_x=-12'");
  ASSERT_EQ(r.status, 0) << r.tail(3000);
  EXPECT_EQ(r.report["scene"]["current"], "minigame_milking");
  EXPECT_EQ(r.report["scene"]["previous"], "home_zorarerar");
}

// With a free continue the continue popup shows its exit cross, and the cross
// sits on the box's top right corner as the pause popup's does.
TEST_F(ArcadeRounds, TheContinuePopupsCrossSitsOnTheBoxCorner) {
  const std::filesystem::path assets = home / "assets";
  std::filesystem::copy(platform::fs::root(platform::fs::Folder::Resource), assets,
                        std::filesystem::copy_options::recursive);
  e2e::Json s = e2e::read_json((assets / "core/settings.json").string());
  s["minigame_free_continue_count"] = 1;
  std::ofstream(assets / "core/settings.json") << s.dump(1);
  environment = "POMSI_ASSETS=" + assets.string();
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}});
  const std::string during = file("continue.json");
  std::string script = kToTheMenu;
  script += "at 40 tap-node scene_button_2\n"
            "at 50 wait-scene minigame_catch 300\n"
            "at 1200 report " + during + "\n"
            "at 1210 quit\n";
  e2e::Outcome r = play(script, "--seed 7");
  ASSERT_EQ(r.status, 0) << r.tail(3000);
  const e2e::Json c = e2e::read_json(during);
  const e2e::Json box = e2e::node(c, "continue_rect"), cross = e2e::node(c, "cnt_exit_button");
  ASSERT_TRUE(box.is_object());
  ASSERT_TRUE(cross.is_object()) << "a free continue shows the cross";
  const double cross_x = cross.value("x", 0.0) + cross.value("width", 0.0) / 2;
  const double cross_y = cross.value("y", 0.0) + cross.value("height", 0.0) / 2;
  EXPECT_NEAR(cross_y, box.value("y", 0.0), 2) << "on the box's top edge";
  EXPECT_NEAR(cross_x, box.value("x", 0.0) + box.value("width", 0.0), 2) << "at its right end";
}
