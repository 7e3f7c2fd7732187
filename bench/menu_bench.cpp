// The games menu: building the whole screen (catalogue, grid, badges,
// hospital band, top bar), and one frame of the loop while the list scrolls.
// One frame at 60 fps is 16.7 ms; the menu's share should stay under 5 %.
#include <benchmark/benchmark.h>

#include "bench/minigame_world.hpp"
#include "game/display/scroll_view.hpp"
#include "platform/display/stage.hpp"
#include "platform/scene/scene.hpp"

namespace {

void BM_BuildMenu(benchmark::State& state) {
  MinigameWorld w("menu");
  for (auto _ : state) {
    platform::scene::load_scene("minigame_choose_menu");
    benchmark::DoNotOptimize(platform::scene::get_scene("minigame_choose_menu"));
    platform::scene::remove_scene("minigame_choose_menu");
  }
}

void BM_ScrollFrame(benchmark::State& state) {
  MinigameWorld w("menu");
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
