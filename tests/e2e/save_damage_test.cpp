// A saved game damaged on disk, as a player meets it at the next start: the
// newest record any copy still holds is loaded (the database's rows that still
// read, else the side copy), and the player is told once when the database
// was damaged. Two records of about 12 KB each, as a played game's are.
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "game/state/lib_database.hpp"
#include "game/state/state_env.hpp"
#include "tests/e2e/e2e.hpp"
#include "tests/e2e/start.hpp"

namespace {

using e2e::Json;
namespace stdfs = std::filesystem;

constexpr std::size_t kPage = 4096;
constexpr const char* kTold = "the player is told: Your saved game was damaged";

class SaveDamage : public e2e::Case {
 protected:
  stdfs::path db() { return home / "documents" / "pomsi.db"; }
  stdfs::path copy() { return home / "documents" / lib_database::kCopyFileName; }
  std::string bytes(const stdfs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void put(const stdfs::path& p, const std::string& b) { std::ofstream(p, std::ios::binary | std::ios::trunc) << b; }
  // The older and the newer record, closed cleanly (no write-ahead log left).
  void two_saves() {
    Json filler = {{"tutorial_mode", false}};
    for (int i = 0; i < 400; ++i) filler["key_" + std::to_string(i)] = "value " + std::to_string(i);
    save_game(filler, {{"coins", 1100}});
    save_game(filler, {{"coins", 1200}});
  }
  void zero_page(std::size_t number) {
    std::string b = bytes(db());
    ASSERT_GE(b.size(), number * kPage);
    std::fill(b.begin() + static_cast<long>((number - 1) * kPage), b.begin() + static_cast<long>(number * kPage), '\0');
    put(db(), b);
  }
  // Every page of the tables' trees after the header page: no row's cell is left.
  void zero_table_pages() {
    std::string b = bytes(db());
    for (std::size_t p = kPage; p < b.size(); p += kPage)
      if (b[p] == 0x0d || b[p] == 0x05) std::fill(b.begin() + static_cast<long>(p), b.begin() + static_cast<long>(p + kPage), '\0');
    put(db(), b);
  }
  void damage_copy() {
    std::string b = bytes(copy());
    ASSERT_GT(b.size(), 200u);
    b[b.size() / 2] = b[b.size() / 2] == 'A' ? 'B' : 'A';
    put(copy(), b);
  }
};

TEST_F(SaveDamage, TheNewestRecordAnyCopyHoldsIsLoadedAndThePlayerIsToldOnce) {
  enum class Side { Kept, Removed, Damaged };
  struct Case {
    const char* what;
    Side side;
    int damage;  // 0 none, 1 header page zeroed, 2 last page cut, 3 the pages of the rows' table zeroed
    double coins;  // expected; NaN: a new game
    bool told;
  } cases[] = {
      {"header page zeroed", Side::Kept, 1, 1200, true},
      {"header page zeroed, no side copy", Side::Removed, 1, 1200, true},
      {"last page cut", Side::Kept, 2, 1200, true},
      {"last page cut, no side copy: the older row", Side::Removed, 2, 1100, true},
      {"the rows' table pages zeroed", Side::Kept, 3, 1200, true},
      {"the rows' table pages zeroed, no side copy", Side::Removed, 3, -1, true},
      {"a damaged side copy beside a whole file", Side::Damaged, 0, 1200, false},
      {"a damaged side copy and the rows' table pages zeroed", Side::Damaged, 3, -1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    clear_home();
    two_saves();
    ASSERT_TRUE(stdfs::exists(copy()));
    if (c.side == Side::Removed) stdfs::remove(copy());
    if (c.side == Side::Damaged) damage_copy();
    if (c.damage == 1) zero_page(1);
    if (c.damage == 2) stdfs::resize_file(db(), stdfs::file_size(db()) - kPage);
    if (c.damage == 3) zero_table_pages();
    e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\nat 30 quit\n");
    ASSERT_EQ(r.status, 0) << r.tail();
    if (c.coins < 0) {
      EXPECT_NE(e2e::stat(r.report, "coins"), 1100) << "a new game";
      EXPECT_NE(e2e::stat(r.report, "coins"), 1200) << "a new game";
    } else {
      EXPECT_EQ(e2e::stat(r.report, "coins"), c.coins);
    }
    EXPECT_EQ(e2e::log_lines(r.report, kTold).size(), c.told ? 1u : 0u);
    if (c.told) {
      EXPECT_TRUE(e2e::node(r.report, "native_alert").is_object());
      const std::string told = c.coins < 0 ? "could not be read; a new game starts" : "the last good copy of it was loaded";
      EXPECT_EQ(e2e::log_lines(r.report, told).size(), 1u);
    }
    // What was loaded is the save now: the next start loads it without a word.
    e2e::Outcome again = play("at 0 wait-scene home_livingroom 900\nat 30 quit\n");
    ASSERT_EQ(again.status, 0) << again.tail();
    EXPECT_EQ(e2e::stat(again.report, "coins"), e2e::stat(r.report, "coins"));
    EXPECT_TRUE(e2e::log_lines(again.report, kTold).empty());
  }
}

// Another program holds the saved game's write lock for the whole run: the
// frames go on at their pace, and the record the exit could not put in the
// database lives on in the side copy, which the next start loads.
TEST_F(SaveDamage, ALockHeldByAnotherProgramNeitherStallsThePlayNorLosesTheExit) {
  save_game({{"tutorial_mode", false}}, {{"coins", 300}});
  const std::string script = "at 0 wait-scene home_livingroom 900\nat 900 quit\n";  // 15 s: five save points
  using Clock = std::chrono::steady_clock;
  auto t0 = Clock::now();
  e2e::Outcome free_run = play(script);
  auto free_time = Clock::now() - t0;
  ASSERT_EQ(free_run.status, 0) << free_run.tail();

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
  t0 = Clock::now();
  e2e::Outcome locked = play(script);
  auto locked_time = Clock::now() - t0;
  sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  ASSERT_EQ(locked.status, 0) << locked.tail();
  EXPECT_EQ(e2e::stat(locked.report, "coins"), 300);
  // Waiting out the lock would cost three seconds at each of the five save
  // points; the margin is wide, as the machine running this may be loaded.
  EXPECT_LT(locked_time, free_time + std::chrono::seconds(8))
      << std::chrono::duration<double>(free_time).count() << " s free, "
      << std::chrono::duration<double>(locked_time).count() << " s locked";

  Json saved = saved_game();
  EXPECT_EQ(saved["game"]["last_update_time"], locked.report["record"]["game"]["last_update_time"]);
}

// The game killed at random moments (starting, loading, playing, saving the
// row or the side copy): every next start finds the file whole and loads the
// player's game from its newest row (or the side copy when that is newer).
TEST_F(SaveDamage, KillsAtRandomMomentsLoseNothing) {
  save_game({{"tutorial_mode", false}}, {{"coins", 500}});
  std::mt19937 rng(2024);
  int lost = 0;
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    pid_t pid = e2e::start(home, {"--headless", "--null-renderer", "--frames", "100000000"});
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 700000)(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // The file as the kill left it: whole, and its newest row.
    std::string integrity;
    Json newest;
    sqlite3* c = nullptr;
    if (sqlite3_open_v2(db().c_str(), &c, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(c, "PRAGMA integrity_check;", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        integrity = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      sqlite3_finalize(st);
      if (sqlite3_prepare_v2(c, "SELECT value FROM settings ORDER BY id DESC LIMIT 1;", -1, &st, nullptr) == SQLITE_OK &&
          sqlite3_step(st) == SQLITE_ROW)
        if (auto text = state_env::base64_decode(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))))
          newest = Json::parse(*text, nullptr, false);
      sqlite3_finalize(st);
    }
    sqlite3_close(c);
    Json saved = saved_game();
    // A time: a save of the game itself (the crafted first record has none).
    auto time_of = [](const Json& record) {
      const Json& t = record["game"]["last_update_time"];
      return t.is_number() ? t.get<double>() : -1.0;
    };
    bool kept = integrity == "ok" && saved.is_object() && saved["stats"]["coins"] == 500 && newest.is_object() &&
                time_of(saved) >= time_of(newest);
    for (const auto& e : stdfs::directory_iterator(home / "documents"))
      if (e.path().filename().string().find("unreadable") != std::string::npos ||
          e.path().filename().string().find("damaged") != std::string::npos)
        kept = false;
    lost += !kept;
    EXPECT_TRUE(kept) << integrity << " " << saved.dump().substr(0, 200);
  }
  EXPECT_EQ(lost, 0);
  EXPECT_TRUE(stdfs::exists(copy()));
}

}  // namespace
