/*
 * Tests the export of a saved game, its import on a device that has moved on, and the check at
 * start for a save that the Android backup brought back. An export joins the stats record and the
 * game's other files in one JSON object; an import spreads it over the live store, those files and
 * the database, or leaves the old state in place when the data is unusable or a write fails. The
 * assertions therefore look at the store, the files and the database, which is closed first so
 * that the record is read from disk again.
 */
#include "game/state/lib_backup.hpp"
#include "game/state/lib_restore_backup.hpp"
#include "platform/native/native.hpp"
#include "tests/game/state/state_fixture.hpp"

namespace {

using Json = nlohmann::json;
using platform::fs::Folder;

class BackupTest : public StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    start();
  }
  bool file(const char* name) { return platform::fs::exists(name, Folder::Documents); }
  // A table that cannot be loaded becomes null, and a field of null is null again, so a lost file
  // fails the comparison without throwing.
  Json table(const char* name) { return state_env::load_table(name).value_or(Json()); }
};

TEST_F(BackupTest, ExportImportRoundTripShiftsTimesAndKeepsTheSession) {
  stats()["coins"] = 777;
  // One time sits inside a table and the next stands alone as a number; the import has to shift
  // both shapes and leave the room's text as it is.
  lib_stats::set_game_data("pomsi_orchard_1_tree_1", {{"t", now - 100}, {"id", 67}}, true);
  lib_stats::set_game_data("last_shower", now - 50, true);
  lib_stats::set_game_data("room", "home_kitchen", true);
  lib_stats::save_owned_item("furniture", "sofa", 2);
  state_env::save_table({{"day", 3}}, "lib_challenge_data.json");
  state_env::save_table({{"crumbs", 1}}, "breadcrumbs.json");
  // This file is plain text, not a JSON table, and has to come back byte for byte.
  platform::fs::write_file("scores.dat", Folder::Documents, "golf<=>120~");
  globals().session = {{"music", true}, {"achievements_completed", {{"a", true}}}};
  state_env::save_session();

  Json text = lib_backup::export_data({.encoded = true, .info = "cloud"});
  ASSERT_TRUE(text.is_string());
  auto info = lib_backup::get_info({.data = text, .encoded = true});
  ASSERT_TRUE(info);
  EXPECT_EQ((*info)["timestamp"], now);
  EXPECT_EQ((*info)["info"], "cloud");
  EXPECT_EQ((*info)["level"], 1);

  // Later, on a device that has moved on.
  now += 1000;
  // Coins, a file and the music switch change here, so that the assertions can tell imported
  // values from those that stayed.
  stats()["coins"] = 1;
  state_env::save_table({{"crumbs", 9}}, "christmas_tree_data.json");  // not in the export: removed
  globals().session["music"] = false;
  ASSERT_TRUE(lib_backup::import_data({.data = text, .encoded = true}));

  EXPECT_EQ(stat("coins"), 777);
  // Times move on by the age of the export, here 1000. With T as the time of the export, t was T -
  // 100 and comes back as T + 900, which is the new now - 100: the tree is as old as when it was
  // exported.
  EXPECT_EQ(lib_stats::get_game_data("pomsi_orchard_1_tree_1", true)["t"], now - 100);
  EXPECT_EQ(lib_stats::get_game_data("last_shower", true), now - 50);
  EXPECT_EQ(lib_stats::get_game_data("room", true), "home_kitchen");
  EXPECT_TRUE(lib_stats::is_item_owned("furniture", "sofa", 2));
  EXPECT_EQ(table("lib_challenge_data.json")["day"], 3);
  EXPECT_EQ(*platform::fs::read_file("scores.dat", Folder::Documents), "golf<=>120~");
  EXPECT_FALSE(file("christmas_tree_data.json"));
  // The session stays this device's: only the welcome time and achievements change.
  EXPECT_EQ(globals().session["music"], false);
  EXPECT_EQ(globals().session["welcome_time"], now);
  EXPECT_FALSE(globals().session.contains("achievements_completed"));
  // The import must have reached the database as well as the store, so the file is opened anew
  // before the record is read.
  lib_database::close();
  EXPECT_EQ((*lib_database::read_record().record)["stats"]["coins"], 777);
}

