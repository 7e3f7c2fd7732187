/*
 * Checks how transitions move numeric properties of a target over made-up clock times. A
 * transition is started with its parameters; update then waits out the delay, reads the start
 * values, applies the easing and calls back at the end. Transitions step in creation order, and
 * callbacks may start or cancel others during the pass. Targets are reached through a small get
 * and set interface and are not kept alive by the transitions. Each test has its own Transitions
 * object, so the clock and the running list start empty.
 */
#include "platform/anim/transitions.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "platform/log/log.hpp"

namespace anim = platform::anim;
using anim::Animatable;
using anim::Fields;
using anim::TransitionHandle;
using anim::TransitionParams;
using anim::Transitions;

namespace {

// Makes a target from named numbers that the tests can read and change directly. It is returned as
// a shared pointer, and once that pointer is dropped the target is gone for its transitions too.
std::shared_ptr<Fields> fields(std::initializer_list<std::pair<const std::string, double>> values) {
  auto f = std::make_shared<Fields>();
  f->values = values;
  return f;
}

// Knows only "x"; refuses anything else, as a node does with a foreign key.
struct OnlyX : Animatable {
  double x = 0;
  std::optional<double> get_number(std::string_view key) const override {
    if (key == "x") return x;
    return std::nullopt;
  }
  bool set_number(std::string_view key, double value) override {
    // Returning false is how a target refuses a key; the transition is expected to carry on with
    // the others.
    if (key != "x") return false;
    x = value;
    return true;
  }
};

}  // namespace

TEST(Transitions, DefaultsToHalfASecondLinearAndCompletesOnceWithTheTarget) {
  Transitions tr;
  auto f = fields({{"x", 0}});
  int completed = 0;
  std::shared_ptr<Animatable> seen;
  tr.to(f, {.props = {{"x", 100}}, .on_complete = [&](const std::shared_ptr<Animatable>& t) {
              ++completed;
              seen = t;
            }});
  tr.update(250);
  // No time is given, so the default of 500 ms applies and 250 ms is halfway.
  EXPECT_DOUBLE_EQ(f->values["x"], 50);
  tr.update(499);
  EXPECT_EQ(completed, 0);
  tr.update(500);
  EXPECT_EQ(f->values["x"], 100);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(seen, f);
  // An update after the end must not complete the transition a second time.
  tr.update(1000);
  EXPECT_EQ(completed, 1);
}

TEST(Transitions, LastFrameSetsExactlyTheEndValueWhateverTheCurve) {
  for (const auto& name : anim::easing_names()) {
    // This curve ends at the start value, so it cannot land on the target.
    if (name == "continuousLoop") continue;
    Transitions tr;
    auto f = fields({{"a", 0.1}, {"b", 1e6}});
    // Adding the change to the start need not give the target exactly: 1e6 + (-3.3 - 1e6) is off
    // by rounding. The last frame therefore has to write the target value itself.
    tr.to(f, {.time = 333, .easing = name, .props = {{"a", 0.7}, {"b", -3.3}}});
    // The frames step over 333 ms without landing on it, so the end value must come from clamping,
    // not from a lucky frame.
    for (double t = 0; t < 400; t += 1000.0 / 60) tr.update(t);
    tr.update(400);
    EXPECT_EQ(f->values["a"], 0.7) << name;
    EXPECT_EQ(f->values["b"], -3.3) << name;
  }
}

TEST(Transitions, StartValuesAreReadWhenTheDelayEnds) {
  Transitions tr;
  auto f = fields({{"x", 0}});
  std::vector<double> at_start;
  tr.to(f, {.time = 100, .delay = 200, .props = {{"x", 50}},
            .on_start = [&](const std::shared_ptr<Animatable>& t) { at_start.push_back(*t->get_number("x")); }});
  tr.update(100);
  EXPECT_TRUE(at_start.empty());
  // Had the start been read when the transition was made, the value at 250 ms would be 25. Read at
  // 200 ms it is 10, and halfway to 50 gives 30.
  f->values["x"] = 10;  // moved by someone else during the delay
  tr.update(200);
  EXPECT_EQ(at_start, std::vector<double>{10});
  // The frame on which the delay ends has no elapsed time yet, so the value has not moved.
  EXPECT_DOUBLE_EQ(f->values["x"], 10);
  tr.update(250);
  EXPECT_DOUBLE_EQ(f->values["x"], 30);
}

