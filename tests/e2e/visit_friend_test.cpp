// The end of a friend's visit as a player meets it: the HUD's visit button
// leads into a friend's room, its close button through the transit back to
// the player's room; a transit while the pet sleeps lands in the bedroom.
#include "tests/e2e/e2e.hpp"

class VisitFriend : public e2e::Case {};

TEST_F(VisitFriend, AVisitsEndLeadsBackToTheSavedRoom) {
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}});
  const std::string visiting = file("visiting.json");
  e2e::Outcome r = play("at 0 wait-scene home_kitchen 900\n"
                        "at 20 tap-node button_friend\n"
                        "at 60 report " + visiting + "\n"
                        "at 70 tap-node button_close\n"
                        "at 200 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(e2e::read_json(visiting)["scene"]["current"], "home_kitchen") << "in a friend's room";
  EXPECT_EQ(r.report["scene"]["current"], "home_kitchen");
  EXPECT_EQ(r.report["scene"]["previous"], "home_visit_friend");
}

TEST_F(VisitFriend, WhileThePetSleepsTheTransitLandsInTheBedroom) {
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}, {"cat_sleeping", 1}});
  e2e::Outcome r = play("at 0 wait-scene home_bedroom 900\nat 30 quit\n", "--scene home_visit_friend");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.report["scene"]["current"], "home_bedroom");
}

// Eight friends in a row, each dressed from the wardrobe at random: every
// piece a friend wears is a skin of the pet's skeleton, so none goes missing.
TEST_F(VisitFriend, EightFriendsInARowWearOnlySkinsThePetHas) {
  for (const char* seed : {"1", "2", "3"}) {
    SCOPED_TRACE(std::string("seed ") + seed);
    clear_home();
    save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}});
    std::string script = "at 0 wait-scene home_kitchen 900\nat 20 tap-node button_friend\n";
    for (int i = 1; i < 8; ++i)
      script += "at " + std::to_string(20 + 240 * i) + " tap-node button_next_friend\n";
    script += "at " + std::to_string(20 + 240 * 8) + " quit\n";
    e2e::Outcome r = play(script, std::string("--seed ") + seed);
    ASSERT_EQ(r.status, 0) << r.tail();
    EXPECT_TRUE(e2e::log_lines(r.report, "no skin").empty()) << r.report["log"].dump(1);
    EXPECT_EQ(r.report["scene"]["current"].get<std::string>().rfind("home_", 0), 0u);
  }
}

// Moving on to the friend's next room: the friend's pet is outside the room
// at first and walks in after a few seconds, and the room it is in is noted.
TEST_F(VisitFriend, TheFriendsPetWalksIntoTheNextRoom) {
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}});
  const std::string before = file("before.json");
  e2e::Outcome r = play("at 0 wait-scene home_kitchen 900\n"
                        "at 20 tap-node button_friend\n"
                        "at 90 tap-node button_next\n"
                        "at 150 report " + before + "\n"
                        "at 150 screenshot " + file("outside.png") + "\n"
                        "at 700 screenshot " + file("inside.png") + "\n"
                        "at 700 quit\n",
                        "", true);
  ASSERT_EQ(r.status, 0) << r.output;
  const e2e::Json first = e2e::read_json(before);
  const std::string room = r.report["scene"]["current"];
  ASSERT_EQ(first["scene"]["current"], room) << "still the same friend's room";
  ASSERT_TRUE(first["pet"]["x"].is_number() && r.report["pet"]["x"].is_number());
  const double outside = first["pet"]["x"].get<double>(), inside = r.report["pet"]["x"].get<double>();
  EXPECT_TRUE(outside < 0 || outside > 480) << "waiting beside the room at " << outside;
  EXPECT_GT(inside, 0);
  EXPECT_LT(inside, 480);
  EXPECT_EQ(r.report["record"]["game"]["friends_room"], room);
}
