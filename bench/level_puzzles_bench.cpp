// One frame of two of the heaviest puzzle boards: the hard jigsaw (25
// masked pieces with their outlines at the sides, the hint's faint picture
// and 25 outlines under them) and a 7 x 7 free-flow board whose every line
// is joined, so that every cell and every joint glows and pulses. Each
// frame is the whole loop step (timers, transitions, per-frame listeners,
// draw list, renderer); the target is under 5 % of a 16.7 ms frame on one
// core. The GL variants draw on the headless software renderer and are
// timed on the wall clock.
#include <benchmark/benchmark.h>

#include "bench/minigame_world.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "game/minigames/puzzle/jigsaw.hpp"
#include "game/minigames/puzzle/minigame_free_flow.hpp"
#include "game/minigames/puzzle/minigame_jigsaw_puzzle.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"
#include "tests/support/free_flow_solver.hpp"

namespace ff = minigame_free_flow;

namespace {

lib_object::ObjectPtr game_object() {
  auto* s = dynamic_cast<minigame_scene_template::MinigameScene*>(platform::scene::current());
  return s ? s->game.object : nullptr;
}

void press(MinigameWorld& w, const std::string& name) {
  auto n = platform::display::stage().root().find(name);
  if (!n) return;
  auto b = n->content_bounds();
  const float x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
  platform::input::touch("began", x, y, 1, 0);
  w.loop.frame();
  platform::input::touch("ended", x, y, 1, 0);
  w.loop.frame();
}

void BM_HardJigsawFrame(benchmark::State& state) {
  MinigameWorld w("jigsaw", state.range(0) != 0);
  if (state.range(0) && !w.gl) {
    state.SkipWithError("no GL renderer here");
    return;
  }
  platform::scene::goto_scene("minigame_jigsaw_puzzle");
  for (int i = 0; i < 30; ++i) w.loop.frame();
  minigame_jigsaw_puzzle::panel_of(game_object())->set_difficulty(3);
  press(w, "play_button");
  for (int i = 0; i < 240; ++i) w.loop.frame();
  press(w, "button_hint");
  for (int i = 0; i < 30; ++i) w.loop.frame();
  for (auto _ : state) w.loop.frame();
  state.counters["pieces"] = static_cast<double>(jigsaw::pieces().size());
}

// Every board up to the first 7 x 7 one solved through the rules; that one
// solved too, and measured while its glows pulse (the next board comes
// after 1 s, so the frames stay within it).
void BM_FreeFlowGlowFrame(benchmark::State& state) {
  MinigameWorld w("free-flow", state.range(0) != 0);
  if (state.range(0) && !w.gl) {
    state.SkipWithError("no GL renderer here");
    return;
  }
  platform::scene::goto_scene("minigame_free_flow");
  for (int i = 0; i < 30; ++i) w.loop.frame();
  auto solve = [&] {
    ff::Flow& f = *ff::flow_of(game_object());
    test_support::FlowGrid grid(f.side(), std::vector<int>(f.side()));
    for (int r = 1; r <= f.side(); ++r)
      for (int c = 1; c <= f.side(); ++c) grid[r - 1][c - 1] = f.head(r, c);
    for (auto& [colour, path] : test_support::FlowSolver(grid).solve()) {
      f.begin(path.front().first + 1, path.front().second + 1);
      for (auto [r, c] : path) f.move(r + 1, c + 1);
    }
  };
  for (int board = 1; board < 15 && ff::flow_of(game_object())->side() < 7; ++board) {
    solve();
    for (int i = 0; i < 120; ++i) w.loop.frame();
  }
  solve();
  for (int i = 0; i < 15; ++i) w.loop.frame();  // every glow lit
  for (auto _ : state) w.loop.frame();
  state.counters["side"] = ff::flow_of(game_object())->side();
}

}  // namespace

BENCHMARK(BM_HardJigsawFrame)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HardJigsawFrame)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(200);
BENCHMARK(BM_FreeFlowGlowFrame)->Arg(0)->Unit(benchmark::kMicrosecond)->Iterations(40);
BENCHMARK(BM_FreeFlowGlowFrame)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(40);
BENCHMARK_MAIN();