TEST(Transitions, FromStartsAtTheGivenValuesAndReturnsToTheCurrentOnes) {
  Transitions tr;
  auto f = fields({{"alpha", 1}, {"y", 40}});
  // The given values are the starting point and the current ones, 1 and 40, become the targets.
  tr.from(f, {.time = 200, .props = {{"alpha", 0}, {"y", 0}}});
  // An update at time 0 is enough to put the given values in place.
  tr.update(0);
  EXPECT_DOUBLE_EQ(f->values["alpha"], 0);
  EXPECT_DOUBLE_EQ(f->values["y"], 0);
  tr.update(100);
  EXPECT_DOUBLE_EQ(f->values["alpha"], 0.5);
  tr.update(200);
  EXPECT_EQ(f->values["alpha"], 1);
  EXPECT_EQ(f->values["y"], 40);
}

TEST(Transitions, CancelLeavesValuesAndNeverCompletes) {
  Transitions tr;
  auto f = fields({{"x", 0}});
  bool completed = false;
  auto h = tr.to(f, {.time = 100, .props = {{"x", 100}}, .on_complete = [&](auto&) { completed = true; }});
  tr.update(40);
  EXPECT_TRUE(h.cancel());
  EXPECT_FALSE(h.cancel());
  EXPECT_FALSE(h.is_running());
  // This would have been the completing frame.
  tr.update(100);
  tr.update(200);
  EXPECT_FALSE(completed);
  // The value stays where the cancel found it, at 40 of 100, and neither jumps to the end nor goes
  // back.
  EXPECT_DOUBLE_EQ(f->values["x"], 40);
  // A transition cancelled during its delay never starts either.
  bool started = false;
  h = tr.to(f, {.delay = 50, .props = {{"x", 0}}, .on_start = [&](auto&) { started = true; }});
  h.cancel();
  // Far past the 50 ms delay, so on_start would have run if the transition were still listed.
  tr.update(1000);
  EXPECT_FALSE(started);
}

TEST(Transitions, CompletionRunsAfterTheHandleLeftTheRunningList) {
  Transitions tr;
  auto f = fields({{"x", 0}, {"y", 0}});
  // The handles are declared up front because the completion callback uses them by reference and
  // runs later, from update.
  TransitionHandle first, second, other;
  bool checked = false;
  first = tr.to(f, {.time = 100, .props = {{"x", 10}}, .on_complete = [&](auto& target) {
                      EXPECT_FALSE(first.is_running());
                      EXPECT_EQ(tr.running_count(), 1u);  // only `other`
                      EXPECT_TRUE(other.cancel());
                      // Begins at the current clock time of 100 with x at 10, so it reads 15 at
                      // 150 ms and reaches 20 at 200.
                      second = tr.to(target, {.time = 100, .props = {{"x", 20}}});
                      checked = true;
                    }});
  other = tr.to(f, {.time = 100, .props = {{"y", 10}}});
  tr.update(100);
  ASSERT_TRUE(checked);
  EXPECT_TRUE(second.is_running());
  // The first transition was made earlier, so its completion ran before the other one had its turn
  // in this pass.
  EXPECT_DOUBLE_EQ(f->values["y"], 0);  // cancelled before it stepped
  tr.update(150);
  EXPECT_DOUBLE_EQ(f->values["x"], 15);
  tr.update(200);
  EXPECT_FALSE(second.is_running());
  EXPECT_EQ(f->values["x"], 20);
}

