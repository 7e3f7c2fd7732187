// The town map: one world frame while it spins at 28 degrees a second with
// every place of the table built, a jump to a named place, and one frame
// of the input bus with the rat's house and the cow pen in view.
#include <benchmark/benchmark.h>

#include "game/state/lib_stats.hpp"
#include "game/town/dont_disturb.hpp"
#include "game/town/town_scene.hpp"
#include "game/town/town_moving_places.hpp"
#include "game/town/town_world.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"

namespace {

namespace hz = home_zorarerar;

// Every place built once: the map jumps round the circle in view-sized steps.
std::shared_ptr<hz::World> full_world() {
  platform::log::set_echo(false);
  hz::register_scene();
  auto w = hz::World::create();
  for (float a = 0; a < w->world_size; a += 30) w->load_map(-a);
  w->load_map(0.f);
  return w;
}

void BM_WorldFrameWhileSpinning(benchmark::State& state) {
  auto w = full_world();
  w->spin(1);
  double t = 0;
  for (auto _ : state) {
    t += 1000.0 / 60;
    w->enterFrame(t);
  }
  state.counters["places"] = static_cast<double>(w->items.size());
  w->on_destroy();
}
BENCHMARK(BM_WorldFrameWhileSpinning);

void BM_SetMapPositionJump(benchmark::State& state) {
  auto w = full_world();
  const char* places[] = {"pomsi_garden", "hospital", "pomsi_home", "cow"};
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(w->set_map_position(places[i++ % 4]));
  w->on_destroy();
}
BENCHMARK(BM_SetMapPositionJump);

void BM_TownFrameWithHouseAndCow(benchmark::State& state) {
  auto w = full_world();
  w->set_map_position("rat_house");
  auto house = home_lib_dont_disturb::new_dd_house({{"id", "rat_house"}, {"name", "dnd"}});
  auto cow = hz::new_cow_pen({{"id", "cow"}, {"name", "cow_pen"}});
  w->insert(house);
  w->insert(cow);
  double t = 0;
  for (auto _ : state) {
    t += 1000.0 / 60;
    platform::input::bus().dispatch("enterFrame", {{"time", t}});
  }
  house->on_destroy();
  cow->on_destroy();
  w->on_destroy();
}
BENCHMARK(BM_TownFrameWithHouseAndCow);

}  // namespace

BENCHMARK_MAIN();
