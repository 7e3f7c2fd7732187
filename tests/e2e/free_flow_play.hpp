#pragma once
// Free flow through the game binary: a board read from a report's cat heads
// and the drags that lay a solver's paths on it.
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e.hpp"
#include "tests/support/free_flow_solver.hpp"

namespace free_flow_play {

inline constexpr float kBoard = 262.5f, kCentreX = 240, kCentreY = 178;

// A board of n x n cells from the heads' places in the report.
inline test_support::FlowGrid board_of(const e2e::Json& report, int n) {
  test_support::FlowGrid g(n, std::vector<int>(n, 0));
  const float cell = kBoard / n, left = kCentreX - kBoard / 2, top = kCentreY - kBoard / 2;
  for (const auto& node : report["nodes"]) {
    const std::string name = node["name"];
    if (name.rfind("ff_cat_", 0) != 0) continue;
    const float x = node["x"].get<float>() + node["width"].get<float>() / 2 - 3,
                y = node["y"].get<float>() + node["height"].get<float>() / 2;
    const int c = static_cast<int>(std::floor((x - left) / cell)), r = static_cast<int>(std::floor((y - top) / cell));
    if (r >= 0 && c >= 0 && r < n && c < n) g[r][c] = std::stoi(name.substr(7));
  }
  return g;
}

// Straight drags along each path, 3 frames a cell, 20 frames apart.
inline std::string drags(const std::map<int, test_support::FlowPath>& paths, int n, long& at) {
  const float cell = kBoard / n, left = kCentreX - kBoard / 2, top = kCentreY - kBoard / 2;
  auto x = [&](int c) { return left + cell * c + cell / 2; };
  auto y = [&](int r) { return top + cell * r + cell / 2; };
  std::ostringstream o;
  o.precision(1);
  o << std::fixed;
  for (const auto& [colour, path] : paths) {
    std::size_t i = 0;
    while (i + 1 < path.size()) {
      std::size_t j = i + 1;
      const int dr = path[j].first - path[i].first, dc = path[j].second - path[i].second;
      while (j + 1 < path.size() && path[j + 1].first - path[j].first == dr && path[j + 1].second - path[j].second == dc)
        ++j;
      o << "at " << at << " drag " << x(path[i].second) << " " << y(path[i].first) << " " << x(path[j].second) << " "
        << y(path[j].first) << " " << 3 * (j - i) << "\n";
      at += 3 * static_cast<long>(j - i) + 6;
      i = j;
    }
  }
  return o.str();
}

// The board's side: its cat heads are drawn smaller on the larger boards
// (a full-size head is 58 points wide, 0.9 of it on 6 x 6, 0.75 on 7 x 7).
inline int side_of(const e2e::Json& report) {
  for (const auto& node : report["nodes"]) {
    const std::string name = node["name"];
    if (name.rfind("ff_cat_", 0) != 0) continue;
    const float w = node["width"].get<float>();
    return w > 55 ? 5 : w > 48 ? 6 : 7;
  }
  return 0;
}

}  // namespace free_flow_play
