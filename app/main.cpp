// The composition root: builds the platform, wires the per-frame steps in
// their fixed order, connects the game's modules to one another and hands
// control to the game's start-up.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "app/demo_scene.hpp"
#include "game/_tmp/developer_modules.hpp"
#include "game/_tmp/play_report.hpp"
#include "game/_tmp/scene_character_test.hpp"
#include "game/character/lib_character.hpp"
#include "game/services/launch_links.hpp"
#include "game/startup/main_startup.hpp"
#include "game/state/home_lib_inventory_def.hpp"
#include "game/hospital/treatment.hpp"
#include "game/ui/dialog_frame.hpp"
#include "game/home/interface/dialog_rewards.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/video_buttons.hpp"
#include "game/activities/activities.hpp"
#include "game/audio/sounds.hpp"
#include "game/home/placeholder_rooms.hpp"
#include "game/hospital/reception_room.hpp"
#include "game/shops/shops.hpp"
#include "game/minigames/minigames.hpp"
#include "game/minigames/minigames_def.hpp"
#include "game/promotions/crosspromo_menu.hpp"
#include "game/promotions/lib_crosspromo_icon.hpp"
#include "game/promotions/lib_crosspromo_icon_button.hpp"
#include "game/lib_ads/lib_ads_networks.hpp"
#include "game/salon/scene_hairdresser.hpp"
#include "game/state/lib_database.hpp"
#include "game/screens/crosspromo_menu_scene.hpp"
#include "game/screens/services_screens.hpp"
#include "game/spa/spa_reception.hpp"
#include "game/town/town_scene.hpp"
#include "game/state/lib_seasonal_content.hpp"
#include "platform/app/loop.hpp"
#include "platform/app/report.hpp"
#include "platform/audio/audio.hpp"
#include "platform/app/runtime.hpp"
#include "platform/app/script.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"
#include "platform/math/random.hpp"
#include "platform/plugins/ad_plugins.hpp"
#include "platform/scene/scene.hpp"

namespace {
// Held for the whole run in the documents folder.
constexpr const char* kInstanceLock = "pomsi.lock";

struct DemoScene : platform::scene::Scene {
  void create(const platform::scene::Json&) override { pomsi_app::build_platform_demo(*view); }
};

// Tells early that the report could not be written at the end, creating
// nothing: an existing file must be writable, a new one needs a writable folder.
bool can_write(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p(path);
  if (std::filesystem::is_directory(p, ec)) return false;
  if (std::filesystem::exists(p, ec)) return ::access(p.c_str(), W_OK) == 0;
  std::filesystem::path dir = p.parent_path().empty() ? std::filesystem::path(".") : p.parent_path();
  return ::access(dir.c_str(), W_OK | X_OK) == 0;
}

// A file the run is asked to write must not be one of the game's own: a report
// named after the saved game would overwrite it.
std::string owned_output(const platform::app::Options& o) {
  for (const std::string* f : {&o.report, &o.screenshot})
    if (!f->empty() && platform::app::game_owns(*f)) return *f;
  return "";
}
}  // namespace

