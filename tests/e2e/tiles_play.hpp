#pragma once
// The sliding-tiles round read from a report and swiped by a script.
#include <cmath>
#include <optional>
#include <set>
#include <string>

#include "tests/e2e/e2e.hpp"
#include "tests/support/tiles_solver.hpp"

namespace tiles_play {

using test_support::Swipe;
using test_support::TileBoard;

// Frames a swipe takes to slide, join and bring its new tile, with a few to spare.
inline constexpr int kSwipeFrames = 18;

// The board the report shows: each tile node ("tile_" and its value) on the
// cell of the grid its centre lies in. None without a grid, or with two
// tiles on one cell (a join still sliding).
inline std::optional<TileBoard> board_of(const e2e::Json& report) {
  const e2e::Json grid = e2e::node(report, "grid_2048");
  if (!grid.is_object()) return std::nullopt;
  const double gx = grid.value("x", 0.0), gy = grid.value("y", 0.0);
  const double pitch = grid.value("width", 0.0) / 4;
  if (pitch <= 0) return std::nullopt;
  TileBoard b = 0;
  for (const auto& n : report["nodes"]) {
    const std::string name = n.value("name", "");
    if (name.rfind("tile_", 0) != 0) continue;
    const int value = std::stoi(name.substr(5));
    const double cx = n.value("x", 0.0) + n.value("width", 0.0) / 2, cy = n.value("y", 0.0) + n.value("height", 0.0) / 2;
    const int col = static_cast<int>(std::floor((cx - gx) / pitch)), row = static_cast<int>(std::floor((cy - gy) / pitch));
    const int power = static_cast<int>(std::lround(std::log2(value)));
    if (col < 0 || col > 3 || row < 0 || row > 3 || (1 << power) != value || test_support::power_at(b, row, col))
      return std::nullopt;
    b = test_support::with_power(b, row, col, power);
  }
  return b;
}

// The tile values the report shows.
inline std::set<int> values_of(const e2e::Json& report) {
  std::set<int> out;
  for (const auto& n : report["nodes"]) {
    const std::string name = n.value("name", "");
    if (name.rfind("tile_", 0) == 0) out.insert(std::stoi(name.substr(5)));
  }
  return out;
}

// A swipe's step: a short drag from the middle of the board.
inline std::string step(Swipe s) {
  static const char* const kDrags[] = {"drag 240 170 240 130 3", "drag 240 170 280 170 3", "drag 240 170 240 210 3",
                                       "drag 240 170 200 170 3"};
  return kDrags[static_cast<int>(s)];
}

}  // namespace tiles_play
