// One town frame beside the rat's house and the cow, counting that both
// figures really have skeletons, are visible and advance during the run.
#include <benchmark/benchmark.h>

#include "game/display/lib_object_spine.hpp"
#include "game/town/dont_disturb.hpp"
#include "game/town/town_scene.hpp"
#include "game/town/town_moving_places.hpp"
#include "game/town/town_world.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/skeleton/state.hpp"

namespace {

namespace hz = home_zorarerar;

void BM_TownFrameBesideTheAnimatedHouseAndCow(benchmark::State& state) {
  platform::log::set_echo(false);
  hz::register_scene();
  auto w = hz::World::create();
  w->set_map_position("rat_house");
  auto house = home_lib_dont_disturb::new_dd_house({{"id", "rat_house"}, {"name", "dnd"}});
  auto cow = hz::new_cow_pen({{"id", "cow"}, {"name", "cow_pen"}});
  w->insert(house);
  w->insert(cow);
  // Gives the position of the animation on track 0, or -1 when the figure has no spine, no state
  // or nothing playing there. A figure that stays without an animation reads -1 before and after,
  // so its counter below is 0.
  auto track_time = [](const std::shared_ptr<lib_object_spine::SpineObject>& s) {
    return s && s->state && s->state->getCurrent(0) ? s->state->getCurrent(0)->time : -1.0f;
  };
  const float house_start = track_time(house->spine), cow_start = track_time(cow->spine);
  double t = 0;
  for (auto _ : state) {
    t += 1000.0 / 60;
    // The frame event is dispatched directly with a simulated time in milliseconds. No app loop
    // runs here, so the timing covers the work of the event's listeners.
    platform::input::bus().dispatch("enterFrame", {{"time", t}});
  }
  // The counters compare only the first and last positions, outside the timed loop.
  state.counters["house_moved"] = track_time(house->spine) != house_start ? 1 : 0;
  state.counters["cow_moved"] = track_time(cow->spine) != cow_start ? 1 : 0;
  state.counters["both_visible"] = house->isVisible && cow->isVisible ? 1 : 0;
  // The two figures are torn down before the world they were inserted into.
  house->on_destroy();
  cow->on_destroy();
  w->on_destroy();
}
BENCHMARK(BM_TownFrameBesideTheAnimatedHouseAndCow);

}  // namespace

BENCHMARK_MAIN();
