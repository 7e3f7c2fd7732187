// The hospital's hall: building and destroying it (five doors, every prop,
// the potions table, the receptionist and the pet), one frame of it with the
// pet walking along the floor while the camera follows, and one frame in the
// rain with the cooler pouring, the can watering and the spray puffing mist.
#include <benchmark/benchmark.h>

#include "bench/home_world.hpp"
#include "game/character/lib_character.hpp"
#include "game/effects/lib_particles.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/hospital/hall_props.hpp"
#include "game/hospital/reception_room.hpp"
#include "game/minigames/minigames.hpp"
#include "platform/particles/emitter_file.hpp"
#include "platform/particles/particles.hpp"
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

// Rain in the window, bubbles rising in the tank of a pouring cooler and
// trimmed at the water's surface each frame, drops from the can and the
// spray's mist in the drag layer, all at once.
void BM_HallFrameInTheRainWithMistWateringAndBubbles(benchmark::State& state) {
  Hall hall;
  platform::scene::goto_scene("hospital_reception");
  for (int i = 0; i < 30; ++i) hall.loop.frame();
  auto room = hr::current_room();
  auto cooler = room ? std::dynamic_pointer_cast<hr::WaterCooler>(room->item("water_cooler")) : nullptr;
  auto can_desk = room ? std::dynamic_pointer_cast<hr::WateringCanDesk>(room->item("watering_can_desk")) : nullptr;
  auto waiting = room ? std::dynamic_pointer_cast<hr::WaitingDesk>(room->item("waiting_desk")) : nullptr;
  auto window = room ? std::dynamic_pointer_cast<hr::ReceptionWindow>(room->item("window")) : nullptr;
  if (!cooler || !can_desk || !can_desk->can || !waiting || !waiting->spray || !window) {
    state.SkipWithError("the hall lacks a prop");
    return;
  }
  // Particles off the screen die at once: the window and the spray's table
  // are in view, and the cooler and the can are brought beside them.
  room->start_camera(false);
  room->position_camera(240 - 330);
  cooler->x = 180;
  can_desk->x = 470;
  home_lib_interface::set_weather("rain");
  if (!window->items->count("weather_emitter")) {
    state.SkipWithError("no rain in the window");
    return;
  }
  auto water = hr::particles_at(41, -44, can_desk->can);
  water.particles_group = room->layer("drag");
  lib_particles::watering_particles(water);
  int frame = 0;
  double mist = 0, drops = 0, bubbles = 0, rain = 0;
  auto rain_emitter = std::dynamic_pointer_cast<platform::particles::FileEmitter>(window->items->at("weather_emitter"));
  auto tally = [&] {
    platform::particles::for_each_particle([&](platform::particles::Particle& p) {
      if (p.dead()) return;
      const std::string& t = p.type_name();
      if (t.rfind("P_HOSPITAL_SPRAY", 0) == 0) ++mist;
      else if (t.rfind("P_WATERING_PARTICLES", 0) == 0) ++drops;
      else if (t.rfind("P_WATER_TANK_BUBBLES", 0) == 0) ++bubbles;
    });
    if (rain_emitter) rain += static_cast<double>(rain_emitter->live_count());
  };
  auto step = [&] {
    // A pour a second, the tank refilled after six; a burst of mist every 700 ms.
    if (frame % 60 == 0) {
      if (cooler->animation >= 6) cooler->animation = 0;
      cooler->pour(true);
    }
    if (frame % 42 == 0) waiting->spray->burst();
    hall.loop.frame();
    ++frame;
  };
  for (int i = 0; i < 240; ++i) step();
  for (auto _ : state) {
    step();
    state.PauseTiming();
    tally();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["mist"] = mist / n;
  state.counters["drops"] = drops / n;
  state.counters["bubbles"] = bubbles / n;
  state.counters["rain"] = rain / n;
}
BENCHMARK(BM_HallFrameInTheRainWithMistWateringAndBubbles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
