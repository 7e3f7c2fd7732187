// The in-room HUD: one "update_interface" round with moving values, the
// first new_interface (the whole HUD built) and a later one (re-enabled).
#include <benchmark/benchmark.h>

#include "bench/home_world.hpp"
#include <unistd.h>

#include <ctime>
#include <filesystem>

#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/state/lib_database.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/app/loop.hpp"
#include "platform/app/runtime.hpp"
#include "platform/fs/fs.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"

namespace {

using Json = nlohmann::json;
namespace hli = home_lib_interface;

// Teardown relies on destruction order: this body runs before the HomeWorld base is destroyed, so
// the interface is taken down while the world it was built in still stands.
struct Home : HomeWorld {
  Home() : HomeWorld("hud") {
    // Today's gift collected: no popup is scheduled.
    lib_stats::store().data["daily_reward_dates"] = Json::array({static_cast<std::int64_t>(std::time(nullptr))});
    globals().session = Json::object();
  }
  ~Home() {
    hli::destroy_interface();
  }
};

void BM_UpdateInterfaceRound(benchmark::State& state) {
  Home home;
  hli::new_interface({{"current_scene", "home_kitchen"}});
  // This is a reference into the store, not a copy, so the writes in the loop change the stats the
  // game itself holds.
  Json& stats = lib_stats::store().data["stats"];
  int i = 0;
  for (auto _ : state) {
    // Needs, purse and progress all change, so every widget moves.
    stats["food"] = 30 + i % 40;
    // Food and fun move in opposite directions: i = 39 gives food 69 and fun 31, and i = 40 puts
    // them back at 30 and 70.
    stats["fun"] = 70 - i % 40;
    stats["coins"] = 1000 + i;
    stats["progress"] = i % 90;
    ++i;
    platform::input::bus().dispatch("update_interface");
  }
}
BENCHMARK(BM_UpdateInterfaceRound)->Unit(benchmark::kMicrosecond);

void BM_FirstNewInterface(benchmark::State& state) {
  Home home;
  for (auto _ : state) {
    hli::new_interface({{"current_scene", "home_kitchen"}});
    // Without this untimed teardown the second pass would find an interface already built and
    // would measure a later call instead of a first one.
    state.PauseTiming();
    hli::destroy_interface();
    lib_stats::start_updating(true);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstNewInterface)->Unit(benchmark::kMillisecond);

void BM_LaterNewInterface(benchmark::State& state) {
  Home home;
  hli::new_interface({{"current_scene", "home_kitchen"}});
  const char* rooms[] = {"home_bedroom", "home_kitchen"};
  int i = 0;
  // The index starts at 0, so the first timed call goes to the bedroom while the HUD was built for
  // the kitchen; after that the two alternate, and each call changes the scene.
  for (auto _ : state) hli::new_interface({{"current_scene", rooms[i++ % 2]}});
}
BENCHMARK(BM_LaterNewInterface)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
