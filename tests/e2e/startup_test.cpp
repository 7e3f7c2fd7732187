// What a player sees as the game starts: the first scene a saved game
// chooses, the back key on that scene, and a game opened "later".
#include <ctime>
#include <sstream>

#include "tests/e2e/e2e.hpp"

namespace {

class Startup : public e2e::Case {};

TEST_F(Startup, ASavedGameWhosePetSleepsOpensTheBedroom) {
  // The blind is down and the pet still tired: in a room left light, or
  // rested, the pet would wake in its bed. A sleeping pet is recorded lying in
  // its bed too, as the game always saves the two together.
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}, {"cat_sleeping", 1}, {"in_bed", 1},
             {"bedroom_window_cover", 54}},
            {{"sleep", 40}});
  e2e::Outcome r = play("at 0 wait-scene home_bedroom 900\nat 30 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.report["scene"]["current"], "home_bedroom");
  EXPECT_TRUE(e2e::node(r.report, "home_bedroom").is_object());  // the scene's view is shown
  EXPECT_EQ(r.report["record"]["game"]["cat_sleeping"], 1);
}

// A scene without its own back-key handler keeps the key: the game neither
// quits nor changes scene.
TEST_F(Startup, TheBackKeyOnTheFirstSceneIsConsumedAndTheGameRunsOn) {
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                    "at 10 key back\n"
                    "at 11 key back\n"
                    "at 70 report " + file("after.json") + "\n"
                    "at 71 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.report["scene"]["current"], "home_livingroom");
  EXPECT_EQ(r.report["scene"]["overlay"], "");
  EXPECT_TRUE(std::filesystem::exists(file("after.json")));
}

TEST_F(Startup, AFirstStartWithNoFilesReachesTheLivingRoom) {
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\nat 1 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.report["scene"]["current"], "home_livingroom");
  EXPECT_TRUE(std::filesystem::exists(file("documents/session.dat")));
}

TEST_F(Startup, ALaunchLinkOutsideTheTutorialOpensItsScene) {
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}});
  e2e::Outcome r = play("at 0 wait-scene spa_reception 900\nat 1 quit\n", "--url 'pomsi://open?scene=spa'");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.report["scene"]["current"], "spa_reception");
}

TEST_F(Startup, AMalformedLinkIsReportedAndTheGameStillStarts) {
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\nat 1 quit\n", "--url 'pomsi://%%%:::'");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_FALSE(e2e::log_lines(r.report, "the link has no parameters").empty()) << r.report["log"].dump();
}

TEST_F(Startup, AClockOffsetOpensTheGameThatMuchLater) {
  const std::int64_t before = static_cast<std::int64_t>(std::time(nullptr));
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\nat 1 quit\n", "--clock-offset 86400");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::int64_t first_run = r.report["session"]["first_run"].get<std::int64_t>();
  EXPECT_GE(first_run, before + 86400);
  EXPECT_LE(first_run, static_cast<std::int64_t>(std::time(nullptr)) + 86400 + 60);
}

}  // namespace

// A player's start prints nothing that reads as a failure: the one banner line
// with the name and version, and otherwise debug lines stay in the log (the
// report has them), audio-driver complaints on a machine without sound go
// there too, and missing files are one count at exit.
TEST_F(Startup, ANormalStartPrintsOnlyItsBannerAndTheCountOfMissingFiles) {
  save_game({{"tutorial_mode", false}});
  environment = "SDL_AUDIODRIVER=alsa";
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\nat 60 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  std::istringstream lines(r.output);
  int banners = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("Xxxxxxxxxxxxx ", 0) == 0) {
      ++banners;
      EXPECT_NE(line.find(" xxxxxxxxxxxxxX"), std::string::npos) << "printed: " << line;
      continue;
    }
    EXPECT_TRUE(line.rfind("MAIN: INFO: ", 0) == 0 && line.find("missing from this build") != std::string::npos)
        << "printed: " << line;
  }
  EXPECT_EQ(banners, 1) << r.output;
}

// A cold start by the game's own link opens its scene without the popups,
// and a player's run has no warning for that: the blocking is no fault.
TEST_F(Startup, ALinksFirstSceneOpensWithoutAWarning) {
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}});
  e2e::Outcome r = play("at 0 wait-scene spa_reception 900\n"
                        "at 60 quit\n",
                        "--url 'pomsi://open?scene=spa'");
  ASSERT_EQ(r.status, 0) << r.tail();
  // (a picture this build lacks is the only kind of warning allowed here)
  for (const auto& line : e2e::log_lines(r.report, "WARNING"))
    EXPECT_NE(line.find("drawing a placeholder"), std::string::npos) << line;
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}
