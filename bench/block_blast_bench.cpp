// Block blast inside a touch: a deal with the two-step help search on a
// 40-block board, and one preview update (a move of the dragged shape onto
// a new target: candidates, fit, ghosts, line check, bands and overlays).
// Both run inside a touch event; each should stay well under 1 ms.
#include <benchmark/benchmark.h>

#include "bench/minigame_world.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "game/minigames/puzzle/minigame_block_blast.hpp"
#include "platform/input/touch.hpp"
#include "platform/scene/scene.hpp"

namespace bb = minigame_block_blast;

namespace {

// 40 blocks, no full line and no line one shape can finish, so the search
// runs its chain step over the whole catalogue.
bb::Board forty_blocks() {
  bb::Board b;
  int n = 0;
  for (int r = 1; r <= 8 && n < 40; ++r)
    for (int c = 1; c <= 8 && n < 40; ++c)
      if ((r + c) % 4 != 0 && c != 8) b.set(r, c, 1 + (r + c) % 8), ++n;
  return b;
}

void BM_DealWithHelpDepth2(benchmark::State& state) {
  globals().random.seed(3);
  for (auto _ : state) {
    bb::Rules r;
    r.board = forty_blocks();
    r.shape_id = 450;  // every group on offer
    benchmark::DoNotOptimize(r.check_for_forced_shape(2));
    benchmark::DoNotOptimize(r.init(false));
  }
  bb::Rules r;
  r.board = forty_blocks();
  state.counters["blocks"] = r.board.num_blocks();
}


void BM_PreviewUpdate(benchmark::State& state) {
  MinigameWorld w("block-blast");
  platform::scene::goto_scene("minigame_block_blast");
  for (int i = 0; i < 30; ++i) w.loop.frame();
  auto* scene = dynamic_cast<minigame_scene_template::MinigameScene*>(platform::scene::current());
  auto game = scene->game.object;
  auto* rules = bb::rules_of(game);
  rules->board = forty_blocks();
  bb::redraw(game);
  bb::deal(game, {3, 3, 3});
  auto g = platform::display::stage().root().find("shape_1");
  auto start = g->parent()->local_to_content(g->x, g->y);
  platform::input::touch("began", start.x, start.y, 1, 0);
  for (int i = 0; i < 30; ++i) w.loop.frame();
  // Two targets a cell apart: every move changes the target and redraws.
  auto [x1, y1] = bb::cell_centre(game, 3, 8);
  auto [x2, y2] = bb::cell_centre(game, 6, 8);
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    const float x = (flip ? x1 : x2) - 35 + 40, y = (flip ? y1 : y2) + 20;
    platform::input::touch("moved", x, y, 1, 0);
  }
  platform::input::touch("ended", x1, y1, 1, 0);
}

}  // namespace

BENCHMARK(BM_DealWithHelpDepth2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PreviewUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
