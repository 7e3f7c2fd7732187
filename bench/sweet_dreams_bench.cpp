// One frame of sweet dreams with five planets on screen, every one with a
// full ring of stars turning, and a burst of the balloon pieces running.
#include <benchmark/benchmark.h>

#include "bench/minigame_world.hpp"
#include "game/minigames/dream/minigame_sweet_dreams.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "platform/particles/particles.hpp"

namespace {

namespace sd = minigame_sweet_dreams;

void BM_SweetDreamsFrameWithFivePlanetsRingsAndABurst(benchmark::State& state) {
  MinigameWorld world("sweet-dreams");
  platform::scene::goto_scene("minigame_sweet_dreams");
  for (int i = 0; i < 30; ++i) world.loop.frame();
  auto* scene = dynamic_cast<minigame_scene_template::MinigameScene*>(platform::scene::current());
  auto* game = scene ? dynamic_cast<sd::SweetDreams*>(scene->game.object.get()) : nullptr;
  if (!game) {
    state.SkipWithError("no game");
    return;
  }
  game->destroy_item("planet_2");
  for (int i = 2; i <= 5; ++i) {
    auto p = game->new_planet(i, game->cx - 150 + 80.f * (i - 1), game->cy + (i % 2 ? 60.f : -60.f), 0, false, false);
    p->add_stars(1);
  }
  game->planets_count = 5;
  auto emitter = platform::particles::find_emitter("BalloonPopEmmiter");
  int frame = 0;
  for (auto _ : state) {
    if (emitter && frame++ % 30 == 0) emitter->start();
    world.loop.frame();
  }
  state.counters["particles"] = static_cast<double>(platform::particles::live_count());
}
BENCHMARK(BM_SweetDreamsFrameWithFivePlanetsRingsAndABurst)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
