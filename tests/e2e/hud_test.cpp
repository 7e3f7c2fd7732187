// The in-room HUD as a player uses it: its buttons lead from room to room,
// to the town map and to the games menu.
#include "tests/e2e/e2e.hpp"

namespace {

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

}  // namespace
