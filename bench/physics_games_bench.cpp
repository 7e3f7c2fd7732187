// The physics minigames: one frame of basketball with balls in the air (a
// quick swipe every 760 ms keeps four to five flying), and one frame of the
// trampoline with the pet bouncing. A frame at 60 fps is 16.7 ms; a game's
// share should stay well under a quarter of it.
#include <benchmark/benchmark.h>

#include "bench/minigame_world.hpp"
#include "platform/input/touch.hpp"

namespace {

void swipe_up(MinigameWorld& w, std::int64_t id, double& clock) {
  platform::input::touch("began", 240, 265, id, clock);
  w.loop.frame();
  platform::input::touch("moved", 240, 262, id, clock += 10);
  w.loop.frame();
  platform::input::touch("moved", 240, 230, id, clock += 30);
  w.loop.frame();
  platform::input::touch("ended", 240, 230, id, clock += 10);
}

void BM_BasketballFrame(benchmark::State& state) {
  MinigameWorld w("basketball");
  platform::scene::goto_scene("minigame_basketball");
  for (int i = 0; i < 30; ++i) w.loop.frame();
  double clock = 0;
  std::int64_t id = 1;
  int frames = 0;
  for (auto _ : state) {
    if (++frames % 46 == 0) {
      state.PauseTiming();
      swipe_up(w, ++id, clock);
      state.ResumeTiming();
    }
    w.loop.frame();
    benchmark::DoNotOptimize(w.loop.last_draw_list().indices.size());
  }
}

void BM_TrampolineFrame(benchmark::State& state) {
  MinigameWorld w("trampoline");
  platform::scene::goto_scene("minigame_trampoline");
  for (int i = 0; i < 30; ++i) w.loop.frame();
  for (auto _ : state) {
    w.loop.frame();
    benchmark::DoNotOptimize(w.loop.last_draw_list().indices.size());
  }
}

}  // namespace

BENCHMARK(BM_BasketballFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrampolineFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
