// Damaged or hostile files in the documents folder — not JSON, nested far too
// deep, far too large, of the wrong shape, with fields of the wrong types —
// are each named in one line; a file that cannot be used is kept aside under
// a name of its own, and the game starts, plays and saves on its defaults
// with the saved game untouched.
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

#include "game/state/lib_database.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "platform/fs/fs.hpp"
#include "tests/e2e/e2e.hpp"
#include "tests/e2e/start.hpp"

namespace {

class HostileFiles : public e2e::Case {
 protected:
  // The player's own game: 777 coins at level 4, with its side copy.
  void save_777() { save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}}, {{"coins", 777}, {"level", 4}}); }
  // The game comes back whole: in the run's report, in its side copy and in the saved game after it.
  void expect_777(const e2e::Outcome& r) {
    EXPECT_EQ(e2e::stat(r.report, "coins"), 777) << r.report["log"].dump(1);
    EXPECT_EQ(e2e::stat(r.report, "level"), 4);
    const e2e::Json copy = side_copy();
    EXPECT_EQ(copy["stats"]["coins"], 777) << "pomsi_last_good.json";
    EXPECT_EQ(copy["stats"]["level"], 4);
    const e2e::Json after = saved_game();
    EXPECT_EQ(after["stats"]["coins"], 777);
    EXPECT_EQ(after["stats"]["level"], 4);
    EXPECT_EQ(after["game"]["tutorial_mode"], false);
  }
  // The record pomsi_last_good.json holds (null when it holds none).
  e2e::Json side_copy() {
    const e2e::Json j = e2e::Json::parse(bytes(home / "documents" / lib_database::kCopyFileName), nullptr, false);
    if (!j.is_object() || !j["value"].is_string()) return nullptr;
    auto text = state_env::base64_decode(j["value"].get<std::string>());
    return text ? e2e::Json::parse(*text, nullptr, false) : e2e::Json();
  }
  // How many files of the documents folder start with `prefix`.
  int aside(const std::string& prefix) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(home / "documents"))
      n += e.path().filename().string().rfind(prefix, 0) == 0;
    return n;
  }
  // Plays `script` once on GL, so that the bitmap fonts cache their atlases;
  // a file of that cache ending in `ext` (empty when the run failed).
  std::filesystem::path cached_font_file(const std::string& script, const char* ext) {
    e2e::Outcome first = play(script, "", true);
    EXPECT_EQ(first.status, 0) << first.tail();
    std::filesystem::path out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(home / "caches/bmfonts", ec))
      if (e.path().extension() == ext) out = e.path();
    return out;
  }
  // How many of those are a kept database's log or index ("...-wal", "...-shm").
  int aside_companions(const std::string& prefix) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(home / "documents")) {
      const std::string f = e.path().filename().string();
      n += f.rfind(prefix, 0) == 0 && f.size() > 4 && (f.ends_with("-wal") || f.ends_with("-shm"));
    }
    return n;
  }
  std::string bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
};

struct Damage {
  const char* what;
  std::string bytes;
  bool kept_aside;  // the whole file is unusable (else only some fields are)
};

std::string deep() { return std::string(100000, '[') + std::string(100000, ']'); }
// Fifty megabytes of one string in an otherwise good record.
std::string huge(const std::string& key) { return "{\"" + key + "\": \"" + std::string(50 << 20, 'x') + "\"}"; }

struct File {
  const char* name;
  std::string wrong_types;  // a file of the right shape with fields of other types
  const char* big_key;
  // Settings of a build that reads the file at start-up (a Google Play build for the game services).
  e2e::Json build = e2e::Json::object();
  std::string wrong_shape = "[1, 2, 3]";
  bool wrong_types_kept_aside = false;  // the reader cannot use the file at all then
};
void PrintTo(const File& f, std::ostream* os) { *os << f.name; }

class HostileFile : public HostileFiles, public ::testing::WithParamInterface<File> {};

