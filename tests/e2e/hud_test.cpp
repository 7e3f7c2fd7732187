// The in-room HUD as a player uses it: its buttons lead from room to room,
// to the town map, the shop, the settings, a friend's home and the games
// menu, and its popups open over the rooms.
#include "tests/e2e/e2e.hpp"

namespace {

using Json = nlohmann::json;

class Hud : public e2e::Case {};

TEST_F(Hud, TheGamesButtonOpensTheGamesMenu) {
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}});
  e2e::Outcome r = play("at 0 wait-scene home_kitchen 900\n"
                        "at 10 tap-node button_games\n"
                        "at 20 wait-scene minigame_choose_menu 300\n"
                        "at 30 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.report["scene"]["current"], "minigame_choose_menu");
  EXPECT_EQ(r.report["scene"]["previous"], "home_kitchen");
  // Over the menu the HUD keeps only its purse.
  EXPECT_TRUE(e2e::node(r.report, "coins_display").is_object());
  EXPECT_TRUE(e2e::node(r.report, "button_games").is_null());
  EXPECT_TRUE(e2e::node(r.report, "button_next").is_null());
}

TEST_F(Hud, TheArrowsWalkTheRoomsToTheTownMapAndBack) {
  save_game({{"tutorial_mode", false}, {"room", "home_bedroom"}});
  e2e::Outcome r = play("at 0 wait-scene home_bedroom 900\n"
                        "at 10 tap-node button_next\n"
                        "at 20 wait-scene home_art_room 300\n"
                        "at 40 tap-node button_next\n"
                        "at 50 wait-scene home_zorarerar 300\n"
                        "at 70 tap-node button_world_home\n"
                        "at 80 wait-scene home_kitchen 300\n"
                        "at 100 tap-node button_prev\n"
                        "at 110 wait-scene home_bathroom 300\n"
                        "at 130 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.report["scene"]["current"], "home_bathroom");
  EXPECT_TRUE(e2e::node(r.report, "button_next").is_object());
  EXPECT_TRUE(e2e::node(r.report, "button_world").is_object());
  EXPECT_TRUE(e2e::node(r.report, "button_world_home").is_null());
}

// A player's round through the HUD from the bathroom: the food gauge, the
// arrows all the way round, the shop and its food tab, home, the settings,
// a friend's home and back, and the back key's question.
TEST_F(Hud, ARoundOfTheHudFromTheBathroom) {
  save_game({{"tutorial_mode", false}, {"room", "home_bathroom"}}, {{"food", 20}});
  std::string script = "at 0 wait-scene home_bathroom 900\n"
                       "at 10 tap-node status_button_food\n"
                       "at 20 wait-scene home_kitchen 300\n"
                       "at 30 report " + file("kitchen.json") + "\n";
  // Round the six rooms with the right arrow, back to the kitchen.
  const char* round[] = {"home_livingroom", "home_bedroom", "home_art_room", "home_zorarerar", "home_bathroom",
                         "home_kitchen"};
  int at = 40;
  for (const char* room : round) {
    script += "at " + std::to_string(at) + " tap-node button_next\n";
    script += "at " + std::to_string(at + 10) + " wait-scene " + room + " 300\n";
    at += 30;
  }
  script += "at " + std::to_string(at) + " report " + file("round.json") + "\n";
  auto step = [&](const std::string& verb, int gap = 40) {
    script += "at " + std::to_string(at) + " " + verb + "\n";
    at += gap;
  };
  step("tap-node button_shop");
  step("tap-node shop_button_food");
  step("report " + file("shop_food.json"));
  step("tap-node button_close");
  step("report " + file("shop_closed.json"));
  step("tap-node button_settings");
  step("report " + file("settings.json"));
  step("tap-node settings_close");
  step("report " + file("settings_closed.json"));
  step("tap-node button_friend");
  step("report " + file("friend.json"), 10);
  step("tap-node button_close", 10);
  step("wait-scene home_kitchen 300", 30);
  step("report " + file("home_again.json"), 10);
  step("key back", 30);
  step("quit");
  e2e::Outcome r = play(script, "--seed 7");
  ASSERT_EQ(r.status, 0) << r.output;

  const Json kitchen = e2e::read_json(file("kitchen.json"));
  EXPECT_EQ(kitchen["scene"]["current"], "home_kitchen");
  EXPECT_EQ(kitchen["scene"]["previous"], "home_bathroom");
  EXPECT_EQ(kitchen["record"]["game"]["room"], "home_kitchen");
  const Json round_trip = e2e::read_json(file("round.json"));
  EXPECT_EQ(round_trip["scene"]["current"], "home_kitchen");
  EXPECT_EQ(round_trip["scene"]["previous"], "home_bathroom");
  for (const char* n : {"button_next", "button_prev", "status", "button_shop", "coins_display"})
    EXPECT_TRUE(e2e::node(round_trip, n).is_object()) << n;

  // The shop: its tab bar and the food shop over the room, the room's
  // gauges and arrows put away.
  const Json shop = e2e::read_json(file("shop_food.json"));
  EXPECT_EQ(shop["scene"]["overlay"], "shop_food");
  EXPECT_TRUE(e2e::node(shop, "shop_menu").is_object());
  EXPECT_TRUE(e2e::node(shop, "button_next").is_null());
  EXPECT_TRUE(e2e::node(shop, "status").is_null());
  const Json closed = e2e::read_json(file("shop_closed.json"));
  EXPECT_EQ(closed["scene"]["overlay"], "");
  EXPECT_EQ(closed["scene"]["current"], "home_kitchen");
  EXPECT_TRUE(e2e::node(closed, "shop_menu").is_null());
  EXPECT_TRUE(e2e::node(closed, "status").is_object());

  const Json settings = e2e::read_json(file("settings.json"));
  EXPECT_EQ(settings["scene"]["overlay"], "scene_settings");
  EXPECT_TRUE(e2e::node(settings, "status").is_null());
  const Json settings_closed = e2e::read_json(file("settings_closed.json"));
  EXPECT_EQ(settings_closed["scene"]["overlay"], "");
  EXPECT_TRUE(e2e::node(settings_closed, "status").is_object());

  // A friend's room, with the visit's own buttons; then home again.
  const Json visit = e2e::read_json(file("friend.json"));
  const std::string friend_room = visit["scene"]["current"];
  EXPECT_NE(friend_room, "home_kitchen");
  EXPECT_EQ(friend_room.rfind("home_", 0), 0u) << friend_room;
  EXPECT_TRUE(e2e::node(visit, "button_next_friend").is_object());
  EXPECT_TRUE(e2e::node(visit, "status").is_null());
  const Json home = e2e::read_json(file("home_again.json"));
  EXPECT_EQ(home["scene"]["current"], "home_kitchen");
  EXPECT_TRUE(e2e::node(home, "button_next_friend").is_null());
  EXPECT_TRUE(e2e::node(home, "status").is_object());

  // The back key in a room asks whether to quit.
  EXPECT_TRUE(e2e::node(r.report, "native_alert").is_object());
  EXPECT_EQ(saved_game()["game"]["room"], "home_kitchen");
}

// A game whose gift of the day is still to be collected shows it over the
// room; its exit collects the coins and diamonds and it stays away.
TEST_F(Hud, TheDailyGiftOpensOverTheRoomAndIsCollected) {
  daily_gift_collected = false;
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}}, {{"coins", 100}, {"diamonds", 5}});
  // The gift opens, flies to the purse and closes itself after about 4.6 s.
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 40 report " + file("gift.json") + "\n"
                        "at 50 tap-node exit_button\n"
                        "at 400 tap-node button_next\n"
                        "at 410 wait-scene home_bedroom 300\n"
                        "at 440 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(e2e::node(e2e::read_json(file("gift.json")), "daily_reward_dialog").is_object());
  EXPECT_TRUE(e2e::node(r.report, "daily_reward_dialog").is_null());
  EXPECT_EQ(r.report["scene"]["current"], "home_bedroom");
  const Json saved = saved_game();
  EXPECT_EQ(saved["stats"]["coins"], 300);
  EXPECT_EQ(saved["stats"]["diamonds"], 15);
  EXPECT_EQ(saved["daily_reward_dates"].size(), 1u);
}

