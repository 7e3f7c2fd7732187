#pragma once
// Ball sort through the game binary: the way in from the games menu and the
// dealt tubes read from a report.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "tests/e2e/e2e.hpp"
#include "tests/support/ballsort_solver.hpp"

namespace ballsort_play {

inline constexpr const char* kToBallsort =
    "at 0 wait-scene minigame_choose_menu 900\n"
    "at 10 tap-node scene_button_9\n"
    "at 20 wait-scene minigame_ballsort 300\n"
    "at 40 tap-node play_button\n";

// The tubes (left to right) with their balls from the bottom up, by the
// places of the tube and ball pictures in the report.
inline test_support::SortTubes tubes_of(const e2e::Json& report) {
  std::map<float, int> tube_x;  // centre x -> tube number
  std::vector<std::tuple<float, float, int>> balls;
  for (const auto& n : report["nodes"]) {
    const std::string name = n["name"];
    const float cx = n["x"].get<float>() + n["width"].get<float>() / 2, cy = n["y"].get<float>() + n["height"].get<float>() / 2;
    if (name.rfind("tube_", 0) == 0 && name.rfind("tube_touch", 0) != 0) tube_x[cx] = std::stoi(name.substr(5));
    if (name.rfind("ball_", 0) == 0) balls.emplace_back(cx, cy, std::stoi(name.substr(5)));
  }
  test_support::SortTubes t(tube_x.size());
  std::sort(balls.begin(), balls.end(), [](auto& a, auto& b) { return std::get<1>(a) > std::get<1>(b); });
  for (auto& [x, y, colour] : balls) {
    int best = 0;
    float d = 1e9;
    for (auto& [tx, number] : tube_x)
      if (std::fabs(tx - x) < d) d = std::fabs(tx - x), best = number;
    if (best) t[best - 1].push_back(colour);
  }
  return t;
}

}  // namespace ballsort_play
