// The game binary as a scripted run plays it: a minute of the living room
// headless with the null renderer (how long the minute takes to compute),
// and a long headless GL run (the peak memory, which must not grow with the
// number of frames). Each iteration starts the binary on a fresh home folder.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/game_run.hpp"

namespace {

// A minute of play once the living room shows: 3,600 frames.
void BM_MinuteOfLivingRoomNullRenderer(benchmark::State& state) {
  for (auto _ : state) {
    game_run::Outcome c =
        game_run::run({"--headless", "--null-renderer"}, "at 0 wait-scene home_livingroom 900\nat 3600 quit\n");
    if (!c.ok) state.SkipWithError("the run failed");
    state.SetIterationTime(c.seconds);
    state.counters["peak_MiB"] = c.peak_mib;
  }
}
BENCHMARK(BM_MinuteOfLivingRoomNullRenderer)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

// The peak memory of headless GL runs of growing length; steady when the
// frames in flight are bounded.
void BM_HeadlessGlFrames(benchmark::State& state) {
  for (auto _ : state) {
    game_run::Outcome c = game_run::run({"--headless", "--frames", std::to_string(state.range(0))});
    if (!c.ok) state.SkipWithError("the run failed");
    state.SetIterationTime(c.seconds);
    state.counters["peak_MiB"] = c.peak_mib;
  }
}
BENCHMARK(BM_HeadlessGlFrames)->Arg(300)->Arg(1200)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
