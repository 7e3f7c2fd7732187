// The saved game as a player meets trouble with it: a second game started on
// the same documents folder, a folder the game cannot write, and the flags a
// player or a tester may get wrong.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/e2e/e2e.hpp"
#include "tests/support/disk_limits.hpp"

namespace {

using e2e::Json;

class Saving : public e2e::Case {
 protected:
  // True once some process holds the lock file of the documents folder.
  bool lock_held() {
    int fd = ::open(file("documents/pomsi.lock").c_str(), O_RDWR);
    if (fd < 0) return false;
    bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
  }
};

TEST_F(Saving, ASecondGameOnTheSameFolderIsRefused) {
  save_game({{"tutorial_mode", false}}, {{"coins", 321}});
  pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    setenv("POMSI_HOME", home.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    execl(POMSI_BINARY, POMSI_BINARY, "--headless", "--null-renderer", "--frames", "100000000", nullptr);
    _exit(127);
  }
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!lock_held() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(lock_held());

  e2e::Outcome second = play("at 0 wait-scene home_livingroom 900\nat 30 quit\n");
  kill(first, SIGKILL);
  int status = 0;
  waitpid(first, &status, 0);
  EXPECT_EQ(second.status, 6) << second.output;
  EXPECT_NE(second.output.find("Pomsi is already running with the documents folder"), std::string::npos)
      << second.output;
  EXPECT_FALSE(second.report.is_object());  // it never started

  // With the first gone, the folder is free again and the save is intact.
  e2e::Outcome again = play("at 0 wait-scene home_livingroom 900\nat 30 quit\n");
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_EQ(e2e::stat(again.report, "coins"), 321);
}

TEST_F(Saving, AReadOnlyFolderPlaysOnAndTellsThePlayerOnce) {
  save_game({{"tutorial_mode", false}}, {{"coins", 654}});
  const Json before = saved_game();
  {
    test_support::ReadOnlyFolder ro(home / "documents");
    if (!ro.active()) GTEST_SKIP() << "the folder cannot be made read-only";
    // Long enough for several periodic saves to fail.
    e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\nat 900 quit\n");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(e2e::stat(r.report, "coins"), 654);  // the player's own game, not a new one
    EXPECT_EQ(e2e::log_lines(r.report, "the player is told: Your progress cannot be saved right now").size(), 1u);
    EXPECT_TRUE(e2e::node(r.report, "native_alert").is_object());
  }
  EXPECT_EQ(saved_game()["stats"]["coins"], before["stats"]["coins"]);
}

TEST_F(Saving, FlagsOutOfRangeAreRefusedAndHelpPrintsTheUsage) {
  struct Case {
    const char* args;
    int status;
    const char* says;
  } cases[] = {
      {"--headless --frames 99999999999", 2, "--frames needs a whole number"},
      {"--headless --frames -1", 2, "--frames needs a whole number"},
      {"--headless --frames 0 --screenshot out.png", 2, "--screenshot needs --frames of 1 or more"},
      {"--help", 0, "usage: pomsi"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    e2e::Outcome r = run(c.args);
    EXPECT_EQ(r.status, c.status) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    if (c.status) { EXPECT_NE(r.output.find("usage: pomsi"), std::string::npos); }
  }
  EXPECT_FALSE(std::filesystem::exists(file("documents/pomsi.db")));  // nothing ran
}

// A screenshot that cannot be written fails the run, and the game still saves on the way out.
TEST_F(Saving, AFailedScreenshotStillSavesOnExit) {
  save_game({{"tutorial_mode", false}}, {{"coins", 5}});
  e2e::Outcome r = run("--headless --frames 120 --screenshot " + file("no/such/folder/out.png"));
  EXPECT_EQ(r.status, 4) << r.output;
  Json saved = saved_game();
  ASSERT_TRUE(saved.is_object());
  EXPECT_TRUE(saved["game"]["last_update_time"].is_number());
}

// No screen to show a window on: none to open (x11 without a display), or
// only SDL's drivers that draw for nobody.
TEST_F(Saving, WithoutADisplayAndWithoutHeadlessTheGameSaysSo) {
  for (const char* driver : {"x11", "offscreen", "dummy"}) {
    SCOPED_TRACE(driver);
    std::string cmd = "POMSI_HOME='" + home.string() + "' DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER=" + driver + " '" +
                      POMSI_BINARY + "' --frames 5 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    std::string out;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    int rc = pclose(p);
    EXPECT_EQ(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, 5) << out;
    EXPECT_NE(out.find("no display"), std::string::npos) << out;
  }
}

}  // namespace
