// The spa: one frame of the reception with every item, the pet and the
// receptionist and the camera following; one tool move in the dentist over
// eighteen targets and one in the face care over ten; a nail-studio frame
// with both particle checks over 500 particles.
#include <benchmark/benchmark.h>

#include "bench/home_world.hpp"
#include "game/character/lib_character.hpp"
#include "game/spa/spa_dentist.hpp"
#include "game/effects/lib_particles.hpp"
#include "game/spa/spa_face.hpp"
#include "game/spa/spa_nails.hpp"
#include "game/spa/spa_reception.hpp"
#include "platform/input/touch.hpp"
#include "platform/particles/particles.hpp"
#include "platform/scene/scene.hpp"

namespace {

namespace pp = platform::particles;
namespace lp = lib_particles;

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

// The nail studio: one frame of the last step while the glitter and the
// polish are watched, over 500 live particles of the watched kinds.
// Half the particles are glitter in the air away from the nails (none
// lands, so each frame looks at every one), half are polish blobs lying on
// a nail (left alone): the checks scan all 500 every frame and change nothing.
void BM_NailStudioFrameWithBothChecksOver500Particles(benchmark::State& state) {
  Spa spa;
  platform::scene::goto_scene("spa_nails");
  for (int i = 0; i < 90; ++i) spa.loop.frame();
  auto* sc = dynamic_cast<spa_rooms::SpaRoomScene*>(platform::scene::current());
  auto* game = sc ? dynamic_cast<spa_nail::NailStudio*>(sc->game.get()) : nullptr;
  if (!game) {
    state.SkipWithError("no nail studio");
    return;
  }
  game->goto_step(5);
  game->reset_paws();  // the paws hold still: the blobs stay on their nail
  for (int i = 0; i < 90; ++i) spa.loop.frame();
  auto drag = (*game->layers)["drag"], character = (*game->layers)["character"];
  lp::nail_polish_particles({.x = 240, .y = 100, .group = character, .particles_group = character, .particle_id = "1",
                             .particle_data = lp::image_data{{"images/spa/nails_scene/step3/particle1.png"}, 20, 20}});
  while (pp::live_count() < 500) {
    lp::nail_glitter_particles({.play = true, .one_shot = true, .particle_id = "1"});
    lp::nail_polish_particles({.play = true, .one_shot = true, .particle_id = "1"});
    pp::step();
  }
  auto nail = game->nail("paw_left", "nail_2");
  const auto on_nail = nail->local_to_content(0, 20);
  int glitter = 0, polish = 0;
  pp::for_each_particle([&](pp::Particle& p) {
    p.vx = p.vy = 0;
    p.weight = 0;
    p.dies = p.fadeOutStart = p.scaleOutStart = 1e12;
    p.fadeOutStart = 1e12 + 1;  // neither landed nor dripping
    if (p.type_name() == "P_NAIL_GLITTER_PARTICLES_1") {
      const auto l = drag->content_to_local(240, 300);
      p.x = l.x;
      p.y = l.y;
      ++glitter;
    } else if (p.type_name() == "P_NAIL_POLISH_PARTICLES_1") {
      const auto l = character->content_to_local(on_nail.x, on_nail.y);
      p.x = l.x;
      p.y = l.y;
      ++polish;
    }
  });
  game->watch_glitter(1);
  game->watch_polish(1);
  for (auto _ : state) spa.loop.frame();
  state.counters["glitter"] = glitter;
  state.counters["polish"] = polish;
  state.counters["live"] = static_cast<double>(pp::live_count());
}
// Half a minute of frames: long enough to time, short of what the particles live.
BENCHMARK(BM_NailStudioFrameWithBothChecksOver500Particles)->Unit(benchmark::kMillisecond)->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();
