// A fresh game walked through as a new player meets it: the welcome and the
// tutorial, the daily gift, every room and the town by the arrows, and the
// games menu. A normal run like this misses no sound file and logs no WARNING
// or ERROR, except the lines for pictures this build does not ship.
#include "tests/e2e/e2e.hpp"

class Walkthrough : public e2e::Case {};

TEST_F(Walkthrough, AFreshGameThroughTheTutorialRoomsTownAndGamesLogsNoProblems) {
  daily_gift_collected = false;
  std::string script = e2e::kFirstStartThroughTheGift;
  int at = 960;
  for (const char* room : {"home_livingroom", "home_bedroom", "home_art_room", "home_zorarerar", "home_bathroom",
                           "home_kitchen"}) {
    script += "at " + std::to_string(at) + " tap-node button_next\n";
    script += "at " + std::to_string(at + 10) + " wait-scene " + room + " 300\n";
    at += 90;
  }
  script += "at " + std::to_string(at) + " tap-node button_games\n";
  script += "at " + std::to_string(at + 10) + " wait-scene minigame_choose_menu 300\n";
  script += "at " + std::to_string(at + 90) + " quit\n";
  e2e::Outcome r = play(script, "--seed 5");
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_EQ(r.report["scene"]["current"], "minigame_choose_menu");
  EXPECT_EQ(e2e::missing_sounds(r.output), 0) << r.tail(600);
  std::vector<std::string> problems;
  for (const auto& line : r.report["log"])
    if (line.get<std::string>().find("not found, drawing a placeholder") == std::string::npos)
      problems.push_back(line.get<std::string>());
  EXPECT_TRUE(problems.empty()) << problems.size() << " lines, the first: " << (problems.empty() ? "" : problems[0]);
}
