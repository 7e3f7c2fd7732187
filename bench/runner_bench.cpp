// The runner: one frame at world speed 8 with the clouds, a comet and a UFO
// in the sky, the houses scrolling and the pet kept from falling. A frame
// at 60 fps is 16.7 ms; a game's share should stay well under a quarter of it.
#include <benchmark/benchmark.h>

#include "bench/minigame_world.hpp"
#include "game/minigames/dream/minigame_runner.hpp"
#include "game/minigames/minigame_scene_template.hpp"

namespace {

void BM_RunnerFrameAtSpeedEight(benchmark::State& state) {
  MinigameWorld w("runner");
  platform::scene::goto_scene("minigame_runner");
  for (int i = 0; i < 30; ++i) w.loop.frame();
  auto* scene = dynamic_cast<minigame_scene_template::MinigameScene*>(platform::scene::current());
  auto* g = scene ? dynamic_cast<minigame_runner::Runner*>(scene->game.object.get()) : nullptr;
  if (!g) {
    state.SkipWithError("no runner");
    return;
  }
  g->new_comet();
  g->new_ufo();
  for (auto _ : state) {
    state.PauseTiming();
    g->speed_level = 8;
    // The pet's box stays over the roofs and the night stays.
    g->player_rect->y = g->s.cy;
    g->player_body->set_linear_velocity(0, 0);
    g->dawn_stage = 2;
    g->stage_fade = 1;
    state.ResumeTiming();
    w.loop.frame();
    benchmark::DoNotOptimize(w.loop.last_draw_list().indices.size());
  }
  state.counters["bodies"] = static_cast<double>(platform::physics::world().body_count());
}
BENCHMARK(BM_RunnerFrameAtSpeedEight)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