TEST_P(HostileFile, EachDamageIsNamedOnceAndTheGamePlaysAndSavesOnItsDefaults) {
  const File& f = GetParam();
  const Damage damages[] = {
      {"not JSON", "{\"music\": tru", true},
      {"nested 100000 deep", deep(), true},
      {"50 MB", huge(f.big_key), true},
      {"of the wrong shape", f.wrong_shape, true},
      {"with fields of the wrong types", f.wrong_types, f.wrong_types_kept_aside},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(std::string(f.name) + " " + d.what);
    clear_home();
    save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}, {"kitchen_visited", true}}, {{"coins", 321}});
    const e2e::Json before = saved_game();
    std::filesystem::create_directories(home / "documents");
    std::ofstream(home / "documents" / f.name, std::ios::binary) << d.bytes;
    std::unique_ptr<e2e::AssetsOverride> assets;
    if (!f.build.empty()) assets = std::make_unique<e2e::AssetsOverride>(home, f.build);
    const std::string room = file("room.json");
    e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                          "at 30 report " + room + "\n"
                          "at 40 tap-node button_next\n"
                          "at 41 wait-scene home_bedroom 600\n"
                          "at 100 quit\n");
    ASSERT_EQ(r.status, 0) << r.tail();
    EXPECT_TRUE(e2e::node(e2e::read_json(room), "button_settings").is_object()) << "the room and its HUD are drawn";
    EXPECT_EQ(r.report["scene"]["current"], "home_bedroom");
    const auto lines = e2e::log_lines(r.report, f.name);
    EXPECT_EQ(lines.size(), 1u) << r.report["log"].dump(1);
    const e2e::Json after = saved_game();
    EXPECT_EQ(after["stats"]["coins"], before["stats"]["coins"]);
    EXPECT_EQ(after["game"]["tutorial_mode"], false);
    // A damaged file is kept under a name of its own, and a good one takes its place.
    EXPECT_EQ(aside(std::string(f.name) + ".unreadable-"), d.kept_aside ? 1 : 0);
    const auto size = std::filesystem::exists(home / "documents" / f.name)
                          ? std::filesystem::file_size(home / "documents" / f.name)
                          : 0;
    EXPECT_LT(size, 1u << 20) << "nothing large is written back";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileFile,
    ::testing::Values(
        File{"session.dat", R"({"show_video": {}, "music": "yes", "music_volume": 7, "language_index": [], "gpgs": null})",
             "music"},
        File{"lib_stats_owned.json",
             R"({"food": {"1": {"owned": true, "qty": "lots"}, "2": {"qty": -5}, "3": {"qty": 1e300}}})", "food"},
        File{"ad_plugins.json", R"({"admob": 5, "unityads": "on"})", "admob"},
        File{"game_services.json", R"({"gpgs": {"present": "yes", "sign_in": "success"}})", "gpgs",
             {{"targetPlatform", "play"}, {"is_gpgs_platform", true}, {"game_services_enabled", true},
              {"local_game_services", false}}},
        File{"active_time.json", R"({"total": "lots", "session": []})", "total"},
        File{"lib_challenge_used.json", R"([1, "two", null, 3.5])", "used", {}, R"({"used": [1]})"},
        File{"lib_challenge_data.json", R"({"current_date": 5, "task": "x", "played": {}})", "current_date", {},
             "[1, 2, 3]", true},
        File{"post_install_events.json", R"({"events_logged": [], "play_day": "two", "game_opened": {}})",
             "events_logged"},
        File{"lib_ads.json", R"({"video_ready": "yes", "hooks": 5, "video_ms": "slow"})", "hooks"},
        File{"remote_config.json", R"({"ui_params": 5, "promotion_popup": [1]})", "ui_params"},
        File{"breadcrumbs.json", R"({"main_menu": true, "shop_menu": 3, "skin_menu": {"button_skins": true}})",
             "main_menu"}));

