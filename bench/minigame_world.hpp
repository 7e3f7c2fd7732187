/*
 * Sets up and takes down a whole game environment around one object's lifetime, so a benchmark
 * only has to declare it and drive its loop. The constructor points the file roots at an emptied
 * temporary folder before it starts the loop and loads settings, texts and stats, and registers
 * the scenes last. The destructor undoes this and deletes the folder. Platform and game state are
 * global, so one such world should live at a time.
 */
#pragma once
// The loop on the null renderer (or, asked for, the headless GL renderer)
// with fresh folders, settings, texts, game state and the minigame scenes
// registered: what a minigame benchmark runs in.
#include <filesystem>
#include <string>

#include "game/core/globals.hpp"
#include "game/core/languages.hpp"
#include "game/core/settings.hpp"
#include "game/minigames/minigames.hpp"
#include "game/state/lib_database.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/app/loop.hpp"
#include "platform/app/runtime.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene.hpp"

struct MinigameWorld {
  platform::app::Loop loop;
  std::filesystem::path home;
  // True only when the GL renderer was asked for, started, and reports the name "gl"; benchmarks
  // read it to skip their GL variant.
  bool gl = false;
  explicit MinigameWorld(const std::string& name, bool want_gl = false) {
    namespace fs = platform::fs;
    platform::log::set_echo(false);
    home = std::filesystem::temp_directory_path() / ("pomsi-" + name + "-bench");
    // Clears what an earlier run under the same name left behind if it ended before its destructor
    // ran.
    std::filesystem::remove_all(home);
    fs::set_root(fs::Folder::Documents, home / "documents");
    fs::set_root(fs::Folder::Caches, home / "caches");
    platform::app::reset_platform();
    if (want_gl) {
      platform::app::Options o;
      o.headless = true;
      gl = loop.init(o) && std::string(loop.renderer().name()) == "gl";
    } else {
      loop.init_null();
    }
    platform::app::wire_platform(loop);
    reset_globals();
    settings::load({{"targetPlatform", "windows"}, {"app_version", "1"}, {"appName", "Pomsi"}, {"sku", "x"},
                    {"more_games_app_id", "p"}, {"session_data_file", "session.dat"},
                    {"snapshot_file_name", "save"}, {"ReviewURL", "https://x.test"}, {"item_packs", Json::object()}});
    globals().session = Json::object();
    globals().curr_lang = languages::load_texts_for(1);
    lib_stats::init();
    minigames::register_scenes();
  }
  // The scenes and stats go before the database is closed, and the folder goes last, once nothing
  // here still needs its files. The loop, being a member, outlives this body.
  ~MinigameWorld() {
    platform::scene::reset();
    lib_stats::reset_for_tests();
    lib_database::close();
    platform::app::reset_platform();
    std::filesystem::remove_all(home);
  }
};
