/*
 * Builds a fresh game environment around a test and takes it down again afterwards. SetUp makes
 * the temporary home and the harness, resets the modules, and then puts in its own hooks, an empty
 * record and two bus listeners that copy the events into answers and results. From there start
 * loads a build table and the facade, sign_in picks the plugin's answer, and count, progress and
 * alert read the outcome. The modules keep their state in process-wide objects, so reset_modules
 * runs both before and after a test; without that, one test's plugins, hooks or record would show
 * up in the next.
 */
#pragma once
// A fresh documents folder, settings, game record, plugin stand-ins and
// facade on a stepped loop, and a recorder of the game-services events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/services/gamenetworks/game_services.hpp"
#include "game/services/gamenetworks/lib_firebase_gs.hpp"
#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "game/services/gamenetworks/lib_gpgs_local.hpp"
#include "game/services/gamenetworks/lib_gpgs_v2.hpp"
#include "game/services/gamenetworks/lib_gpgs_v3.hpp"
#include "game/services/gamenetworks/lib_icloud.hpp"
#include "game/state/lib_backup.hpp"
#include "game/state/lib_database.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/native/native.hpp"
#include "platform/plugins/analytics.hpp"
#include "platform/plugins/game_services.hpp"
#include "platform/scene/scene.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/temp_home.hpp"

using Json = nlohmann::json;
namespace plugins = platform::plugins;

class GameServicesTest : public ::testing::Test {
 protected:
  std::unique_ptr<test_support::TempHome> temp_home;
  std::unique_ptr<test_support::Harness> h;
  std::vector<Json> answers;  // gameServicesEvent, in order
  std::vector<Json> results;  // saveLoadGameEvent
  std::vector<platform::input::ListenerId> listeners;

  // Ten steps complete "achievement_bread_boss" on the store "play".
  static Json achievements() {
    // The first two entries carry a store id and a reward, while the third has neither, so one
    // table covers both the mapped and the unmapped case.
    return {{"achievement_bread_boss", {{"play", "CgkI_bread"}, {"max_steps", 10}, {"reward", 5}}},
            {"achievement_clean_hands", {{"play", "CgkI_hands"}, {"max_steps", 3}, {"reward", 2}}},
            {"achievement_no_store_id", {{"max_steps", 4}}}};
  }

  // A Google Play Games build ("play") with the plugin's sign-in answering `sign_in`.
  Json play_settings(bool local = false) {
    return {{"targetPlatform", "play"},     {"is_gpgs_platform", true},   {"game_services_enabled", true},
            {"kestroEnterprise", true},     {"local_game_services", local}, {"snapshot_file_name", "pomsi_save"},
            {"session_data_file", "session.dat"}, {"achievements", achievements()},
            {"events", {{"event_earn_coins", {{"play", "CgkI_earn"}}}}},
            {"leaderboards", {{"minigame_2048", {{"play", "CgkI_2048"}}}}},
            {"app_version", "1.165"}, {"more_games_app_id", "pomsi"}, {"web_host", "pomsi.example.org"}};
  }

  void SetUp() override {
    // The home is made before the harness and dropped after it in TearDown, so the harness lives
    // wholly within the temporary folder.
    temp_home = std::make_unique<test_support::TempHome>("gamenetworks");
    platform::log::set_echo(false);
    platform::log::clear();
    h = std::make_unique<test_support::Harness>();
    reset_modules();
    // These assignments have to follow reset_modules, whose reset_globals call would otherwise
    // undo them.
    globals().is_simulator = [] { return false; };
    globals().session = Json::object();
    state_env::hooks().log_event = [](std::string_view, const Json&) {};
    lib_stats::store().data = lib_stats::new_record();
    listeners.push_back(platform::input::bus().add("gameServicesEvent", [this](const Json& e) {
      Json a = e;
      // With the name gone, a test can compare an answer with a whole table of just the service's
      // fields; results keep theirs.
      a.erase("name");  // the bus's own
      answers.push_back(std::move(a));
      return false;
    }));
    listeners.push_back(platform::input::bus().add("saveLoadGameEvent", [this](const Json& e) {
      results.push_back(e);
      return false;
    }));
  }

  void TearDown() override {
    // The callbacks capture this, so they must leave the shared bus before the fixture is
    // destroyed.
    for (auto id : listeners) platform::input::bus().remove(id);
    // An alert left open would be the front one in the next test, and alert() would return it.
    for (const auto& a : platform::native::pending_alerts()) platform::native::cancel(a.handle);
    reset_modules();
    h.reset();
    temp_home.reset();
  }

  void reset_modules() {
    lib_gamenetworks::reset();
    lib_gpgs_v2::reset();
    lib_firebase_gs::reset();
    plugins::reset_game_service_plugins();
    plugins::analytics().clear();
    // Assigning an empty value drops whatever callbacks a test put in, together with anything they
    // captured.
    game_services::hooks() = {};
    lib_stats::reset_for_tests();
    lib_database::close();
    platform::native::show_activity_indicator(false);
    reset_globals();
  }

  // Loads the facade on `build` and lets its backend start.
  void start(const Json& build) {
    settings::load(build);
    lib_gamenetworks::load();
    // Time moves only when the harness steps it, so timers set during the load run here and not by
    // themselves.
    h->advance(150);
  }

  void sign_in(const std::string& answer = "success") {
    plugins::gpgs().config.sign_in = answer;
    lib_gamenetworks::user_signin();
  }

  // A missing or non-numeric value reads as 0, so a result of 0 does not prove that progress was
  // stored.
  double progress(const std::string& id) {
    Json v = lib_stats::get_game_data(id, true);
    return v.is_number() ? v.get<double>() : 0;
  }

  // An empty status matches every status; count("unlock") would count all answers with that
  // action, whatever came of them.
  int count(const std::string& action, const std::string& status = "") const {
    int n = 0;
    for (const auto& a : answers)
      if (a.value("action", "") == action && (status.empty() || a.value("status", "") == status)) ++n;
    return n;
  }

  // The open native alert (the front one).
  std::optional<platform::native::Alert> alert() const {
    auto open = platform::native::pending_alerts();
    if (open.empty()) return std::nullopt;
    return open.front();
  }
  // Presses button `index` of the front alert.
  void answer_alert(int index) {
    auto a = alert();
    // A failed assertion returns from this helper alone, and the calling test carries on.
    ASSERT_TRUE(a);
    platform::native::answer(a->handle, index);
  }

  // A save export of `level` as JSON text.
  static std::string export_of(int level) {
    Json e = {{"metadata", {{"time", "1/2/2026 10:00"}, {"timestamp", 1767340800}, {"level", level}, {"info", ""}}},
              {"stats", lib_stats::new_record()}};
    // The export's "stats" is a whole record with a "stats" table of its own, so the level is
    // nested twice here and repeated in the metadata.
    e["stats"]["stats"]["level"] = level;
    return e.dump();
  }
};
