/*
 * Tests how the game is saved in the SQLite file pomsi.db and found again, above all when the file
 * or its rows are damaged. A save adds a row with the record as base64 of JSON, and reading goes
 * back from the newest row to the first that decodes to a table. What cannot be read is kept under
 * another name before new data takes its place, and saves are held back when keeping it fails. The
 * connection stays open between calls, so tests call close() before they touch the file themselves
 * or want it read afresh.
 */
#include <sqlite3.h>

#include <functional>

#include "tests/game/state/state_fixture.hpp"

namespace {

using Json = nlohmann::json;

class DatabaseTest : public StateTest {
 protected:
  std::string db_path() { return (home / "documents" / "pomsi.db").string(); }
  std::string encode(const Json& j) { return state_env::base64_encode(j.dump()); }
};

TEST_F(DatabaseTest, SaveAndLoadRoundTripKeepsTableBounded) {
  for (int i = 1; i <= 20; ++i) ASSERT_TRUE(lib_database::write_record({{"stats", {{"coins", i}}}}));
  EXPECT_EQ(lib_database::row_count(), 2);  // the last row and one fallback
  auto loaded = lib_database::read_record();
  ASSERT_TRUE(loaded.record);
  EXPECT_EQ((*loaded.record)["stats"]["coins"], 20);
  // The first read used the open connection; reading again after closing shows that the record is
  // in the file.
  lib_database::close();
  loaded = lib_database::read_record();
  ASSERT_TRUE(loaded.record);
  EXPECT_EQ((*loaded.record)["stats"]["coins"], 20);
}

TEST_F(DatabaseTest, StoredValueIsBase64OfCompactJson) {
  Json rec = {{"stats", {{"coins", 7}}}, {"game", Json::object()}};
  ASSERT_TRUE(lib_database::write_record(rec));
  lib_database::close();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(db_path().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  // Reads the newest row without the module's help, which pins down the stored format: a change to
  // it could leave existing saves unreadable.
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM settings ORDER BY id DESC LIMIT 1", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  // The text belongs to the statement and is gone after sqlite3_finalize, so it is copied into a
  // string first.
  std::string value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_finalize(st);
  sqlite3_close(db);
  EXPECT_EQ(*state_env::base64_decode(value), rec.dump());
}

// Each case: rows appended after a good one; the good record must come back.
TEST_F(DatabaseTest, UnreadableLastRowsFallBackToNewestGoodRow) {
  std::string good_text = encode({{"stats", {{"coins", 42}}}});
  // The rows in `after` are inserted in order, so the last one is the newest. Cutting 3 characters
  // off the front shifts base64's groups of four: the text still looks like base64 but no longer
  // yields the record.
  struct Case {
    const char* what;
    std::vector<std::string> after;
  } cases[] = {
      {"truncated", {good_text.substr(0, good_text.size() / 2)}},
      {"not base64", {"%%% not base64 %%%"}},
      {"base64 of non-JSON", {state_env::base64_encode("{\"stats\": ")}},
      {"JSON that is no table", {state_env::base64_encode("[1,2,3]")}},
      {"empty text", {""}},
      {"two bad rows", {"@@@", good_text.substr(3)}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The connection must be closed before its folder is removed, else it would go on using the
    // deleted file.
    lib_database::close();
    std::filesystem::remove_all(home / "documents");
    ASSERT_TRUE(lib_database::insert_raw(good_text));
    for (auto& bad : c.after) ASSERT_TRUE(lib_database::insert_raw(bad));
    auto loaded = lib_database::read_record();
    ASSERT_TRUE(loaded.record);
    EXPECT_EQ((*loaded.record)["stats"]["coins"], 42);
    // Rows passed over on the way back are counted, so the last case gives 2.
    EXPECT_EQ(loaded.unreadable, static_cast<int>(c.after.size()));
  }
}

TEST_F(DatabaseTest, EmptyTableGivesNoRecordAndNewGameLoads) {
  // Having no rows is not an error: it marks a first start, and start() then begins a new game
  // with the tutorial on.
  auto loaded = lib_database::read_record();
  EXPECT_FALSE(loaded.record);
  EXPECT_EQ(loaded.rows, 0);
  start();
  EXPECT_EQ(lib_stats::get_stats_data("level"), 1);
  EXPECT_EQ(lib_stats::get_game_data("tutorial_mode", true), true);
  EXPECT_TRUE(lib_stats::store().tutorial_mode);
}

TEST_F(DatabaseTest, AllRowsUnreadableAreKeptBeforeANewGameIsSaved) {
  ASSERT_TRUE(lib_database::insert_raw("@@garbage@@"));
  start();  // a new game runs
  // The table is kept to two rows, so saves of the new game would in time push the old row out.
  // Its raw text must be in a side file before that.
  ASSERT_TRUE(lib_stats::save());
  bool kept = false;
  for (auto& name : platform::fs::list("", platform::fs::Folder::Documents)) {
    if (name.rfind("pomsi_unreadable_rows_", 0) == 0) {
      auto text = platform::fs::read_file(name, platform::fs::Folder::Documents);
      kept = text && text->find("@@garbage@@") != std::string::npos;
    }
  }
  EXPECT_TRUE(kept);
}

TEST_F(DatabaseTest, UnreadableRowsThatCannotBeKeptHoldSavesBack) {
  ASSERT_TRUE(lib_database::insert_raw("@@garbage@@"));
  // A link out of the folder where the side file should go makes keeping the rows fail.
  std::filesystem::create_directories(home / "documents");
  // The side file's name contains the time, which the test clock fixes, so the link can be put in
  // its place beforehand.
  std::filesystem::create_directory_symlink(home / "outside",
                                            home / "documents" / ("pomsi_unreadable_rows_" + std::to_string(now) + ".json"));
  auto loaded = lib_database::read_record();
  EXPECT_FALSE(loaded.record);
  // A save is refused as long as the unreadable row exists nowhere else; the count at the end
  // shows that this row is still the only one.
  EXPECT_FALSE(lib_database::write_record(lib_stats::new_record()));
  EXPECT_TRUE(platform::log::contains("saves are held back"));
  lib_database::close();
  EXPECT_EQ(lib_database::row_count(), 1);
}

TEST_F(DatabaseTest, FileThatIsNoDatabaseIsMovedAsideNotOverwritten) {
  // A SQLite file starts with a fixed header, which these bytes lack, so it cannot be opened as a
  // database.
  platform::fs::write_file("pomsi.db", platform::fs::Folder::Documents, std::string(4096, 'x'));
  ASSERT_TRUE(lib_database::write_record({{"stats", {{"coins", 1}}}}));
  bool aside = false;
  for (auto& name : platform::fs::list("", platform::fs::Folder::Documents))
    if (name.rfind("pomsi.db.unreadable-", 0) == 0) aside = true;
  EXPECT_TRUE(aside);
  EXPECT_TRUE(lib_database::read_record().record);
}

// Whatever stands in the saved game's place and cannot be it goes aside
// whole, told in one line naming pomsi.db; the side copy loads and the saves
// go on in a fresh file, so no new game ever replaces the saved one.
TEST_F(DatabaseTest, WhatCannotBeTheSavedGameGivesWayToTheSideCopy) {
  const std::filesystem::path db = home / "documents" / "pomsi.db";
  // Changes the file past lib_database, which has to be closed by then. A failed ASSERT here
  // leaves only the lambda, not the test.
  auto sql = [&](const char* text) {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(h, text, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
    sqlite3_close(h);
  };
  auto gone = [&] { std::filesystem::remove(db); };
  // The descriptions double as the reason expected in the log line, so they must match the
  // module's wording. The last case alters the table in place, which leaves the saved rows in the
  // file under another column name.
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"a folder", [&] { gone(); std::filesystem::create_directories(db / "inside"); }},
      {"a link leading outside its folder", [&] { gone(); std::filesystem::create_symlink("/dev/null", db); }},
      {"a link to nothing", [&] { gone(); std::filesystem::create_symlink("moved/pomsi.db", db); }},
      {"a database of another shape (no table settings, but scores)",
       [&] { gone(); sql("CREATE TABLE scores (points INTEGER);"); }},
      {"a database of another shape (its table settings has no column value)",
       [&] { sql("ALTER TABLE settings RENAME COLUMN value TO data;"); }},
  };
  for (const auto& [what, make] : cases) {
    SCOPED_TRACE(what);
    lib_database::close();
    std::filesystem::remove_all(home / "documents");
    Json rec = lib_stats::new_record();
    rec["stats"]["coins"] = 777;
    ASSERT_TRUE(lib_database::write_record(rec, true));
    lib_database::close();
    make();
    platform::log::clear();
    auto loaded = lib_database::read_record();
    ASSERT_TRUE(loaded.record);
    EXPECT_EQ((*loaded.record)["stats"]["coins"], 777);  // from the copy, or the rows a scan of the file finds
    int told = 0;
    for (const auto& l : platform::log::recent())
      if (l.find("pomsi.db") != std::string::npos &&
          (l.find("WARNING") != std::string::npos || l.find("ERROR") != std::string::npos)) {
        ++told;
        EXPECT_NE(l.find(std::string("it is ") + what + "; kept aside as pomsi.db.unreadable-"), std::string::npos) << l;
      }
    EXPECT_EQ(told, 1);
    // symlink_status does not follow links, so a link still standing at pomsi.db fails here even
    // if it leads to a regular file.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(db)));
    lib_database::close();
    // With the copy gone, the record can only come from pomsi.db. No write_record call lies
    // between, so the earlier read must have stored the recovered game there itself.
    std::filesystem::remove(home / "documents" / lib_database::kCopyFileName);
    loaded = lib_database::read_record();  // the fresh file alone holds the game now
    ASSERT_TRUE(loaded.record);
    EXPECT_EQ((*loaded.record)["stats"]["coins"], 777);
  }
}

}  // namespace
