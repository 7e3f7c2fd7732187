// One frame of the animation layer under a busy room: 300 running
// transitions and 100 timers on plain game objects.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/anim/anim.hpp"

namespace anim = platform::anim;

static void BM_AnimFrame(benchmark::State& state) {
  anim::Timers timers;
  anim::Transitions transitions;
  std::vector<std::shared_ptr<anim::Fields>> targets;
  const char* easings[] = {"linear", "outQuad", "inOutSine", "outBack", "outElastic", "continuousLoop"};
  for (int i = 0; i < 100; ++i) {
    auto f = std::make_shared<anim::Fields>();
    f->values = {{"x", 0}, {"y", 0}, {"alpha", 1}, {"ticks", 0}};
    targets.push_back(f);
  }
  for (int i = 0; i < 300; ++i) {
    const char* key = i % 3 == 0 ? "x" : i % 3 == 1 ? "y" : "alpha";
    // Three consecutive transitions share a target but drive different fields: i = 0, 1 and 2 take
    // x, y and alpha of object 0. Durations run from 400 to 699 ms, so the ends are spread out.
    transitions.to(targets[i / 3], {.time = 400.0 + i, .easing = easings[i % 6], .iterations = 0,
                                    .props = {{key, 100.0 + i}}});
  }
  for (int i = 0; i < 100; ++i) {
    // The weak pointer keeps the timer's callback from owning its target.
    std::weak_ptr<anim::Fields> w = targets[i];
    // At 60 frames a second the 1 ms timers are due every frame, the 50 ms ones about every third.
    timers.perform_with_delay(i % 2 ? 1 : 50, [w](anim::TimerEvent& e) {
      if (auto f = w.lock()) f->values["ticks"] = e.count;
    }, 0);
  }
  double now = 0;
  for (auto _ : state) {
    // A simulated clock in milliseconds, so each pass advances one frame whatever the machine's
    // speed.
    now += 1000.0 / 60;
    timers.update(now);
    transitions.update(now);
  }
  // Read after the last frame, these show whether the full load was still running.
  state.counters["transitions"] = static_cast<double>(transitions.running_count());
  state.counters["timers"] = static_cast<double>(timers.running_count());
}
BENCHMARK(BM_AnimFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
