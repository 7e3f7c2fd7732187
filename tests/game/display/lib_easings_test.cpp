/*
 * Checks easing functions, which are called with the time, the duration, the start value and the
 * change, and return the value at that time. The plain curves are tested by tables of values,
 * exact end points and sampled peaks. The wrappers pass a curve's value on and trigger a sound or
 * a callback on the way; they remember what they have already triggered, so their tests feed one
 * function rising times, as a transition would. Sounds go to a recorder put in place of the host's
 * play_sound.
 */
#include "game/display/lib_easings.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/display/host.hpp"
#include "platform/anim/easing.hpp"
#include "platform/display/node.hpp"

namespace {

using namespace lib_easings;

struct Row {
  const char* what;
  platform::anim::EasingFn fn;
  // The time is given as a fraction u of the duration, and the expected value includes the start
  // value b.
  double u, b, c, expected;
};

// The fractions are the landings and the midpoints between them: 19/22 lies halfway from 8/11 to
// 1, and 42/55 halfway from 36/55 to 48/55. The fixed curves dip by a set distance, not by a share
// of the change: 200 - 3 = 197, and half of that on the second bounce, 198.5. The dip is
// subtracted for a falling value too, so 0 becomes -3.
TEST(LibEasings, ValueTableAtTheBreakpoints) {
  const double d = 400;
  std::vector<Row> rows = {
      {"once fixed at 8/11", myOutBounceOnceFixed(3), 8.0 / 11, 100, 100, 200},
      {"once fixed at 19/22", myOutBounceOnceFixed(3), 19.0 / 22, 100, 100, 197},
      {"once fixed end", myOutBounceOnceFixed(3), 1, 100, 100, 200},
      {"once fixed falling at 8/11", myOutBounceOnceFixed(3), 8.0 / 11, 100, -100, 0},
      {"once fixed falling at 19/22", myOutBounceOnceFixed(3), 19.0 / 22, 100, -100, -3},
      {"once fixed falling end", myOutBounceOnceFixed(3), 1, 100, -100, 0},
      {"twice fixed at 36/55", myOutBounceTwiceFixed(3), 36.0 / 55, 100, 100, 200},
      {"twice fixed at 42/55", myOutBounceTwiceFixed(3), 42.0 / 55, 100, 100, 197},
      {"twice fixed at 48/55", myOutBounceTwiceFixed(3), 48.0 / 55, 100, 100, 200},
      {"twice fixed at 103/110", myOutBounceTwiceFixed(3), 103.0 / 110, 100, 100, 198.5},
      {"twice fixed end", myOutBounceTwiceFixed(3), 1, 100, 100, 200},
      {"once at 19/22", myOutBounceOnce, 19.0 / 22, 0, 1, 0.97890625},
      {"sandwich at 19/22", myOutBounceSandwich, 19.0 / 22, 0, 1, 0.859375},
      {"twice at 42/55", myOutBounceTwice, 42.0 / 55, 0, 1, 0.955},
      {"twice at 103/110", myOutBounceTwice, 103.0 / 110, 0, 1, 0.9846875},
      {"once lands at 8/11", myOutBounceOnce, 8.0 / 11, 0, 1, 1},
      {"twice lands at 36/55", myOutBounceTwice, 36.0 / 55, 0, 1, 1},
  };
  for (const auto& r : rows) EXPECT_NEAR(r.fn(r.u * d, d, r.b, r.c), r.expected, 1e-9) << r.what;
}

// Compared without tolerance, so that an object ends exactly on its target: 7 + 13 = 20. Rounding
// inside a curve must not leak into either end.
TEST(LibEasings, EndPointsAreExact) {
  using Fn = double (*)(double, double, double, double);
  std::vector<std::pair<std::string, platform::anim::EasingFn>> curves = {
      {"myOutElastic", [](double t, double d, double b, double c) { return myOutElastic(t, d, b, c); }},
      {"myOutElastic2", [](double t, double d, double b, double c) { return myOutElastic2(t, d, b, c); }},
      {"myOutBounceOnce", static_cast<Fn>(myOutBounceOnce)},
      {"myOutBounceTwice", static_cast<Fn>(myOutBounceTwice)},
      {"myOutBounceSandwich", static_cast<Fn>(myOutBounceSandwich)},
      {"myOutBack", [](double t, double d, double b, double c) { return myOutBack(t, d, b, c); }},
      {"myOutBounceOnceFixed", myOutBounceOnceFixed(2)},
      {"myOutBounceTwiceFixed", myOutBounceTwiceFixed(2)},
  };
  for (auto& [name, fn] : curves) {
    EXPECT_EQ(fn(0, 300, 7, 13), 7) << name;
    EXPECT_EQ(fn(300, 300, 7, 13), 20) << name;
  }
}

TEST(LibEasings, CurveShapes) {
  // The softer elastic stands above the end just before it and peaks near 1.373 c.
  EXPECT_NEAR(myOutElastic(999.999, 1000, 0, 1), 1.015625, 1e-4);
  double peak = 0;
  for (int t = 0; t <= 1000; ++t) peak = std::max(peak, myOutElastic(t, 1000, 0, 1));
  EXPECT_NEAR(peak, 1.373, 2e-3);
  // Starts again from 0, or the higher peak of the curve before would hide this one.
  peak = 0;
  for (int t = 0; t <= 1000; ++t) peak = std::max(peak, myOutElastic2(t, 1000, 0, 1));
  EXPECT_NEAR(peak, 1.237, 2e-3);
  peak = 0;
  for (int t = 0; t <= 1000; ++t) peak = std::max(peak, myOutBack(t, 1000, 0, 1));
  EXPECT_NEAR(peak, 1.067, 2e-3);
}

TEST(LibEasings, LoadRegistersTheCurvesByName) {
  load();
  for (const char* name : {"myOutElastic", "myOutElastic2", "myOutBounceOnce", "myOutBounceTwice",
                           "myOutBounceSandwich", "myOutBack"}) {
    auto fn = platform::anim::find_easing(name);
    ASSERT_TRUE(fn) << name;
    // At the end of its time a curve gives start plus change, 1 + 2 = 3, which shows that the name
    // leads to a working function.
    EXPECT_EQ((*fn)(100, 100, 1, 2), 3) << name;
  }
}

TEST(LibEasings, WrapperWithAnUnknownNameIsLinear) {
  auto fn = withCallback(nullptr, platform::anim::Easing("noSuchCurve"));
  // A quarter of the time gives a quarter of the change: 8 * 25 / 100 = 2.
  EXPECT_DOUBLE_EQ(fn(25, 100, 0, 8), 2);
}

struct Played {
  std::string id;
  double volume;
};

class WithSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display_host::reset();
    display_host::host().play_sound = [this](const std::string& id, std::optional<double> v) -> std::optional<int> {
      // A call without a volume is recorded as -1, which keeps it apart from a real volume of 0.
      played.push_back({id, v.value_or(-1)});
      return 5;
    };
    obj = std::make_shared<platform::display::Node>();
  }
  // The recorder holds a pointer to this fixture, so the host is reset before the fixture goes
  // away.
  void TearDown() override { display_host::reset(); }
  // Evaluates like a transition does: every frame of 1000/60 ms, then the end.
  void run(platform::anim::EasingFn fn, double d, double b, double c) {
    for (double t = 0; t < d; t += 1000.0 / 60) fn(t, d, b, c);
    // The steps stop short of d, so the end is evaluated separately and with the exact duration.
    fn(d, d, b, c);
  }
  std::vector<Played> played;
  platform::display::NodePtr obj;
};

