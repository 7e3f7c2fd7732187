// The spa bath: one frame of the room with a full tub, forty ice cubes, the
// steam and the darkness redrawn every frame; one wipe of the steamed window
// after 1 and after 500 wipes.
#include <benchmark/benchmark.h>

#include "bench/home_world.hpp"
#include "game/character/lib_character.hpp"
#include "game/spa/spa_bath.hpp"
#include "game/spa/spa_reception.hpp"
#include "platform/scene/scene.hpp"

namespace {

struct Bath : HomeWorld {
  spa_bath::SpaBath* game = nullptr;
  Bath() : HomeWorld("spa") {
    lib_character::install_animation_tables();
    spa_reception::register_scenes();
    platform::scene::goto_scene("spa_bath");
    for (int i = 0; i < 30; ++i) loop.frame();
    auto* sc = dynamic_cast<spa_rooms::SpaRoomScene*>(platform::scene::current());
    game = sc ? dynamic_cast<spa_bath::SpaBath*>(sc->game.get()) : nullptr;
  }
};

void BM_BathFrameFullTubCubesSteamDarkness(benchmark::State& state) {
  Bath b;
  auto tub = b.game ? b.game->bath() : nullptr;
  if (!tub) {
    state.SkipWithError("no bath");
    return;
  }
  tub->fill(spa_bath::Bathtub::Fill::Full);
  for (int i = 0; i < 40; ++i) tub->spawn_ice_cube();
  tub->temperature = 59;
  tub->check_temperature(true);  // a forced step from 59 starts the steam
  tub->zones.steaming = true;
  b.game->put_in_shower(true);
  if (auto d = b.game->darkness()) {
    d->isVisible = true;
    d->render_every_frame = true;
  }
  for (int i = 0; i < 120; ++i) b.loop.frame();
  for (auto _ : state) b.loop.frame();
  state.counters["cubes"] = static_cast<double>(tub->cubes().size());
}
BENCHMARK(BM_BathFrameFullTubCubesSteamDarkness)->Unit(benchmark::kMillisecond);

// One wipe mark and the frame that draws it onto the steam's texture.
void BM_WipeAfterMarks(benchmark::State& state) {
  Bath b;
  auto w = b.game ? b.game->steam() : nullptr;
  if (!w) {
    state.SkipWithError("no window");
    return;
  }
  w->temperature_change("hot");
  for (int i = 0; i < 10; ++i) b.loop.frame();
  const int before = static_cast<int>(state.range(0));
  for (int i = 0; i < before; ++i) w->erase(static_cast<float>(i % 100 - 50), static_cast<float>(i / 100 * 10 - 50));
  b.loop.frame();
  float x = -50;
  for (auto _ : state) {
    x = x > 50 ? -50 : x + 1;
    w->erase(x, 0);
    b.loop.frame();
  }
  state.counters["marks"] = static_cast<double>(w->marks);
}
BENCHMARK(BM_WipeAfterMarks)->Arg(1)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
