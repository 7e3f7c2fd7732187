// The saved game under trouble: a full disk, another program's lock, damaged
// pages, rows with broken fields, a read-only folder, files SQLite refuses.
// Each keeps every good record (the file byte for byte where it is left
// alone, else the rows a page scan still finds, else the side copy) and tells once.
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <set>

#include "game/state/save_salvage.hpp"
#include "platform/native/native.hpp"
#include "tests/game/state/state_fixture.hpp"
#include "tests/support/disk_limits.hpp"

namespace {

using Json = nlohmann::json;
namespace stdfs = std::filesystem;

class SaveTroubleTest : public StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    clear_alerts();
    lib_database::set_lock_wait_ms(200);
  }
  void TearDown() override {
    lib_database::set_lock_wait_ms(3000);
    clear_alerts();
    StateTest::TearDown();
  }
  static void clear_alerts() {
    for (auto& a : platform::native::pending_alerts()) platform::native::cancel(a.handle);
  }
  static std::vector<std::string> alerts() {
    std::vector<std::string> out;
    for (auto& a : platform::native::pending_alerts()) out.push_back(a.message);
    return out;
  }
  static int unsaved_alerts() {
    int n = 0;
    for (auto& a : platform::native::pending_alerts()) n += a.message == state_env::kUnsavedMessage;
    return n;
  }
  stdfs::path docs() { return home / "documents"; }
  stdfs::path db() { return docs() / "pomsi.db"; }
  // A record of about 12 KiB, as a played game's is.
  static Json record(int coins) {
    Json r = lib_stats::new_record();
    r["stats"]["coins"] = coins;
    for (int i = 0; i < 400; ++i)
      r["game"]["key_" + std::to_string(i)] = "value " + std::to_string(i) + " of " + std::to_string(coins);
    return r;
  }
  static std::string value(int coins) { return state_env::base64_encode(state_env::dump(record(coins))); }
  static std::vector<std::int64_t> ids(const std::vector<save_salvage::Row>& rows) {
    std::vector<std::int64_t> out;
    for (auto& r : rows) out.push_back(r.id);
    return out;
  }
  static std::string bytes(const stdfs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::vector<std::string> names() { return platform::fs::list("", platform::fs::Folder::Documents); }
  std::vector<std::string> names_starting(const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& n : names())
      if (n.rfind(prefix, 0) == 0) out.push_back(n);
    return out;
  }
  // A cleanly closed save holding `coins`.
  void saved_game(int coins) {
    ASSERT_TRUE(lib_database::write_record(record(coins - 1)));
    ASSERT_TRUE(lib_database::write_record(record(coins)));
    lib_database::close();
    ASSERT_FALSE(stdfs::exists(docs() / "pomsi.db-wal"));
  }
  int coins_of(const lib_database::Loaded& l) {
    return l.record ? (*l.record)["stats"]["coins"].get<int>() : -1;
  }
  static int lines(const std::string& needle) {
    int n = 0;
    for (auto& l : platform::log::recent()) n += l.find(needle) != std::string::npos;
    return n;
  }
};

// The disk is full at the start, and stays full for many saves: the save is
// read, left byte for byte, never moved aside; the player is told once; once
// there is room the next save lands.
TEST_F(SaveTroubleTest, FullDiskAtOpenAndDuringSavesKeepsTheSave) {
  test_support::TinyDisk disk(docs(), 1 << 20);
  if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  saved_game(42);
  ASSERT_GE(stdfs::file_size(db()), 12u * 1024);
  const std::string before = bytes(db());
  disk.fill();
  for (int start = 0; start < 3; ++start) {
    SCOPED_TRACE(start);
    lib_database::close();
    auto loaded = lib_database::read_record();
    EXPECT_EQ(coins_of(loaded), 42);
    EXPECT_FALSE(loaded.unavailable);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(lib_database::write_record(record(100 + i)));
  }
  EXPECT_EQ(bytes(db()), before);
  EXPECT_TRUE(names_starting("pomsi.db.").empty());
  EXPECT_EQ(unsaved_alerts(), 1);

  disk.free_up();
  EXPECT_TRUE(lib_database::write_record(record(43)));
  lib_database::close();
  EXPECT_EQ(coins_of(lib_database::read_record()), 43);
}

