/*
 * Checks the timer list by feeding it made-up clock times, so nothing here waits for real time. A
 * timer is started with a delay, a callback and an iteration count; update then moves the clock
 * and fires what is due, in order of creation. Callbacks receive an event with the count, a last
 * flag and a handle, and may use that handle or the list itself while the pass is still running.
 * Many checks therefore sit inside callbacks, where the list must already be consistent. Each test
 * owns its Timers object, so no timers leak between tests.
 */
#include "platform/anim/timers.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "platform/log/log.hpp"

using platform::anim::TimerEvent;
using platform::anim::TimerHandle;
using platform::anim::Timers;

namespace {

// Frames of 1000/60 ms from 0, the way the main loop steps the clock.
struct Clock {
  Timers& timers;
  double now = 0;
  int frame = 0;
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      ++frame;
      // The time is computed from the frame number instead of being summed, so rounding does not
      // build up: frame 60 is exactly 1000 ms.
      now = frame * 1000.0 / 60;
      timers.update(now);
    }
  }
  // Jumps to a given time without counting a frame, for stalls and steps shorter than a frame.
  void at(double ms) {
    now = ms;
    timers.update(ms);
  }
};

}  // namespace

TEST(Timers, ZeroDelayFiresOnTheNextUpdateNeverInTheCurrentOne) {
  Timers timers;
  Clock clock{timers};
  std::vector<std::string> order;
  // Made between frames: due at once, fires on the next update.
  timers.perform_with_delay(0, [&](TimerEvent&) {
    order.push_back("outer@" + std::to_string(clock.frame));
    // Made during the pass: waits for the following update even at 0 ms.
    timers.perform_with_delay(0, [&](TimerEvent&) { order.push_back("inner@" + std::to_string(clock.frame)); });
  });
  // The inner timer is created at delay 0 during this pass. If it could fire in the same pass, a
  // callback that restarts itself at 0 ms would keep the update from returning.
  clock.step();
  EXPECT_EQ(order, (std::vector<std::string>{"outer@1"}));
  clock.step();
  EXPECT_EQ(order, (std::vector<std::string>{"outer@1", "inner@2"}));
  EXPECT_EQ(timers.running_count(), 0u);
}