TEST(Transitions, SeveralRunOnOneTargetOnDifferentProperties) {
  Transitions tr;
  auto f = fields({{"y", 100}, {"xScale", 1}, {"alpha", 1}});
  // The three share a target but not a property, and each keeps its own timing: y runs until 400,
  // xScale ends at 200, and alpha starts at 300.
  tr.to(f, {.time = 400, .props = {{"y", 60}}});
  tr.to(f, {.time = 200, .props = {{"xScale", 2}}});
  tr.to(f, {.time = 100, .delay = 300, .props = {{"alpha", 0}}});
  tr.update(200);
  EXPECT_DOUBLE_EQ(f->values["y"], 80);
  EXPECT_EQ(f->values["xScale"], 2);
  // Alpha is still waiting out its delay, so it keeps its value.
  EXPECT_EQ(f->values["alpha"], 1);
  tr.update(350);
  EXPECT_DOUBLE_EQ(f->values["alpha"], 0.5);
  tr.update(400);
  EXPECT_EQ(f->values["y"], 60);
  EXPECT_EQ(f->values["alpha"], 0);
}

TEST(Transitions, IterationsRepeatAndZeroOrMinusOneRunForEver) {
  Transitions tr;
  auto f = fields({{"p", 0}});
  int repeats = 0, completes = 0;
  tr.to(f, {.time = 100, .iterations = 3, .props = {{"p", 1}}, .on_complete = [&](auto&) { ++completes; },
            .on_repeat = [&](auto&) { ++repeats; }});
  tr.update(50);
  EXPECT_DOUBLE_EQ(f->values["p"], 0.5);
  // 125 ms is 25 ms into the second pass, and the time over the boundary is carried along instead
  // of being lost.
  tr.update(125);
  EXPECT_DOUBLE_EQ(f->values["p"], 0.25);  // the second pass starts again from the start value
  tr.update(210);
  EXPECT_DOUBLE_EQ(f->values["p"], 0.1);
  // Two boundaries, at 100 and 200 ms, have been crossed so far.
  EXPECT_EQ(repeats, 2);
  tr.update(300);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(f->values["p"], 1);
  // A stall longer than the remaining iterations completes at once, once.
  auto g = fields({{"p", 0}});
  // Starts at clock 300, so the update at 320 is 20 ms into its first pass.
  tr.to(g, {.time = 100, .iterations = 3, .props = {{"p", 1}}, .on_complete = [&](auto&) { ++completes; }});
  tr.update(320);
  EXPECT_EQ(g->values["p"], 0.2);
  // Jumps over two repeats and the end in a single update; completes goes from 1 to 2 and no
  // further.
  tr.update(5000);
  EXPECT_EQ(completes, 2);
  EXPECT_EQ(g->values["p"], 1);

  for (int forever : {0, -1}) {
    Transitions loop;
    auto g = fields({{"glow", 0}});
    bool done = false;
    auto h = loop.to(g, {.time = 1000, .easing = "continuousLoop", .iterations = forever,
                         .props = {{"glow", 1}}, .on_complete = [&](auto&) { done = true; }});
    // Runs through ten full passes in quarter steps, enough to show that no iteration limit
    // applies.
    for (int t = 0; t <= 10000; t += 250) {
      loop.update(t);
      // The loop curve goes up and back within one pass, so it reads 1 in the middle, 0 at the
      // boundaries and 0.5 at the quarters.
      const double expected = (t % 1000 == 500) ? 1 : (t % 1000 == 0) ? 0 : 0.5;
      EXPECT_NEAR(g->values["glow"], expected, 1e-12) << forever << " at " << t;
    }
    EXPECT_FALSE(done);
    EXPECT_TRUE(h.is_running());
  }
}

