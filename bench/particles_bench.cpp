// One frame of the particle update with 5,000 live particles from 10 emitters.
#include <benchmark/benchmark.h>

#include "platform/display/stage.hpp"
#include "platform/particles/particles.hpp"

namespace pp = platform::particles;
namespace pd = platform::display;

static void BM_ParticleFrame(benchmark::State& state) {
  pp::cleanup();
  pp::reset_last_frame_time();
  pd::stage().reset();
  auto group = pd::new_group();
  double now = 0;
  // Gives the particle clock its starting point at 0, so the first timed update covers one frame
  // of about 16.7 ms.
  pp::update(now);
  for (int i = 0; i < 10; ++i) {
    std::string n = std::to_string(i);
    pp::TypeSettings s;
    s.velocityStart = 20;
    s.velocityVariation = 20;
    s.velocityChange = -0.1f;
    s.directionVariation = 360;
    s.weight = 0.001f;
    s.alphaStart = 0.5f;
    s.fadeInSpeed = 0.5f;
    s.fadeOutSpeed = -0.1f;
    // This delay and the huge lifeTime below, with killing outside the screen turned off, keep
    // particles from dying during the run, so the load stays constant.
    s.fadeOutDelay = 1e9f;
    s.scaleStart = 0.5f;
    s.scaleInSpeed = 0.01f;
    s.rotationChange = 30;
    s.lifeTime = 1e12;
    s.killOutsideScreen = false;
    s.emissionShape = pp::Shape::Disc;
    s.emissionRadius = 30;
    s.wander = i % 2 == 0;
    pp::create_type("P" + n, s);
    auto e = pp::create_emitter("E" + n, 48.0f * i, 160);
    group->insert(e);
    // Ten emitters with 500 particles each give the 5,000.
    e->attach("P" + n, 500, 0);
    e->start(true);
  }
  pp::step();
  for (auto _ : state) {
    now += 1000.0 / 60.0;
    pp::update(now);
  }
  // Read before cleanup, which would clear the particles being counted.
  state.counters["live"] = static_cast<double>(pp::live_count());
  pp::cleanup();
}
BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