// The saved game's log, written over by anything but SQLite, is kept aside
// before SQLite could take it for an empty one and write over it; the record
// the database file holds plays on.
TEST_F(HostileFiles, ADamagedLogBesideTheSavedGameIsKeptAsideInOneLine) {
  const std::pair<const char*, std::string> damages[] = {
      {"not a log", "{\"music\": tru"}, {"too short", "WAL"}, {"50 MB", huge("x")}, {"nested", deep()}};
  for (const auto& [what, bytes] : damages) {
    SCOPED_TRACE(what);
    clear_home();
    save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}}, {{"coins", 321}});
    std::ofstream(home / "documents" / "pomsi.db-wal", std::ios::binary) << bytes;
    e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\nat 60 quit\n");
    ASSERT_EQ(r.status, 0) << r.tail();
    EXPECT_EQ(e2e::log_lines(r.report, "pomsi.db-wal").size(), 1u) << r.report["log"].dump(1);
    EXPECT_EQ(e2e::log_lines(r.report, "pomsi.db-wal kept aside as pomsi.db-wal.unreadable-").size(), 1u);
    EXPECT_EQ(saved_game()["stats"]["coins"], 321);
    EXPECT_EQ(aside("pomsi.db-wal.unreadable-"), 1);
  }
}

// A saved record whose fields the game reads as names hold something else:
// one line names them, and the game opens where a new record would.
TEST_F(HostileFiles, ARecordsRoomOfAnotherTypeIsNamedAndTheLivingRoomOpens) {
  for (const e2e::Json& room : {e2e::Json(5), e2e::Json::array({"home_kitchen"}), e2e::Json::object()}) {
    SCOPED_TRACE(room.dump());
    clear_home();
    save_game({{"tutorial_mode", false}, {"room", room}}, {{"coins", 321}});
    e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\nat 60 quit\n");
    ASSERT_EQ(r.status, 0) << r.tail();
    EXPECT_EQ(r.report["scene"]["current"], "home_livingroom");
    const auto lines = e2e::log_lines(r.report, "game.room");
    ASSERT_EQ(lines.size(), 1u) << r.report["log"].dump(1);
    EXPECT_NE(lines[0].find("saved record"), std::string::npos) << lines[0];
    EXPECT_EQ(saved_game()["stats"]["coins"], 321);
  }
}

// Every row of the saved game well-formed but of the wrong shape (no `game`,
// as a log of another copy of the game replayed over it would leave): the
// side copy holds the record whole and is what loads, the rows are kept
// aside, and the side copy is never written over by a record mended from them.
TEST_F(HostileFiles, RowsOfTheWrongShapeGiveWayToTheSideCopy) {
  save_777();
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file("documents/pomsi.db").c_str(), &db), SQLITE_OK);
    const std::string row = state_env::base64_encode(R"({"stats":{"coins":5,"level":1}})");
    const std::string sql = "UPDATE settings SET value = '" + row + "';";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_GE(sqlite3_changes(db), 1);
    sqlite3_close(db);
  }
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\nat 60 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_EQ(r.report["scene"]["current"], "home_livingroom");
  const auto lines = e2e::log_lines(r.report, "pomsi_last_good.json");
  ASSERT_EQ(lines.size(), 1u) << r.report["log"].dump(1);
  EXPECT_NE(lines[0].find("no row of the saved game is a whole record"), std::string::npos) << lines[0];
  // One line tells it all, naming the file.
  EXPECT_EQ(e2e::log_lines(r.report, "pomsi.db").size(), 1u) << r.report["log"].dump(1);
  EXPECT_NE(lines[0].find("pomsi.db: "), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("kept in pomsi_unreadable_rows_"), std::string::npos) << lines[0];
  EXPECT_EQ(aside("pomsi_unreadable_rows_"), 1);
  expect_777(r);
}

