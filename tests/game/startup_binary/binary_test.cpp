/*
 * Runs the built game as a separate process and judges it by its exit status, its output and the
 * files it leaves. Each test has its own temporary home; a saved game, where one is wanted, is
 * written there by the game's own modules before the process is launched, and the output is then
 * searched for the first scene's line.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/core/globals.hpp"
#include "game/state/lib_database.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/fs/fs.hpp"

namespace {

class BinaryTest : public ::testing::Test {
 protected:
  std::filesystem::path home;
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char tmpl[] = "/tmp/pomsi-binary-XXXXXX";
    home = mkdtemp(tmpl);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
  }

  // The saved game the binary will find in its documents folder.
  void save_game(const Json& game_fields) {
    // The root is pointed at the folder the child will read while the record is written, and put
    // back afterwards.
    platform::fs::set_root(platform::fs::Folder::Documents, home / "documents");
    Json rec = lib_stats::new_record();
    for (auto& [k, v] : game_fields.items()) rec["game"][k] = v;
    ASSERT_TRUE(lib_database::write_record(rec));
    lib_database::close();
    platform::fs::set_root(platform::fs::Folder::Documents, {});
  }

  // Runs the game for `frames` frames; its debug lines.
  std::string run(const std::string& extra, int frames = 120, int* status = nullptr) {
    // The shell runs this line, and extra goes in as it is, so callers quote links themselves.
    // Joining the error stream to the output lets the tests find log lines from either.
    std::string cmd = "POMSI_HOME='" + home.string() + "' POMSI_QUIET=0 SDL_VIDEODRIVER=offscreen " +
                      "SDL_AUDIODRIVER=dummy '" POMSI_BINARY "' --headless --null-renderer --frames " +
                      std::to_string(frames) + " " + extra + " 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    // When the launch fails the status stays untouched, so a caller's -1 still reads as a failure.
    if (!p) return out;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), p)) out += buf.data();
    int rc = pclose(p);
    if (status) *status = rc;
    return out;
  }
};

TEST_F(BinaryTest, AFirstStartWithNoFilesReachesTheLivingRoom) {
  int rc = -1;
  std::string out = run("", 120, &rc);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("INFO: first scene home_livingroom"), std::string::npos) << out;
  EXPECT_TRUE(std::filesystem::exists(home / "documents" / "session.dat"));
}

TEST_F(BinaryTest, ASleepingPetOpensTheBedroom) {
  // The kept room differs from the bedroom, so only the sleeping field can lead there.
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}, {"cat_sleeping", 1}});
  std::string out = run("");
  EXPECT_NE(out.find("INFO: first scene home_bedroom"), std::string::npos) << out;
}

TEST_F(BinaryTest, ALaunchLinkOutsideTheTutorialOpensItsScene) {
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}});
  std::string out = run("--url 'pomsi://open?scene=spa'");
  EXPECT_NE(out.find("INFO: first scene spa_reception"), std::string::npos) << out;
}

TEST_F(BinaryTest, AMalformedLinkIsReportedAndTheGameStillStarts) {
  std::string out = run("--url '%%%:::'");
  EXPECT_NE(out.find("the link has no parameters"), std::string::npos) << out;
  EXPECT_NE(out.find("INFO: first scene home_livingroom"), std::string::npos) << out;
}

}  // namespace