TEST_F(WithSoundTest, SilentWithoutDropSound) {
  auto inner = myOutBounceTwiceFixed(3);
  auto fn = withSound(obj, inner);
  for (double u : {0.0, 0.3, 0.7, 1.0}) EXPECT_EQ(fn(u * 500, 500, 100, 100), inner(u * 500, 500, 100, 100));
  run(fn, 500, 100, 100);
  EXPECT_TRUE(played.empty());
}

// The curve reaches its end value three times, at 36/55, 48/55 and 1, but only two sounds may come
// of it, the second at half volume.
TEST_F(WithSoundTest, SoundsAtMostTwiceFullThenHalf) {
  obj->fields["drop_sound"] = "pencil_land";
  run(withSound(obj, myOutBounceTwiceFixed(3)), 1000, 100, 100);
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].id, "pencil_land");
  EXPECT_DOUBLE_EQ(played[0].volume, 1);
  EXPECT_DOUBLE_EQ(played[1].volume, 0.5);
}

TEST_F(WithSoundTest, DropSoundOnceSoundsOnce) {
  obj->fields["drop_sound"] = "pencil_land";
  obj->fields["drop_sound_once"] = true;
  run(withSound(obj, myOutBounceTwiceFixed(3)), 1000, 100, 100);
  EXPECT_EQ(played.size(), 1u);
}

TEST_F(WithSoundTest, FallingValueSoundsOnceBeforeTheEnd) {
  obj->fields["drop_sound"] = "thud";
  run(withSound(obj, platform::anim::Easing()), 500, 100, -100);
  ASSERT_EQ(played.size(), 1u);
}

TEST_F(WithSoundTest, ListGivesAMemberAndTheArgumentWins) {
  obj->fields["drop_sound"] = {"a", "b"};
  run(withSound(obj, myOutBounceOnceFixed(3)), 1000, 0, 100);
  ASSERT_FALSE(played.empty());
  // Which member of the list is played is left open, so either is accepted. The name passed as an
  // argument below is not in the list, so it can only have come from the argument.
  for (auto& p : played) EXPECT_TRUE(p.id == "a" || p.id == "b");
  played.clear();
  run(withSound(obj, myOutBounceOnceFixed(3), std::string("c")), 1000, 0, 100);
  ASSERT_FALSE(played.empty());
  EXPECT_EQ(played[0].id, "c");
}

TEST(LibEasingsWrappers, WithCallbackRisingRunsOnceOneFrameBeforeTheEnd) {
  int calls = 0;
  double at = -1;
  auto fn = withCallback([&] { ++calls; }, platform::anim::Easing());
  for (double t = 0; t <= 1000; t += 1000.0 / 60) {
    fn(t, 1000, 0, 10);
    if (calls && at < 0) at = t;
  }
  fn(1000, 1000, 0, 10);
  EXPECT_EQ(calls, 1);
  // The last frame before the end is at about 983.3 ms, and 983.3 + 17 is just over 1000; a
  // callback one frame earlier, at 966.7, would fail.
  EXPECT_GE(at + 17, 1000);
  EXPECT_LT(at, 1000);
}

// With a negative change the callback comes at time 0 and not near the end, and later frames must
// not repeat it.
TEST(LibEasingsWrappers, WithCallbackFallingRunsAtTheFirstFrame) {
  int calls = 0;
  auto fn = withCallback([&] { ++calls; }, platform::anim::Easing());
  fn(0, 1000, 10, -10);
  EXPECT_EQ(calls, 1);
  fn(500, 1000, 10, -10);
  EXPECT_EQ(calls, 1);
}

TEST(LibEasingsWrappers, WithEnterFrameSeesEveryValue) {
  std::vector<double> seen;
  auto fn = withEnterFrame([&](double v) { seen.push_back(v); }, platform::anim::Easing("myOutBack"));
  double v = fn(50, 100, 0, 1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], v);
}

}  // namespace