TEST(Transitions, PauseAndResumeKeepTheRemainingTimeAlsoDuringTheDelay) {
  Transitions tr;
  auto f = fields({{"x", 0}, {"y", 0}});
  auto moving = tr.to(f, {.time = 100, .props = {{"x", 100}}});
  // Paused at 50 ms, this one still has 50 ms of delay ahead of it and has not touched y.
  auto waiting = tr.to(f, {.time = 100, .delay = 100, .props = {{"y", 100}}});
  tr.update(50);
  EXPECT_TRUE(moving.pause());
  EXPECT_TRUE(waiting.pause());
  EXPECT_FALSE(moving.pause());
  EXPECT_TRUE(moving.is_paused());
  // A paused transition still counts as running, so is_running alone does not tell whether it
  // moves.
  EXPECT_TRUE(moving.is_running());
  tr.update(1000);
  EXPECT_DOUBLE_EQ(f->values["x"], 50);
  EXPECT_TRUE(moving.resume());
  EXPECT_TRUE(waiting.resume());
  EXPECT_FALSE(waiting.resume());
  // 25 ms after resuming, x has gone from 50 to 75, while the waiting one still has 25 ms of delay
  // left.
  tr.update(1025);
  EXPECT_DOUBLE_EQ(f->values["x"], 75);
  EXPECT_EQ(f->values["y"], 0);
  // The delay ended at 1050, so 50 of its 100 ms have passed and y is at 50.
  tr.update(1100);
  EXPECT_DOUBLE_EQ(f->values["y"], 50);
  tr.update(1150);
  EXPECT_EQ(f->values["y"], 100);
}

TEST(Transitions, ByTargetAndByTag) {
  Transitions tr;
  auto a = fields({{"x", 0}, {"y", 0}});
  auto b = fields({{"x", 0}});
  tr.to(a, {.time = 100, .tag = "room", .props = {{"x", 100}}});
  tr.to(a, {.time = 100, .props = {{"y", 100}}});
  tr.to(b, {.time = 100, .tag = "room", .props = {{"x", 100}}});
  tr.update(10);
  // The target decides here, so both of a's transitions are paused, tagged or not. The result
  // counts the ones whose state changed.
  EXPECT_EQ(tr.pause(*a), 2);
  EXPECT_EQ(tr.pause_tag("room"), 1);  // a's is already paused
  tr.update(50);
  EXPECT_DOUBLE_EQ(a->values["x"], 10);
  EXPECT_DOUBLE_EQ(b->values["x"], 10);
  // The tag reaches across targets and wakes a's x and b's x, which leaves only a's y for the call
  // by target.
  EXPECT_EQ(tr.resume_tag("room"), 2);
  EXPECT_EQ(tr.resume(*a), 1);
  tr.update(60);
  // Ran 10 ms before the pause and 10 after it, which makes 20.
  EXPECT_DOUBLE_EQ(a->values["y"], 20);
  EXPECT_EQ(tr.cancel_tag("room"), 2);
  // An empty tag matches nothing, although a's y transition without a tag is still running.
  EXPECT_EQ(tr.cancel_tag(""), 0);
  EXPECT_EQ(tr.cancel(*b), 0);
  EXPECT_EQ(tr.cancel(*a), 1);
  EXPECT_EQ(tr.running_count(), 0u);
}

TEST(Transitions, AGoneTargetEndsQuietly) {
  Transitions tr;
  auto f = fields({{"x", 0}});
  bool called = false;
  auto h = tr.to(f, {.time = 100, .props = {{"x", 100}}, .on_complete = [&](auto&) { called = true; }});
  tr.update(50);
  // Drops the last strong reference, so this also shows that a running transition does not own its
  // target.
  f.reset();
  platform::log::clear();
  tr.update(100);
  EXPECT_FALSE(called);
  EXPECT_FALSE(h.is_running());
  EXPECT_TRUE(platform::log::contains("target is gone"));
  std::weak_ptr<Fields> dead;
  // A target that is already gone gives an empty handle at once instead of a transition that would
  // have to be dropped later.
  EXPECT_FALSE(tr.to(dead, {.props = {{"x", 1}}}));
}

TEST(Transitions, ARefusedKeyIsSkippedAndTheOthersStillMove) {
  Transitions tr;
  auto t = std::make_shared<OnlyX>();
  platform::log::clear();
  bool completed = false;
  tr.to(t, {.time = 100, .props = {{"x", 10}, {"wobble", 5}}, .on_complete = [&](auto&) { completed = true; }});
  tr.update(50);
  EXPECT_TRUE(platform::log::contains("\"wobble\""));
  // The refused key did not hold back x, which is at half of 10.
  EXPECT_DOUBLE_EQ(t->x, 5);
  tr.update(100);
  EXPECT_EQ(t->x, 10);
  EXPECT_TRUE(completed);
}

