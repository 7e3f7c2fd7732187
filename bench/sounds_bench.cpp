// Cost of loading a room's sounds through the sound manager: the first load
// decodes every file; a later load of the same room (a room entered again)
// finds them decoded.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/audio/sounds.hpp"
#include "game/display/host.hpp"
#include "platform/audio/audio.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"

namespace {

// The bathroom's own sounds, its ambience and the pet's sounds it plays there.
const std::vector<std::string> kBathroom = {
    "amb_bathroom", "shower", "shower_off", "tooth_brush", "tooth_brush_pickup", "tooth_brush_letgo", "toilet_cover",
    "toilet_flush", "toilet_shampoo", "toilet_towel", "toilet_paper", "fur_brush", "housefly", "wc_brush_1",
    "wc_brush_2", "wc_brush_3", "wc_brush_4", "wc_brush_touch", "wc_brush_letgo", "wc_pee_1", "wc_pee_2",
    "wc_fall_1", "wc_fall_2", "sponge_pickup", "sponge_drop", "bathroom_towel_pickup", "bathroom_towel_drop",
    "bubble_1", "bubble_2", "bubble_3", "bubble_4", "bubble_5", "bubble_6", "button_sound"};

struct World {
  World() {
    platform::log::set_echo(false);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const char* assets = std::getenv("POMSI_ASSETS");
    platform::fs::set_root(platform::fs::Folder::Resource, assets ? assets : "assets");
    platform::audio::init();
    display_host::reset();
    sounds::create();
  }
  ~World() {
    sounds::release();
    platform::audio::shutdown();
  }
};

World& world() {
  static World w;
  return w;
}

void load_room(sounds::SoundManager& m) {
  for (const auto& id : kBathroom) m.load_sound(id);
}

void BM_RoomSoundsFirstLoad(benchmark::State& state) {
  world();
  auto& m = *sounds::manager();
  for (auto _ : state) {
    state.PauseTiming();
    m.destroy();  // forgets every decoded sound
    state.ResumeTiming();
    load_room(m);
  }
  state.counters["sounds"] = static_cast<double>(m.sounds.size());
  state.counters["MB"] = static_cast<double>(m.cached_bytes()) / 1e6;
}
BENCHMARK(BM_RoomSoundsFirstLoad)->Unit(benchmark::kMillisecond);

void BM_RoomSoundsLoadedAgain(benchmark::State& state) {
  world();
  auto& m = *sounds::manager();
  load_room(m);
  for (auto _ : state) load_room(m);
  state.counters["sounds"] = static_cast<double>(m.sounds.size());
}
BENCHMARK(BM_RoomSoundsLoadedAgain)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
