// One frame of an air hockey match against the hard computer: the puck
// driven across the rink, the computer chasing it, the follow particles,
// the physics step and the drawing on the null renderer. Target: under 2 ms
// a frame.
#include <benchmark/benchmark.h>

#include "bench/minigame_world.hpp"
#include "game/minigames/hockey/minigame_air_hockey.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "game/minigames/versus/setup_panel.hpp"
#include "platform/physics/physics.hpp"

namespace {

namespace ah = minigame_air_hockey;

void BM_MatchFrame(benchmark::State& state) {
  MinigameWorld w("air-hockey");
  versus::Settings s;
  s.difficulty = 3;
  versus::save_settings(ah::kSettingsFile, s);
  platform::scene::goto_scene("minigame_air_hockey");
  for (int i = 0; i < 10; ++i) w.loop.frame();
  auto* scene = dynamic_cast<minigame_scene_template::MinigameScene*>(platform::scene::current());
  auto game = scene ? std::dynamic_pointer_cast<ah::AirHockey>(scene->game.object) : nullptr;
  if (!game) {
    state.SkipWithError("no game");
    return;
  }
  game->button_handler({"button_play", s.to_json(), nullptr, true});
  for (int i = 0; i < 10; ++i) w.loop.frame();
  std::size_t frames = 0;
  int goals = 0;
  for (auto _ : state) {
    // Every second a fresh shot across the rink, so the puck keeps moving,
    // bouncing and drawing the computer after it; the match never ends.
    if (frames++ % 60 == 0) {
      auto& m = ah::match();
      goals += m.player1_score + m.player2_score;
      m.player1_score = m.player2_score = 0;
      if (auto b = game->ball(); b && !b->is_dieing)
        if (auto body = b->body()) body->set_linear_velocity(frames % 120 ? -700.f : 700.f, 350.f);
    }
    w.loop.frame();
    benchmark::DoNotOptimize(w.loop.last_draw_list().indices.size());
  }
  state.counters["goals"] = goals;
  state.counters["running"] = platform::physics::world().running();
  state.counters["bodies"] = static_cast<double>(platform::physics::world().body_count());
}

}  // namespace

BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
