// Building and dealing memory's largest board (8 x 6: forty-eight cards with
// their pictures, places and deal timers) and laying out a solitaire deal
// (fifty-four cards in the pile, the columns and the play pile), each in the
// running scene on the null renderer.
#include <benchmark/benchmark.h>

#include "bench/minigame_world.hpp"
#include "game/minigames/board/minigame_memory.hpp"
#include "game/minigames/board/minigame_solitaire.hpp"
#include "game/minigames/minigame_lib_ui.hpp"
#include "game/minigames/minigame_scene_template.hpp"

namespace {

template <class Game>
Game* enter(MinigameWorld& w, const char* scene_name) {
  platform::scene::goto_scene(scene_name);
  for (int i = 0; i < 10; ++i) w.loop.frame();
  auto* scene = dynamic_cast<minigame_scene_template::MinigameScene*>(platform::scene::current());
  return scene ? dynamic_cast<Game*>(scene->game.object.get()) : nullptr;
}

void BM_MemoryBuildAndDeal8x6(benchmark::State& state) {
  MinigameWorld w("memory");
  auto* g = enter<minigame_memory::Memory>(w, "minigame_memory");
  if (!g) {
    state.SkipWithError("no game");
    return;
  }
  g->settings = {1, 5};
  for (auto _ : state) {
    g->start();
    benchmark::DoNotOptimize(g->placed.size());
  }
  state.counters["cards"] = static_cast<double>(g->placed.size());
}

void BM_SolitaireDeal(benchmark::State& state) {
  MinigameWorld w("solitaire");
  auto* g = enter<minigame_solitaire::Solitaire>(w, "minigame_solitaire");
  if (!g) {
    state.SkipWithError("no game");
    return;
  }
  auto random = [](int lo, int hi) { return minigame_lib_ui::random_int(lo, hi); };
  for (auto _ : state) {
    g->init_level_images(solitaire::deal(random));
    benchmark::DoNotOptimize(g->draw_deck.size());
  }
}

BENCHMARK(BM_MemoryBuildAndDeal8x6)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SolitaireDeal)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
