/*
 * Pins down the geometry helpers by worked numbers: angles and rotation, clamping and
 * interpolation, polygon and circle hits, segment crossings, Bezier curves and random draws.
 * Angles are in degrees and y grows downward, so a positive turn is clockwise on screen. Most
 * cases sit on edges such as zero, a full turn, touching ends or reversed bounds. The random
 * helpers draw from a generator the caller passes in, so their results depend on its seed and on
 * the draws made before.
 */
#include "platform/math/geometry.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace platform::math;

// The small tolerance absorbs rounding from sine and cosine, where an exact comparison could fail.
void expect_near(Point actual, Point expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
}

TEST(Geometry, AnglesGrowClockwiseOnScreenFromTheRight) {
  struct Case {
    Point to;
    double degrees;
  };
  // The point 0,10 is below the origin on screen and gives 90. The last case has a negative zero
  // for y, which must give 0 and not a full turn.
  const Case cases[] = {
      {{10, 0}, 0},    {{0, 10}, 90},   {{-10, 0}, 180}, {{0, -10}, 270},
      {{5, 5}, 45},    {{-5, -5}, 225}, {{5, -5}, 315},  {{10, -0.0}, 0},
  };
  for (const Case& c : cases) {
    const double a = angle({0, 0}, c.to);
    EXPECT_NEAR(a, c.degrees, 1e-9) << c.to.x << "," << c.to.y;
    EXPECT_GE(a, 0.0);
    EXPECT_LT(a, 360.0);
  }
  // The angle is measured from the first point: 100,50 is straight above 100,100, hence 270.
  EXPECT_NEAR(angle({100, 100}, {100, 50}), 270, 1e-9);
  EXPECT_NEAR(direction(-1, 1), 135, 1e-9);
  // The raw angle is a tiny negative number, and adding 360 to it rounds to exactly 360.0 in a
  // double, which the half-open range leaves out.
  EXPECT_LT(direction(1, -1e-300), 360.0);
}

TEST(Geometry, RotationTurnsTheSameWayAsAngles) {
  const Point centre{10, 20};
  expect_near(rotate_about({20, 20}, centre, 90), {10, 30}, "right turns to down");
  expect_near(rotate_about({20, 20}, centre, -90), {10, 10}, "right turns to up");
  expect_near(rotate_about({20, 20}, centre, 180), {0, 20}, "half turn");
  expect_near(rotate_about({20, 20}, centre, 360 + 45), rotate_about({20, 20}, centre, 45), "full turn");
  // 13,24 is offset from the centre by 3,4, so its distance is 5 and a turn must keep it.
  const Point turned = rotate_about({13, 24}, centre, 30);
  EXPECT_NEAR(distance(turned, centre), 5, 1e-9);
  // The start angle is about 53.13 and the sum about 83.13, below 360, so the two sides compare
  // without a wrap.
  EXPECT_NEAR(angle(centre, turned), angle(centre, {13, 24}) + 30, 1e-9);
}

TEST(Geometry, ConversionsDistanceClampLerp) {
  EXPECT_NEAR(deg_to_rad(180), 3.14159265358979, 1e-12);
  EXPECT_NEAR(rad_to_deg(deg_to_rad(123.5)), 123.5, 1e-12);
  EXPECT_DOUBLE_EQ(distance({1, 2}, {4, 6}), 5);
  EXPECT_DOUBLE_EQ(clamp(5, 0, 3), 3);
  EXPECT_DOUBLE_EQ(clamp(-1, 0, 3), 0);
  EXPECT_DOUBLE_EQ(clamp(2, 0, 3), 2);
  // Bounds given high first still yield 3; std::clamp has undefined behaviour for such bounds.
  EXPECT_DOUBLE_EQ(clamp(5, 3, 0), 3);
  EXPECT_DOUBLE_EQ(lerp(10, 20, 0.25), 12.5);
  // The factor is not limited to 1: 10 + 1.5 * 10 = 25.
  EXPECT_DOUBLE_EQ(lerp(10, 20, 1.5), 25);
}

