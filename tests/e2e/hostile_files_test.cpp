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

TEST_F(HostileFiles, EachDamagedFileIsNamedOnceAndTheGamePlaysAndSavesOnItsDefaults) {
  struct File {
    const char* name;
    std::string wrong_types;  // a file of the right shape with fields of other types
    const char* big_key;
    // Settings of a build that reads the file at start-up (a Google Play build for the game services).
    e2e::Json build = e2e::Json::object();
  } files[] = {
      {"session.dat", R"({"show_video": {}, "music": "yes", "music_volume": 7, "language_index": [], "gpgs": null})",
       "music"},
      {"lib_stats_owned.json", R"({"food": {"1": {"owned": true, "qty": "lots"}, "2": {"qty": -5}, "3": {"qty": 1e300}}})",
       "food"},
      {"ad_plugins.json", R"({"admob": 5, "unityads": "on"})", "admob"},
      {"game_services.json", R"({"gpgs": {"present": "yes", "sign_in": "success"}})", "gpgs",
       {{"targetPlatform", "play"}, {"is_gpgs_platform", true}, {"game_services_enabled", true},
        {"local_game_services", false}}},
  };
  for (const File& f : files) {
    const Damage damages[] = {
        {"not JSON", "{\"music\": tru", true},
        {"nested 100000 deep", deep(), true},
        {"50 MB", huge(f.big_key), true},
        {"of the wrong shape", "[1, 2, 3]", true},
        {"with fields of the wrong types", f.wrong_types, false},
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
}

}  // namespace
