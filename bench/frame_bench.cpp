// One frame of the main loop (timers, transitions, per-frame event, draw list,
// null renderer) over a tree of N nodes with 300 running transitions and 100
// timers.
#include <benchmark/benchmark.h>

#include "platform/anim/anim.hpp"
#include "platform/app/loop.hpp"
#include "platform/app/runtime.hpp"
#include "platform/display/draw_list.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"

namespace {
void BM_Frame(benchmark::State& state) {
  using namespace platform;
  app::reset_platform();
  app::Loop loop;
  loop.init_null();
  app::wire_platform(loop);
  const int nodes = static_cast<int>(state.range(0));
  std::vector<display::NodePtr> all;
  auto root = display::new_group();
  display::NodePtr group = root;
  for (int i = 0; i < nodes; ++i) {
    if (i % 50 == 0) group = display::new_group(root.get());
    auto r = display::new_rect(group.get(), static_cast<float>(i % 480), static_cast<float>((i / 480) % 320), 8, 8);
    r->fill = display::Paint::solid({0.5f, 0.5f, 0.5f, 1});
    all.push_back(r);
  }
  for (int i = 0; i < 300; ++i)
    anim::transitions().to(all[static_cast<size_t>(i * 7) % all.size()],
                           {.time = 1e9, .iterations = 0, .props = {{"x", 400}, {"alpha", 0.5}}});
  int fired = 0;
  for (int i = 0; i < 100; ++i) anim::timers().perform_with_delay(16 + i % 5, [&](anim::TimerEvent&) { ++fired; }, 0);
  for (auto _ : state) {
    loop.frame();
    benchmark::DoNotOptimize(loop.last_draw_list().indices.size());
  }
  state.counters["nodes"] = nodes;
  app::reset_platform();
}
// The draw list of groups nested N deep, each anchoring its children (a
// rectangle and the next group), the way a HUD stacks panels.
void BM_NestedAnchors(benchmark::State& state) {
  using namespace platform;
  auto root = std::make_shared<display::Node>(display::Node::Kind::Group);
  display::Node* level = root.get();
  for (int i = 0; i < state.range(0); ++i) {
    auto g = std::make_shared<display::Node>(display::Node::Kind::Group);
    g->anchorChildren = true;
    g->x = 4;
    g->rotation = static_cast<float>(i % 3);
    level->insert(g);
    auto r = display::new_rect(g.get(), static_cast<float>(i), 0, 20.0f + static_cast<float>(i), 10);
    r->fill = display::Paint::solid({0.5f, 0.5f, 0.5f, 1});
    level = g.get();
  }
  display::DrawList list;
  for (auto _ : state) {
    list.clear();
    list.build(*root);
    benchmark::DoNotOptimize(list.indices.size());
  }
}
}  // namespace

BENCHMARK(BM_Frame)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NestedAnchors)->Arg(8)->Arg(16)->Arg(20)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
