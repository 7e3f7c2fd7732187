/*
 * Runs the scale, move, alpha and shake effects on a plain group and checks end values, callback
 * times and refused input. An effect is a chain of keyframes: each one starts on the frame clock
 * after the one before, and the running transition sits in a named slot of the node. Tests step
 * the harness and read the node, or install the "rec" easing, which sees the end value of each
 * keyframe that names it. The log is shared, so the fixture clears it before messages are checked.
 */
#include "game/display/ui_effects.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/display/host.hpp"
#include "game/display/lib_easings.hpp"
#include "game/display/node_slots.hpp"
#include "platform/anim/easing.hpp"
#include "platform/display/node.hpp"
#include "platform/log/log.hpp"
#include "tests/support/harness.hpp"

namespace {

using namespace ui_effects;
using platform::display::NodePtr;

class UiEffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display_host::reset();
    display_host::settings()["debug"] = true;
    platform::log::clear();
    obj = platform::display::new_group();
  }
  void TearDown() override { display_host::reset(); }
  double now() { return h.loop().now_ms(); }
  // Records the end value of every transition eased by "rec".
  void record_targets() {
    targets.clear();
    platform::anim::add_easing("rec", [this](double t, double d, double b, double c) {
      double target = b + c;
      // The easing runs on every frame of a keyframe, so a value equal to the last one is dropped.
      // Two neighbouring keyframes with the same end value therefore leave one entry.
      if (targets.empty() || std::fabs(targets.back() - target) > 1e-9) targets.push_back(target);
      return t >= d ? b + c : b + c * t / d;
    });
  }
  test_support::Harness h;
  NodePtr obj;
  std::vector<double> targets;
};

TEST_F(UiEffectsTest, MirroredBounceAndItsDeferredCallback) {
  record_targets();
  int calls = 0;
  BounceParams p;
  p.times = {80, 70, 60};
  p.scales = {0.9, 1.1, 1};
  p.flipped = -1;
  p.y_fixed = true;  // only the horizontal targets reach the recorder
  p.easings = {{1, "rec"}, {2, "rec"}, {3, "rec"}};
  p.callback = [&] { ++calls; };
  bounce(obj, p);
  bool ended = false;
  // Watches the slot frame by frame to catch the very frame on which the chain ends. The three
  // keyframes take 210 ms, about 13 frames, so 30 is ample.
  for (int i = 0; i < 30 && !ended; ++i) {
    h.frames(1);
    ended = !node_slots::transition(*obj, "bounce");
  }
  ASSERT_TRUE(ended);
  EXPECT_FLOAT_EQ(obj->xScale, -1);
  EXPECT_FLOAT_EQ(obj->yScale, 1);
  ASSERT_EQ(targets.size(), 3u);
  // Each horizontal scale is multiplied by flipped, so 0.9 becomes -0.9, while yScale stays at 1.
  EXPECT_NEAR(targets[0], -0.9, 1e-6);
  EXPECT_NEAR(targets[1], -1.1, 1e-6);
  EXPECT_NEAR(targets[2], -1, 1e-6);
  EXPECT_EQ(calls, 0) << "the callback runs on a later frame than the last keyframe";
  h.frames(2);
  EXPECT_EQ(calls, 1);
  h.frames(10);
  EXPECT_EQ(calls, 1);
}

TEST_F(UiEffectsTest, RefusedListsChangeNothing) {
  struct Case {
    std::vector<double> times, scales_x, scales_y;
    const char* message;
  };
  std::vector<Case> cases = {
      {{}, {1}, {1}, "Times table not provided!"},
      {{80, 70, 60}, {0.9, 1.1}, {0.9, 1.1}, "Lenghts of times and scales tables must match!"},
      {{80}, {}, {1}, "Scales table (x) not provided!"},
      {{80}, {1}, {}, "Scales table (y) not provided!"},
  };
  for (const auto& c : cases) {
    platform::log::clear();
    // Marks that a refused call must leave alone: the object stays hidden and keeps its odd scale
    // of 0.3.
    obj->isVisible = false;
    obj->xScale = obj->yScale = 0.3f;
    BounceParams p;
    p.times = c.times;
    p.scales_x = c.scales_x;
    p.scales_y = c.scales_y;
    bounce(obj, p);
    h.frames(3);
    EXPECT_FALSE(obj->isVisible) << c.message;
    EXPECT_FLOAT_EQ(obj->xScale, 0.3f) << c.message;
    EXPECT_TRUE(platform::log::contains(c.message)) << c.message;
  }
  bounce(nullptr, BounceParams{});
  EXPECT_TRUE(platform::log::contains("UI EFFECTS"));
  EXPECT_TRUE(platform::log::contains("No object!"));
  // The overload with a shared pointer accepts an empty one and logs it.
  bounce(obj, std::shared_ptr<BounceParams>());
  EXPECT_TRUE(platform::log::contains("No parameters provided!"));
  BounceParams odd;
  odd.action = "jump";
  bounce(obj, odd);
  EXPECT_TRUE(platform::log::contains("Undefined action specified"));
}

