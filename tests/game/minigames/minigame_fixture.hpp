#pragma once
// Fresh folders, globals, game state, ad layer and scenes for each test,
// on the stepped loop; the minigame scenes registered as the game does.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/core/globals.hpp"
#include "game/core/languages.hpp"
#include "game/core/settings.hpp"
#include "game/core/startup_globals.hpp"
#include "game/ui/dialog_frame.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/minigames/minigame_lib_ui.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "game/minigames/minigames.hpp"
#include "game/minigames/minigames_def.hpp"
#include "game/state/lib_database.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/fs/fs.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/temp_home.hpp"

class MinigameTest : public ::testing::Test {
 protected:
  std::unique_ptr<test_support::TempHome> temp_home;
  std::unique_ptr<test_support::Harness> h;
  bool gl = false;

  void SetUp() override {
    temp_home = std::make_unique<test_support::TempHome>("minigames");
    platform::log::set_echo(false);
    platform::log::clear();
    lib_database::close();
    reset_startup_globals();
    reset_globals();
    globals().random.seed(7);
    settings::load({{"targetPlatform", "windows"}, {"app_version", "1"}, {"appName", "Pomsi"}, {"sku", "x"},
                    {"more_games_app_id", "p"}, {"session_data_file", "session.dat"},
                    {"snapshot_file_name", "save"}, {"ReviewURL", "https://x.test"}, {"item_packs", Json::object()}});
    globals().session = {{"show_video", true}, {"music", true}};
    globals().curr_lang = languages::load_texts_for(1);
    lib_stats::reset_for_tests();
    h = std::make_unique<test_support::Harness>(gl);
    platform::scene::reset();
    lib_ads::reset();
    minigames::reset_for_tests();
    ASSERT_TRUE(lib_stats::init());
    minigames::register_scenes();
    analytics_listener = platform::input::bus().add("analytics_event", [this](const Json& e) {
      analytics.push_back(e);
      return false;
    });
  }
  platform::input::ListenerId analytics_listener = 0;
  void TearDown() override {
    platform::input::bus().remove(analytics_listener);
    if (hud_built) home_lib_interface::destroy_interface();
    platform::scene::reset();
    h.reset();
    lib_stats::reset_for_tests();
    lib_database::close();
    lib_ads::reset();
    minigames::reset_for_tests();
    reset_globals();
    temp_home.reset();
  }
  // The main interface with its own dialogs, as a player has it over the
  // menu and behind a round entered from a room.
  bool hud_built = false;
  void with_hud() {
    home_lib_interface::register_dialogs();
    home_lib_interface::new_interface({{"current_scene", "minigame_choose_menu"}});
    hud_built = true;
  }
  // The open dialog of the interface, or null.
  platform::display::NodePtr dialog() {
    auto& hud = home_lib_interface::module().main_interface;
    return hud ? hud->item("popup_dialog") : nullptr;
  }
  std::string dialog_name() {
    auto d = dialog();
    return d ? d->name : "";
  }
  // A tap on a named part of the open dialog (the interface has parts of the
  // same names elsewhere), once the dialog's opening lets it take touches.
  bool tap_dialog(const std::string& part) {
    h->advance(400);
    auto d = dialog();
    auto n = d ? d->find(part) : nullptr;
    if (!n) return false;
    auto b = n->content_bounds();
    h->tap_at((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    return true;
  }
  void go(const std::string& name) {
    ASSERT_TRUE(platform::scene::goto_scene(name));
    h->advance(300);
  }
  minigame_scene_template::MinigameScene* mscene() {
    return dynamic_cast<minigame_scene_template::MinigameScene*>(platform::scene::current());
  }
  minigame_lib_ui::MinigameUI* ui() {
    auto* s = mscene();
    return s ? s->minigame_ui.get() : nullptr;
  }
  double coins() { return lib_stats::get_stats_data("coins").get<double>(); }
  double diamonds() { return lib_stats::get_stats_data("diamonds").get<double>(); }
  std::vector<Json> analytics;
  // An analytics event of that name was sent.
  bool sent(const std::string& category) { return !last(category).is_null(); }
  Json last(const std::string& category) {
    Json out;
    for (const auto& e : analytics)
      if (e.value("log_name", "") == category) out = e["log_params"];
    return out;
  }
};
