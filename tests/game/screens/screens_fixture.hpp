/*
 * Gives each screen test a fresh game: a temporary home, a harness, empty module state and
 * registered scenes. A test then calls build, which merges its overrides over the base settings
 * and loads the game-services facade if asked, and open_settings, which shows the settings overlay
 * over the living room. Modules keep their state outside the fixture, so reset_modules runs before
 * and after each test, and tests that loop over several builds call it themselves.
 */
#pragma once
// The settings, achievements and title screens over a plain room, with the
// game-services facade and its stand-in plugins on a chosen build.
#include <gtest/gtest.h>

#include <memory>

#include "game/audio/sounds.hpp"
#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/core/startup_globals.hpp"
#include "game/core/utils.hpp"
#include "game/services/gamenetworks/game_services.hpp"
#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "game/services/gamenetworks/lib_icloud.hpp"
#include "game/screens/services_screens.hpp"
#include "game/state/lib_database.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/native/native.hpp"
#include "platform/plugins/game_services.hpp"
#include "platform/scene/scene.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/temp_home.hpp"

using Json = nlohmann::json;
namespace scene = platform::scene;
namespace plugins = platform::plugins;

class ScreensTest : public ::testing::Test {
 protected:
  std::unique_ptr<test_support::TempHome> temp_home;
  std::unique_ptr<test_support::Harness> h;
  // Read once, when SetUp creates the harness, so a derived fixture has to set it before calling
  // the base SetUp.
  bool gl = false;

  static Json base_settings() {
    return {{"targetPlatform", "play"},      {"app_version", "2.1"},      {"more_games_app_id", "pomsi"},
            {"session_data_file", "session.dat"}, {"snapshot_file_name", "pomsi_save"}, {"kestroEnterprise", true},
            {"game_services_enabled", true}, {"is_gpgs_platform", true},   {"showAds", false}};
  }

  void SetUp() override {
    temp_home = std::make_unique<test_support::TempHome>("screens");
    platform::log::set_echo(false);
    platform::log::clear();
    h = std::make_unique<test_support::Harness>(gl);
    reset_modules();
    // Globals and the stats record are filled only after reset_modules, which would wipe them. A
    // test that calls reset_modules again must set what it needs once more.
    globals().is_simulator = [] { return false; };
    globals().session = {{"sound", true}, {"music", true}, {"sound_volume", 1}, {"music_volume", 0.5}};
    state_env::hooks().log_event = [](std::string_view, const Json&) {};
    lib_stats::store().data = lib_stats::new_record();
    services_screens::register_scenes();
    scene::register_scene("home_livingroom", [] { return std::make_shared<scene::Scene>(); });
    scene::register_scene("home_bedroom", [] { return std::make_shared<scene::Scene>(); });
    scene::register_scene("home_kitchen", [] { return std::make_shared<scene::Scene>(); });
    scene::register_scene("minigame_crosspromo_menu", [] { return std::make_shared<scene::Scene>(); });
  }

  void TearDown() override {
    for (const auto& a : platform::native::pending_alerts()) platform::native::cancel(a.handle);
    reset_modules();
    scene::reset();
    h.reset();
    temp_home.reset();
  }

  void reset_modules() {
    lib_gamenetworks::reset();
    plugins::reset_game_service_plugins();
    game_services::hooks() = {};
    lib_stats::reset_for_tests();
    lib_database::close();
    reset_startup_globals();
    reset_globals();
  }

  // The build, and the facade when `facade` (as the start-up makes it).
  void build(const Json& overrides = Json::object(), bool facade = true) {
    Json b = base_settings();
    // An override replaces the whole value of its key and leaves the others: with targetPlatform
    // "itunes" alone, is_gpgs_platform is still true.
    for (auto& [k, v] : overrides.items()) b[k] = v;
    settings::load(b);
    if (facade) {
      lib_gamenetworks::load();
      startup_globals().gamenetworks = true;
    }
    h->advance(150);
  }

  void open_settings() {
    scene::goto_scene("home_livingroom");
    h->advance(100);
    scene::show_overlay("scene_settings");
    h->advance(400);
  }

  // A node that does not exist counts as not shown, the same as a hidden one.
  bool shown(const std::string& name) {
    auto n = h->find(name);
    return n && n->isVisible;
  }
  // The node's centre in content coordinates.
  std::pair<float, float> at(const std::string& name) {
    auto n = h->find(name);
    // A missing node gives the content origin instead of a failure, so check that the node exists
    // before touching there.
    if (!n) return {0, 0};
    auto p = n->local_to_content(0, 0);
    return {p.x, p.y};
  }
};
