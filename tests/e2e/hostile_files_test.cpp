// Damaged or hostile files in the documents folder — not JSON, nested far too
// deep, far too large, of the wrong shape, with fields of the wrong types —
// are each named in one line; a file that cannot be used is kept aside under
// a name of its own, and the game starts, plays and saves on its defaults
// with the saved game untouched.
#include <filesystem>
#include <fstream>
#include <memory>

#include "tests/e2e/e2e.hpp"

namespace {

class HostileFiles : public e2e::Case {};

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
    int aside = 0;
    for (const auto& e : std::filesystem::directory_iterator(home / "documents"))
      aside += e.path().filename().string().rfind(std::string(f.name) + ".unreadable-", 0) == 0;
    EXPECT_EQ(aside, d.kept_aside ? 1 : 0);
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
    int aside = 0;
    for (const auto& e : std::filesystem::directory_iterator(home / "documents"))
      aside += e.path().filename().string().rfind("pomsi.db-wal.unreadable-", 0) == 0;
    EXPECT_EQ(aside, 1);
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

}  // namespace