// Whatever stands in the saved game's place that cannot be it — a link to a
// device, to nothing or to a database in another folder (not followed: a
// link in the documents folder never leads the game outside it), a folder,
// a database of another shape — is kept aside whole in one line naming
// pomsi.db; the side copy loads and the game saves on in a fresh file. A
// database another program holds stays as it is: the side copy loads and
// the run saves nothing, so neither is written over.
TEST_F(HostileFiles, WhatStandsInTheSavedGamesPlaceNeverTurnsIntoANewGame) {
  const std::filesystem::path db = home / "documents" / "pomsi.db";
  auto sql = [&](const std::string& text) {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(h, text.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
    sqlite3_close(h);
  };
  auto without_db = [&] {
    for (const char* f : {"pomsi.db", "pomsi.db-wal", "pomsi.db-shm"}) std::filesystem::remove(home / "documents" / f);
  };
  const std::filesystem::path elsewhere = home / "other_disk" / "pomsi.db";
  const struct {
    const char* what;
    std::function<void()> make;
    const char* says;
  } cases[] = {
      {"a link to /dev/null", [&] { without_db(); std::filesystem::create_symlink("/dev/null", db); },
       "it is a link leading outside its folder; kept aside as pomsi.db.unreadable-"},
      {"a link to nothing", [&] { without_db(); std::filesystem::create_symlink("/nonexistent-pomsi-disk/pomsi.db", db); },
       "it is a link to nothing; kept aside as pomsi.db.unreadable-"},
      {"a link to a database in another folder",
       [&] {
         std::filesystem::create_directories(elsewhere.parent_path());
         std::filesystem::copy_file(db, elsewhere);
         without_db();
         std::filesystem::create_symlink(elsewhere, db);
       },
       "it is a link leading outside its folder; kept aside as pomsi.db.unreadable-"},
      {"a folder", [&] { without_db(); std::filesystem::create_directories(db / "inside"); },
       "it is a folder; kept aside as pomsi.db.unreadable-"},
      {"a database whose settings has other columns", [&] { sql("ALTER TABLE settings RENAME COLUMN value TO data;"); },
       "it is a database of another shape (its table settings has no column value); kept aside as"},
      {"a database of another table only",
       [&] {
         without_db();
         sql("CREATE TABLE scores (name TEXT, points INTEGER);");
       },
       "it is a database of another shape (no table settings, but scores); kept aside as"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    clear_home();
    save_777();
    c.make();
    const std::string before_elsewhere = bytes(elsewhere);
    e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\nat 60 quit\n");
    ASSERT_EQ(r.status, 0) << r.tail();
    const auto lines = e2e::log_lines(r.report, "pomsi.db");
    EXPECT_EQ(lines.size(), 1u) << r.report["log"].dump(1);
    for (const std::string& l : lines) {
      EXPECT_NE(l.find(c.says), std::string::npos) << l;
      // The side copy, or the row a scan of the file kept aside still finds.
      EXPECT_NE(l.find(" is loaded"), std::string::npos) << l;
      EXPECT_NE(l.find("saves go on in a fresh file from it"), std::string::npos) << l;
    }
    EXPECT_EQ(aside("pomsi.db.unreadable-") - aside_companions("pomsi.db.unreadable-"), 1);
    EXPECT_EQ(bytes(elsewhere), before_elsewhere) << "nothing is written where a link leads";
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(db)));
    expect_777(r);
    // The fresh file is the saved game from now on.
    e2e::Outcome again = play("at 0 wait-scene home_livingroom 900\nat 30 quit\n");
    ASSERT_EQ(again.status, 0) << again.tail();
    EXPECT_TRUE(e2e::log_lines(again.report, "pomsi.db").empty()) << again.report["log"].dump(1);
    EXPECT_TRUE(e2e::log_lines(again.report, "pomsi_last_good").empty()) << again.report["log"].dump(1);
    expect_777(again);
  }

  // Held by another program for the whole run: nothing is moved or written.
  clear_home();
  save_777();
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
  const std::string copy_before = bytes(home / "documents" / lib_database::kCopyFileName);
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\nat 60 quit\n");
  sqlite3_exec(holder, "COMMIT;", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_EQ(e2e::stat(r.report, "coins"), 777) << r.report["log"].dump(1);
  const auto lines = e2e::log_lines(r.report, "pomsi.db");
  ASSERT_EQ(lines.size(), 1u) << r.report["log"].dump(1);
  EXPECT_NE(lines[0].find("it stays untouched; the last good copy pomsi_last_good.json"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("this run is not saved"), std::string::npos) << lines[0];
  EXPECT_EQ(bytes(home / "documents" / lib_database::kCopyFileName), copy_before);
  EXPECT_EQ(aside("pomsi.db."), 0);
  expect_777(r);
}

// A log beside the saved game that SQLite would replay but that is not the
// database's own: one line keeps it aside, and the database opens without it.
TEST_F(HostileFiles, ALogOfAnotherDatabaseIsKeptAsideInOneLine) {
  // The log of a save of 5 coins: another copy of the game's, or an older one
  // of this very file (a backup restored beside the log it had then).
  auto log_of_5_coins = [&](const std::filesystem::path& docs) {
    platform::fs::set_root(platform::fs::Folder::Documents, docs);
    e2e::Json rec = lib_stats::new_record();
    rec["game"]["tutorial_mode"] = false;
    rec["stats"]["coins"] = 5;
    EXPECT_TRUE(lib_database::write_record(rec));
    const std::string wal = bytes(docs / "pomsi.db-wal");
    lib_database::close();
    platform::fs::set_root(platform::fs::Folder::Documents, {});
    return wal;
  };
  for (const bool same_file : {false, true}) {
    SCOPED_TRACE(same_file ? "an older log of the same file" : "another database's log");
    clear_home();
    std::string wal;
    if (same_file) {
      wal = log_of_5_coins(home / "documents");
      std::filesystem::remove(home / "documents" / "pomsi_last_good.json");
    } else {
      wal = log_of_5_coins(home / "other");
    }
    ASSERT_GT(wal.size(), 32u);
    save_777();
    std::ofstream(home / "documents" / "pomsi.db-wal", std::ios::binary) << wal;
    e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\nat 60 quit\n");
    ASSERT_EQ(r.status, 0) << r.tail();
    EXPECT_EQ(e2e::log_lines(r.report, "pomsi.db-wal").size(), 1u) << r.report["log"].dump(1);
    EXPECT_EQ(e2e::log_lines(r.report, "pomsi.db-wal kept aside as pomsi.db-wal.unreadable-").size(), 1u);
    EXPECT_EQ(aside("pomsi.db-wal.unreadable-"), 1);
    expect_777(r);
  }
}

// The game's own log, left by a run that was killed, is replayed: the saves it
// holds are the player's newest.
TEST_F(HostileFiles, TheGamesOwnLogAfterAKillIsTaken) {
  save_777();
  const pid_t pid = e2e::start(home, {"--headless", "--null-renderer", "--frames", "100000000"});
  // The run's first save lands in the log; it is killed before it can fold it in.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < until &&
         !(std::filesystem::exists(home / "documents/pomsi.db-wal") &&
           std::filesystem::file_size(home / "documents/pomsi.db-wal") > 32))
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_GT(std::filesystem::file_size(home / "documents/pomsi.db-wal"), 32u);
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\nat 60 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_TRUE(e2e::log_lines(r.report, "pomsi.db-wal").empty()) << r.report["log"].dump(1);
  EXPECT_EQ(aside("pomsi.db-wal.unreadable-"), 0);
  expect_777(r);
}

// Something in the lock file's place that cannot be locked is moved aside in
// one line and a fresh lock taken: a second game on the folder is still
// refused while the first runs.
TEST_F(HostileFiles, ALockThatCannotBeLockedIsReplacedAndASecondGameIsStillRefused) {
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"a folder", [&] { std::filesystem::create_directories(home / "documents/pomsi.lock/inside"); }},
      {"a link to nothing", [&] { std::filesystem::create_symlink("no/such/folder/lock", home / "documents/pomsi.lock"); }},
      {"a link to nothing",
       [&] { std::filesystem::create_symlink("/nonexistent-pomsi-folder/lock", home / "documents/pomsi.lock"); }},
      {"a link leading outside its folder",
       [&] {
         std::ofstream(home / "outside.lock") << "theirs";
         std::filesystem::create_symlink(home / "outside.lock", home / "documents/pomsi.lock");
       }},
  };
  for (const auto& [what, make] : cases) {
    SCOPED_TRACE(what);
    clear_home();
    save_777();
    make();
    e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\nat 60 quit\n");
    ASSERT_EQ(r.status, 0) << r.tail();
    const auto lines = e2e::log_lines(r.report, "pomsi.lock");
    ASSERT_EQ(lines.size(), 1u) << r.report["log"].dump(1);
    EXPECT_NE(lines[0].find(std::string("pomsi.lock was ") + what + "; kept aside as pomsi.lock.unreadable-"),
              std::string::npos)
        << lines[0];
    EXPECT_EQ(aside("pomsi.lock.unreadable-"), 1);
    ASSERT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(home / "documents/pomsi.lock")));

    std::filesystem::remove(home / "documents/pomsi.lock");
    make();  // back again, with a game running on the folder
    const pid_t first = e2e::start(home, {"--headless", "--null-renderer", "--frames", "100000000"});
    auto held = [&] {
      int fd = ::open(file("documents/pomsi.lock").c_str(), O_RDONLY | O_NOFOLLOW);
      if (fd < 0) return false;
      const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
      ::close(fd);
      return busy;
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!held() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    e2e::Outcome second = play("at 0 wait-scene home_livingroom 900\nat 30 quit\n");
    kill(first, SIGTERM);
    int status = 0;
    e2e::wait_for_exit(first, std::chrono::seconds(20), status);
    EXPECT_EQ(second.status, 6) << second.output;
    EXPECT_NE(second.output.find("Pomsi is already running"), std::string::npos) << second.output;
    e2e::Outcome after = play("at 0 wait-scene home_livingroom 900\nat 30 quit\n");
    ASSERT_EQ(after.status, 0) << after.tail();
    expect_777(after);
    if (std::filesystem::exists(home / "outside.lock")) {
      EXPECT_EQ(bytes(home / "outside.lock"), "theirs");
    }
  }
}