TEST_F(UiEffectsTest, GameCurvesByNameAndUnknownNamesLinear) {
  lib_easings::load();
  BounceParams p;
  p.times = {100, 100};
  p.scales = {2, 1};
  // Keys are keyframe numbers counted from 1. An unknown name is logged and the keyframe still
  // runs to its end value.
  p.easings = {{1, "myOutBack"}, {2, "noSuchCurve"}};
  bounce(obj, p);
  h.advance(60);
  EXPECT_GT(obj->xScale, 1.5) << "out-back runs ahead of linear";
  h.advance(250);
  EXPECT_FLOAT_EQ(obj->xScale, 1);
  EXPECT_TRUE(platform::log::contains("unknown easing \"noSuchCurve\""));
}

TEST_F(UiEffectsTest, StopSetsEndScalesAndOnlyItsOwnCallbackRuns) {
  int looped = 0, stopped = 0;
  obj->xScale = -1;
  BounceParams p;
  p.times = {50, 50};
  p.scales = {1.2, 1};
  p.loop = true;
  // Belongs to the looping effect and must not run, neither during the 400 ms of looping nor
  // because of the stop.
  p.callback = [&] { ++looped; };
  bounce(obj, p);
  h.advance(400);
  BounceParams stop;
  stop.action = "stop";
  stop.callback = [&] { ++stopped; };
  bounce(obj, stop);
  EXPECT_FLOAT_EQ(obj->xScale, 1) << "a stop unmirrors";
  EXPECT_FLOAT_EQ(obj->yScale, 1);
  // Time for three more passes of 100 ms, in which a chain that survived the stop would move the
  // scale again.
  h.advance(300);
  EXPECT_EQ(looped, 0);
  EXPECT_EQ(stopped, 1);
  EXPECT_FLOAT_EQ(obj->xScale, 1);
}

TEST_F(UiEffectsTest, StepCallbacksOfTheLastKeyframeNeverRun) {
  int first = 0, last = 0;
  auto p = std::make_shared<BounceParams>();
  p->times = {30, 30, 30};
  p->scales = {1.1, 0.9, 1};
  p->loop = true;
  p->step_callbacks = {{1, [&] { ++first; }}, {3, [&] { ++last; }}};
  bounce(obj, p);
  // A 30 ms keyframe ends on the second frame, after 33 ms, so a pass of three takes about 100 ms.
  // The bounds on first leave room for one pass more or less.
  h.advance(100 * 3 + 50);  // about three passes
  EXPECT_GE(first, 2);
  EXPECT_LE(first, 4);
  EXPECT_EQ(last, 0);
}

TEST_F(UiEffectsTest, AListShortenedWhileRunningEndsTheEffectThere) {
  auto p = std::make_shared<BounceParams>();
  p->times = {50, 50, 50};
  p->scales_x = {0.9, 1.1, 1};
  p->scales_y = {0.9, 1.1, 1};
  bounce(obj, p);
  // Still inside the first keyframe, so the list is shortened before the second one is read.
  h.advance(20);
  p->scales_x.resize(1);  // the chain reads the caller's lists at each step
  h.advance(300);
  EXPECT_FALSE(node_slots::transition(*obj, "bounce"));
  EXPECT_FLOAT_EQ(obj->xScale, 0.9f) << "no keyframe reads past the shortened list";
}

TEST_F(UiEffectsTest, HopsAccumulateUnlessFixed) {
  obj->y = 100;
  BounceXYParams p;
  p.times = {20, 20, 20, 20};
  p.offsets_x = {0, 0, 0, 0};
  p.offsets_y = {-12, 6, -3, 2};
  bouncexy(obj, p);
  h.advance(200);
  // Each hop starts from where the last one ended: 100 - 12 + 6 - 3 + 2 is 93.
  EXPECT_FLOAT_EQ(obj->y, 93);
  p.fixed = true;
  bouncexy(obj, p);
  h.advance(200);
  // With fixed set, offsets are positions and not steps, so the node ends at the last one, 2,
  // whatever its earlier place.
  EXPECT_FLOAT_EQ(obj->y, 2);
}

TEST_F(UiEffectsTest, AlphaBlinkAndZeroLengthKeyframe) {
  BounceAlphaParams p;
  p.times = {0, 100};
  p.values = {0.25, 1};
  p.name = "transition";
  bounce_alpha(obj, p);
  h.frames(1);
  // The tolerance is wide because the second keyframe may already be running: one frame of it adds
  // about 0.125.
  EXPECT_NEAR(obj->alpha, 0.25, 0.2);
  h.advance(200);
  EXPECT_FLOAT_EQ(obj->alpha, 1);
  BounceAlphaParams bad;
  bad.times = {100};
  bad.values = {0.5, 1};
  bounce_alpha(obj, bad);
  EXPECT_TRUE(platform::log::contains("Lenghts of times and values tables must match!"));
}

