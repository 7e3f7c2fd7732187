// The hairdresser salon: building its room (every station, prop, closet and
// the hairstyle previews), a busy frame (the mirror reflection following the
// pet, foam bubbles, the hair dryer's wind field blowing), and the slowest
// frame of the hairstyle previews' staggered first draws.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "bench/home_world.hpp"
#include "game/character/lib_character.hpp"
#include "game/salon/salon_objects.hpp"
#include "platform/particles/particles.hpp"
#include "platform/scene/scene.hpp"

namespace {

namespace sh = scene_hairdresser;
namespace pp = platform::particles;

struct Salon : HomeWorld {
  Salon() : HomeWorld("salon") {
    lib_character::install_animation_tables();
    sh::register_scene();
  }
};

void BM_BuildSalonRoom(benchmark::State& state) {
  Salon world;
  for (auto _ : state) {
    auto room = sh::new_salon_room();
    state.PauseTiming();
    room->destroy();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildSalonRoom)->Unit(benchmark::kMillisecond);

void BM_BusySalonFrame(benchmark::State& state) {
  Salon world;
  platform::scene::goto_scene("scene_hairdresser");
  for (int i = 0; i < 600; ++i) world.loop.frame();  // the pet has walked in, the previews are drawn
  auto* r = sh::current_room();
  r->put_character_on_item("washing_chair");
  if (auto w = r->get<sh::WashingChair>("washing_chair")) w->open(true, true);
  auto foam = r->foam();
  foam->pour(true, "shampoo_2");
  foam->water_particles(true);
  for (int i = 0; i < 150; ++i) world.loop.frame();
  foam->auto_foam(true);
  auto dryer = r->get<sh::SalonTool>("hair_tool_1");
  dryer->switch_on(true);
  for (int i = 0; i < 120; ++i) {
    if (i % 10 == 0) foam->foam();
    world.loop.frame();
  }
  for (auto _ : state) {
    foam->shampoo_particles(true);
    world.loop.frame();
  }
  state.counters["live"] = static_cast<double>(pp::live_count());
  platform::scene::reset(true);
}
BENCHMARK(BM_BusySalonFrame)->Unit(benchmark::kMillisecond);

// The salon is entered and the first 40 frames run; the figure is the CPU
// time of the slowest of them after the entry frame, when the hairstyle
// previews draw their first poses one after another.
double thread_cpu_ms() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

void BM_StaggeredPreviewFrames(benchmark::State& state) {
  Salon world;
  double worst = 0;
  for (auto _ : state) {
    platform::scene::goto_scene("scene_hairdresser");
    world.loop.frame();
    double slow = 0;
    for (int i = 0; i < 40; ++i) {
      const double t0 = thread_cpu_ms();
      world.loop.frame();
      slow = std::max(slow, thread_cpu_ms() - t0);
    }
    worst = std::max(worst, slow);
    state.PauseTiming();
    platform::scene::reset(true);
    state.ResumeTiming();
  }
  state.counters["worst_frame_ms"] = worst;
}
BENCHMARK(BM_StaggeredPreviewFrames)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
