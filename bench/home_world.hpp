#pragma once
// What a home benchmark runs in: a fresh temporary documents folder, the
// loop on the null renderer, plain build settings and the game state of a
// player past the tutorial. Benchmarks add their own steps in their ctor.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "game/core/settings.hpp"
#include "game/state/lib_database.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/app/loop.hpp"
#include "platform/app/runtime.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"

struct HomeWorld {
  std::filesystem::path dir;
  platform::app::Loop loop;
  explicit HomeWorld(const std::string& name) {
    std::string tmpl = "/tmp/pomsi-" + name + "-bench-XXXXXX";
    dir = mkdtemp(tmpl.data());
    platform::fs::set_root(platform::fs::Folder::Documents, dir / "documents");
    platform::log::set_echo(false);
    platform::app::Options o;
    o.headless = true;
    loop.init_null(o);
    platform::app::wire_platform(loop);
    settings::load({{"item_packs", nlohmann::json::object()}});
    lib_stats::init();
    lib_stats::store().tutorial_mode = false;
  }
  ~HomeWorld() {
    lib_database::close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};
