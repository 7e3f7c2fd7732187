// The brewing scene: one frame while the pot cooks, with the steam, the
// burner's flames and a shelf item's splash and bubbles going. A frame at
// 60 fps is 16.7 ms.
#include <benchmark/benchmark.h>

#include "bench/home_world.hpp"
#include "game/hospital/potion.hpp"
#include "game/hospital/reception_room.hpp"
#include "game/minigames/minigames.hpp"
#include "platform/scene/scene.hpp"

namespace {

namespace hp = hospital_potions;

void BM_BrewingFrameWhileCookingWithBubbles(benchmark::State& state) {
  HomeWorld world("potions");
  minigames::register_scenes();
  hospital_reception::register_scenes();
  platform::scene::goto_scene("hospital_potions");
  for (int i = 0; i < 30; ++i) world.loop.frame();
  auto s = hp::current_potion_scene();
  auto dev = s ? s->device() : nullptr;
  if (!dev) {
    state.SkipWithError("no brewing scene");
    return;
  }
  // Three pours straight into the pot, then the burner.
  for (int id : {2, 3, 4}) {
    s->fill(id);
    for (int i = 0; i < 130; ++i) world.loop.frame();
  }
  for (int i = 0; i < 130; ++i) world.loop.frame();
  dev->burner()->start_fire(true);
  // The cooking goes on for the measure: the brew never moves on to the pipe.
  dev->pot()->cancel_timer("start_pipe");
  for (int i = 0; i < 30; ++i) world.loop.frame();
  int frames = 0;
  for (auto _ : state) {
    if (++frames % 90 == 1) {
      state.PauseTiming();
      dev->pot()->splash(20);
      dev->pot()->play_bubbles();
      if (frames % 240 < 90) dev->pot()->liquid()->set_color(0, 4000);
      state.ResumeTiming();
    }
    world.loop.frame();
  }
}
BENCHMARK(BM_BrewingFrameWhileCookingWithBubbles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
