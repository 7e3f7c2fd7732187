// What a run leaves behind: a clean exit folds the saved game's log into the
// database file, so the one file a player backs up holds the newest record;
// a command line refused for its scene leaves nothing at all.
#include <filesystem>
#include <set>

#include "tests/e2e/e2e.hpp"

namespace {

class CleanExit : public e2e::Case {
 protected:
  std::set<std::string> everything() {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(home)) out.insert(e.path().string());
    return out;
  }
};

TEST_F(CleanExit, TheDatabaseFileAloneHoldsTheNewestRecord) {
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}}, {{"coins", 321}});
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 30 tap-node button_next\n"
                        "at 31 wait-scene home_bedroom 600\n"
                        "at 60 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json newest = saved_game();
  ASSERT_EQ(newest["game"]["room"], "home_bedroom");
  const auto wal = home / "documents" / "pomsi.db-wal";
  EXPECT_TRUE(!std::filesystem::exists(wal) || std::filesystem::file_size(wal) == 0);
  // The database copied without its side files.
  std::filesystem::remove(wal);
  std::filesystem::remove(home / "documents" / "pomsi.db-shm");
  EXPECT_EQ(saved_game(), newest);
}

TEST_F(CleanExit, AnUnknownOrEmptySceneExitsTwoAndLeavesNothingBehind) {
  for (const char* scene : {"no_such_scene", "''"}) {
    SCOPED_TRACE(scene);
    clear_home();
    e2e::Outcome r = run(std::string("--headless --null-renderer --frames 5 --scene ") + scene);
    EXPECT_EQ(r.status, 2) << r.tail();
    EXPECT_TRUE(everything().empty()) << "no lock, no folders";
  }
}

}  // namespace
