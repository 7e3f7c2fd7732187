// The first start as a player meets it: the welcome, the five tutorial pages
// (each moving the game to its room), the kitchen and the daily gift.
#include <cstdlib>

#include "platform/display/texture.hpp"
#include "tests/e2e/e2e.hpp"

namespace {

class FirstRun : public e2e::Case {};

TEST_F(FirstRun, WelcomeTutorialKitchenAndTheGift) {
  daily_gift_collected = false;
  e2e::Outcome r = play(
      "at 0 wait-scene home_livingroom 900\n"
      "at 40 report " + file("welcome.json") + "\n"
      "at 60 tap-node accept_button\n"
      "at 100 report " + file("page1.json") + "\n"
      "at 110 tap-node arrow_right\n"
      "at 200 report " + file("page2.json") + "\n"
      "at 210 tap-node arrow_right\n"
      "at 300 tap-node arrow_right\n"
      "at 390 tap-node arrow_right\n"
      "at 480 report " + file("page5.json") + "\n"
      "at 490 tap-node button_done\n"
      "at 600 report " + file("gift.json") + "\n"
      "at 610 tap 20 300\n"
      "at 700 report " + file("collecting.json") + "\n"
      "at 950 report " + file("after.json") + "\n"
      "at 960 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  auto welcome = e2e::read_json(file("welcome.json"));
  EXPECT_FALSE(e2e::node(welcome, "startup_dialog").is_null());
  auto page1 = e2e::read_json(file("page1.json"));
  EXPECT_TRUE(e2e::node(page1, "startup_dialog").is_null());
  EXPECT_FALSE(e2e::node(page1, "tutorial_dialog").is_null());
  EXPECT_EQ(page1["session"]["coppa"], true);
  auto page2 = e2e::read_json(file("page2.json"));
  EXPECT_EQ(page2["scene"]["current"], "home_bathroom");
  auto page5 = e2e::read_json(file("page5.json"));
  EXPECT_EQ(page5["scene"]["current"], "home_kitchen");
  EXPECT_FALSE(e2e::node(page5, "button_done").is_null());
  auto gift = e2e::read_json(file("gift.json"));
  EXPECT_EQ(gift["scene"]["current"], "home_kitchen");
  EXPECT_TRUE(e2e::node(gift, "tutorial_dialog").is_null());
  EXPECT_FALSE(e2e::node(gift, "daily_reward_dialog").is_null());
  const double coins = e2e::stat(gift, "coins"), diamonds = e2e::stat(gift, "diamonds");
  auto collecting = e2e::read_json(file("collecting.json"));
  EXPECT_FALSE(e2e::node(collecting, "daily_reward_dialog").is_null());  // still flying
  EXPECT_EQ(e2e::stat(collecting, "coins"), coins + 200);
  EXPECT_EQ(e2e::stat(collecting, "diamonds"), diamonds + 10);
  auto after = e2e::read_json(file("after.json"));
  EXPECT_TRUE(e2e::node(after, "daily_reward_dialog").is_null());  // closed by itself
  e2e::Json saved = saved_game();
  ASSERT_TRUE(saved.is_object());
  EXPECT_EQ(saved["game"]["tutorial_mode"], false);
  ASSERT_TRUE(saved["daily_reward_dates"].is_array());
  EXPECT_EQ(saved["daily_reward_dates"].size(), 1u);
  EXPECT_EQ(saved["num_of_daily_reward_given"], 1);
}

TEST_F(FirstRun, PendingLevelUpRowJumpAndTheChallengeButton) {
  save_game({{"tutorial_mode", false}}, {{"level", 2}});
  save_session({{"show_new_level", true}, {"give_level_reward", true}, {"language_index", 1}});
  e2e::Outcome r = play(
      "at 0 wait-scene home_livingroom 900\n"
      "at 60 report " + file("levelup.json") + "\n"
      "at 70 tap-node fur_box\n"
      "at 160 report " + file("jump.json") + "\n"
      "at 170 key back\n"
      "at 260 tap-node button_challenge\n"
      "at 320 report " + file("challenge.json") + "\n"
      "at 330 key back\n"
      "at 400 report " + file("closed.json") + "\n"
      "at 410 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  auto levelup = e2e::read_json(file("levelup.json"));
  EXPECT_FALSE(e2e::node(levelup, "rewards_dialog").is_null());
  EXPECT_EQ(levelup["session"]["show_new_level"], false);
  auto jump = e2e::read_json(file("jump.json"));
  EXPECT_TRUE(e2e::node(jump, "rewards_dialog").is_null());
  EXPECT_EQ(jump["scene"]["overlay"], "shop_wardrobe");
  auto challenge = e2e::read_json(file("challenge.json"));
  EXPECT_FALSE(e2e::node(challenge, "daily_challenge_dialog").is_null());
  auto closed = e2e::read_json(file("closed.json"));
  EXPECT_TRUE(e2e::node(closed, "daily_challenge_dialog").is_null());
}

}  // namespace

// Texts that would overflow their boxes are shrunk to fit: the completed
// line of a finished daily challenge in the reward popup, and the same line
// in the challenge dialog.
TEST_F(FirstRun, AFinishedChallengesLineFitsItsBox) {
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}, {"kitchen_visited", true}});
  save_session({{"show_challenge", true}});
  e2e::Outcome r = play("at 0 wait-scene home_kitchen 900\n"
                        "at 60 report " + file("popup.json") + "\n"
                        "at 70 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json popup = e2e::read_json(file("popup.json"));
  const e2e::Json line = e2e::node(popup, "completed_text"), box = e2e::node(popup, "challenge_reward_popup");
  ASSERT_TRUE(line.is_object()) << "the reward popup is open";
  EXPECT_EQ(line["text"], "Day 1 Challenge completed!");
  EXPECT_LE(line.value("width", 1e9), 200.5) << "shrunk to the popup's text width";
}