// The files a minigame or an activity reads when it opens, with a field of
// another type or of the wrong shape: one line names each, the screen opens
// on its defaults, and the saved game is untouched.
TEST_F(HostileFiles, FilesTheMinigamesAndTheEaselReadAreNamedInOneLine) {
  const struct {
    const char* name;
    std::string bytes;
    const char* scene;
  } cases[] = {
      {"tictactoe.json", R"({"mode": "single", "difficulty": "hard"})", "minigame_tic_tac_toe"},
      {"air_hockey.json", R"({"mode": "single", "difficulty": "hard"})", "minigame_air_hockey"},
      {"memory.json", R"({"mode": "two", "difficulty": [2]})", "minigame_memory"},
      {"memory.json", "[1, 2, 3]", "minigame_memory"},
      {"scores.dat", R"({"minigame_block_blast": "lots"})", "minigame_block_blast"},
      {"gallery_snapshots", "5", "home_gallery_drawing"},
      {"gallery_snapshots", R"(["lots"])", "home_gallery_drawing"},
      {"gallery_snapshots", R"({"painting": 3})", "home_gallery_drawing"},
      {"active_time.json", R"({"total": 5000, "session": "lots"})", "home_livingroom"},
      {"selfie.json", "[1, 2, 3]", "home_livingroom"},
      {"selfie.json", R"({"character_data": 5})", "home_livingroom"},
      {"selfie.json", R"({"character_data": [{"name": 5, "width": 10, "height": 10}], "tint_data": []})",
       "home_livingroom"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.bytes);
    clear_home();
    // The living room shows the pet's photo when its painting is the photo frame.
    record_patch = std::string(c.name) == "selfie.json"
                       ? e2e::Json{{"rooms", {{"livingroom", {{"painting", 11}}}}}}
                       : e2e::Json::object();
    save_777();
    std::ofstream(home / "documents" / c.name, std::ios::binary) << c.bytes;
    e2e::Outcome r = play("at 0 wait-scene " + std::string(c.scene) + " 900\nat 60 quit\n", "--scene " + std::string(c.scene));
    ASSERT_EQ(r.status, 0) << r.tail();
    const auto lines = e2e::log_lines(r.report, c.name);
    EXPECT_EQ(lines.size(), 1u) << r.report["log"].dump(1);
    expect_777(r);
  }
}