TEST_F(UiEffectsTest, ShakeOfOneLoopTurnsOnTimeAndRestores) {
  std::vector<double> turns;
  double done_at = -1;
  double start = now();
  ShakeParams p;
  p.loops = 1;
  p.time_min = 265;
  p.angle = 8;
  p.turn_callback = [&] { turns.push_back(now() - start); };
  p.callback = [&] { done_at = now() - start; };
  obj->rotation = 3;
  shake(obj, p);
  h.advance(400);
  ASSERT_EQ(turns.size(), 2u);
  const double frame = 1000.0 / 60;
  // A loop is a quarter out, a half across and a quarter back: 66.25, 132.5 and 66.25 ms of 265.
  // The turns come at 66.25 and 198.75, and a keyframe can end up to a frame late.
  EXPECT_NEAR(turns[0], 66.25, frame);
  EXPECT_NEAR(turns[1], 66.25 + 132.5, frame);
  EXPECT_NEAR(done_at, 265, frame);
  EXPECT_FLOAT_EQ(obj->rotation, 3);
}

TEST_F(UiEffectsTest, ShakeAmplitudeDecreases) {
  record_targets();
  ShakeParams p;
  p.loops = 2;
  p.angle = 8;
  p.time_min = 200;
  p.angle_decrease_factor = 0.5;
  p.easings = {{1, "rec"}, {2, "rec"}, {3, "rec"}};
  shake(obj, p);
  h.advance(500);
  // Every swing is half the one before, across the loop border too: 8, -4, then 2, -1, with a
  // return to 0 after each loop.
  EXPECT_EQ(targets, (std::vector<double>{8, -4, 0, 2, -1, 0}));
}

TEST_F(UiEffectsTest, HalfShakeTurnsOnceAndReturnsWithTheThirdEasing) {
  record_targets();
  int turns = 0;
  ShakeParams p;
  p.loops = 2;
  p.time_min = 200;
  p.half_shake = true;
  p.easings = {{3, "rec"}};
  p.turn_callback = [&] { ++turns; };
  shake(obj, p);
  h.advance(500);
  EXPECT_EQ(turns, 2);
  // A half shake goes out and back, with one turn in each loop. Only the return is recorded, and
  // the second loop's 0 equals the first and is dropped.
  EXPECT_EQ(targets, (std::vector<double>{0}));
}

TEST_F(UiEffectsTest, ShakeOfZeroLoopsEndsInsideTheCall) {
  int calls = 0;
  obj->x = 10;
  ShakeParams p;
  p.loops = 0;
  p.xReference_offset = 4;
  p.callback = [&] { ++calls; };
  shake(obj, p);
  // No frame has been stepped, so the callback ran within the call itself.
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(obj->x, 10);
  EXPECT_FLOAT_EQ(obj->rotation, 0);
}

TEST_F(UiEffectsTest, StoppedShakeKeepsItsAngle) {
  ShakeParams p;
  p.time_min = 400;
  shake(obj, p);
  h.advance(60);
  float angle = obj->rotation;
  EXPECT_NE(angle, 0);
  ShakeParams stop;
  stop.action = "stop";
  shake(obj, stop);
  h.advance(300);
  // A stop given as an action leaves the node tilted, whereas stop_shake, used below, puts the
  // rotation back.
  EXPECT_FLOAT_EQ(obj->rotation, angle);
}

TEST_F(UiEffectsTest, InstalledWobbleRunsItsLoopsAgainAfterAStop) {
  int done = 0;
  ShakeParams p;
  p.loops = 2;
  p.time_min = 100;
  p.angle = 5;
  obj->rotation = 1;
  add_shake_effect(obj, p);
  ASSERT_NE(shake_effect(obj), nullptr);
  shake_effect(obj)->shake_params.callback = [&] { ++done; };
  start_shake(obj);
  // Stops inside the second loop of 100 ms. Had the loop count survived the stop, the new start
  // would run fewer than two loops and end well before 200 ms.
  h.advance(130);
  stop_shake(obj);
  EXPECT_FLOAT_EQ(obj->rotation, 1);
  EXPECT_FALSE(shake_effect(obj)->shake_params.loop_cnt);
  double start = now();
  double end = -1;
  shake_effect(obj)->shake_params.callback = [&] {
    ++done;
    end = now() - start;
  };
  start_shake(obj);
  h.advance(400);
  // One call in all: the first callback was replaced before it could run, and the stop did not
  // trigger it.
  EXPECT_EQ(done, 1);
  EXPECT_NEAR(end, 200, 4 * 1000.0 / 60);
  EXPECT_FLOAT_EQ(obj->rotation, 1);
}

}  // namespace
