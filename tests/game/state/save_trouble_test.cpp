// The saved game under trouble: a full disk, another program's lock, damaged
// pages, rows with broken fields, a read-only folder. Each keeps every good
// record (the file byte for byte where it is left alone) and tells once.
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <set>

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
// unsaved and says so; the file stays as it was, and the next run reads it.
TEST_F(SaveTroubleTest, LockedDatabaseIsWaitedForThenLeftUntouched) {
  saved_game(42);
  const std::string before = bytes(db());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
            SQLITE_OK);

  auto loaded = lib_database::read_record();
  EXPECT_TRUE(loaded.unavailable);
  EXPECT_FALSE(loaded.record);
  EXPECT_FALSE(lib_database::write_record(record(1)));
  EXPECT_EQ(unsaved_alerts(), 1);
  // The game runs on with a new game in memory; its saves never reach the file.
  start();
  EXPECT_FALSE(lib_stats::save());
  EXPECT_EQ(unsaved_alerts(), 1);
  sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  lib_stats::reset_for_tests();

  EXPECT_EQ(bytes(db()), before);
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
  EXPECT_FALSE(platform::log::contains("was kept as"));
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
  EXPECT_EQ(lines("was kept as"), 3);
}

}  // namespace