// The rate dialog's options file with entries of another type, read when the
// player leaves a room in a build that asks for ratings: one line names it
// and the file starts its wait afresh.
TEST_F(HostileFiles, TheRateDialogsOptionsFileOfOtherTypesIsNamedInOneLine) {
  save_777();
  std::ofstream(home / "documents" / "options.data", std::ios::binary)
      << "rate_dialog_choice<=>lots~rate_dialog_first_show_date<=>soon~";
  e2e::AssetsOverride assets(home, {{"rateDialog", true}});
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 10 tap-node button_next\n"
                        "at 11 wait-scene home_bedroom 600\n"
                        "at 60 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  const auto lines = e2e::log_lines(r.report, "options.data");
  ASSERT_EQ(lines.size(), 1u) << r.report["log"].dump(1);
  EXPECT_NE(lines[0].find("rate_dialog_choice"), std::string::npos) << lines[0];
  const std::string text = bytes(home / "documents" / "options.data");
  EXPECT_NE(text.find("rate_dialog_choice<=>1~"), std::string::npos) << text;
  EXPECT_EQ(text.find("soon"), std::string::npos) << text;
  expect_777(r);
}

// The bitmap-font cache's index past the 4 MB every reader of the player's
// folders keeps to: one line names it, it is not read, and the atlas is made
// again over it.
TEST_F(HostileFiles, AFontCacheIndexPastFourMegabytesIsNamedAndMadeAgain) {
  save_777();
  const std::string script = "at 0 wait-scene home_livingroom 900\nat 60 quit\n";
  const std::filesystem::path index = cached_font_file(script, ".json");
  ASSERT_FALSE(index.empty());
  // The index as the game wrote it, with 20 MB more in a field it does not read.
  e2e::Json j = e2e::Json::parse(bytes(index));
  j["padding"] = std::string(20 << 20, 'x');
  std::ofstream(index, std::ios::binary) << j.dump();
  e2e::Outcome r = play(script, "", true);
  ASSERT_EQ(r.status, 0) << r.tail();
  const auto lines = e2e::log_lines(r.report, index.filename().string());
  ASSERT_EQ(lines.size(), 1u) << r.report["log"].dump(1);
  EXPECT_NE(lines[0].find("larger than 4 MB"), std::string::npos) << lines[0];
  EXPECT_LT(std::filesystem::file_size(index), 4u << 20) << "made again";
  expect_777(r);
}