TEST(Geometry, PointInPolygonUsesEvenOdd) {
  const std::vector<Point> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  // A star drawn as one pentagram: its middle is covered twice, so even-odd leaves it out.
  std::vector<Point> star;
  // A step of 144 degrees is two fifths of a turn, so each edge skips a corner and the edges
  // cross.
  for (int k = 0; k < 5; ++k) star.push_back(rotate_about({0, -10}, {0, 0}, k * 144.0));
  // Concave "U" shape: the notch is outside.
  const std::vector<Point> u{{0, 0}, {3, 0}, {3, 7}, {7, 7}, {7, 0}, {10, 0}, {10, 10}, {0, 10}};

  struct Case {
    const std::vector<Point>* polygon;
    Point p;
    bool inside;
  };
  // In the "U", 5,3 lies between the arms, which leave x from 3 to 7 open down to y = 7; 5,8 lies
  // in the base below it.
  const Case cases[] = {
      {&square, {5, 5}, true},   {&square, {-1, 5}, false}, {&square, {5, 11}, false},
      {&star, {0, 0}, false},    {&star, {0, -8}, true},    {&star, {0, 12}, false},
      {&u, {5, 3}, false},       {&u, {5, 8}, true},        {&u, {1, 1}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(point_in_polygon(c.p, *c.polygon), c.inside) << c.p.x << "," << c.p.y;
  }
  EXPECT_FALSE(point_in_polygon({0, 0}, std::vector<Point>{}));
}

TEST(Geometry, PointInCircleIsStrict) {
  EXPECT_TRUE(point_in_circle({1, 1}, {0, 0}, 2));
  // A point at exactly the radius is outside.
  EXPECT_FALSE(point_in_circle({2, 0}, {0, 0}, 2));
  EXPECT_FALSE(point_in_circle({3, 0}, {0, 0}, 2));
  EXPECT_TRUE(point_in_circle({11.9, 10}, {10, 10}, 2));
}

TEST(Geometry, SegmentIntersection) {
  auto crossing = segment_intersection({0, 0}, {10, 10}, {0, 10}, {10, 0});
  // The result is optional, so it is asserted before it is dereferenced.
  ASSERT_TRUE(crossing);
  expect_near(*crossing, {5, 5}, "diagonals");

  // Ends belong to the segment: the second one crosses x = 4 just where the first one stops.
  auto at_end = segment_intersection({0, 0}, {4, 0}, {4, -2}, {4, 2});
  ASSERT_TRUE(at_end);
  expect_near(*at_end, {4, 0}, "touching end point");

  EXPECT_FALSE(segment_intersection({0, 0}, {4, 0}, {5, -2}, {5, 2})) << "lines cross past the end";
  EXPECT_FALSE(segment_intersection({0, 0}, {4, 0}, {0, 1}, {4, 1})) << "parallel";
  // Collinear segments that share a stretch have no single crossing point, so the answer is empty,
  // as it is for a segment of zero length.
  EXPECT_FALSE(segment_intersection({0, 0}, {4, 0}, {2, 0}, {6, 0})) << "overlapping";
  EXPECT_FALSE(segment_intersection({0, 0}, {0, 0}, {0, 0}, {1, 1})) << "degenerate";
}

TEST(Geometry, QuadraticBezierPassesItsEndsAndGoesOnPastOne) {
  const double xs[3] = {0, 50, 100};
  const double ys[3] = {0, 100, 0};
  const QuadraticBezier curve = quadratic_bezier(xs, ys);
  expect_near(curve(0), {0, 0}, "start");
  expect_near(curve(1), {100, 0}, "end");
  expect_near(curve(0.5), {50, 50}, "middle");
  // The weights at 1.5 are 0.25, -1.5 and 2.25, so x = -75 + 225 = 150 and y = -150: the parameter
  // is not clamped.
  expect_near(curve(1.5), {150, -150}, "past the end");
  expect_near(curve(-0.5), {-50, -150}, "before the start");
}

TEST(Geometry, RandomHelpersAreRepeatableAndInRange) {
  std::mt19937 first(42);
  std::mt19937 second(42);
  bool seen[3] = {false, false, false};
  for (int i = 0; i < 300; ++i) {
    const int value = random_int(first, 1, 3);
    ASSERT_GE(value, 1);
    ASSERT_LE(value, 3);
    seen[value - 1] = true;
    // The second generator has the same seed and draws once per pass, so it stays in step with the
    // first.
    EXPECT_EQ(value, random_int(second, 1, 3));
  }
  // With 300 draws from a fixed seed this shows that both bounds can come up, and it gives the
  // same result on each run.
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
  EXPECT_EQ(random_int(first, 7, 7), 7);
  // Reversed bounds are accepted and cover the same range, from -5 to 5.
  const int reversed = random_int(first, 5, -5);
  EXPECT_GE(reversed, -5);
  EXPECT_LE(reversed, 5);

  for (int i = 0; i < 300; ++i) {
    const double value = random01(first);
    ASSERT_GE(value, 0.0);
    ASSERT_LT(value, 1.0);
  }
  // Fresh generators are needed here, because the first has by now drawn more numbers than the
  // second.
  std::mt19937 a(7), b(7);
  EXPECT_EQ(random01(a), random01(b));
}

}  // namespace
