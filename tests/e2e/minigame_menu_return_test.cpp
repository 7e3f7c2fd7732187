// The games menu after a round that was played again and then left home:
// the HUD's coin and diamond counters stand over the menu as before the
// round, whichever game it was.
#include <string>

#include "tests/e2e/e2e.hpp"

class MenuReturn : public e2e::Case {};

// Each game from its menu button: a round quit from the pause popup, "play
// again" on the results, the new round quit, and home.
TEST_F(MenuReturn, CountersStayAfterPlayAgainThenHome) {
  struct Game {
    const char* scene;
    int button;  // its place on the menu
  };
  const Game games[] = {{"minigame_2048", 1}, {"minigame_catch", 2}, {"minigame_fish_ninja", 6},
                        {"minigame_block_blast", 11}, {"minigame_trampoline", 15}};
  for (const Game& g : games) {
    SCOPED_TRACE(g.scene);
    clear_home();
    save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}},
              {{"coins", 120}, {"diamonds", 3}, {"level", 30}});
    const std::string before = file("before.json");
    const std::string scene = g.scene;
    e2e::Script s;
    s.at(0, "wait-scene home_livingroom 900");
    s.at(10, "tap-node button_games");
    s.at(10, "wait-scene minigame_choose_menu 300");
    s.at(60, "report " + before);
    s.at(10, "tap-node scene_button_" + std::to_string(g.button));
    s.at(10, "wait-scene " + scene + " 300");
    s.at(90, "tap-node pause_button");
    s.at(30, "tap-node pause_confirm_quit");
    s.at(10, "wait-node over_restart 900");
    s.at(60, "tap-node over_restart");
    s.at(60, "wait-scene " + scene + " 300");
    s.at(90, "tap-node pause_button");
    s.at(30, "tap-node pause_confirm_quit");
    s.at(10, "wait-node over_home 900");
    s.at(60, "tap-node over_home");
    s.at(10, "wait-scene minigame_choose_menu 300");
    s.at(90, "quit");
    e2e::Outcome r = play(s.text, "--seed 3");
    ASSERT_EQ(r.status, 0) << r.tail();
    ASSERT_EQ(r.report["scene"]["current"], "minigame_choose_menu");
    const e2e::Json was = e2e::read_json(before);
    for (const char* counter : {"coins_display", "diamonds_display"}) {
      ASSERT_TRUE(e2e::node(was, counter).is_object()) << counter << " before the round";
      EXPECT_TRUE(e2e::node(r.report, counter).is_object()) << counter << " after play again and home";
    }
    EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
  }
}
