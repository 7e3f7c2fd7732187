/*
 * Gives each test a known starting state: SetUp resets the globals, hooks their clocks to plain
 * members and loads base_settings() as the build table. A test moves time by assigning to now or
 * run_ms, because the hooks read those members at each call. TearDown resets the globals before
 * the temporary home goes away.
 */
#pragma once
// A fresh documents/caches home, fresh globals, a stepped clock and a small
// valid build settings table for each test.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "platform/fs/fs.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/plugins/analytics.hpp"
#include "platform/plugins/remote_config.hpp"
#include "tests/support/temp_home.hpp"

inline Json base_settings() {
  return {{"targetPlatform", "windows"},   {"app_version", "1.165"},          {"appName", "Pomsi"},
          {"sku", "org.pomsi.test"},       {"more_games_app_id", "pomsi"},    {"session_data_file", "session.dat"},
          {"snapshot_file_name", "save"},  {"ReviewURL", "https://x.test/r"}, {"item_packs", Json::object()}};
}

class CoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<test_support::TempHome> temp_home;
  std::filesystem::path home;
  std::int64_t now = 1700000000;  // 2023-11-14 22:13:20 UTC
  double run_ms = 0;

  void SetUp() override {
    // tzset() makes the C library take up the new TZ at once, so local times equal UTC on whatever
    // machine runs the tests.
    setenv("TZ", "UTC", 1);
    tzset();
    temp_home = std::make_unique<test_support::TempHome>("core");
    home = temp_home->path();
    reset_globals();
    // Set after reset_globals() so that the hooks land in the fresh globals. They capture this and
    // must not be called once the fixture is gone.
    globals().now_seconds = [this] { return now; };
    globals().run_time_ms = [this] { return run_ms; };
    globals().is_simulator = [] { return false; };
    platform::log::set_echo(false);
    platform::log::clear();
    platform::plugins::analytics().clear();
    platform::plugins::remote_config().reset();
    settings::load(base_settings());
  }

  void TearDown() override {
    reset_globals();
    platform::plugins::remote_config().reset();
    temp_home.reset();
  }

  std::filesystem::path documents() const { return home / "documents"; }
};
