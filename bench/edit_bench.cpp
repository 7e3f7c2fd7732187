// Entering furniture edit mode in the bedroom (a stick built at every slot)
// and generating a friend's home.
#include <benchmark/benchmark.h>

#include "bench/home_world.hpp"
#include <unistd.h>

#include <filesystem>

#include "game/character/lib_character.hpp"
#include "game/core/settings.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/rooms/home_room.hpp"
#include "game/state/lib_database.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/app/loop.hpp"
#include "platform/app/runtime.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene.hpp"

namespace {

using Json = nlohmann::json;
namespace inv = home_lib_inventory;
namespace hli = home_lib_interface;

struct Home : HomeWorld {
  Home() : HomeWorld("edit") {
    lib_character::install_animation_tables();
  }
  // The interface is destroyed before the scenes are reset, and both happen before the base
  // destructor closes the database and removes the folder.
  ~Home() {
    hli::destroy_interface();
    platform::scene::reset();
  }
};

void BM_EnterEditModeInTheBedroom(benchmark::State& state) {
  Home home;
  home_rooms::register_rooms();
  platform::scene::goto_scene("home_bedroom");
  // The scene and the HUD are looked up only after these frames, which give the room time to come
  // up; either one missing skips the run.
  for (int i = 0; i < 30; ++i) home.loop.frame();
  auto* scene = platform::scene::current();
  auto& hud = hli::module().main_interface;
  if (!scene || !hud) {
    state.SkipWithError("the bedroom or the HUD did not come up");
    return;
  }
  std::size_t sticks = 0;
  for (auto _ : state) {
    // Set again in every pass, since each one ends by leaving edit mode. Only this flag and the
    // scene's edit call are timed.
    hli::flags().edit_mode = true;
    scene->call("edit", true);
    state.PauseTiming();
    // Starting from zero makes the counter report the sticks of the last pass, not a sum over all
    // passes.
    sticks = 0;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that adds 1 or 0. It runs before edit mode ends, while the sticks are still there.
    for (auto& [k, v] : *hud->items) sticks += k.rfind("button_edit_", 0) == 0;
    hud->end_edit_mode();
    state.ResumeTiming();
  }
  state.counters["sticks"] = static_cast<double>(sticks);
}
BENCHMARK(BM_EnterEditModeInTheBedroom)->Unit(benchmark::kMillisecond);

void BM_NewFriendData(benchmark::State& state) {
  Home home;
  // The result is handed to the benchmark library so that the compiler cannot drop the call.
  for (auto _ : state) benchmark::DoNotOptimize(inv::new_friend_data());
}
BENCHMARK(BM_NewFriendData)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
