/*
 * Turns cubic curves into lists of points and hands them out by name. path() looks a name up in
 * the table of paths(), which make_paths() fills on the first call from the screen edges and the
 * frame time, sampling each curve with sample_cubic_path().
 */
#include "game/minigames/bar/minigame_space_shooter_types.hpp"

#include <cmath>

#include "game/core/startup_globals.hpp"
#include "game/minigames/arcade/arcade_parts.hpp"

namespace minigame_space_shooter_types {

Path sample_cubic_path(int n, Point p0, Point p1, Point p2, Point p3) {
  Path out;
  out.reserve(n > 0 ? n : 0);
  // A zero or negative n skips the loop and gives an empty path, so the division by n never sees
  // zero. The last t is (n - 1) / n, so p3 itself is not stored.
  for (int k = 1; k <= n; ++k) {
    const double t = static_cast<double>(k - 1) / n, u = 1 - t;
    const double a = u * u * u, b = 3 * t * u * u, c = 3 * t * t * u, d = t * t * t;
    out.push_back({static_cast<float>(a * p0.x + b * p1.x + c * p2.x + d * p3.x),
                   static_cast<float>(a * p0.y + b * p1.y + c * p2.y + d * p3.y)});
  }
  return out;
}

std::map<std::string, Path> make_paths(float L, float R, double f) {
  // With f = 0.5 the counts are 160 and 200, with f = 1 they are 80 and 100.
  const int short_n = static_cast<int>(std::lround(80 / f)), long_n = static_cast<int>(std::lround(100 / f));
  const float in = R + 40, out = L - 40;
  std::map<std::string, Path> m;
  m["smallCurve"] = sample_cubic_path(short_n, {in, 160}, {200, 480}, {200, -160}, {out, 160});
  m["largeCurve"] = sample_cubic_path(long_n, {in, 160}, {200, 320}, {200, 0}, {out, 160});
  m["smallCurveDown"] = sample_cubic_path(short_n, {in, 160}, {200, -160}, {200, 480}, {out, 160});
  m["largeCurveDown"] = sample_cubic_path(long_n, {in, 160}, {200, 0}, {200, 320}, {out, 160});
  m["horseShoeCurve"] = sample_cubic_path(long_n, {in, -100}, {in, 420}, {out, 420}, {out, -100});
  m["horseShoeCurve2"] = sample_cubic_path(long_n, {in, 420}, {in, -100}, {out, -100}, {out, 420});
  m["diagonalCurve"] = sample_cubic_path(long_n, {in, 0}, {R, 0}, {0, 320}, {out, 320});
  m["diagonalCurve2"] = sample_cubic_path(long_n, {in, 320}, {R, 320}, {0, 0}, {out, 0});
  return m;
}

const std::map<std::string, Path>& paths() {
  // Built once: a later change of the screen or frame time does not reach these paths.
  static const std::map<std::string, Path> m = [] {
    const auto s = arcade_parts::screen();
    return make_paths(s.left, s.right, startup_globals().frame_time > 20 ? 1 : 0.5);
  }();
  return m;
}

const Path* path(const std::string& name) {
  const auto& m = paths();
  auto it = m.find(name);
  return it == m.end() ? nullptr : &it->second;
}

}  // namespace minigame_space_shooter_types
