// The bar games: one diver frame, and 500 timbercat taps on the good side, about six frames
// apart, with the screens built ahead and dropped behind (target: never more
// than two screens live; the counter "max_screens").
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/minigame_world.hpp"
#include "game/minigames/bar/diver_creature.hpp"
#include "game/minigames/bar/minigame_diver_module.hpp"
#include "game/minigames/bar/minigame_timbercat.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "platform/input/touch.hpp"

namespace {

template <class T>
std::shared_ptr<T> current_game() {
  auto* scene = dynamic_cast<minigame_scene_template::MinigameScene*>(platform::scene::current());
  return scene ? std::dynamic_pointer_cast<T>(scene->game.object) : nullptr;
}

void BM_Timbercat500Taps(benchmark::State& state) {
  MinigameWorld w("timbercat");
  std::size_t max_screens = 0;
  int score = 0;
  double t = 1000;
  for (auto _ : state) {
    platform::scene::goto_scene("minigame_timbercat");
    for (int i = 0; i < 40; ++i) w.loop.frame();
    auto game = current_game<minigame_timbercat::Timbercat>();
    if (!game) {
      state.SkipWithError("no game");
      return;
    }
    for (int n = 0; n < 500; ++n) {
      int tree = game->current_tree, height = game->current_branch + 1;
      if (height > minigame_timbercat::kHeights) ++tree, height = 1;
      auto* scr = game->screen(tree);
      if (!scr) break;
      const float x = scr->heights[height - 1].side == "right" ? 380.f : 100.f;
      platform::input::touch("began", x, 200, 1, t += 5);
      platform::input::touch("ended", x, 200, 1, t += 5);
      for (int f = 0; f < 6; ++f) w.loop.frame();
      max_screens = std::max(max_screens, game->screens.size());
    }
    score = game->score;
    platform::scene::goto_scene("minigame_choose_menu");
    for (int i = 0; i < 20; ++i) w.loop.frame();
  }
  state.counters["max_screens"] = static_cast<double>(max_screens);
  state.counters["score"] = score;
}


// One diver frame with its 104 creatures, the shells and a column of
// bubbles, the submarine diving (target: under 2 ms).
void BM_DiverFrame(benchmark::State& state) {
  MinigameWorld w("diver");
  platform::scene::goto_scene("minigame_diver");
  for (int i = 0; i < 30; ++i) w.loop.frame();
  auto* world = minigame_diver_module::world();
  if (!world || !world->submarine) {
    state.SkipWithError("no world");
    return;
  }
  world->submarine->goto_(1200, 1000);
  for (int i = 0; i < 10; ++i) minigame_diver_module::new_air_bubble(1 + i % 3, 600.f + 10 * i, 1400, 0.2);
  for (int i = 0; i < 20; ++i) w.loop.frame();
  for (auto _ : state) {
    w.loop.frame();
    benchmark::DoNotOptimize(w.loop.last_draw_list().indices.size());
  }
  state.counters["creatures"] = static_cast<double>(world->creatures.size());
}

}  // namespace

BENCHMARK(BM_DiverFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Timbercat500Taps)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
