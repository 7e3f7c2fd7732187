// A furnished living room: building and destroying it (every slot, level-2
// dirt, ten pieces of trash), one frame of it with rain in the window and
// four room presets running, one with the wool ball in play; and one frame
// of the sink close-up.
#include <benchmark/benchmark.h>

#include "bench/home_world.hpp"
#include <unistd.h>

#include <filesystem>

#include "game/character/lib_character.hpp"
#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/home/inventory/livingroom_objects.hpp"
#include "game/home/inventory/room_particles.hpp"
#include "game/home/rooms/home_room.hpp"
#include "game/state/lib_database.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/app/loop.hpp"
#include "platform/app/runtime.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"
#include "platform/input/touch.hpp"
#include "platform/particles/particles.hpp"
#include "platform/physics/physics.hpp"
#include "platform/scene/scene.hpp"

namespace {

using Json = nlohmann::json;
namespace inv = home_lib_inventory;
namespace pp = platform::particles;

struct Home : HomeWorld {
  Home() : HomeWorld("rooms") {
    lib_character::install_animation_tables();
    lib_stats::set_game_data("world_weather", "rain", true);
  }
  // A visit two days after the last, with ten pieces on the floor.
  void dirty() {
    lib_stats::set_game_data("last_visit_livingroom", 0);
    Json trash = Json::object();
    for (int i = 1; i <= 10; ++i)
      trash["trash_" + std::to_string(i)] = {{"x", 60 + 30 * i}, {"y", 290 + i % 5}, {"r", 0}, {"xs", 1}, {"id", 1 + i % 6},
                                             {"pos", i}};
    lib_stats::set_game_data("livingroom_trash", trash);
  }
};

void BM_BuildAndDestroyFurnishedRoom(benchmark::State& state) {
  Home home;
  for (auto _ : state) {
    state.PauseTiming();
    home.dirty();
    auto scene = std::make_shared<home_rooms::RoomScene>(home_rooms::livingroom_def());
    scene->name = "home_livingroom";
    scene->view = platform::display::new_group(nullptr);
    state.ResumeTiming();
    scene->create(Json::object());
    scene->destroy();
    state.PauseTiming();
    scene->view->remove_self();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildAndDestroyFurnishedRoom)->Unit(benchmark::kMillisecond);

void BM_FurnishedRoomFrame(benchmark::State& state) {
  Home home;
  home.dirty();
  auto scene = std::make_shared<home_rooms::RoomScene>(home_rooms::livingroom_def());
  scene->name = "home_livingroom";
  scene->view = platform::display::new_group(nullptr);
  scene->create(Json::object());
  auto front = scene->room->layer("front");
  inv::init_dust_particles();
  inv::init_notes_particles();
  inv::init_heart_particles();
  inv::init_zzz_particles();
  for (const char* n : {"E_DUST", "NotesEmmiter1", "NotesEmmiter2", "E_HEARTS", "E_ZZZ"}) {
    auto e = pp::find_emitter(n);
    front->insert(e);
    e->x = 240;
    e->y = 200;
    e->loop = true;
    e->start();
  }
  for (int i = 0; i < 120; ++i) home.loop.frame();  // rain and presets up to speed
  for (auto _ : state) home.loop.frame();
  state.counters["live"] = static_cast<double>(pp::live_count());
  scene->destroy();
}
BENCHMARK(BM_FurnishedRoomFrame)->Unit(benchmark::kMillisecond);

// One living-room frame with the wool ball thrown and rolling in the
// physics world, the radio's notes and the fish swimming.
void BM_LivingRoomFrameWithTheBallInPlay(benchmark::State& state) {
  Home home;
  auto scene = std::make_shared<home_rooms::RoomScene>(home_rooms::livingroom_def());
  scene->name = "home_livingroom";
  scene->view = platform::display::new_group(nullptr);
  scene->create(Json::object());
  auto wool = std::dynamic_pointer_cast<inv::Wool>(scene->room->item("wool"));
  platform::display::TouchEvent e;
  e.phase = "began";
  wool->touch(e);
  e.phase = "ended";
  wool->touch(e);
  for (int i = 0; i < 30; ++i) home.loop.frame();
  for (auto _ : state) {
    if (!wool->game_mode) wool->start_play();
    home.loop.frame();
  }
  state.counters["bodies"] = static_cast<double>(platform::physics::world().body_count());
  scene->destroy();
}
BENCHMARK(BM_LivingRoomFrameWithTheBallInPlay)->Unit(benchmark::kMillisecond);

// One frame of the sink close-up with the tap running (water drops), the
// duck floating in the basin and soap bubbles in the air.
void BM_SinkSceneFrame(benchmark::State& state) {
  Home home;
  home_rooms::register_rooms();
  platform::scene::goto_scene("sink_scene");
  for (int i = 0; i < 30; ++i) home.loop.frame();
  auto tap = [&](float x, float y) {
    platform::input::touch("began", x, y, 90, home.loop.now_ms());
    platform::input::touch("ended", x, y, 90, home.loop.now_ms());
  };
  tap(240, 59);  // the tap opens and the basin fills
  for (int i = 0; i < 500; ++i) home.loop.frame();
  if (auto b = pp::find_emitter("BTH_E_BUBBLES2")) {
    b->loop = true;
    b->start();
  }
  for (int i = 0; i < 60; ++i) home.loop.frame();
  for (auto _ : state) home.loop.frame();
  state.counters["live"] = static_cast<double>(pp::live_count());
  state.counters["bodies"] = static_cast<double>(platform::physics::world().body_count());
  platform::scene::reset();
}
BENCHMARK(BM_SinkSceneFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
