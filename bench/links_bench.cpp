// Golf and hill racing. Golf builds a hole while the last one scrolls out:
// the profile drawn at its worst (26 attempts, from a high start that never
// falls) and a whole level with its pieces and bodies. A frame at 60 fps is
// 16.7 ms; building a level is a one-off that must fit well inside one.
#include <benchmark/benchmark.h>

#include "bench/minigame_world.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "game/minigames/physics/minigame_golf.hpp"

namespace {

void BM_GolfProfileWorstCase(benchmark::State& state) {
  // The change draw never fires, so every attempt stays at 12 and fails.
  auto still = [](int lo, int hi) { return lo == 1 && hi == 10 ? 10 : hi; };
  for (auto _ : state) {
    auto pr = minigame_golf::draw_profile(10, 3, 12, 12, still);
    benchmark::DoNotOptimize(pr.attempts);
  }
}

lib_object::ObjectPtr current_game() {
  auto* s = dynamic_cast<minigame_scene_template::MinigameScene*>(platform::scene::current());
  return s ? s->game.object : nullptr;
}

void BM_GolfLevelBuilt(benchmark::State& state) {
  MinigameWorld w("golf");
  platform::scene::goto_scene("minigame_golf");
  for (int i = 0; i < 30; ++i) w.loop.frame();
  auto game = current_game();
  for (auto _ : state) {
    minigame_golf::skip_hole(game);  // builds the next level with its bodies
    state.PauseTiming();
    for (int i = 0; i < 160; ++i) w.loop.frame();  // the scroll and the golfer's hop
    state.ResumeTiming();
  }
}

void BM_GolfFrame(benchmark::State& state) {
  MinigameWorld w("golf-frame");
  platform::scene::goto_scene("minigame_golf");
  for (int i = 0; i < 30; ++i) w.loop.frame();
  for (auto _ : state) {
    w.loop.frame();
    benchmark::DoNotOptimize(w.loop.last_draw_list().indices.size());
  }
}

}  // namespace

BENCHMARK(BM_GolfProfileWorstCase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GolfLevelBuilt)->Unit(benchmark::kMicrosecond)->Iterations(40);
BENCHMARK(BM_GolfFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