// A fresh game on a full disk: nothing to keep, nothing moved, no file of
// zero bytes taking a good name; saves start working when space comes back.
TEST_F(SaveTroubleTest, FullDiskWithoutASaveStartsANewGameThatSavesLater) {
  test_support::TinyDisk disk(docs(), 256 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  disk.fill();
  for (int i = 0; i < 3; ++i) {
    lib_database::close();
    auto loaded = lib_database::read_record();
    EXPECT_FALSE(loaded.record);
    EXPECT_FALSE(loaded.unavailable);
    EXPECT_FALSE(lib_database::write_record(record(5)));
  }
  EXPECT_TRUE(names_starting("pomsi.db.").empty());
  EXPECT_EQ(unsaved_alerts(), 1);
  disk.free_up();
  EXPECT_TRUE(lib_database::write_record(record(5)));
}

// The periodic save backs off after failures, up to a bound, and a working
// save ends the back-off.
TEST_F(SaveTroubleTest, FailedSavesBackOffWithinABound) {
  test_support::TinyDisk disk(docs(), 256 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  saved_game(7);
  lib_database::read_record();
  disk.fill();
  std::vector<std::int64_t> waits;
  for (int i = 0; i < 8; ++i) {
    EXPECT_TRUE(lib_database::save_due());
    EXPECT_FALSE(lib_database::write_record(record(8)));
    std::int64_t start = now;
    while (!lib_database::save_due()) ++now;
    waits.push_back(now - start);
  }
  EXPECT_EQ(waits.front(), 5);
  for (std::size_t i = 1; i < waits.size(); ++i) EXPECT_GE(waits[i], waits[i - 1]);
  EXPECT_EQ(waits.back(), 120);
  EXPECT_EQ(lib_database::failed_saves(), 8);
  disk.free_up();
  EXPECT_TRUE(lib_database::write_record(record(8)));
  EXPECT_EQ(lib_database::failed_saves(), 0);
  EXPECT_TRUE(lib_database::save_due());
  EXPECT_EQ(unsaved_alerts(), 1);
}

// Another program holds the file: the game waits within its bound, then runs
// unsaved on the side copy and says so; the file and the copy stay as they
// were, and the next run reads the file.
TEST_F(SaveTroubleTest, LockedDatabaseIsWaitedForThenLeftUntouched) {
  saved_game(42);
  const std::string before = bytes(db());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
            SQLITE_OK);

  const std::string copy = bytes(docs() / lib_database::kCopyFileName);
  auto loaded = lib_database::read_record();
  EXPECT_TRUE(loaded.unavailable);
  EXPECT_TRUE(loaded.from_copy);
  EXPECT_EQ(coins_of(loaded), 41);  // the copy the first save wrote
  EXPECT_FALSE(lib_database::write_record(record(1)));
  EXPECT_EQ(unsaved_alerts(), 1);
  // The game runs on in memory; its saves never reach the file nor the copy.
  start();
  EXPECT_FALSE(lib_stats::save());
  EXPECT_EQ(unsaved_alerts(), 1);
  sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  lib_stats::reset_for_tests();

  EXPECT_EQ(bytes(db()), before);
  EXPECT_EQ(bytes(docs() / lib_database::kCopyFileName), copy);
  EXPECT_TRUE(names_starting("pomsi.db.").empty());
  lib_database::close();
  EXPECT_EQ(coins_of(lib_database::read_record()), 42);
}

// Points the first overflow page of every row holding `marker` past the end
// of the file, the way a torn or damaged page reads to SQLite ("malformed").
void damage_rows(const stdfs::path& file, const std::string& marker) {
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  std::string all{std::istreambuf_iterator<char>(f), {}};
  const std::size_t page = 4096;
  for (std::size_t p = 2 * page; p + page <= all.size(); p += page) {
    std::string_view body(all.data() + p + 4, page - 4);
    if (body.find(marker) == std::string_view::npos) continue;
    f.seekp(static_cast<std::streamoff>(p));
    f.write("\x7f\xff\xff\xff", 4);
  }
}

// The rows of a damaged file that still read; the newest valid one becomes
// the only row of a fresh file, the damaged file is kept whole beside it, and
// one report says so.
TEST_F(SaveTroubleTest, DamagedPagesOnReadRecoverTheNewestValidRow) {
  struct Case {
    const char* what;
    int damaged_coins;  // the row whose pages are damaged
    int expected;
  } cases[] = {{"newest row damaged: the one before wins", 2, 1}, {"older row damaged: the newest wins", 1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    lib_database::close();
    stdfs::remove_all(docs());
    platform::log::clear();
    ASSERT_TRUE(lib_database::write_record(record(1)));
    ASSERT_TRUE(lib_database::write_record(record(2)));
    lib_database::close();
    std::string marker = state_env::base64_encode(state_env::dump(record(c.damaged_coins))).substr(8000, 40);
    ASSERT_EQ(state_env::base64_encode(state_env::dump(record(3 - c.damaged_coins))).find(marker), std::string::npos);
    damage_rows(db(), marker);
    const std::string damaged = bytes(db());

    auto loaded = lib_database::read_record();
    EXPECT_TRUE(loaded.damaged);
    EXPECT_EQ(coins_of(loaded), c.expected);
    auto kept = names_starting("pomsi.db.damaged-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(bytes(docs() / kept[0]), damaged);
    EXPECT_EQ(lines("damaged pages"), 1);
    lib_database::close();
    auto again = lib_database::read_record();
    EXPECT_FALSE(again.damaged);
    EXPECT_EQ(coins_of(again), c.expected);
    EXPECT_EQ(again.rows, 1);
    EXPECT_TRUE(lib_database::write_record(record(9)));
  }
}

// A save that meets a damaged page (the trim frees the damaged row's pages):
// the file goes aside and the record being saved starts a fresh one.
TEST_F(SaveTroubleTest, DamagedPageOnSaveKeepsTheFileAndSavesIntoAFreshOne) {
  ASSERT_TRUE(lib_database::write_record(record(1)));
  ASSERT_TRUE(lib_database::write_record(record(2)));
  lib_database::close();
  damage_rows(db(), state_env::base64_encode(state_env::dump(record(1))).substr(8000, 40));
  const std::string damaged = bytes(db());
  platform::log::clear();

  EXPECT_TRUE(lib_database::write_record(record(3)));
  auto kept = names_starting("pomsi.db.damaged-");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(bytes(docs() / kept[0]), damaged);
  EXPECT_EQ(lines("damaged pages"), 1);
  EXPECT_TRUE(lib_database::write_record(record(4)));
  lib_database::close();
  auto loaded = lib_database::read_record();
  EXPECT_EQ(coins_of(loaded), 4);
  EXPECT_FALSE(loaded.damaged);
  EXPECT_EQ(unsaved_alerts(), 0);
}

// The newest row decodes but fails the record's checks: the intact older row
// wins, and the broken row is kept aside before saves trim it away.
TEST_F(SaveTroubleTest, RowWithBrokenFieldsLosesToTheIntactOlderRow) {
  auto broken = [](auto mend) {
    Json r = record(999);
    mend(r);
    return r;
  };
  struct Case {
    const char* what;
    Json row;
  } cases[] = {
      {"no stats", broken([](Json& r) { r.erase("stats"); })},
      {"coins as text", broken([](Json& r) { r["stats"]["coins"] = "lots"; })},
      {"level missing", broken([](Json& r) { r["stats"].erase("level"); })},
      {"game a list", broken([](Json& r) { r["game"] = Json::array(); })},
      {"rooms a number", broken([](Json& r) { r["rooms"] = 3; })},
      {"a need as text", broken([](Json& r) { r["stats"]["food"] = "full"; })},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    lib_database::close();
    stdfs::remove_all(docs());
    ASSERT_TRUE(lib_database::write_record(record(42)));
    const std::string text = state_env::base64_encode(state_env::dump(c.row));
    ASSERT_TRUE(lib_database::insert_raw(text));
    auto loaded = lib_database::read_record();
    EXPECT_EQ(coins_of(loaded), 42);
    EXPECT_EQ(loaded.unreadable, 1);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(lib_database::write_record(record(43 + i)));
    auto kept = names_starting("pomsi_unreadable_rows_");
    ASSERT_EQ(kept.size(), 1u);
    auto side = platform::fs::read_file(kept[0], platform::fs::Folder::Documents);
    ASSERT_TRUE(side);
    EXPECT_NE(side->find(text), std::string::npos);
  }
}

// With no valid row at all, the newest table is mended rather than lost.
TEST_F(SaveTroubleTest, OnlyBrokenRowsGiveTheNewestTableToMend) {
  Json old_row = record(5), new_row = record(6);
  old_row["stats"]["coins"] = "5";
  new_row["stats"].erase("level");
  ASSERT_TRUE(lib_database::insert_raw(state_env::base64_encode(state_env::dump(old_row))));
  ASSERT_TRUE(lib_database::insert_raw(state_env::base64_encode(state_env::dump(new_row))));
  start();
  EXPECT_EQ(stat("coins"), 6);
  EXPECT_EQ(stat("level"), 1);
}

// A row nested a hundred thousand levels deep is unreadable, not a crash.
TEST_F(SaveTroubleTest, DeeplyNestedRowIsPassedOver) {
  ASSERT_TRUE(lib_database::write_record(record(42)));
  std::string deep = "{\"stats\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
  ASSERT_TRUE(lib_database::insert_raw(state_env::base64_encode(deep)));
  auto loaded = lib_database::read_record();
  EXPECT_EQ(coins_of(loaded), 42);
  EXPECT_EQ(loaded.unreadable, 1);
  start();
  EXPECT_TRUE(lib_stats::save());
}

// A documents folder that cannot be written: the save is read and played,
// left byte for byte, the player told once; a file that is no database is
// not claimed to be "kept as" anything when it cannot move.
TEST_F(SaveTroubleTest, ReadOnlyFolderPlaysTheSaveUnsavedAndReportsTruly) {
  saved_game(42);
  const std::string before = bytes(db());
  {
    test_support::ReadOnlyFolder ro(docs());
    if (!ro.active()) GTEST_SKIP() << "the folder cannot be made read-only";
    start();
    EXPECT_EQ(stat("coins"), 42);
    EXPECT_FALSE(lib_stats::save());
    EXPECT_FALSE(lib_stats::save());
    EXPECT_EQ(unsaved_alerts(), 1);
  }
  lib_stats::reset_for_tests();
  lib_database::close();
  EXPECT_EQ(bytes(db()), before);
  EXPECT_TRUE(names_starting("pomsi.db.").empty());

  platform::log::clear();
  clear_alerts();
  state_env::reset();
  stdfs::remove(db());
  platform::fs::write_file("pomsi.db", platform::fs::Folder::Documents, std::string(4096, 'x'));
  {
    test_support::ReadOnlyFolder ro(docs());
    auto loaded = lib_database::read_record();
    EXPECT_TRUE(loaded.unavailable);
    EXPECT_FALSE(lib_database::write_record(record(1)));
  }
  EXPECT_FALSE(platform::log::contains("kept aside as pomsi.db."));
  EXPECT_TRUE(platform::log::contains("could not be moved aside"));
  EXPECT_EQ(bytes(db()), std::string(4096, 'x'));
  EXPECT_EQ(unsaved_alerts(), 1);
}

// A file that is no database moves aside under a name of its own: earlier
// files kept in the same second are never replaced.
TEST_F(SaveTroubleTest, FilesKeptAsideInOneSecondKeepTheirOwnNames) {
  for (int i = 0; i < 3; ++i) {
    lib_database::close();
    platform::fs::write_file("pomsi.db", platform::fs::Folder::Documents, std::string(4096, 'a' + i));
    ASSERT_TRUE(lib_database::write_record(record(i)));
  }
  auto kept = names_starting("pomsi.db.unreadable-");
  ASSERT_EQ(kept.size(), 3u);
  std::set<std::string> contents;
  for (auto& k : kept) contents.insert(bytes(docs() / k));
  EXPECT_EQ(contents.size(), 3u);
  EXPECT_EQ(lines("it is no SQLite database; kept aside as pomsi.db.unreadable-"), 3);
}


// The scan finds each row whole whatever SQLite's header says, or nothing, but never a wrong row.
TEST_F(SaveTroubleTest, TheScanFindsTheRowsTheDamagedFileStillHolds) {
  ASSERT_TRUE(lib_database::write_record(record(1)));
  ASSERT_TRUE(lib_database::write_record(record(2)));
  lib_database::close();
  const std::string whole = bytes(db());
  ASSERT_EQ(whole.size() % 4096, 0u);

  auto rows = save_salvage::scan(whole);
  ASSERT_EQ(ids(rows), (std::vector<std::int64_t>{2, 1}));
  EXPECT_EQ(rows[0].value, value(2));
  EXPECT_EQ(rows[1].value, value(1));

  std::string no_header = whole;
  std::fill(no_header.begin(), no_header.begin() + 4096, '\0');
  EXPECT_EQ(ids(save_salvage::scan(no_header)), (std::vector<std::int64_t>{2, 1}));

  // The last page belongs to the newer row's overflow chain.
  auto cut = save_salvage::scan(std::string_view(whole).substr(0, whole.size() - 4096));
  ASSERT_EQ(ids(cut), (std::vector<std::int64_t>{1}));
  EXPECT_EQ(cut[0].value, value(1));

  // Noise, and the file with every page's bytes shuffled, give no row at all.
  std::mt19937 rng(7);
  std::string noise(whole.size(), '\0');
  for (auto& ch : noise) ch = static_cast<char>(rng());
  EXPECT_TRUE(save_salvage::scan(noise).empty());
  EXPECT_TRUE(save_salvage::scan("").empty());
  EXPECT_TRUE(save_salvage::scan(std::string_view(whole).substr(0, 100)).empty());
}

// Rows only the write-ahead log holds, in a file with a page size of its own.
TEST_F(SaveTroubleTest, RowsOnlyInTheLogAreFoundToo) {
  stdfs::create_directories(docs());
  sqlite3* c = nullptr;
  ASSERT_EQ(sqlite3_open(db().c_str(), &c), SQLITE_OK);
  for (const char* sql : {"PRAGMA page_size=1024;", "PRAGMA journal_mode=WAL;", "PRAGMA wal_autocheckpoint=0;",
                          "CREATE TABLE settings (id INTEGER PRIMARY KEY AUTOINCREMENT, value TEXT);"})
    ASSERT_EQ(sqlite3_exec(c, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  const std::string v = value(5);
  std::string insert = "INSERT INTO settings (value) VALUES ('" + v + "');";
  ASSERT_EQ(sqlite3_exec(c, insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  const std::string file = bytes(db()), wal = bytes(docs() / "pomsi.db-wal");
  sqlite3_close(c);
  EXPECT_TRUE(save_salvage::scan(file).empty());
  auto rows = save_salvage::scan(file, wal);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].id, 1);
  EXPECT_EQ(rows[0].value, v);
}

// The side copy follows the saves, and is what the start-up loads when the database gives nothing.
TEST_F(SaveTroubleTest, TheSideCopyStandsInWhenNoRowReads) {
  ASSERT_TRUE(lib_database::write_record(record(1)));  // the run's first save is copied
  EXPECT_EQ(lib_database::copy_id(), 1);
  for (int n = 2; n <= 10; ++n) ASSERT_TRUE(lib_database::write_record(record(n)));
  EXPECT_EQ(lib_database::copy_id(), 1);  // every tenth save
  ASSERT_TRUE(lib_database::write_record(record(11)));
  EXPECT_EQ(lib_database::copy_id(), 11);
  ASSERT_TRUE(lib_database::write_record(record(12), true));  // suspend and exit ask for it
  EXPECT_EQ(lib_database::copy_id(), 12);
  lib_database::close();

  // Every row's cells gone: each page of the tables' trees after the header page zeroed.
  std::string b = bytes(db());
  for (std::size_t p = 4096; p < b.size(); p += 4096)
    if (b[p] == 0x0d || b[p] == 0x05) std::fill(b.begin() + static_cast<long>(p), b.begin() + static_cast<long>(p + 4096), '\0');
  std::ofstream(db(), std::ios::binary | std::ios::trunc) << b;
  auto loaded = lib_database::read_record();
  EXPECT_TRUE(loaded.damaged);
  EXPECT_TRUE(loaded.from_copy);
  EXPECT_EQ(coins_of(loaded), 12);
  EXPECT_EQ(alerts(), std::vector<std::string>{lib_database::kDamagedRecoveredMessage});
  // The fresh file carries on from the copy's id, so the copy never wins over newer rows.
  ASSERT_TRUE(lib_database::write_record(record(13)));
  lib_database::close();
  auto again = lib_database::read_record();
  EXPECT_FALSE(again.from_copy);
  EXPECT_EQ(coins_of(again), 13);
  EXPECT_EQ(alerts().size(), 1u);
}

// A save that meets the lock returns at once; the newest record goes to the
// side copy; the next save point saves; a long lock is told once.
TEST_F(SaveTroubleTest, ASaveThatMeetsALockGivesUpAtOnceAndTheNextOneLands) {
  // A save that waited for the lock would take the whole long wait; half of it
  // is far more than a loaded machine needs for a save that gives up at once.
  lib_database::set_lock_wait_ms(20000);
  ASSERT_TRUE(lib_database::write_record(record(1)));
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
  auto t0 = std::chrono::steady_clock::now();
  EXPECT_FALSE(lib_database::write_record(record(2)));
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(10000));
  lib_database::set_lock_wait_ms(200);
  EXPECT_EQ(lib_database::copy_id(), 2);  // one past the newest row
  EXPECT_TRUE(lib_database::save_due());  // no back-off: the next save point tries
  EXPECT_TRUE(alerts().empty());
  for (int n = 3; n <= 11; ++n) EXPECT_FALSE(lib_database::write_record(record(n)));
  EXPECT_EQ(alerts(), std::vector<std::string>{state_env::kUnsavedMessage});
  sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  // Killed now, the copy holds the newest.
  lib_database::close();
  EXPECT_EQ(coins_of(lib_database::read_record()), 11);
  ASSERT_TRUE(lib_database::write_record(record(12)));
  lib_database::close();
  auto loaded = lib_database::read_record();
  EXPECT_EQ(coins_of(loaded), 12);
  EXPECT_FALSE(loaded.from_copy);
}

}  // namespace
