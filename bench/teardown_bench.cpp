// A scene tearing down thousands of objects in one frame: each of N
// listeners, timers, transitions and children goes one by one, the way the
// objects that own them are destroyed. Built anew (untimed) for every batch.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/anim/anim.hpp"
#include "platform/display/node.hpp"
#include "platform/input/event_bus.hpp"

namespace {

namespace anim = platform::anim;
namespace display = platform::display;
namespace input = platform::input;

// The bus and its ids are built with the clock paused, so the timed span is the n remove calls
// plus one count.
void BM_RemoveListeners(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto bus = std::make_unique<input::EventBus>();
    std::vector<input::ListenerId> ids;
    // Odd i goes to "enterFrame" and even i to "touch": with n = 10000 each event holds 5000
    // listeners.
    for (std::size_t i = 0; i < n; ++i) ids.push_back(bus->add(i % 2 ? "enterFrame" : "touch", [](const input::Json&) { return false; }));
    state.ResumeTiming();
    for (auto id : ids) bus->remove(id);
    benchmark::DoNotOptimize(bus->count("enterFrame"));
    // The emptied bus is destroyed off the clock. Timing has to run again before the loop comes
    // round, because the next pass starts by pausing it.
    state.PauseTiming();
    bus.reset();
    state.ResumeTiming();
  }
}

void BM_CancelTimers(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto timers = std::make_unique<anim::Timers>();
    std::vector<anim::TimerHandle> handles;
    // Nothing steps these timers, so no callback runs before the handles cancel them.
    for (std::size_t i = 0; i < n; ++i) handles.push_back(timers->perform_with_delay(100, [](anim::TimerEvent&) {}, 0));
    state.ResumeTiming();
    for (auto& h : handles) h.cancel();
    benchmark::DoNotOptimize(timers->running_count());
    state.PauseTiming();
    handles.clear();
    timers.reset();
    state.ResumeTiming();
  }
}

void BM_CancelTransitionsByTarget(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto transitions = std::make_unique<anim::Transitions>();
    std::vector<std::shared_ptr<anim::Fields>> targets;
    for (std::size_t i = 0; i < n; ++i) {
      auto f = std::make_shared<anim::Fields>();
      f->values = {{"x", 0}};
      // The target is shared with the transition first and moved into targets afterwards; the
      // other order would pass an empty pointer.
      transitions->to(f, {.time = 1000, .props = {{"x", 100}}});
      targets.push_back(std::move(f));
    }
    state.ResumeTiming();
    // Cancelling goes by the target object, not by a handle, so each call has to find the
    // transitions that belong to it.
    for (auto& t : targets) transitions->cancel(*t);
    benchmark::DoNotOptimize(transitions->running_count());
    state.PauseTiming();
    transitions.reset();
    targets.clear();
    state.ResumeTiming();
  }
}

// The returned vector shares ownership of the children, so a child stays alive while it leaves its
// parent and its destruction falls outside the timed loop.
std::vector<display::NodePtr> children_of(const display::NodePtr& parent, std::size_t n) {
  std::vector<display::NodePtr> kids;
  for (std::size_t i = 0; i < n; ++i) {
    auto c = std::make_shared<display::Node>();
    parent->insert(c);
    kids.push_back(std::move(c));
  }
  return kids;
}

// N children of one parent, each in turn leaving or coming to the front.
template <class Op>
void each_child(benchmark::State& state, Op op) {
  const auto n = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto parent = std::make_shared<display::Node>();
    auto kids = children_of(parent, n);
    state.ResumeTiming();
    // kids is a separate list, so op may reorder or shrink the parent's children without
    // disturbing this loop.
    for (auto& k : kids) op(*k);
    benchmark::DoNotOptimize(parent->children().size());
    state.PauseTiming();
    kids.clear();
    parent.reset();
    state.ResumeTiming();
  }
}

void BM_RemoveChildren(benchmark::State& state) {
  each_child(state, [](display::Node& n) { n.remove_self(); });
}

void BM_ChildrenToFront(benchmark::State& state) {
  each_child(state, [](display::Node& n) { n.to_front(); });
}

}  // namespace

// Two sizes show how the cost grows: from 10000 to 16384 linear work takes about 1.64 times as
// long, quadratic work about 2.68 times.
BENCHMARK(BM_RemoveListeners)->Arg(10000)->Arg(16384)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CancelTimers)->Arg(10000)->Arg(16384)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CancelTransitionsByTarget)->Arg(10000)->Arg(16384)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveChildren)->Arg(10000)->Arg(16384)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChildrenToFront)->Arg(10000)->Arg(16384)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
