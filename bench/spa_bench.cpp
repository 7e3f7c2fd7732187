// The spa: one frame of the reception with every item, the pet and the
// receptionist and the camera following; one tool move in the dentist over
// eighteen targets and one in the face care over ten.
#include <benchmark/benchmark.h>

#include "bench/home_world.hpp"
#include "game/character/lib_character.hpp"
#include "game/spa/spa_dentist.hpp"
#include "game/spa/spa_face.hpp"
#include "game/spa/spa_reception.hpp"
#include "platform/input/touch.hpp"
#include "platform/scene/scene.hpp"

namespace {

struct Spa : HomeWorld {
  Spa() : HomeWorld("spa") {
    lib_character::install_animation_tables();
    spa_reception::register_scenes();
  }
};

void BM_ReceptionFrame(benchmark::State& state) {
  Spa spa;
  platform::scene::goto_scene("spa_reception");
  for (int i = 0; i < 600; ++i) spa.loop.frame();  // walked in, greeted
  auto* sc = dynamic_cast<spa_reception::ReceptionScene*>(platform::scene::current());
  if (!sc || !sc->pet()) {
    state.SkipWithError("no reception");
    return;
  }
  for (auto _ : state) spa.loop.frame();
  state.counters["items"] = static_cast<double>(sc->room->items->size());
}
BENCHMARK(BM_ReceptionFrame)->Unit(benchmark::kMillisecond);

// The pick held over the mouth with every target drawn: each move runs the
// cleaning pass of its kind over the targets of the room.
void BM_DentistMoveOverEighteenTargets(benchmark::State& state) {
  Spa spa;
  platform::scene::goto_scene("spa_dentist");
  for (int i = 0; i < 150; ++i) spa.loop.frame();
  auto* sc = dynamic_cast<spa_rooms::SpaRoomScene*>(platform::scene::current());
  auto* game = sc ? dynamic_cast<spa_dentist::Dentist*>(sc->game.get()) : nullptr;
  if (!game) {
    state.SkipWithError("no dentist");
    return;
  }
  // Eighteen targets: the most a draw makes (6 stains, 6 yellow, 4 dirt, tongue, breath).
  game->targets.clear();
  game->needed_progress = 0;
  const int counts[] = {6, 6, 4, 1, 1};
  int k = 0;
  for (const auto& kind : spa_dentist::target_kinds()) {
    for (int i = 0; i < counts[k] && i < static_cast<int>(kind.slots.size()); ++i) {
      auto t = kind.slots[static_cast<std::size_t>(i)];
      if (t.attachment.empty()) t.attachment = "d_stain1";
      game->targets[kind.kind].push_back(t);
      game->character->add_attachment(t.slot, t.attachment);
      ++game->needed_progress;
    }
    ++k;
  }
  spa.loop.frame();
  auto t = game->tool("whitener");
  const auto c = t->parent()->local_to_content(t->x, t->y - 20);
  platform::input::touch("began", c.x, c.y, 7, spa.loop.now_ms());
  for (int i = 0; i < 30; ++i) spa.loop.frame();
  float x = 150, y = 230;
  for (auto _ : state) {
    x = x > 170 ? 130 : x + 1;
    platform::input::touch("moved", x, y, 7, spa.loop.now_ms());
  }
  state.counters["targets"] = static_cast<double>(game->remaining());
  platform::input::touch("ended", x, y, 7, spa.loop.now_ms());
}
BENCHMARK(BM_DentistMoveOverEighteenTargets)->Unit(benchmark::kMicrosecond);

// The roller held beside the face: each move walks all ten mask targets
// (none is in reach, so the walk never stops early).
void BM_FaceCareMoveOverTenTargets(benchmark::State& state) {
  Spa spa;
  platform::scene::goto_scene("spa_facecare");
  for (int i = 0; i < 150; ++i) spa.loop.frame();
  auto* sc = dynamic_cast<spa_rooms::SpaRoomScene*>(platform::scene::current());
  auto* game = sc ? dynamic_cast<spa_face::FaceCare*>(sc->game.get()) : nullptr;
  if (!game || !game->character) {
    state.SkipWithError("no face care");
    return;
  }
  auto t = game->tool("roller");
  const auto c = t->local_to_content(0, -60);
  platform::input::touch("began", c.x, c.y, 7, spa.loop.now_ms());
  for (int i = 0; i < 30; ++i) spa.loop.frame();
  float x = 150, y = 120;
  for (auto _ : state) {
    x = x > 170 ? 130 : x + 1;
    platform::input::touch("moved", x, y, 7, spa.loop.now_ms());
  }
  state.counters["targets"] = static_cast<double>(game->targets.size());
  platform::input::touch("ended", x, y, 7, spa.loop.now_ms());
}
BENCHMARK(BM_FaceCareMoveOverTenTargets)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