TEST_F(BackupTest, MalformedExportsChangeNothing) {
  stats()["coins"] = 55;
  ASSERT_TRUE(lib_stats::save());
  state_env::save_table({{"keep", true}}, "breadcrumbs.json");
  // The cases go from text that does not parse, through JSON without a usable record, to very deep
  // nesting, where code that recurses once per level could run out of stack.
  struct Case {
    const char* what;
    Json data;
  } cases[] = {
      {"not JSON", "{\"stats\": "},
      {"no stats", Json{{"metadata", {{"timestamp", 1}}}}.dump()},
      {"stats not a table", Json{{"stats", 5}}.dump()},
      {"record without its stats", Json{{"stats", {{"game", Json::object()}}}}.dump()},
      {"a list", "[1,2]"},
      {"nested a hundred thousand deep",
       "{\"stats\":{\"stats\":{},\"game\":" + std::string(100000, '[') + std::string(100000, ']') + "}}"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(lib_backup::import_data({.data = c.data, .encoded = true}));
    EXPECT_EQ(stat("coins"), 55);
    EXPECT_EQ(table("breadcrumbs.json")["keep"], true);
  }
  // With neither data nor a file name there is nothing to read, which both calls report as a
  // failure.
  EXPECT_FALSE(lib_backup::import_data({}));
  EXPECT_FALSE(lib_backup::get_info({}));
}

TEST_F(BackupTest, BadTimestampsNeverMoveTimesBackwards) {
  // A missing, a textual and a future timestamp give no usable age. Taking now + 99999 at its word
  // would shift times by -99999 and put last_shower at now - 100009.
  for (Json ts : {Json(), Json("yesterday"), Json(now + 99999)}) {
    SCOPED_TRACE(ts.dump());
    Json ex = {{"metadata", {{"timestamp", ts}}},
               {"stats", {{"stats", {{"coins", 5}}}, {"game", {{"last_shower", now - 10}}}}}};
    if (ts.is_null()) ex["metadata"].erase("timestamp");
    // The import still succeeds; only the shift is left out.
    ASSERT_TRUE(lib_backup::import_data({.data = ex}));
    EXPECT_EQ(lib_stats::get_game_data("last_shower", true), now - 10);
  }
}

TEST_F(BackupTest, WrongTypesInTheRecordGetDefaultsAndUnknownFileNamesAreIgnored) {
  Json ex = {{"metadata", {{"timestamp", now}}},
             {"stats", {{"stats", {{"coins", "rich"}, {"level", 4}, {"food", -20}}}, {"rooms", "x"}}},
             {"lib_stats_owned.json", 17},  // unusable: the file on the device stays
             {"../../etc/evil.json", {{"x", 1}}},
             {"other.json", {{"x", 1}}}};
  lib_stats::save_owned_item("furniture", "lamp", 1);
  ASSERT_TRUE(lib_backup::import_data({.data = ex}));
  // Fields are mended one by one: coins given as text fall back to 100, level 4 is kept, and food
  // of -20 is raised to 0.
  EXPECT_EQ(stat("coins"), 100);
  EXPECT_EQ(stat("level"), 4);
  EXPECT_EQ(stat("food"), 0);
  EXPECT_TRUE(lib_stats::store().data["rooms"].is_object());
  EXPECT_TRUE(lib_stats::is_item_owned("furniture", "lamp", 1));
  EXPECT_FALSE(file("other.json"));
  EXPECT_FALSE(std::filesystem::exists(home / "etc"));
}

TEST_F(BackupTest, FailedWriteRollsBackFilesAndRecord) {
  stats()["coins"] = 10;
  // The old state goes into the database first, because the rollback is checked there too.
  ASSERT_TRUE(lib_stats::save());
  state_env::save_table({{"v", "old"}}, "breadcrumbs.json");
  Json ex = {{"metadata", {{"timestamp", now}}},
             {"stats", {{"stats", {{"coins", 999}}}}},
             {"breadcrumbs.json", {{"v", "new"}}},
             {"scores.dat", "x"}};
  // A folder where a file must go makes that write fail.
  std::filesystem::create_directories(home / "documents" / "scores.dat" / "inside");
  // The one failed write has to undo everything else: coins return from 999 to 10 in the store and
  // the database, and breadcrumbs.json returns to its old content.
  EXPECT_FALSE(lib_backup::import_data({.data = ex}));
  EXPECT_EQ(stat("coins"), 10);
  EXPECT_EQ(table("breadcrumbs.json")["v"], "old");
  lib_database::close();
  EXPECT_EQ((*lib_database::read_record().record)["stats"]["coins"], 10);
  // The game goes on with the old state after a failed import, so the store must be updating.
  EXPECT_TRUE(lib_stats::is_updating());
}

TEST_F(BackupTest, ExportFileNamesStayInsideTheDocumentsFolder) {
  // A name with a path in it is refused, whether it climbs out of the folder or only goes into a
  // subfolder; get_info holds to the same rule when reading.
  EXPECT_FALSE(lib_backup::export_data({.filename = "../outside.json"}).is_object());
  EXPECT_FALSE(lib_backup::export_data({.filename = "a/b.json"}).is_object());
  EXPECT_TRUE(lib_backup::export_data({.filename = "pomsi_save"}).is_object());
  auto info = lib_backup::get_info({.filename = "pomsi_save"});
  ASSERT_TRUE(info);
  EXPECT_EQ((*info)["timestamp"], now);
  EXPECT_FALSE(lib_backup::get_info({.filename = "../pomsi_save"}));
}

// --- Restore check ----------------------------------------------------------------------------

TEST_F(BackupTest, RestoreCheckOffOrMarkedCallsBackAtOnce) {
  int calls = 0;
  lib_restore_backup::check([&] { ++calls; });
  EXPECT_EQ(calls, 1);
  // With the setting on, an existing app_state.json is the mark that the check has nothing left to
  // do.
  settings::set("can_use_android_backup", true);
  state_env::save_table({{"x", 1}}, "app_state.json");
  lib_restore_backup::check([&] { ++calls; });
  EXPECT_EQ(calls, 2);
}

TEST_F(BackupTest, RestoreCheckWithoutSaveDropsTheSessionFile) {
  lib_stats::reset_for_tests();
  settings::set("can_use_android_backup", true);
  state_env::save_table({{"music", true}}, "session.dat");
  int calls = 0;
  lib_restore_backup::check([&] { ++calls; });
  EXPECT_EQ(calls, 1);
  // A session file without a saved game is dropped, and app_state.json is written so that the next
  // check calls back at once.
  EXPECT_FALSE(file("session.dat"));
  EXPECT_TRUE(file("app_state.json"));
}

TEST_F(BackupTest, RestoredSaveAsksAndNewGameDeletesOnlyTheGamesFiles) {
  settings::set("can_use_android_backup", true);
  // The flag in the saved record, together with the setting and the absence of app_state.json,
  // makes the check ask the player.
  lib_stats::store().data["is_autobackup_mode"] = true;
  ASSERT_TRUE(lib_stats::save());
  state_env::save_table({{"x", 1}}, "lib_challenge_data.json");
  state_env::save_table({{"consent", true}}, "consent_record.json");  // another subsystem's file
  int calls = 0;
  lib_restore_backup::check([&] { ++calls; });
  auto alerts = platform::native::pending_alerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(calls, 0);
  // The callback does not come within the answer itself but after a delay, which 300 on the test
  // clock covers.
  platform::native::answer(alerts[0].handle, 2);  // new game
  EXPECT_EQ(calls, 0);
  advance(300);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(file("pomsi.db"));
  EXPECT_FALSE(file(lib_database::kCopyFileName));  // else the next start would load the old game from it
  EXPECT_FALSE(file("lib_challenge_data.json"));
  EXPECT_TRUE(file("consent_record.json"));
  EXPECT_TRUE(file("app_state.json"));
}

}  // namespace

namespace {

TEST_F(BackupTest, AnImportedChallengeRecordOfTheWrongShapeNeverLands) {
  state_env::save_table({{"current_date", "2023-11-14"}, {"task", 2}, {"progress", 0}}, "lib_challenge_data.json");
  // The wrong shapes are a number where the date text belongs, a list, and a bare text.
  for (Json entry : {Json{{"current_date", 20231114}}, Json::array({1, 2}), Json("not json")}) {
    SCOPED_TRACE(entry.dump());
    Json ex = {{"metadata", {{"timestamp", now}}}, {"stats", {{"stats", {{"coins", 5}}}}},
               {"lib_challenge_data.json", entry}};
    // One unusable entry does not stop the import: it is skipped with a log line, and task 2 shows
    // that the device's own file stayed.
    ASSERT_TRUE(lib_backup::import_data({.data = ex}));
    EXPECT_EQ(table("lib_challenge_data.json")["task"], 2);
    EXPECT_TRUE(platform::log::contains("unusable entry lib_challenge_data.json skipped"));
  }
}

}  // namespace
