// The games menu: building the whole screen (catalogue, grid, badges,
// hospital band, top bar), and one frame of the loop while the list scrolls.
// One frame at 60 fps is 16.7 ms; the menu's share should stay under 5 %.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "game/core/globals.hpp"
#include "game/core/languages.hpp"
#include "game/core/settings.hpp"
#include "game/display/scroll_view.hpp"
#include "game/minigames/minigames.hpp"
#include "game/state/lib_database.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/app/loop.hpp"
#include "platform/app/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene.hpp"

namespace {

struct World {
  platform::app::Loop loop;
  std::filesystem::path home;
  World() {
    namespace fs = platform::fs;
    platform::log::set_echo(false);
    home = std::filesystem::temp_directory_path() / "pomsi-menu-bench";
    std::filesystem::remove_all(home);
    fs::set_root(fs::Folder::Documents, home / "documents");
    fs::set_root(fs::Folder::Caches, home / "caches");
    platform::app::reset_platform();
    loop.init_null();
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
  ~World() {
    platform::scene::reset();
    lib_stats::reset_for_tests();
    lib_database::close();
    platform::app::reset_platform();
    std::filesystem::remove_all(home);
  }
};

void BM_BuildMenu(benchmark::State& state) {
  World w;
  for (auto _ : state) {
    platform::scene::load_scene("minigame_choose_menu");
    benchmark::DoNotOptimize(platform::scene::get_scene("minigame_choose_menu"));
    platform::scene::remove_scene("minigame_choose_menu");
  }
}

void BM_ScrollFrame(benchmark::State& state) {
  World w;
  platform::scene::goto_scene("minigame_choose_menu");
  for (int i = 0; i < 30; ++i) w.loop.frame();
  auto view = std::dynamic_pointer_cast<scroll_view::ScrollView>(platform::display::stage().root().find("items_menu"));
  float y = view ? view->max_y() : 0;
  float step = -3;
  for (auto _ : state) {
    if (view) {
      y += step;
      if (y < view->min_y() || y > view->max_y()) step = -step;
      view->scroll_to(y);
    }
    w.loop.frame();
    benchmark::DoNotOptimize(w.loop.last_draw_list().indices.size());
  }
}

}  // namespace

BENCHMARK(BM_BuildMenu)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
