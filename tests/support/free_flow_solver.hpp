/*
 * Turns a square grid, where 0 is a free cell and another number marks a colour's head, into one
 * path per colour. Two mutually recursive steps do the search: colour() opens a pair, and walk()
 * extends its path cell by cell and calls colour() for the next pair on arrival. They share the
 * taken cells and the finished paths, which walk() restores when a branch fails. A solution may
 * leave cells empty.
 */
#pragma once
// A solver of free-flow grids for tests: a path per colour through free
// cells from one head to the other, colours in turn, backtracking; reach
// checks prune boards where a later pair can no longer meet.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <queue>
#include <vector>

namespace test_support {

using FlowGrid = std::vector<std::vector<int>>;
using FlowPath = std::vector<std::pair<int, int>>;  // (row, col) from 0, head to head

class FlowSolver {
 public:
  // used_ starts as a copy of the grid, so heads block other colours' paths from the start. Rows
  // must be as long as the grid is high, and each colour needs two heads, as dist() reads both.
  explicit FlowSolver(const FlowGrid& g) : g_(g), n_(static_cast<int>(g.size())), used_(g) {
    for (int r = 0; r < n_; ++r)
      for (int c = 0; c < n_; ++c)
        if (g[r][c]) ends_[g[r][c]].push_back({r, c});
    for (auto& [colour, e] : ends_) order_.push_back(colour);
    // Nearer pairs first: they block least.
    std::sort(order_.begin(), order_.end(), [&](int a, int b) { return dist(a) < dist(b); });
  }
  // Paths by colour, or empty when none was found within the budget.
  std::map<int, FlowPath> solve(long budget = 2000000) {
    budget_ = budget;
    paths_.clear();
    if (!colour(0)) paths_.clear();
    return paths_;
  }

 private:
  FlowGrid g_;
  int n_;
  FlowGrid used_;
  std::map<int, std::vector<std::pair<int, int>>> ends_;
  std::vector<int> order_;
  std::map<int, FlowPath> paths_;
  long budget_ = 0;

  int dist(int colour) {
    auto& e = ends_[colour];
    return std::abs(e[0].first - e[1].first) + std::abs(e[0].second - e[1].second);
  }
  // Floods from one head of each unjoined pair in isolation, so true does not promise that the
  // pairs fit together.
  bool reachable(int k) {
    for (std::size_t i = k; i < order_.size(); ++i) {
      const auto a = ends_[order_[i]][0], b = ends_[order_[i]][1];
      std::vector<std::vector<bool>> seen(n_, std::vector<bool>(n_, false));
      std::queue<std::pair<int, int>> q;
      q.push(a);
      seen[a.first][a.second] = true;
      bool found = false;
      while (!q.empty() && !found) {
        auto [r, c] = q.front();
        q.pop();
        for (auto [dr, dc] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          const int rr = r + dr, cc = c + dc;
          if (rr < 0 || cc < 0 || rr >= n_ || cc >= n_ || seen[rr][cc]) continue;
          // Tested before used_, because the goal head is itself a taken cell.
          if (std::make_pair(rr, cc) == b) found = true;
          if (used_[rr][cc]) continue;
          seen[rr][cc] = true;
          q.push({rr, cc});
        }
      }
      if (!found) return false;
    }
    return true;
  }
  bool colour(std::size_t k) {
    if (k == order_.size()) return true;
    if (!reachable(static_cast<int>(k))) return false;
    const int col = order_[k];
    FlowPath path{ends_[col][0]};
    return walk(k, col, path);
  }
  bool walk(std::size_t k, int col, FlowPath& path) {
    // One budget covers the steps of all colours; once it is spent, further calls fail at once and
    // the search unwinds.
    if (--budget_ < 0) return false;
    // Copies, since path grows below and may move its elements.
    const auto [r, c] = path.back();
    const auto goal = ends_[col][1];
    std::vector<std::pair<int, int>> next;
    for (auto [dr, dc] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      const int rr = r + dr, cc = c + dc;
      if (rr < 0 || cc < 0 || rr >= n_ || cc >= n_) continue;
      if (std::make_pair(rr, cc) == goal) {
        path.push_back(goal);
        paths_[col] = path;
        // If the later pairs fail, the loop goes on, so detours to the same head are tried too.
        if (colour(k + 1)) return true;
        paths_.erase(col);
        path.pop_back();
        continue;
      }
      if (!used_[rr][cc]) next.push_back({rr, cc});
    }
    // Nearest to the goal first: from (0,0) towards (0,3), (0,1) at distance 2 goes before (1,0)
    // at 4.
    std::sort(next.begin(), next.end(), [&](auto& a, auto& b) {
      return std::abs(a.first - goal.first) + std::abs(a.second - goal.second) <
             std::abs(b.first - goal.first) + std::abs(b.second - goal.second);
    });
    for (auto p : next) {
      used_[p.first][p.second] = col;
      path.push_back(p);
      if (walk(k, col, path)) return true;
      path.pop_back();
      used_[p.first][p.second] = 0;
    }
    return false;
  }
};

}  // namespace test_support
