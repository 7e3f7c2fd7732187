/*
 * Plane geometry on plain doubles, plus two random draws. direction() carries the angle
 * convention: it turns the atan2 result into degrees in [0, 360), and angle() feeds it the
 * difference of two points. Since y grows downward, the usual rotation formulas turn clockwise on
 * screen without a sign change. Nothing here keeps state; the random functions advance the
 * generator their caller passes in.
 */
#include "platform/math/geometry.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::math {

double distance(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

double deg_to_rad(double degrees) { return degrees * std::numbers::pi / 180.0; }
double rad_to_deg(double radians) { return radians * 180.0 / std::numbers::pi; }

double direction(double dx, double dy) {
  double degrees = rad_to_deg(std::atan2(dy, dx));
  // atan2 answers from -180 to 180 degrees, so the upper half of the screen comes out negative:
  // (0, -1) gives -90 and becomes 270.
  if (degrees < 0) degrees += 360.0;
  // -0.0 and tiny negatives round up to exactly 360, which is outside the range.
  return degrees >= 360.0 ? 0.0 : degrees;
}

double angle(Point from, Point to) { return direction(to.x - from.x, to.y - from.y); }

Point rotate_about(Point p, Point centre, double degrees) {
  const double r = deg_to_rad(degrees);
  const double c = std::cos(r);
  const double s = std::sin(r);
  const double dx = p.x - centre.x;
  const double dy = p.y - centre.y;
  // Turning (1, 0) by 90 about the origin gives (0, 1) up to rounding, which lies below the centre
  // on screen.
  return {centre.x + dx * c - dy * s, centre.y + dx * s + dy * c};
}

double clamp(double value, double low, double high) {
  if (low > high) std::swap(low, high);
  return std::min(std::max(value, low), high);
}

// t is not limited to 0..1: lerp(10, 20, 1.5) gives 25.
double lerp(double a, double b, double t) { return a + (b - a) * t; }

bool point_in_polygon(Point p, std::span<const Point> polygon) {
  bool inside = false;
  // j trails i by one and starts at the last corner, which closes the outline. With no corners
  // size() - 1 wraps round, but the loop never runs, so j is not used.
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Point& a = polygon[i];
    const Point& b = polygon[j];
    // Each edge crossed by a ray going right from p flips the result. The first test must stay
    // first: it passes only when the ends lie on different sides of p.y, so the division never
    // sees b.y == a.y.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

bool point_in_circle(Point p, Point centre, double radius) {
  const double dx = p.x - centre.x;
  const double dy = p.y - centre.y;
  return dx * dx + dy * dy < radius * radius;
}

std::optional<Point> segment_intersection(Point a1, Point a2, Point b1, Point b2) {
  const double rx = a2.x - a1.x, ry = a2.y - a1.y;
  const double sx = b2.x - b1.x, sy = b2.y - b1.y;
  const double denominator = rx * sy - ry * sx;
  // Also the way out for a segment of zero length, whose vector makes the denominator 0.
  if (denominator == 0) return std::nullopt;
  const double qx = b1.x - a1.x, qy = b1.y - a1.y;
  const double t = (qx * sy - qy * sx) / denominator;
  const double u = (qx * ry - qy * rx) / denominator;
  // t and u are the shares of the way along a and b. For (0,0)-(4,0) and (1,-1)-(1,1) the
  // denominator is 8, t is 0.25 and u is 0.5, so the crossing is (1, 0).
  if (t < 0 || t > 1 || u < 0 || u > 1) return std::nullopt;
  return Point{a1.x + t * rx, a1.y + t * ry};
}

Point QuadraticBezier::operator()(double t) const {
  const double u = 1 - t;
  return {u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x, u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y};
}

QuadraticBezier quadratic_bezier(const double (&x)[3], const double (&y)[3]) {
  return {{x[0], y[0]}, {x[1], y[1]}, {x[2], y[2]}};
}

int random_int(std::mt19937& generator, int a, int b) {
  // uniform_int_distribution requires a <= b.
  if (a > b) std::swap(a, b);
  return std::uniform_int_distribution<int>(a, b)(generator);
}

double random01(std::mt19937& generator) {
  // Rounding inside the distribution can yield exactly 1 on some libraries.
  const double value = std::uniform_real_distribution<double>(0.0, 1.0)(generator);
  return value < 1.0 ? value : std::nextafter(1.0, 0.0);
}

}  // namespace platform::math