int main(int argc, char** argv) {
  using namespace platform;
  app::Options options = app::parse_args(argc, argv);
  for (const auto& e : options.errors) std::fprintf(stderr, "pomsi: %s\n", e.c_str());
  if (!options.errors.empty()) {
    std::fprintf(stderr, "%s\n", app::usage());
    return app::kExitUsage;
  }
  if (options.help) {
    std::printf("%s\n", app::usage());
    return 0;
  }
  app::catch_exit_signals();
  if (auto owned = owned_output(options); !owned.empty()) {
    std::fprintf(stderr, "pomsi: '%s' lies in one of the game's own folders; name a file elsewhere\n", owned.c_str());
    return app::kExitUsage;
  }
  if (options.null_renderer && !options.screenshot.empty()) {
    std::fprintf(stderr, "pomsi: --screenshot needs pixels, which --null-renderer does not draw\n%s\n", app::usage());
    return app::kExitUsage;
  }
  if (options.seed) math::fix_random_seed(*options.seed);
  std::optional<app::Script> script;
  if (!options.play.empty()) {
    std::string error;
    int status = 0;
    script = app::load_script(options.play, error, status);
    if (!script) {
      std::fprintf(stderr, "pomsi: %s\n", error.c_str());
      return status;
    }
  }
  if (!options.report.empty() && !can_write(options.report)) {
    std::fprintf(stderr, "pomsi: cannot write the report '%s'\n", options.report.c_str());
    return app::kExitOutput;
  }
  // Unpaced headless frames run far ahead of the mixer's real time: there a
  // sound lasts its length on the frame clock instead.
  platform::audio::set_frame_clocked(options.headless);
  app::Loop loop;
  if (!loop.init(options) && !options.headless) {
    std::fprintf(stderr, "pomsi: no display to open a window on; --headless runs without one\n");
    return app::kExitNoDisplay;
  }
  scene::register_scene("platform_demo", [] { return std::make_shared<DemoScene>(); });
  // Before the minigames: their stand-ins fill only the names still free.
  hospital::register_scenes();
  minigames::register_scenes();
  home_zorarerar::register_scene();
  scene_hairdresser::register_scene();
  hospital_reception::register_scenes();
  spa_reception::register_scenes();
  placeholder_rooms::register_missing();
  shops::register_scenes();
  activities::register_scenes();
  services_screens::register_scenes();
  home_lib_interface::register_dialogs();
  home_lib_interface::install_rewarded_coins_button();
  lib_crosspromo_icon::install();
  // The HUD places the cross-promotion icon when it builds its items.
  home_lib_interface::module().new_crosspromo_button = []() -> platform::display::NodePtr {
    return lib_crosspromo_icon::new_crosspromo_button();
  };
  crosspromo_menu::register_scene();
  home_lib_interface::set_rewards_minigames_source([] { return minigames_def::as_json(); });
  home_lib_interface::module().minigames_def = [] {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& r : minigames_def::records())
      out.push_back({{"scene_name", r.scene_name}, {"img", r.img}, {"locked", r.locked ? nlohmann::json(*r.locked) : nullptr},
                     {"ordination_index", r.ordination_index ? nlohmann::json(*r.ordination_index) : nullptr}});
    return out;
  };
  lib_seasonal_content::set_furniture_source(home_lib_inventory_def::pack_furniture);
  // The developer screens exist only in developer runs.
  if (options.developer) {
    lib_ads_networks::register_test_columns_scene();
    developer_scenes::register_all();
  }
  if (!options.scene.empty() && !scene::has_scene(options.scene)) {
    std::string names;
    for (const auto& n : scene::scene_names()) names += " " + n;
    std::fprintf(stderr, "pomsi: unknown scene '%s'; the scenes are:%s\n", options.scene.c_str(), names.c_str());
    return app::kExitUsage;
  }
  if (!options.load.empty()) {
    const auto modules = developer_modules::names();
    if (std::find(modules.begin(), modules.end(), options.load) == modules.end()) {
      std::string names;
      for (const auto& n : modules) names += " " + n;
      std::fprintf(stderr, "pomsi: unknown development module '%s'; the modules are:%s\n", options.load.c_str(),
                   names.c_str());
      return app::kExitUsage;
    }
  }
  // Only now, with the command line known good, does the run touch the
  // documents folder: a refused one leaves nothing behind.
  // One game at a time on a documents folder: two would overwrite each
  // other's progress. A run that cannot lock the folder does not start.
  std::string lock_note;
  const fs::Lock lock = fs::hold_lock(kInstanceLock, fs::Folder::Documents, &lock_note);
  if (lock == fs::Lock::Busy) {
    std::fprintf(stderr, "pomsi: Pomsi is already running with the documents folder %s\n",
                 fs::root(fs::Folder::Documents).c_str());
    return app::kExitInUse;
  }
  if (lock == fs::Lock::Unavailable) {
    std::fprintf(stderr, "pomsi: the documents folder cannot be locked against a second game (%s)\n",
                 lock_note.c_str());
    return app::kExitInUse;
  }
  // The platform's folders come into being here.
  app::wire_platform(loop);
  play_report::install();
  platform::app::set_report_section("plugins", [] { return platform::plugins::ad_plugins_report(); });
  std::unique_ptr<app::ScriptPlayer> player;
  if (script) player = std::make_unique<app::ScriptPlayer>(std::move(*script), loop);

  main_startup::Options start;
  if (!options.url.empty()) start.launch_args = {{"url", options.url}};
  start.first_scene = options.scene;
  // A shop opens over the room a player opens it from, the settings and the
  // achievements over the screens a player opens them from.
  if (auto shop = shops::start_shop(options.scene)) {
    start.first_scene = shop->room;
    shops::open_on_arrival(*shop);
  } else if (auto under = services_screens::start_over(options.scene)) {
    start.first_scene = *under;
  }
  start.seed = options.seed;
  start.developer = options.developer;
  start.load = options.load;
  main_startup::load(start);
  int status = loop.run();
  const int pictures = log::missing_count(log::Missing::Picture);
  const int sounds = log::missing_count(log::Missing::Sound);
  if (pictures || sounds)
    log::notice("main", "INFO: " + std::to_string(pictures) + " pictures and " + std::to_string(sounds) +
                           " sounds are missing from this build (placeholders drawn, silence played)");
  if (!options.report.empty()) {
    std::string error;
    if (!app::write_report(options.report, error)) {
      std::fprintf(stderr, "pomsi: cannot write the report: %s\n", error.c_str());
      if (!status) status = app::kExitOutput;
    }
  }
  // The saved game's log goes into the database file at a clean exit.
  lib_database::close();
  // The decoded sounds go, and the mixer closes, while the audio module's
  // state still lives: a mixer left running into the program's exit would
  // report channel ends into freed memory.
  ::sounds::release();
  platform::audio::shutdown();
  return status;
}
