// The four-in-a-row computer's move at hard: from the opening (a first
// move off the centre, so it searches) and from a crowded mid-game.
// Target: under 2 ms a move.
#include <benchmark/benchmark.h>

#include "game/core/globals.hpp"
#include "game/minigames/versus/fir_ai.hpp"

namespace {

void setup(std::initializer_list<int> columns) {
  fir_ai::init({}, 3);
  int p = 1;
  for (int c : columns) {
    fir_ai::drop_piece(p, c);
    p = p == 1 ? 2 : 1;
  }
}

void run(benchmark::State& state, std::initializer_list<int> columns) {
  globals().random.seed(3);
  for (auto _ : state) {
    state.PauseTiming();
    setup(columns);
    state.ResumeTiming();
    // The first three moves of a match search at full depth.
    benchmark::DoNotOptimize(fir_ai::calc_move(2));
  }
}

void BM_HardFromOpening(benchmark::State& state) { run(state, {3}); }
void BM_HardCrowdedMidGame(benchmark::State& state) { run(state, {4, 4, 3, 5, 5, 3, 2, 6, 6, 4, 3, 2, 1, 7, 7, 1}); }

BENCHMARK(BM_HardFromOpening)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HardCrowdedMidGame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
