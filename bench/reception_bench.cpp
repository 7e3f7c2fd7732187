// The hospital's hall: building and destroying it (five doors, every prop,
// the potions table, the receptionist and the pet), and one frame of it with
// the pet walking along the floor while the camera follows.
#include <benchmark/benchmark.h>

#include "bench/home_world.hpp"
#include "game/character/lib_character.hpp"
#include "game/hospital/reception_room.hpp"
#include "game/minigames/minigames.hpp"
#include "platform/scene/scene.hpp"

namespace {

namespace hr = hospital_reception;

struct Hall : HomeWorld {
  Hall() : HomeWorld("reception") {
    lib_character::install_animation_tables();
    minigames::register_scenes();
    hr::register_scenes();
  }
};

void BM_BuildAndDestroyHall(benchmark::State& state) {
  Hall hall;
  for (auto _ : state) {
    auto room = hr::new_reception_room();
    room->destroy();
  }
}
BENCHMARK(BM_BuildAndDestroyHall)->Unit(benchmark::kMillisecond);

void BM_HallFrameWithThePetWalking(benchmark::State& state) {
  Hall hall;
  platform::scene::goto_scene("hospital_reception");
  for (int i = 0; i < 60; ++i) hall.loop.frame();
  auto room = hr::current_room();
  auto pet = room ? room->pet() : nullptr;
  if (!pet) {
    state.SkipWithError("no pet in the hall");
    return;
  }
  bool right = true;
  double camera_moved = 0;
  for (auto _ : state) {
    if (!pet->walking()) {
      pet->walk_to(right ? 1100.f : -600.f);
      right = !right;
    }
    const float before = room->x;
    hall.loop.frame();
    camera_moved += std::abs(room->x - before);
  }
  state.counters["camera_px_per_frame"] = camera_moved / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HallFrameWithThePetWalking)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