// A page of the bitmap-font cache cut short: one line names the file, the
// atlas is made again over it, and libpng prints nothing of its own.
TEST_F(HostileFiles, ACutPageOfTheFontCacheIsNamedAndMadeAgain) {
  save_777();
  const std::string script = "at 0 wait-scene home_livingroom 900\nat 60 quit\n";
  const std::filesystem::path page = cached_font_file(script, ".png");
  ASSERT_FALSE(page.empty());
  const auto size = std::filesystem::file_size(page);
  std::filesystem::resize_file(page, size / 2);
  e2e::Outcome r = play(script, "", true);
  ASSERT_EQ(r.status, 0) << r.tail();
  const auto lines = e2e::log_lines(r.report, page.filename().string());
  ASSERT_EQ(lines.size(), 1u) << r.report["log"].dump(1);
  EXPECT_NE(lines[0].find("bmfonts/" + page.filename().string() + " is damaged"), std::string::npos) << lines[0];
  EXPECT_EQ(r.output.find("libpng"), std::string::npos) << r.tail();
  EXPECT_GT(std::filesystem::file_size(page), size / 2) << "made again";
  e2e::Outcome again = play(script, "", true);
  ASSERT_EQ(again.status, 0) << again.tail();
  EXPECT_TRUE(e2e::log_lines(again.report, "bmfonts/").empty()) << again.report["log"].dump(1);
  expect_777(again);
}

}  // namespace
