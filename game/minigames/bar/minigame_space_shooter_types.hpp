#pragma once
// The flight paths of the space shooter's UFO waves: each a cubic curve
// sampled once into points, one point a frame, so a path is also a
// timetable. Computed on first use from the visible screen's edges.
#include <map>
#include <string>
#include <vector>

namespace minigame_space_shooter_types {

struct Point {
  float x = 0, y = 0;
};
using Path = std::vector<Point>;

// n points at t = 0, 1/n, ... (n - 1)/n of the curve P0 P1 P2 P3.
Path sample_cubic_path(int n, Point p0, Point p1, Point p2, Point p3);
// The eight named paths for the screen's left and right edges and the
// frame-rate factor f (0.5 at 60 frames a second): base counts 80 and 100
// become 80 / f and 100 / f points.
std::map<std::string, Path> make_paths(float L, float R, double f);
// The module's paths, made when first asked for.
const std::map<std::string, Path>& paths();
// A path by the name a wave gives; nullptr for an unknown name.
const Path* path(const std::string& name);

}  // namespace minigame_space_shooter_types