TEST(Transitions, UnknownEasingNameIsLoggedAndLinear) {
  Transitions tr;
  auto f = fields({{"x", 0}});
  platform::log::clear();
  tr.to(f, {.time = 100, .easing = "outWobbly", .props = {{"x", 100}}});
  // The name is looked up when the transition is made, so the message appears before any update.
  EXPECT_TRUE(platform::log::contains("outWobbly"));
  tr.update(30);
  EXPECT_DOUBLE_EQ(f->values["x"], 30);
}

TEST(Transitions, EachTransitionOwnsItsEasingAndRunsItEveryFrame) {
  // A stateful easing: counts its own evaluations.
  struct Counting {
    std::shared_ptr<std::vector<int>> log;
    // Copied along with the struct, while the log pointer is shared between copies. That tells
    // separate copies from a single shared one.
    int calls = 0;
    double operator()(double t, double d, double b, double c) {
      log->push_back(++calls);
      return b + c * t / d;
    }
  };
  auto log = std::make_shared<std::vector<int>>();
  anim::Easing shared = Counting{log};
  Transitions tr;
  auto f = fields({{"x", 0}, {"y", 0}});
  tr.to(f, {.time = 100, .easing = shared, .props = {{"x", 1}}});
  tr.to(f, {.time = 100, .easing = shared, .props = {{"y", 1}}});
  tr.update(50);
  tr.update(100);  // the last frame still evaluates the curve
  // Two copies each count 1 and then 2, which gives 1, 1, 2, 2. A single shared curve would have
  // logged 1, 2, 3, 4.
  EXPECT_EQ(*log, (std::vector<int>{1, 1, 2, 2}));
}

TEST(Transitions, ZeroTimeJumpsToTheEndOnTheNextUpdate) {
  Transitions tr;
  auto f = fields({{"xScale", 1}});
  int completed = 0;
  // A time of 0 has no frames in between, so the first update writes the target value and
  // completes.
  tr.to(f, {.time = 0, .props = {{"xScale", 0.9}}, .on_complete = [&](auto& t) {
              ++completed;
              // A chain started from the completion waits for the next frame.
              tr.to(t, {.time = 0, .props = {{"xScale", 1.1}}, .on_complete = [&](auto&) { ++completed; }});
            }});
  // If the chained transition could run in this same pass, xScale would already be 1.1 and
  // completed would be 2.
  tr.update(16);
  EXPECT_EQ(f->values["xScale"], 0.9);
  EXPECT_EQ(completed, 1);
  tr.update(32);
  EXPECT_EQ(f->values["xScale"], 1.1);
  EXPECT_EQ(completed, 2);
}

TEST(Transitions, ThrowingCallbacksGoToTheErrorHandler) {
  Transitions tr;
  std::vector<std::string> errors;
  tr.set_error_handler([&](const std::string& what) { errors.push_back(what); });
  auto f = fields({{"x", 0}, {"y", 0}});
  tr.to(f, {.time = 10, .props = {{"x", 1}}, .on_complete = [](auto&) { throw std::runtime_error("bad end"); }});
  // Throws whenever it is evaluated, so it reports both at 5 and at 20 ms: an error in the curve
  // does not take the transition off the list.
  tr.to(f, {.time = 10, .easing = [](double, double, double, double) -> double { throw std::runtime_error("bad curve"); },
            .props = {{"y", 1}}});
  auto steady = fields({{"z", 0}});
  // Made last, so it steps after both failing ones and shows that their errors do not cut the pass
  // short.
  tr.to(steady, {.time = 20, .props = {{"z", 1}}});
  tr.update(5);
  tr.update(20);
  // At 5 ms just the curve fails. At 20 ms the first transition completes and throws before the
  // second one is evaluated again.
  EXPECT_EQ(errors, (std::vector<std::string>{"bad curve", "bad end", "bad curve"}));
  EXPECT_EQ(steady->values["z"], 1);
}

