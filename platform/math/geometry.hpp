#pragma once
// Plane geometry in screen coordinates: x grows to the right, y grows
// downward, so a growing angle turns clockwise on screen. Angles are degrees.
#include <optional>
#include <random>
#include <span>

namespace platform::math {

struct Point {
  double x = 0;
  double y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

double distance(Point a, Point b);

double deg_to_rad(double degrees);
double rad_to_deg(double radians);

// Direction of the vector (dx, dy): 0 points right, 90 down; in [0, 360).
double direction(double dx, double dy);
// The direction in which `to` lies seen from `from`, as above.
double angle(Point from, Point to);

// `p` turned by `degrees` (clockwise on screen) about `centre`.
Point rotate_about(Point p, Point centre, double degrees);

// Bounds given in either order.
double clamp(double value, double low, double high);
double lerp(double a, double b, double t);

// Even-odd rule; points exactly on an edge may fall either way.
bool point_in_polygon(Point p, std::span<const Point> polygon);
// Strictly inside: a point on the circle is outside.
bool point_in_circle(Point p, Point centre, double radius);

// The crossing point of segments a1-a2 and b1-b2, end points included.
// Parallel segments (overlapping ones too) have no single crossing: nullopt.
std::optional<Point> segment_intersection(Point a1, Point a2, Point b1, Point b2);

// (1 - t)^2 p0 + 2 (1 - t) t p1 + t^2 p2 for any t; past 1 the curve goes on beyond p2.
struct QuadraticBezier {
  Point p0, p1, p2;
  Point operator()(double t) const;
};
// The curve from the x and the y coordinates of its three control points.
QuadraticBezier quadratic_bezier(const double (&x)[3], const double (&y)[3]);

// Whole number from a to b inclusive (bounds in either order).
int random_int(std::mt19937& generator, int a, int b);
// In [0, 1).
double random01(std::mt19937& generator);

}  // namespace platform::math
