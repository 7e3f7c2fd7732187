#pragma once
// A whole start-up on the stepped loop: fresh folders, globals, game state
// and services for each test, the build's own settings with the test's
// changes laid over them, and placeholder rooms to arrive in.
#include <ctime>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/_tmp/cf_debug_lib.hpp"
#include "game/_tmp/cf_debug_panels.hpp"
#include "game/audio/sounds.hpp"
#include "game/core/globals.hpp"
#include "game/services/launch_links.hpp"
#include "game/startup/main_startup.hpp"
#include "game/core/settings.hpp"
#include "game/core/startup_globals.hpp"
#include "game/core/utils.hpp"
#include "game/display/lib_system_ui.hpp"
#include "game/home/placeholder_rooms.hpp"
#include "game/_tmp/simulated_ads.hpp"
#include "game/lib_ads/lib_ads_adapter.hpp"
#include "game/lib_ads/lib_ads_contract.hpp"
#include "game/lib_ads/lib_ads_extras.hpp"
#include "game/lib_ads/lib_ads_utils.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "game/promotions/lib_promo.hpp"
#include "game/services/lib_cmp.hpp"
#include "game/services/lib_deeplink.hpp"
#include "game/services/lib_firebase.hpp"
#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "game/services/gamenetworks/lib_icloud.hpp"
#include "game/services/lib_gdpr_notice.hpp"
#include "game/services/lib_install_type.hpp"
#include "game/services/lib_notification.hpp"
#include "game/services/lib_post_install_events.hpp"
#include "game/services/lib_singular.hpp"
#include "game/state/lib_daily_challenge.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/state/lib_database.hpp"
#include "game/state/lib_seasonal_content.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"
#include "platform/plugins/remote_config.hpp"
#include "platform/scene/scene.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/temp_home.hpp"

inline void reset_game_modules() {
  main_startup::reset();
  main_startup::hooks() = {};
  lib_deeplink::reset();
  launch_links::reset();
  lib_stats::reset_for_tests();
  lib_daily_challenge::reset_for_tests();
  lib_seasonal_content::reset_for_tests();
  lib_database::close();
  lib_ads_v2::reset();
  lib_banners_logic::reset();
  lib_ads_utils::reset();
  simulated_ads::reset();
  lib_ads_adapter::reset_registry();
  lib_ads_contract::reset_modules();
  lib_cmp::reset();
  lib_singular::reset();
  lib_firebase::reset();
  lib_install_type::reset();
  lib_notification::reset();
  lib_gdpr_notice::reset();
  lib_icloud::reset();
  lib_gamenetworks::reset();
  lib_post_install_events::reset();
  lib_promo::reset();
  // The HUD's mode flags outlive its object; a shop left open must not close
  // the next test's rooms to their popups.
  home_lib_interface::flags() = {};
  cf_debug_lib::reset();
  cf_debug_panels::reset();
  lib_system_ui::unload();
  sounds::release();
  platform::plugins::remote_config().reset();
  reset_startup_globals();
  reset_globals();
}

class StartupTest : public ::testing::Test {
 protected:
  std::unique_ptr<test_support::TempHome> temp_home;
  std::filesystem::path home;
  std::unique_ptr<test_support::Harness> h;
  Json overrides = Json::object();  // laid over the build settings

  void SetUp() override {
    temp_home = std::make_unique<test_support::TempHome>("startup");
    home = temp_home->path();
    namespace fs = platform::fs;
    platform::log::set_echo(false);
    platform::log::clear();
    h = std::make_unique<test_support::Harness>();
    reset_game_modules();
    globals().is_simulator = [] { return false; };
    placeholder_rooms::register_missing();
  }

  void TearDown() override {
    reset_game_modules();
    h.reset();
    temp_home.reset();
  }

  static Json build_settings() {
    auto build = utils::loadTable("core/settings.json", platform::fs::Folder::Resource);
    return build && build->is_object() ? *build : Json::object();
  }

  // A saved game made before this start.
  void save_game(const Json& game_fields) {
    Json rec = lib_stats::new_record();
    for (auto& [k, v] : game_fields.items()) rec["game"][k] = v;
    // Today's gift was collected: its popup would cover the room.
    rec["daily_reward_dates"] = Json::array({static_cast<std::int64_t>(std::time(nullptr))});
    ASSERT_TRUE(lib_database::write_record(rec));
    lib_database::close();
  }

  void start(const std::string& url = "", const std::string& first_scene = "") {
    main_startup::Options o;
    Json s = build_settings();
    for (auto& [k, v] : overrides.items()) s[k] = v;
    o.build_settings = s;
    if (!url.empty()) o.launch_args = {{"url", url}};
    o.first_scene = first_scene;
    main_startup::load(o);
  }

  // Load, start (500 ms), launch, first scene (250 ms) and its effect (100 ms).
  void start_and_settle(const std::string& url = "") {
    start(url);
    h->advance(1000);
  }
};
