// One frame of the developers' wide living room with the pet in it: the
// camera following the pet, the pet's clips and eyes, the fish and the
// furniture of a 1500-point room. The budget is 5 % of a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include "bench/home_world.hpp"
#include "game/character/lib_character.hpp"
#include "game/home/rooms/home_livingroom_test.hpp"
#include "platform/display/node.hpp"
#include "platform/scene/scene.hpp"

namespace {

using Json = nlohmann::json;

void BM_WideLivingRoomFrameWithThePet(benchmark::State& state) {
  HomeWorld home("livingroom_test");
  lib_character::install_animation_tables();
  home_livingroom_test::register_scene();
  platform::scene::goto_scene(home_livingroom_test::kSceneName);
  for (int i = 0; i < 30; ++i) home.loop.frame();
  auto* scene = dynamic_cast<home_livingroom_test::Scene*>(platform::scene::current());
  auto pet = scene && scene->room ? scene->room->pet() : nullptr;
  if (!pet) {
    state.SkipWithError("no pet in the room");
    return;
  }
  // The pet walks across the room, so the camera scrolls as it would.
  pet->walk_to(600);
  for (int i = 0; i < 60; ++i) home.loop.frame();
  for (auto _ : state) {
    if (!pet->walking()) pet->walk_to(pet->x > 0 ? -300.0f : 600.0f);
    home.loop.frame();
  }
  state.counters["budget_ms"] = 16.7 * 0.05;
  platform::scene::reset();
}
BENCHMARK(BM_WideLivingRoomFrameWithThePet)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