TEST(Timers, CountsFiringsAndReportsTheLastAfterLeavingTheList) {
  Timers timers;
  std::vector<int> counts;
  std::vector<bool> lasts;
  // Declared before the timer is made because the callback compares against it by reference. It is
  // filled by then, since callbacks run from update and not from the call that creates the timer.
  TimerHandle h;
  h = timers.perform_with_delay(100, [&](TimerEvent& e) {
    counts.push_back(e.count);
    lasts.push_back(e.last);
    EXPECT_EQ(e.handle, h);
    // On the last firing the timer is already off the list while its callback runs, so the handle
    // reads as expired and the running count is 0.
    EXPECT_EQ(h.is_expired(), e.last);
    EXPECT_EQ(timers.running_count(), e.last ? 0u : 1u);
  }, 3);
  // 99 is just short of the first due time and 150 lies between two firings; 400 and 500 show that
  // nothing follows the third.
  for (double t : {99.0, 100.0, 150.0, 200.0, 300.0, 400.0, 500.0}) timers.update(t);
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(lasts, (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(h.is_expired());
  EXPECT_EQ(h.count(), 3);
}

TEST(Timers, ZeroOrMinusOneIterationsRunUntilCancelled) {
  // Both values mean no limit, so the last flag must stay false through all 50 firings.
  for (int iterations : {0, -1}) {
    Timers timers;
    int fired = 0;
    auto h = timers.perform_with_delay(10, [&](TimerEvent& e) {
      ++fired;
      EXPECT_FALSE(e.last);
    }, iterations);
    for (int i = 1; i <= 50; ++i) timers.update(i * 10.0);
    EXPECT_EQ(fired, 50) << iterations;
    EXPECT_FALSE(h.is_expired());
    EXPECT_TRUE(h.cancel());
    // The first cancel reports true because it stopped a running timer; a repeat finds nothing to
    // stop.
    EXPECT_FALSE(h.cancel());
    timers.update(1000);
    EXPECT_EQ(fired, 50);
    EXPECT_TRUE(h.is_expired());
  }
}

TEST(Timers, FiresAtMostOncePerUpdateAndDoesNotBurstAfterAStall) {
  Timers timers;
  int fired = 0;
  timers.perform_with_delay(1, [&](TimerEvent&) { ++fired; }, 0);
  Clock clock{timers};
  // The 1 ms interval is far shorter than a frame of about 16.7 ms, yet ten frames give ten
  // firings, one per update.
  clock.step(10);
  EXPECT_EQ(fired, 10);
  clock.at(clock.now + 2000);  // a long stall
  EXPECT_EQ(fired, 11);
  clock.at(clock.now + 0.5);
  EXPECT_EQ(fired, 11);  // not due: the interval restarts from the stall
  clock.at(clock.now + 0.5);
  EXPECT_EQ(fired, 12);
}

TEST(Timers, LongIntervalsKeepTheirRhythmOnFrameBoundaries) {
  Timers timers;
  std::vector<int> frames;
  Clock clock{timers};
  // Frame 60 comes at 1000 ms, 10 ms late, so the next wait is only 980 ms. Frame 119, at about
  // 1983 ms, is the first past 1980.
  timers.perform_with_delay(990, [&](TimerEvent&) { frames.push_back(clock.frame); }, 3);
  clock.step(200);
  // Due at 990, 1980 and 2970 ms: frames 60, 119 and 179. Counting each wait
  // from the late frame instead would drift to 60, 120, 180.
  EXPECT_EQ(frames, (std::vector<int>{60, 119, 179}));
}

TEST(Timers, DelaySetInsideTheCallbackTimesTheNextFiring) {
  Timers timers;
  std::vector<double> at;
  const double next[] = {50, 300, 10};
  timers.perform_with_delay(100, [&](TimerEvent& e) {
    at.push_back(timers.now());
    // The guard keeps the fourth firing from reading beyond the three delays.
    if (e.count <= 3) e.handle.set_delay(next[e.count - 1]);
  }, 4);
  // Steps of 5 ms land exactly on the due times: 100, then 100 + 50 = 150, 150 + 300 = 450 and 450
  // + 10 = 460.
  for (int t = 0; t <= 1000; t += 5) timers.update(t);
  EXPECT_EQ(at, (std::vector<double>{100, 150, 450, 460}));
}

TEST(Timers, PauseAndResumeKeepTheRemainingTime) {
  Timers timers;
  int fired = 0;
  auto h = timers.perform_with_delay(500, [&](TimerEvent&) { ++fired; }, 2);
  timers.update(200);
  EXPECT_TRUE(h.pause());
  EXPECT_FALSE(h.pause());
  EXPECT_TRUE(h.is_paused());
  ASSERT_EQ(timers.running().size(), 1u);
  // 200 of the 500 ms have passed, so 300 remain, and they stay fixed while the clock runs on to
  // 5000.
  EXPECT_DOUBLE_EQ(timers.running()[0].remaining, 300);
  EXPECT_TRUE(timers.running()[0].paused);
  timers.update(5000);
  EXPECT_EQ(fired, 0);
  // Resuming counts from the clock's current time, so the timer is due at 5000 + 300 = 5300. The
  // update at 5299 proves it is not early.
  EXPECT_TRUE(h.resume());
  EXPECT_FALSE(h.resume());
  timers.update(5299);
  EXPECT_EQ(fired, 0);
  timers.update(5300);
  EXPECT_EQ(fired, 1);
  // Paused from inside its callback: the next interval waits intact.
  h = timers.perform_with_delay(100, [&](TimerEvent& e) { e.handle.pause(); }, 0);
  timers.update(5400);
  EXPECT_TRUE(h.is_paused());
  // New timers join the end of the list, so back() is the one just paused. It has a full interval
  // left because it was paused right at its firing.
  EXPECT_DOUBLE_EQ(timers.running().back().remaining, 100);
}

TEST(Timers, PausingAnExpiredTimerIsSkippedWithAWarning) {
  Timers timers;
  // With no iteration count given the timer fires once, so it has expired after the update below.
  auto h = timers.perform_with_delay(10, [](TimerEvent&) {});
  timers.update(10);
  ASSERT_TRUE(h.is_expired());
  platform::log::clear();
  EXPECT_FALSE(h.pause());
  EXPECT_TRUE(platform::log::contains("timer has already expired"));
  EXPECT_FALSE(h.resume());
  EXPECT_FALSE(h.cancel());
  // A handle that never had a timer behaves like an expired one: it refuses calls instead of
  // failing.
  TimerHandle empty;
  EXPECT_FALSE(empty.pause());
  EXPECT_TRUE(empty.is_expired());
}

TEST(Timers, CallbacksMayCancelThemselvesAndOthersAndStartNewOnes) {
  Timers timers;
  std::vector<std::string> log;
  TimerHandle victim, replacement;
  timers.perform_with_delay(10, [&](TimerEvent& e) {
    log.push_back("self");
    EXPECT_TRUE(e.handle.cancel());
    // The victim was created second and is due at 10 as well, so it is still waiting its turn. The
    // pass must check for cancelled timers as it goes.
    victim.cancel();  // due in this same pass
    // Started at 10 ms with a delay of 10, so it is due at 20. The updates at 15 and 40 show it is
    // neither early nor repeated.
    replacement = timers.perform_with_delay(10, [&](TimerEvent&) { log.push_back("new"); });
  }, 0);
  victim = timers.perform_with_delay(10, [&](TimerEvent&) { log.push_back("victim"); });
  timers.update(10);
  timers.update(15);
  timers.update(20);
  timers.update(40);
  EXPECT_EQ(log, (std::vector<std::string>{"self", "new"}));
}

TEST(Timers, ACallbackMayDestroyTheOwnerThatHoldsItsTimer) {
  struct Owner {
    TimerHandle timer;
    bool* destroyed;
    ~Owner() {
      // Runs while this timer's own callback is on the stack, so cancelling must not free the
      // callback that is executing.
      timer.cancel();
      *destroyed = true;
    }
  };
  Timers timers;
  bool destroyed = false;
  auto owner = std::make_shared<Owner>();
  owner->destroyed = &destroyed;
  std::shared_ptr<Owner>* slot = &owner;
  // The callback's captures own the object; releasing the last reference
  // from inside it runs the destructor mid-callback.
  owner->timer = timers.perform_with_delay(10, [keep = owner, slot, &timers](TimerEvent& e) mutable {
    slot->reset();
    // The last reference goes here and the destructor cancels the timer. The captured reference to
    // timers is still used below, so the captures must outlive the cancel.
    keep.reset();
    EXPECT_TRUE(e.handle.is_expired());
    EXPECT_EQ(timers.running_count(), 0u);
  }, 0);
  timers.update(10);
  EXPECT_TRUE(destroyed);
  timers.update(20);
  EXPECT_EQ(timers.running_count(), 0u);
}

TEST(Timers, CancelledTimersReleaseWhatTheirCallbacksHold) {
  Timers timers;
  auto payload = std::make_shared<int>(1);
  std::weak_ptr<int> watch = payload;
  // The pointer is moved in, which leaves the callback as its sole owner; the weak pointer then
  // shows when the callback is released.
  auto h = timers.perform_with_delay(100, [p = std::move(payload)](TimerEvent&) {}, 0);
  h.cancel();
  EXPECT_TRUE(watch.expired());  // even though the handle still lives
}

TEST(Timers, AThrowingCallbackGoesToTheErrorHandlerAndTheNextStillRuns) {
  Timers timers;
  std::vector<std::string> errors;
  timers.set_error_handler([&](const std::string& what) { errors.push_back(what); });
  int later = 0;
  // Throwing does not end the timer: it has two iterations and reports "boom" at both 10 and 20
  // ms.
  timers.perform_with_delay(10, [](TimerEvent&) { throw std::runtime_error("boom"); }, 2);
  timers.perform_with_delay(10, [&](TimerEvent&) { ++later; });
  timers.update(10);
  timers.update(20);
  EXPECT_EQ(errors, (std::vector<std::string>{"boom", "boom"}));
  EXPECT_EQ(later, 1);
  // The default handler reports through the debug log.
  timers.set_error_handler(nullptr);
  // Setting a null handler brings the default back, and the log is cleared so that the text found
  // below comes from this timer.
  platform::log::clear();
  timers.perform_with_delay(0, [](TimerEvent&) { throw std::runtime_error("kaput"); });
  timers.update(30);
  EXPECT_TRUE(platform::log::contains("kaput"));
}

TEST(Timers, RunningListAndReset) {
  Timers timers;
  int fired = 0;
  auto a = timers.perform_with_delay(100, [&](TimerEvent&) { ++fired; }, 0);
  timers.perform_with_delay(300, [&](TimerEvent&) { ++fired; }, 5);
  timers.update(40);
  auto list = timers.running();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].id, a.id());
  // 100 - 40 = 60 ms are left.
  EXPECT_DOUBLE_EQ(list[0].remaining, 60);
  EXPECT_EQ(list[1].iterations, 5);
  EXPECT_DOUBLE_EQ(list[1].delay, 300);
  // A null callback gives an empty handle instead of a timer that would fail when due.
  EXPECT_FALSE(timers.perform_with_delay(10, nullptr));
  timers.reset();
  // Reset also sets the clock back to 0, so later updates count from a fresh start.
  EXPECT_EQ(timers.now(), 0);
  EXPECT_TRUE(a.is_expired());
  timers.update(10000);
  EXPECT_EQ(fired, 0);
  EXPECT_TRUE(timers.running().empty());
}
