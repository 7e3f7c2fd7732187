// The care rooms: building the kitchen with its pet up to its shown scene,
// one kitchen frame, and one bathroom frame with the toilet smelling, its
// flies buzzing, soap bubbles on the pet and the shower's drops falling.
#include <benchmark/benchmark.h>

#include "bench/home_world.hpp"
#include <unistd.h>

#include <filesystem>

#include "game/character/lib_character.hpp"
#include "game/core/settings.hpp"
#include "game/home/inventory/bathroom_objects.hpp"
#include "game/home/rooms/home_room.hpp"
#include "game/state/lib_database.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/app/loop.hpp"
#include "platform/app/runtime.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"

namespace {

using Json = nlohmann::json;
namespace inv = home_lib_inventory;
namespace pp = platform::particles;

struct Home : HomeWorld {
  Home() : HomeWorld("care") {
    lib_character::install_animation_tables();
  }
  // Makes a room scene by hand, without the scene manager. The caller therefore has to call
  // create, show, hide and destroy itself, in that order where it uses them.
  std::shared_ptr<home_rooms::RoomScene> scene(const home_rooms::RoomDef& def) {
    auto s = std::make_shared<home_rooms::RoomScene>(def);
    s->name = def.scene_name;
    s->view = platform::display::new_group(nullptr);
    return s;
  }
};

void BM_BuildKitchenToShown(benchmark::State& state) {
  Home home;
  for (auto _ : state) {
    auto s = home.scene(home_rooms::kitchen_def());
    s->create(Json::object());
    s->show("will", Json::object());
    s->show("did", Json::object());
    // Taking the room down is not timed. Removing the view as well keeps the rooms of earlier
    // passes from piling up.
    state.PauseTiming();
    s->hide("will");
    s->destroy();
    s->view->remove_self();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildKitchenToShown)->Unit(benchmark::kMillisecond);

void BM_KitchenFrame(benchmark::State& state) {
  Home home;
  auto s = home.scene(home_rooms::kitchen_def());
  s->create(Json::object());
  // Sixty frames pass before the timing starts, so work left over from building the room stays out
  // of the measured ones.
  for (int i = 0; i < 60; ++i) home.loop.frame();
  for (auto _ : state) home.loop.frame();
  s->destroy();
}
BENCHMARK(BM_KitchenFrame)->Unit(benchmark::kMillisecond);

void BM_BathroomFrameWithSmellFliesBubblesAndDrops(benchmark::State& state) {
  Home home;
  auto s = home.scene(home_rooms::bathroom_def());
  s->create(Json::object());
  // Either cast gives null if the item is missing or of another type; the run then goes on without
  // that effect.
  auto toilet = std::dynamic_pointer_cast<inv::Toilet>(s->room->item("toilet"));
  auto bath = std::dynamic_pointer_cast<inv::Bath>(s->room->item("bath"));
  if (toilet) toilet->smell(true);
  if (bath) bath->activate(true);
  if (auto pet = s->room->pet()) {
    auto layer = s->room->layer("character");
    // The bubbles are placed in the character layer from the pet's own position, so a pet at y 250
    // gets them at 170. The drops below name no layer and take fixed numbers instead.
    pet->play_any_particles("BubbleEmitter", pet->x, pet->y - 80, layer);
    pet->play_any_particles("DropsEmitter", 0.0f, -40.0f);
    // Looping keeps the bubbles coming through the warm-up and however many frames are measured.
    // The emitter is looked up by the name the pet gives it.
    if (auto e = pp::find_emitter(pet->emitter_name("BubbleEmitter"))) e->loop = true;
  }
  for (int i = 0; i < 120; ++i) home.loop.frame();  // every effect up to speed
  for (auto _ : state) home.loop.frame();
  // Read before the room is destroyed, so it shows how many particles were alive at the end of the
  // measured frames and whether the effects really ran.
  state.counters["live"] = static_cast<double>(pp::live_count());
  s->destroy();
}
BENCHMARK(BM_BathroomFrameWithSmellFliesBubblesAndDrops)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
