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
