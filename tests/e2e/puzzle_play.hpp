#pragma once
// The puzzle minigames through the game binary: the deals read from a
// report and the ways to solve them, for the cases that play one puzzle and
// for the walk through all the games.
#include <algorithm>
#include <cmath>
#include <map>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/e2e.hpp"

namespace puzzle_play {

// Jigsaw: the centres of the nine pieces, in piece order (empty when one is
// not shown).
struct Centre {
  double x, y;
};
inline std::vector<Centre> jigsaw_centres(const e2e::Json& report) {
  std::vector<Centre> out;
  for (int i = 1; i <= 9; ++i) {
    auto n = e2e::node(report, "jigsaw_piece_" + std::to_string(i));
    if (n.is_null()) return {};
    out.push_back({n["x"].get<double>() + n["width"].get<double>() / 2, n["y"].get<double>() + n["height"].get<double>() / 2});
  }
  return out;
}

// Slide puzzle: the tile index at each position 1..9, read from the tiles'
// places (empty when they do not make a 3 x 3 board).
inline std::vector<int> slide_board(const e2e::Json& report) {
  std::vector<std::pair<float, float>> at(10);
  float x0 = 1e9, y0 = 1e9, size = 0;
  for (int i = 1; i <= 9; ++i) {
    auto n = e2e::node(report, "puzzle_tile_" + std::to_string(i));
    if (n.is_null()) return {};
    at[i] = {n["x"].get<float>(), n["y"].get<float>()};
    x0 = std::min(x0, at[i].first);
    y0 = std::min(y0, at[i].second);
    size = std::max(size, n["width"].get<float>());
  }
  std::vector<int> board(10, 0);
  for (int i = 1; i <= 9; ++i) {
    const int col = static_cast<int>(std::lround((at[i].first - x0) / size)),
              row = static_cast<int>(std::lround((at[i].second - y0) / size));
    if (col < 0 || col > 2 || row < 0 || row > 2) return {};
    board[row * 3 + col + 1] = i;
  }
  return board;
}

// The tiles to tap, in order, that bring a 3 x 3 board home (breadth first).
inline std::vector<int> slide_solve(const std::vector<int>& start) {
  using B = std::vector<int>;
  std::map<B, std::pair<B, int>> seen;  // board -> (previous board, tile tapped)
  B goal{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::queue<B> q;
  q.push(start);
  seen[start] = {{}, 0};
  while (!q.empty()) {
    B b = q.front();
    q.pop();
    if (b == goal) break;
    const int e = static_cast<int>(std::find(b.begin() + 1, b.end(), 9) - b.begin());
    const int r = (e - 1) / 3, c = (e - 1) % 3;
    for (auto [dr, dc] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
      if (r + dr < 0 || r + dr > 2 || c + dc < 0 || c + dc > 2) continue;
      const int p = (r + dr) * 3 + c + dc + 1;
      B n = b;
      std::swap(n[p], n[e]);
      if (seen.count(n)) continue;
      seen[n] = {b, b[p]};
      q.push(n);
    }
  }
  std::vector<int> taps;
  for (B b = goal; seen.count(b) && seen[b].second; b = seen[b].first) taps.push_back(seen[b].second);
  std::reverse(taps.begin(), taps.end());
  return taps;
}

// From the kitchen through the games menu to a memory board of that many
// players and that difficulty.
inline std::string memory_board(int players, int difficulty) {
  return "at 0 wait-scene home_kitchen 900\n"
         "at 5 tap-node button_games\n"
         "at 6 wait-scene minigame_choose_menu 300\n"
         "at 10 tap-node scene_button_5\n"
         "at 20 wait-scene minigame_memory 300\n"
         "at 40 tap-node player_place_" + std::to_string(players) + "\n"
         "at 50 tap-node difficulty_area_" + std::to_string(difficulty) + "\n"
         "at 60 tap-node button_play\n";
}


// Memory: the card centres by picture name, two a name.
inline std::map<std::string, std::vector<std::pair<int, int>>> memory_pairs(const e2e::Json& report) {
  std::map<std::string, std::vector<std::pair<int, int>>> out;
  for (const auto& n : report["nodes"]) {
    const std::string name = n.value("name", "");
    if (name.rfind("tile_", 0) != 0 || n.value("kind", "") != "group") continue;
    out[name].push_back({static_cast<int>(n["x"].get<double>() + n["width"].get<double>() / 2),
                         static_cast<int>(n["y"].get<double>() + n["height"].get<double>() / 2)});
  }
  return out;
}

}  // namespace puzzle_play
