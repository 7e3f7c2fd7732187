/*
 * Gives each test a temporary home folder, a harness with its loop, and modules and globals in
 * their starting state. Derived fixtures call this SetUp first and this TearDown last, so their
 * own modules can rely on the harness throughout.
 */
#pragma once
// Fresh folders, globals, settings and service modules on a stepped loop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/core/startup_globals.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "game/services/lib_cmp.hpp"
#include "game/services/lib_deeplink.hpp"
#include "game/services/lib_firebase.hpp"
#include "game/services/lib_post_install_events.hpp"
#include "game/services/lib_singular.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"
#include "platform/plugins/remote_config.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/temp_home.hpp"

class ServicesTest : public ::testing::Test {
 protected:
  std::unique_ptr<test_support::TempHome> temp_home;
  std::filesystem::path home;
  std::unique_ptr<test_support::Harness> h;

  // Run at both ends of a test, so nothing carries over in either direction.
  void reset_modules() {
    lib_deeplink::reset();
    lib_ads_v2::reset();
    lib_cmp::reset();
    lib_singular::reset();
    lib_firebase::reset();
    lib_post_install_events::reset();
    platform::plugins::remote_config().reset();
    reset_startup_globals();
    reset_globals();
  }

  void SetUp() override {
    temp_home = std::make_unique<test_support::TempHome>("services");
    home = temp_home->path();
    platform::log::set_echo(false);
    platform::log::clear();
    h = std::make_unique<test_support::Harness>();
    reset_modules();
    // Has to follow reset_modules(), which resets the globals and would undo it.
    globals().is_simulator = [] { return false; };
    settings::load({{"targetPlatform", "windows"}, {"app_version", "1.165"}, {"more_games_app_id", "pomsi"}});
  }

  void TearDown() override {
    // The modules go first, while the harness and the folder still exist; the folder goes last.
    reset_modules();
    h.reset();
    temp_home.reset();
  }
};