// The level browser's list stays inside its box: the box's bottom edge looks
// the same under a level with a long list (level 3) as under one with no
// rows at all (level 17).
TEST_F(FirstRun, TheLevelBrowsersRowsStayAboveTheBoxsBottomEdge) {
  auto picture = [&](int level, const std::string& name) {
    save_game({{"tutorial_mode", false}}, {{"level", level}});
    e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                          "at 30 tap-node level_badge\n"
                          "at 120 report " + file(name + ".json") + "\n"
                          "at 121 screenshot " + file(name + ".png") + "\n"
                          "at 130 quit\n", "", /*gl=*/true);
    EXPECT_EQ(r.status, 0) << r.tail();
    const e2e::Json rep = e2e::read_json(file(name + ".json"));
    EXPECT_EQ(e2e::node(rep, "title").value("text", ""), "Level " + std::to_string(level) + " reached!");
    namespace display = platform::display;
    display::set_base_dir(display::BaseDir::Temporary, home.string());
    return display::load_texture(name + ".png", display::BaseDir::Temporary);
  };
  const auto rows = picture(3, "rows"), empty = picture(17, "empty");
  ASSERT_TRUE(rows && !rows->placeholder && empty && !empty->placeholder);
  ASSERT_EQ(rows->width, empty->width);
  ASSERT_EQ(rows->height, empty->height);
  // The strip between the box's bottom corners, from where its edge begins
  // (20 points above the box's bottom) to the bottom, on the 480 x 320 screen.
  const int scale = rows->width / 480, box_bottom = 160 + 235 / 2;
  int differing = 0, total = 0;
  for (int y = (box_bottom - 19) * scale; y < (box_bottom - 1) * scale; ++y)
    for (int x = (240 - 95) * scale; x < (240 + 95) * scale; ++x, ++total) {
      const std::size_t i = (static_cast<std::size_t>(y) * rows->width + x) * 4;
      for (int c = 0; c < 3; ++c)
        if (std::abs(rows->pixels[i + c] - empty->pixels[i + c]) > 8) {
          ++differing;
          break;
        }
    }
  EXPECT_LT(differing, total / 200) << differing << " of " << total << " pixels of the edge differ";
}

// The level badge of a new game opens level 1, which gives nothing: no
// "You won a reward!" over a zero; the next level names its coins.
TEST_F(FirstRun, TheFirstLevelNamesNoRewardAndTheNextItsCoins) {
  save_game({{"tutorial_mode", false}});
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 30 tap-node level_badge\n"
                        "at 120 report " + file("first.json") + "\n"
                        "at 130 tap-node arrow_right\n"
                        "at 200 report " + file("second.json") + "\n"
                        "at 210 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json first = e2e::read_json(file("first.json")), second = e2e::read_json(file("second.json"));
  ASSERT_TRUE(e2e::node(first, "rewards_dialog").is_object());
  EXPECT_TRUE(e2e::node(first, "line1").is_null()) << e2e::node(first, "line1").dump();
  EXPECT_TRUE(e2e::node(first, "coins_text").is_null());
  EXPECT_EQ(e2e::node_text(first, "line2"), "New for you:");
  EXPECT_EQ(e2e::node_text(second, "line1"), "to win a reward");
  EXPECT_EQ(e2e::node_text(second, "coins_text"), "60");
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}

// The back key does not close the welcome: like anywhere in a room with
// nothing open, it asks whether to quit. "No" leaves the welcome as it was,
// and Accept then goes on to the tutorial.
TEST_F(FirstRun, TheBackKeyOverTheWelcomeAsksToQuitAndNoLeavesTheWelcome) {
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 40 key back\n"
                        "at 60 report " + file("asked.json") + "\n"
                        "at 70 tap-node native_alert_button_1\n"
                        "at 90 report " + file("answered.json") + "\n"
                        "at 100 tap-node accept_button\n"
                        "at 160 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json asked = e2e::read_json(file("asked.json"));
  EXPECT_TRUE(e2e::node(asked, "native_alert").is_object());
  EXPECT_EQ(e2e::node(asked, "native_alert_message")["text"], "Do you want to leave the game?");
  EXPECT_TRUE(e2e::node(asked, "startup_dialog").is_object()) << "the welcome stays under the question";
  const e2e::Json answered = e2e::read_json(file("answered.json"));
  EXPECT_TRUE(e2e::node(answered, "native_alert").is_null());
  EXPECT_TRUE(e2e::node(answered, "startup_dialog").is_object());
  EXPECT_TRUE(e2e::node(r.report, "startup_dialog").is_null()) << "Accept closed the welcome";
  EXPECT_TRUE(e2e::node(r.report, "tutorial_dialog").is_object());
}
