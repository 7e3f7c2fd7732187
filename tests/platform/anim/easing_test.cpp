/*
 * Checks the easing curves as plain functions of elapsed time, duration, start value and change,
 * in that argument order. Curves are looked up by name, called directly, or resolved through an
 * Easing object, and no clock is involved. End points are compared exactly, while points in
 * between allow for rounding. The name table is shared by the whole program, so a curve added by
 * one test stays visible to later ones.
 */
#include "platform/anim/easing.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/log/log.hpp"

namespace anim = platform::anim;

namespace {

// These curves end at the start value plus the change. The continuousLoop curve is left out
// because it comes back to its start.
const std::vector<std::string> kStandard = {
    "linear",    "inSine",     "outSine",     "inOutSine",  "inQuad",     "outQuad",     "inOutQuad",
    "inCubic",   "outCubic",   "inOutCubic",  "inQuart",    "outQuart",   "inOutQuart",  "inQuint",
    "outQuint",  "inOutQuint", "inExpo",      "outExpo",    "inOutExpo",  "inCirc",      "outCirc",
    "inOutCirc", "inBack",     "outBack",     "inOutBack",  "inBounce",   "outBounce",   "inOutBounce",
    "inElastic", "outElastic", "inOutElastic"};

// Takes progress u from 0 to 1 and turns it into elapsed time, so u = 0.25 with d = 1000 calls the
// curve at 250. A missing name fails the expectation and yields 0, because a fatal gtest assertion
// cannot be used in a function that returns a value.
double eval(const std::string& name, double u, double b = 0, double c = 1, double d = 1000) {
  auto fn = anim::find_easing(name);
  EXPECT_TRUE(fn) << name;
  return fn ? (*fn)(u * d, d, b, c) : 0;
}

}  // namespace

TEST(Easing, EveryStandardCurveStartsAtBAndEndsAtBPlusC) {
  struct Case {
    double b, c, d;
  };
  // Besides the unit case these cover a falling value, from 100 down to -150, and fractions that
  // binary floating point cannot hold exactly.
  const Case cases[] = {{0, 1, 1000}, {10, 90, 500}, {100, -250, 333}, {0.1, 0.2, 17}};
  for (const auto& name : kStandard) {
    auto fn = anim::find_easing(name);
    ASSERT_TRUE(fn) << name;
    for (const auto& k : cases) {
      EXPECT_EQ((*fn)(0, k.d, k.b, k.c), k.b) << name << " b=" << k.b << " c=" << k.c;
      // An exact match is wanted: for 0.1 and 0.2 the curve must return the same rounded sum as b
      // + c here, not a value close to it.
      EXPECT_EQ((*fn)(k.d, k.d, k.b, k.c), k.b + k.c) << name << " b=" << k.b << " c=" << k.c;
    }
  }
}

TEST(Easing, CurvesHaveTheirShapeInBetween) {
  struct Case {
    const char* name;
    double u, expected;
  };
  // The expected values follow from the formulas: inCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2, and
  // outExpo at 0.5 is 1 - 2^-5 = 0.96875. The outBounce points are its first touch and the bottoms
  // of the next two arcs; inBounce mirrors it, 1 - 0.75 = 0.25.
  const Case cases[] = {
      {"linear", 0.25, 0.25},        {"inQuad", 0.5, 0.25},          {"outQuad", 0.5, 0.75},
      {"inOutQuad", 0.25, 0.125},    {"inOutQuad", 0.75, 0.875},     {"inCubic", 0.5, 0.125},
      {"outCubic", 0.5, 0.875},      {"inQuart", 0.5, 0.0625},       {"outQuint", 0.5, 0.96875},
      {"inOutSine", 0.5, 0.5},       {"outSine", 1.0 / 3, 0.5},      {"inExpo", 0.5, 0.03125},
      {"outExpo", 0.5, 0.96875},     {"inOutExpo", 0.5, 0.5},        {"inCirc", 0.6, 0.2},
      {"outCirc", 0.4, 0.8},         {"outBounce", 1 / 2.75, 1.0},   {"outBounce", 1.5 / 2.75, 0.75},
      {"outBounce", 2.25 / 2.75, 0.9375}, {"inBounce", 1 - 1.5 / 2.75, 0.25}, {"inOutBounce", 0.5, 0.5},
      {"inOutBack", 0.5, 0.5},       {"inOutCubic", 0.5, 0.5},
  };
  for (const auto& k : cases) EXPECT_NEAR(eval(k.name, k.u), k.expected, 1e-12) << k.name << " at " << k.u;
}