TEST(Transitions, FinishedTransitionsReleaseTheirCallbacks) {
  Transitions tr;
  auto f = fields({{"x", 0}});
  auto payload = std::make_shared<int>(0);
  std::weak_ptr<int> watch = payload;
  // The pointer is copied in and the local one reset below, so from then on the callback alone
  // keeps the value alive.
  auto h = tr.to(f, {.time = 10, .props = {{"x", 1}}, .on_complete = [p = payload](auto&) {}});
  payload.reset();
  tr.update(10);
  EXPECT_TRUE(watch.expired());  // the handle still lives, the captures do not
  // A handle to a finished transition is still not empty; being empty and having ended are
  // separate states.
  EXPECT_TRUE(h);
}

TEST(Transitions, ResetCancelsEverythingWithoutCallbacks) {
  Transitions tr;
  auto f = fields({{"x", 0}});
  bool called = false;
  auto h = tr.to(f, {.time = 100, .props = {{"x", 1}}, .on_complete = [&](auto&) { called = true; }});
  tr.update(50);
  tr.reset();
  EXPECT_EQ(tr.now(), 0);
  EXPECT_FALSE(h.is_running());
  tr.update(1000);
  EXPECT_FALSE(called);
  // Reset leaves x where the last update put it, halfway, and does not restore the start.
  EXPECT_DOUBLE_EQ(f->values["x"], 0.5);
}

TEST(Transitions, ManyCancelledByTargetLeaveTheOthersRunning) {
  // Cancels are swept in bulk: the survivors keep moving, in their order,
  // and a sweep in the middle of a teardown loses none of them.
  Transitions tr;
  std::vector<std::shared_ptr<Fields>> targets;
  for (int i = 0; i < 100; ++i) {
    targets.push_back(fields({{"x", 0}}));
    tr.to(targets.back(), {.time = 100, .props = {{"x", 100}}});
  }
  // Cancels the 90 targets whose index is not a multiple of 10, which leaves 0, 10 and so on up to
  // 90.
  for (int i = 0; i < 100; ++i)
    if (i % 10) {
      EXPECT_EQ(tr.cancel(*targets[i]), 1);
    }
  EXPECT_EQ(tr.running_count(), 10u);
  // A cancelled transition must not be counted again, even if it is still waiting to be swept.
  EXPECT_EQ(tr.cancel(*targets[1]), 0);  // already gone
  tr.update(50);
  for (int i = 0; i < 100; ++i) EXPECT_DOUBLE_EQ(targets[i]->values["x"], i % 10 ? 0 : 50) << i;
  // Pausing a survivor by its target must still find the right one after the sweep; its neighbour
  // at 30 goes on to the end.
  EXPECT_EQ(tr.pause(*targets[20]), 1);
  tr.update(100);
  EXPECT_DOUBLE_EQ(targets[20]->values["x"], 50);
  EXPECT_DOUBLE_EQ(targets[30]->values["x"], 100);
}

TEST(Transitions, ANewTargetAtAGoneOnesAddressIsNotCancelledForIt) {
  Transitions tr;
  auto old_target = fields({{"x", 0}});
  tr.to(old_target, {.time = 100, .props = {{"x", 100}}});
  const Animatable* where = old_target.get();
  old_target.reset();
  // The same address may come back for another object before the old
  // transition is swept: cancelling the new one finds only its own.
  auto fresh = fields({{"x", 0}});
  // Whether the allocator hands out the same address is not certain, so the check runs only when
  // it does.
  if (fresh.get() == where) {
    EXPECT_EQ(tr.cancel(*fresh), 0);
  }
  // Now the target has a transition of its own, and the count of 1 shows that the old one is not
  // included.
  tr.to(fresh, {.time = 100, .props = {{"x", 100}}});
  EXPECT_EQ(tr.cancel(*fresh), 1);
}
