// Cost of one physics frame (display -> bodies, step, events, bodies ->
// display) with a pile of boxes and balls settling on a floor, and with the
// same number of bodies moved by hand every frame. Every measured batch
// starts from a freshly built world (built untimed), so the figure is that of
// the same 60 frames however many batches run; "frame" is the time of one.
#include <benchmark/benchmark.h>

#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/log/log.hpp"
#include "platform/physics/physics.hpp"

namespace {

namespace display = platform::display;
namespace physics = platform::physics;

std::vector<display::NodePtr> build(int count, int& contacts) {
  auto& w = physics::world();
  w.reset();
  display::stage().reset();
  w.start();
  std::vector<display::NodePtr> nodes;
  auto floor = display::new_rect(nullptr, 240, 330, 2000, 20);
  physics::BodyDef fd;
  fd.type = physics::BodyType::Static;
  w.add_body(floor, fd);
  for (int i = 0; i < count; ++i) {
    auto n = display::new_rect(nullptr, 20 + (i * 37) % 440, 300 - (i / 12) * 22, 16, 16);
    physics::BodyDef def;
    physics::FixtureDef f;
    f.shape = i % 2 ? physics::Shape::circle(8) : physics::Shape::box(16, 16);
    def.fixtures = {f};
    w.add_body(n, def);
    nodes.push_back(n);
  }
  w.add_collision_listener([&contacts](const physics::Collision&) { ++contacts; });
  return nodes;
}

constexpr int kBatch = 60;

benchmark::Counter per_frame() {
  return benchmark::Counter(kBatch, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PileFrame(benchmark::State& state) {
  platform::log::set_echo(false);
  auto& w = physics::world();
  int contacts = 0, counted = 0;
  for (auto _ : state) {
    state.PauseTiming();
    int settling = 0;
    auto nodes = build(static_cast<int>(state.range(0)), settling);
    for (int i = 0; i < 120; ++i) w.step(1.0 / 60);  // let it settle a little
    const int before = settling;
    state.ResumeTiming();
    for (int i = 0; i < kBatch; ++i) w.step(1.0 / 60);
    state.PauseTiming();
    contacts += settling - before;
    counted += kBatch;
    w.reset();
    state.ResumeTiming();
  }
  state.counters["frame"] = per_frame();
  state.counters["events/frame"] = counted ? static_cast<double>(contacts) / counted : 0;
}
BENCHMARK(BM_PileFrame)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_MovedByHandFrame(benchmark::State& state) {
  platform::log::set_echo(false);
  auto& w = physics::world();
  for (auto _ : state) {
    state.PauseTiming();
    int contacts = 0;
    auto nodes = build(static_cast<int>(state.range(0)), contacts);
    w.set_gravity(0, 0);
    state.ResumeTiming();
    float dx = 1;
    for (int i = 0; i < kBatch; ++i) {
      for (auto& n : nodes) n->x += dx;
      dx = -dx;
      w.step(1.0 / 60);
    }
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
  }
  state.counters["frame"] = per_frame();
}
BENCHMARK(BM_MovedByHandFrame)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