TEST(Easing, BackOvershootsAndElasticSwingsPastTheEnds) {
  EXPECT_LT(eval("inBack", 0.3), 0.0);
  EXPECT_GT(eval("outBack", 0.7), 1.0);
  // Penner's out-back with s = 1.70158 peaks at 1.1 c.
  double peak = 0;
  // The peak lies between round values of u, so the curve is sampled in steps of 0.001 and
  // compared with a loose tolerance.
  for (int i = 0; i <= 1000; ++i) peak = std::max(peak, eval("outBack", i / 1000.0));
  EXPECT_NEAR(peak, 1.1, 1e-3);
  EXPECT_GT(eval("outElastic", 0.1), 1.0);
  EXPECT_LT(eval("inElastic", 0.9), 0.0);
}

TEST(Easing, ExtraArgumentsShapeElasticAndBack) {
  // A larger amplitude swings further; one below |c| falls back to c.
  const double d = 1000;
  EXPECT_GT(anim::out_elastic(75, d, 0, 1, 3.0), anim::out_elastic(75, d, 0, 1));
  EXPECT_DOUBLE_EQ(anim::out_elastic(75, d, 0, 1, 0.5), anim::out_elastic(75, d, 0, 1));
  // Extra amplitude and period must not disturb the ends: the last instant gives 5 + 1 = 6 and the
  // first gives 5.
  EXPECT_EQ(anim::out_elastic(d, d, 5, 1, 3.0, 100), 6.0);
  EXPECT_EQ(anim::in_out_elastic(0, d, 5, 1, 3.0, 100), 5.0);
  // No overshoot at s = 0: out-back becomes out-cubic.
  EXPECT_NEAR(anim::out_back(500, d, 0, 1, 0.0), 0.875, 1e-12);
  // A larger overshoot makes in-back dip further below the start value.
  EXPECT_LT(anim::in_back(300, d, 0, 1, 3.0), anim::in_back(300, d, 0, 1));
  EXPECT_EQ(anim::in_out_back(d, d, 2, 3, 2.5), 5.0);
}

TEST(Easing, ContinuousLoopGoesThereAndBack) {
  // With start 10 and change 10 the curve reaches 20 halfway and is back at 10 at the end.
  const std::pair<double, double> points[] = {{0, 10}, {0.25, 15}, {0.5, 20}, {0.75, 15}, {1, 10}};
  for (auto [u, v] : points) EXPECT_NEAR(eval("continuousLoop", u, 10, 10), v, 1e-12) << u;
}

TEST(Easing, UnknownNameIsLinearWithADebugLine) {
  platform::log::clear();
  EXPECT_FALSE(anim::find_easing("noSuchCurve"));
  EXPECT_FALSE(platform::log::contains("noSuchCurve"));  // a plain lookup stays quiet
  // Unlike find_easing, this lookup logs the unknown name and hands back a usable curve: 10 * 300
  // / 1000 = 3.
  auto fn = anim::easing_or_linear("noSuchCurve");
  EXPECT_TRUE(platform::log::contains("unknown easing \"noSuchCurve\""));
  EXPECT_DOUBLE_EQ(fn(300, 1000, 0, 10), 3.0);
  platform::log::clear();
  auto named = anim::Easing("alsoMissing").resolve();
  EXPECT_DOUBLE_EQ(named(500, 1000, 0, 10), 5.0);
  EXPECT_TRUE(platform::log::contains("alsoMissing"));
}

TEST(Easing, TheGameAddsItsOwnCurves) {
  // The test curve jumps to the middle and stays there until the end. At 10 of 100 ms it gives 4,
  // where linear would give 0.8, so the two cannot be confused.
  anim::add_easing("testHalfway", [](double t, double d, double b, double c) { return t >= d ? b + c : b + c / 2; });
  auto names = anim::easing_names();
  EXPECT_NE(std::find(names.begin(), names.end(), "testHalfway"), names.end());
  for (const auto& n : kStandard) EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
  EXPECT_NE(std::find(names.begin(), names.end(), "continuousLoop"), names.end());
  EXPECT_EQ(anim::Easing("testHalfway").resolve()(10, 100, 0, 8), 4.0);
  EXPECT_EQ(anim::Easing().resolve()(25, 100, 0, 8), 2.0);  // empty: linear
}