// The gift's own COLLECT button pays at once and leaves the dialog open, its
// button grey, only while the prizes fly: it closes by itself about 4.6 s on.
TEST_F(Hud, TheDailyGiftsCollectButtonPaysAndTheDialogClosesItself) {
  daily_gift_collected = false;
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}}, {{"coins", 100}, {"diamonds", 5}});
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 1 wait-node collect_button 300\n"
                        "at 30 touch began node collect_button\n"
                        "at 38 touch ended node collect_button\n"
                        "at 98 report " + file("flying.json") + "\n" +
                        "at 330 report " + file("closed.json") + "\n" +
                        "at 340 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const Json flying = e2e::read_json(file("flying.json")), closed = e2e::read_json(file("closed.json"));
  EXPECT_TRUE(e2e::node(flying, "daily_reward_dialog").is_object()) << "the prizes still fly";
  EXPECT_EQ(e2e::stat(flying, "coins"), 300);
  EXPECT_EQ(e2e::stat(flying, "diamonds"), 15);
  EXPECT_TRUE(e2e::node(closed, "daily_reward_dialog").is_null()) << "closed by itself, with no X tapped";
  EXPECT_EQ(saved_game()["daily_reward_dates"].size(), 1u);
}

}  // namespace

// A friend's home names itself: the white bar with the friend icon and
// "Visit a friend" beside the home button, the next-friend button after it.
TEST_F(Hud, AFriendsHomeShowsTheVisitBarAndTheNextFriendButtonBesideIt) {
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}});
  e2e::Outcome r = play("at 0 wait-scene home_kitchen 900\n"
                        "at 10 tap-node button_friend\n"
                        "at 60 quit\n",
                        "--seed 7");
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json bar = e2e::node(r.report, "friend_info");
  ASSERT_TRUE(bar.is_object());
  bool titled = false;
  for (const auto& n : r.report["nodes"]) titled = titled || n["text"] == "Visit a friend";
  EXPECT_TRUE(titled) << "the bar's text";
  EXPECT_GT(bar.value("width", 0.0), 80) << "a bar, not the bare 22-point icon";
  const e2e::Json next = e2e::node(r.report, "button_next_friend");
  ASSERT_TRUE(next.is_object());
  // Its centre 16.5 past the bar's end: the 35-point button just meets the bar.
  EXPECT_GE(next.value("x", 0.0), bar.value("x", 0.0) + bar.value("width", 0.0) - 1.5) << "beside the bar, not over it";
}
