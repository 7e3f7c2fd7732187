// One frame of pop balloons with about 40 balloons rising in the physics
// world (the whole loop: physics step, clouds, sprites, drawing on the null
// renderer). Target: under 2 ms a frame.
#include <benchmark/benchmark.h>

#include "bench/minigame_world.hpp"
#include "game/minigames/arcade/minigame_pop_balloons.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "platform/physics/physics.hpp"

namespace {

void BM_FrameWith40Balloons(benchmark::State& state) {
  MinigameWorld w("pop-balloons");
  platform::scene::goto_scene("minigame_pop_balloons");
  for (int i = 0; i < 10; ++i) w.loop.frame();
  auto* scene = dynamic_cast<minigame_scene_template::MinigameScene*>(platform::scene::current());
  auto game = scene ? std::dynamic_pointer_cast<minigame_pop_balloons::PopBalloons>(scene->game.object) : nullptr;
  if (!game) {
    state.SkipWithError("no game");
    return;
  }
  game->cancel_timer("spawner");
  // No pull: the balloons stay on the screen for the whole run.
  platform::physics::world().set_gravity(0, 0);
  const char* contents[4] = {"", "food", "star", "bomb"};
  for (int i = 0; i < 40; ++i)
    game->spawn(1 + i % 9, 0.65, 30.f + (i % 10) * 46, 50.f + (i / 10) * 65, contents[i % 4]);
  // Still balloons, so that a long run keeps all of them on the screen.
  for (int i = 1; i <= game->counter; ++i)
    if (auto b = game->balloon(i))
      if (auto body = platform::physics::world().body_of(*b)) body->set_linear_velocity(0, 0);
  for (int i = 0; i < 20; ++i) w.loop.frame();
  for (auto _ : state) {
    w.loop.frame();
    benchmark::DoNotOptimize(w.loop.last_draw_list().indices.size());
  }
  state.counters["balloons"] = static_cast<double>(game->groups->size() - 1);  // less the cloud layer
}

}  // namespace

BENCHMARK(BM_FrameWith40Balloons)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
