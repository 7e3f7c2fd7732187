// Building the living room and the town with their real pictures, create to
// shown, once the first build has loaded and cached their textures; and the
// texture memory the cache holds while the player is in each of them.
// Run from the repository root (or with POMSI_ASSETS set) so the pictures
// are found; the "missing" counter says how many were not.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/home_world.hpp"
#include "game/character/lib_character.hpp"
#include "game/home/rooms/home_room.hpp"
#include "game/town/town_scene.hpp"
#include "platform/display/node.hpp"
#include "platform/display/texture.hpp"
#include "platform/display/texture_memory.hpp"
#include "platform/log/log.hpp"

namespace {

using Json = nlohmann::json;
namespace display = platform::display;

struct Pictures : HomeWorld {
  Pictures() : HomeWorld("pictures") {
    lib_character::install_animation_tables();
    home_zorarerar::register_scene();
    display::clear_texture_cache();
  }
  ~Pictures() { display::clear_texture_cache(); }
};

template <class MakeScene>
void build_to_shown(benchmark::State& state, MakeScene make) {
  Pictures world;
  auto build = [&] {
    auto s = make();
    s->view = display::new_group(nullptr);
    s->create(Json::object());
    s->show("will", Json::object());
    s->show("did", Json::object());
    return s;
  };
  auto tear_down = [](const platform::scene::ScenePtr& s) {
    s->hide("will");
    s->hide("did");
    s->destroy();
    s->view->remove_self();
  };
  // The first build loads every picture; the memory is read while it stands.
  auto first = build();
  for (int i = 0; i < 30; ++i) world.loop.frame();
  const double held_mb = static_cast<double>(display::texture_memory_bytes()) / 1e6;
  const double textures = static_cast<double>(display::texture_cache_size());
  tear_down(first);
  first.reset();
  for (auto _ : state) {
    auto s = build();
    state.PauseTiming();
    tear_down(s);
    s.reset();
    state.ResumeTiming();
  }
  state.counters["texture_MB"] = held_mb;
  state.counters["textures"] = textures;
  // Distinct pictures not found so far in this run (the program runs each
  // benchmark more than once, so a count per run would read 0 after the first).
  state.counters["missing"] = platform::log::missing_count(platform::log::Missing::Picture);
  state.counters["budget_ms"] = 25;
  state.counters["budget_MB"] = 96;
}

void BM_BuildLivingRoomToShown(benchmark::State& state) {
  build_to_shown(state, [] {
    auto s = std::make_shared<home_rooms::RoomScene>(home_rooms::livingroom_def());
    s->name = home_rooms::livingroom_def().scene_name;
    return s;
  });
}
BENCHMARK(BM_BuildLivingRoomToShown)->Unit(benchmark::kMillisecond);

void BM_BuildTownToShown(benchmark::State& state) {
  build_to_shown(state, [] {
    auto s = std::make_shared<home_zorarerar::TownScene>();
    s->name = home_zorarerar::kSceneName;
    return s;
  });
}
BENCHMARK(BM_BuildTownToShown)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
