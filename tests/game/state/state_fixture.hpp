/*
 * Gives the state tests a game that lives in a temporary folder and runs on clocks and dice the
 * test controls. Set-up points storage at the new folder, resets the shared singletons and
 * installs hooks that read the members below; tear-down takes these away again. A test may write a
 * record or set tables first, then calls start() to load the store, and after that changes stats
 * directly, dispatches bus events or steps time. There are two separate clocks: advance() drives
 * the timers, while wall time moves only when a test changes now.
 */
#pragma once
// A fresh documents folder, fresh globals and store, a stepped epoch clock,
// scripted dice and a bus recorder for each test.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/state/lib_database.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_defs.hpp"
#include "game/state/state_env.hpp"
#include "game/state/stats_callbacks.hpp"
#include "platform/anim/timers.hpp"
#include "platform/fs/fs.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "tests/support/temp_home.hpp"

class StateTest : public ::testing::Test {
 protected:
  std::unique_ptr<test_support::TempHome> temp_home;
  std::filesystem::path home;
  std::int64_t now = 1700000000;
  double frame_ms = 0;
  std::deque<int> dice;  // scripted random_int answers; empty: the low end
  std::map<std::string, std::vector<Json>> heard;
  std::vector<platform::input::ListenerId> recorders;

  void SetUp() override {
    // The new home is in place before the database is closed, so the next opening works in this
    // test's folder and not on a connection left by an earlier one.
    temp_home = std::make_unique<test_support::TempHome>("state");
    home = temp_home->path();
    lib_database::close();
    reset_globals();
    globals().now_seconds = [this] { return now; };
    settings::load({{"targetPlatform", "windows"}, {"app_version", "1"}, {"appName", "Pomsi"}, {"sku", "x"},
                    {"more_games_app_id", "p"}, {"session_data_file", "session.dat"},
                    {"snapshot_file_name", "save"}, {"ReviewURL", "https://x.test"},
                    {"item_packs", Json::object()}});
    globals().session = Json::object();
    platform::log::set_echo(false);
    platform::log::clear();
    platform::anim::timers().reset();
    frame_ms = 0;
    state_env::reset();
    state_env::hooks().log_event = [](std::string_view, const Json&) {};
    // A scripted answer is clamped to the asked range: 5 for a roll of 0 to 1 gives 1. Answers are
    // used up in order, so a test must list them in the order the code rolls.
    state_env::hooks().random_int = [this](int lo, int hi) {
      if (dice.empty()) return lo;
      int v = dice.front();
      dice.pop_front();
      return std::clamp(v, lo, hi);
    };
    state_defs::reset();
    stats_callbacks::reset();
    lib_stats::reset_for_tests();
  }

  void TearDown() override {
    // The recorders capture this fixture and the bus outlives it, so they have to go before the
    // fixture is destroyed.
    for (auto id : recorders) platform::input::bus().remove(id);
    lib_stats::reset_for_tests();
    lib_database::close();
    platform::anim::timers().reset();
    state_env::reset();
    reset_globals();
    temp_home.reset();
  }

  void record(const std::string& name) {
    recorders.push_back(platform::input::bus().add(name, [this, name](const Json& e) {
      heard[name].push_back(e);
      return false;
    }));
  }
  // Steps the frame clock (timers) by `ms` in 1000/60 ms frames.
  void advance(double ms) {
    double end = frame_ms + ms;
    while (frame_ms < end) {
      // The last step is cut to land exactly on the end: 40 ms runs as 16.67, 33.33 and 40.
      // frame_ms carries on between calls, so the timers never see time go back.
      frame_ms = std::min(end, frame_ms + 1000.0 / 60.0);
      platform::anim::timers().update(frame_ms);
    }
  }
  Json& stats() { return lib_stats::store().data["stats"]; }
  // Throws if the stat is missing or not a number: operator[] adds a null for an unknown key, and
  // get<double> rejects it.
  double stat(const char* k) { return stats()[k].get<double>(); }
  bool logged(const std::string& name) const {
    for (auto& [n, p] : state_env::logged_events())
      if (n == name) return true;
    return false;
  }
  Json last_logged(const std::string& name) const {
    // Stays null when the event was not logged; otherwise the latest match wins.
    Json out;
    for (auto& [n, p] : state_env::logged_events())
      if (n == name) out = p;
    return out;
  }
  // A loaded store with a new game.
  void start() { ASSERT_TRUE(lib_stats::init()); }
};
