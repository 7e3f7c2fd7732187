// Every round with the minigame interface's pause button, as a child taps
// through its dialogs: the pause dialog's resume goes back to the round, its
// quit opens the game-over screen, and each game-over button does what its
// picture says (restart rebuilds the round, home leaves for the games menu).
// The rounds are started by name, so no potion gate stands before a restart.
#include <string>

#include "tests/e2e/e2e.hpp"
#include "tests/e2e/scene_list.hpp"

namespace {

class MinigameDialogButtons : public e2e::Case {};

TEST_F(MinigameDialogButtons, PauseAndGameOverButtonsOfEveryRound) {
  int rounds = 0;
  for (const auto& c : e2e::kScenes) {
    const std::string name = c.name;
    if (!c.left_from_pause || name.rfind("minigame_", 0) != 0) continue;
    SCOPED_TRACE(name);
    ++rounds;
    clear_home();
    e2e::Script s;
    s.at(0, "wait-scene " + name + " 900");
    s.at(90, "tap-node pause_button");
    s.at(40, "report " + file("paused.json"));
    s.at(2, "tap-node pause_resume");
    s.at(60, "report " + file("resumed.json"));
    s.at(2, "tap-node pause_button");
    s.at(40, "tap-node pause_confirm_quit");
    s.at(300, "report " + file("over.json"));
    s.at(1, "quit");
    e2e::Outcome first = play(s.text, "--seed 7 --scene " + name);
    ASSERT_EQ(first.status, 0) << first.tail(2000);
    const e2e::Json paused = e2e::read_json(file("paused.json")), resumed = e2e::read_json(file("resumed.json"));
    EXPECT_FALSE(e2e::node(paused, "pause_resume").is_null()) << "no pause dialog";
    EXPECT_TRUE(e2e::node(resumed, "pause_resume").is_null()) << "resume left the pause dialog up";
    const e2e::Json over = e2e::read_json(file("over.json"));
    ASSERT_FALSE(e2e::node(over, "over_home").is_null()) << "quit opened no game-over screen";
    const bool restart = !e2e::node(over, "over_restart").is_null();

    for (const char* button : {"over_restart", "over_home"}) {
      if (std::string(button) == "over_restart" && !restart) continue;
      SCOPED_TRACE(button);
      clear_home();
      e2e::Script t;
      t.at(0, "wait-scene " + name + " 900");
      t.at(90, "tap-node pause_button");
      t.at(40, "tap-node pause_confirm_quit");
      t.at(300, std::string("tap-node ") + button);
      t.at(150, "report " + file("after.json"));
      t.at(1, "quit");
      e2e::Outcome r = play(t.text, "--seed 7 --scene " + name);
      ASSERT_EQ(r.status, 0) << r.tail(2000);
      const e2e::Json after = e2e::read_json(file("after.json"));
      if (std::string(button) == "over_restart") {
        EXPECT_EQ(after["scene"]["current"], name);
        EXPECT_EQ(after["scene"]["previous"], "minigame_level_restart");
        EXPECT_TRUE(e2e::node(after, "over_home").is_null()) << "the old results are still up";
      } else {
        EXPECT_EQ(after["scene"]["current"], "minigame_choose_menu");
      }
      EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
    }
  }
  EXPECT_GT(rounds, 20);
}

}  // namespace
