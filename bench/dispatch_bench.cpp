// A steady frame of a scene whose objects listen to the per-frame event:
// the full loop (timers, transitions, the three per-frame dispatches, draw
// list, null renderer) with N enterFrame listeners that each move a node.
// A malloc hook counts the main thread's allocations in the measured frames:
// "allocs/frame" must read 0.
#include <benchmark/benchmark.h>
#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <vector>

#include "platform/app/loop.hpp"
#include "platform/app/runtime.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
}

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocs{0};
pthread_t g_main;

void count() {
  if (g_counting.load(std::memory_order_relaxed) && pthread_equal(pthread_self(), g_main)) ++g_allocs;
}
}  // namespace

extern "C" {
void* malloc(std::size_t n) {
  count();
  return __libc_malloc(n);
}
void* calloc(std::size_t a, std::size_t b) {
  count();
  return __libc_calloc(a, b);
}
void* realloc(void* p, std::size_t n) {
  count();
  return __libc_realloc(p, n);
}
}

namespace {

void BM_SteadyFrameWithListeners(benchmark::State& state) {
  using namespace platform;
  app::reset_platform();
  app::Loop loop;
  loop.init_null();
  app::wire_platform(loop);
  auto root = display::new_group();
  std::vector<display::NodePtr> nodes;
  std::vector<input::ListenerId> ids;
  for (int i = 0; i < state.range(0); ++i) {
    auto r = display::new_rect(root.get(), static_cast<float>(i % 300), static_cast<float>(i / 300 * 10), 8, 8);
    r->fill = display::Paint::solid({0.5f, 0.5f, 0.5f, 1});
    std::weak_ptr<display::Node> weak = r;
    ids.push_back(input::bus().add("enterFrame", [weak](const input::Json& e) {
      if (auto n = weak.lock()) n->rotation = static_cast<float>(e["time"].get<double>() * 0.01);
      return false;
    }));
    nodes.push_back(std::move(r));
  }
  for (int i = 0; i < 10; ++i) loop.frame();  // buffers reach their steady size
  g_main = pthread_self();
  g_allocs = 0;
  long frames = 0;
  for (auto _ : state) {
    g_counting = true;
    loop.frame();
    g_counting = false;
    ++frames;
  }
  state.counters["allocs/frame"] = static_cast<double>(g_allocs.load()) / static_cast<double>(frames);
  for (auto id : ids) input::bus().remove(id);
  app::reset_platform();
}

}  // namespace

BENCHMARK(BM_SteadyFrameWithListeners)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
