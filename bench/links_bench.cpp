// Golf and hill racing. Golf builds a hole while the last one scrolls out:
// the profile drawn at its worst (26 attempts, from a high start that never
// falls) and a whole level with its pieces and bodies. Hill racing builds at
// most one segment a frame: the longest bridge (stretch 0.6, its boards and
// joints) must fit in a frame beside the driving itself. A frame at 60 fps
// is 16.7 ms.
#include <benchmark/benchmark.h>

#include "bench/minigame_world.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "game/minigames/physics/minigame_golf.hpp"
#include "game/minigames/physics/minigame_hill_racing.hpp"
#include "platform/input/touch.hpp"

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

void BM_HillLongestBridgeBuilt(benchmark::State& state) {
  MinigameWorld w("hill-bridge");
  platform::scene::goto_scene("minigame_hill_racing");
  for (int i = 0; i < 30; ++i) w.loop.frame();
  auto game = current_game();
  minigame_hill_racing::SegmentPlan bridge;
  bridge.hill_type = "bridge";
  bridge.stretch = minigame_hill_racing::bridge_stretches.front();
  for (auto _ : state) {
    minigame_hill_racing::build_segment(game, bridge);
    state.PauseTiming();
    minigame_hill_racing::drop_newest_segment(game);
    w.loop.frame();
    state.ResumeTiming();
  }
}

void BM_HillDrivingFrame(benchmark::State& state) {
  MinigameWorld w("hill-frame");
  platform::scene::goto_scene("minigame_hill_racing");
  for (int i = 0; i < 30; ++i) w.loop.frame();
  platform::input::touch("began", 460, 160, 1, 0);  // the gas held throughout
  for (int i = 0; i < 120; ++i) w.loop.frame();
  auto game = current_game();
  for (auto _ : state) {
    w.loop.frame();
    if (minigame_hill_racing::snapshot(game).run_over) {
      state.PauseTiming();
      minigame_hill_racing::place_car(game, 200, 100, 0, 0, 0);
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(w.loop.last_draw_list().indices.size());
  }
}

}  // namespace

BENCHMARK(BM_HillLongestBridgeBuilt)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_HillDrivingFrame)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_GolfProfileWorstCase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GolfLevelBuilt)->Unit(benchmark::kMicrosecond)->Iterations(40);
BENCHMARK(BM_GolfFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
