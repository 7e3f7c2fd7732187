#pragma once
// A solver of ball-sort boards for tests: depth first over the moves the
// rules allow (top ball onto an empty tube or its own colour, at most four
// a tube), never visiting a board twice. Returns the moves (from, to).
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace test_support {

using SortTubes = std::vector<std::vector<int>>;

inline bool sort_solved(const SortTubes& t) {
  for (const auto& tube : t) {
    if (!tube.empty() && tube.size() != 4) return false;
    for (int c : tube)
      if (c != tube.front()) return false;
  }
  return true;
}

inline bool sort_search(SortTubes& t, std::set<SortTubes>& seen, std::vector<std::pair<int, int>>& moves) {
  if (sort_solved(t)) return true;
  if (!seen.insert(t).second) return false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i].empty()) continue;
    for (std::size_t j = 0; j < t.size(); ++j) {
      if (i == j || t[j].size() >= 4 || (!t[j].empty() && t[j].back() != t[i].back())) continue;
      // Moving a whole one-colour tube into an empty one changes nothing.
      if (t[j].empty() && std::all_of(t[i].begin(), t[i].end(), [&](int c) { return c == t[i].front(); })) continue;
      t[j].push_back(t[i].back());
      t[i].pop_back();
      moves.push_back({static_cast<int>(i), static_cast<int>(j)});
      if (sort_search(t, seen, moves)) return true;
      moves.pop_back();
      t[i].push_back(t[j].back());
      t[j].pop_back();
    }
  }
  return false;
}

inline std::vector<std::pair<int, int>> solve_sort(SortTubes t) {
  std::set<SortTubes> seen;
  std::vector<std::pair<int, int>> moves;
  if (!sort_search(t, seen, moves)) moves.clear();
  return moves;
}

}  // namespace test_support
