/*
 * Holds a fixed table of levels by tube count and filters it on first use. The first call of
 * levels() runs load() over the built-in table; load() asks check() about each level, copies those
 * it has nothing against and logs the rest. Later calls hand out the same filtered map, so a
 * faulty entry shortens a list and does not reach the game. load() and check() keep no state, so
 * they can be run on another table as well.
 */
#include "game/minigames/puzzle/minigame_ballsort_levels.hpp"

#include <map>

#include "platform/log/log.hpp"

namespace minigame_ballsort_levels {

namespace {

// Two empty tubes and four balls of each of the other tubes' colours,
// shuffled; each was checked solvable when it was made.
const std::map<int, std::vector<Level>>& raw() {
  // Key n goes with n - 2 colours, numbered from 0. The last number of a tube is its top ball: {1,
  // 1, 1, 0} has a 0 lying on three 1s.
  static const std::map<int, std::vector<Level>> table = {
      {4,
       {
           {{0, 1, 1, 0}, {0, 1, 1, 0}, {}, {}},
           {{1, 1, 1, 0}, {0, 0, 1, 0}, {}, {}},
           {{0, 0, 0, 1}, {1, 1, 1, 0}, {}, {}},
           {{1, 0, 0, 1}, {1, 0, 1, 0}, {}, {}},
           {{0, 0, 0, 1}, {0, 1, 1, 1}, {}, {}},
       }},
      {5,
       {
           {{2, 2, 1, 1}, {1, 2, 0, 2}, {0, 0, 1, 0}, {}, {}},
           {{1, 0, 2, 0}, {0, 0, 1, 2}, {1, 2, 2, 1}, {}, {}},
           {{2, 1, 0, 1}, {0, 1, 2, 0}, {0, 2, 1, 2}, {}, {}},
           {{0, 1, 2, 2}, {0, 0, 1, 1}, {0, 2, 2, 1}, {}, {}},
           {{1, 2, 2, 0}, {1, 1, 0, 2}, {0, 0, 2, 1}, {}, {}},
       }},
      {6,
       {
           {{1, 1, 3, 3}, {0, 0, 2, 3}, {2, 2, 2, 0}, {3, 1, 0, 1}, {}, {}},
           {{0, 0, 3, 0}, {2, 1, 3, 3}, {2, 1, 2, 1}, {0, 3, 1, 2}, {}, {}},
           {{2, 0, 1, 3}, {0, 0, 1, 2}, {3, 1, 1, 0}, {3, 2, 2, 3}, {}, {}},
           {{3, 0, 0, 1}, {3, 2, 2, 1}, {1, 3, 0, 2}, {3, 2, 1, 0}, {}, {}},
           {{3, 2, 0, 0}, {0, 1, 2, 3}, {1, 1, 1, 3}, {2, 3, 2, 0}, {}, {}},
       }},
      {7,
       {
           {{1, 4, 3, 1}, {3, 4, 1, 0}, {1, 0, 4, 4}, {0, 3, 0, 3}, {2, 2, 2, 2}, {}, {}},
           {{3, 2, 2, 1}, {4, 0, 2, 1}, {3, 4, 1, 0}, {0, 3, 3, 1}, {4, 2, 4, 0}, {}, {}},
           {{4, 2, 0, 0}, {3, 4, 0, 4}, {3, 1, 1, 3}, {4, 3, 1, 1}, {2, 0, 2, 2}, {}, {}},
           {{4, 3, 2, 0}, {2, 4, 0, 1}, {1, 3, 1, 4}, {0, 2, 2, 3}, {4, 3, 0, 1}, {}, {}},
           {{4, 3, 2, 0}, {3, 1, 2, 1}, {2, 0, 4, 1}, {3, 0, 2, 3}, {1, 4, 4, 0}, {}, {}},
       }},
      {8,
       {
           {{3, 3, 4, 4}, {2, 1, 5, 0}, {5, 5, 0, 0}, {3, 5, 4, 1}, {1, 2, 0, 3}, {4, 2, 1, 2}, {}, {}},
           {{1, 5, 5, 1}, {1, 0, 5, 2}, {4, 2, 0, 3}, {0, 4, 3, 2}, {3, 0, 3, 5}, {4, 4, 2, 1}, {}, {}},
           {{5, 3, 4, 1}, {3, 3, 4, 0}, {2, 5, 0, 1}, {5, 0, 1, 4}, {2, 4, 3, 2}, {0, 5, 1, 2}, {}, {}},
           {{1, 2, 0, 0}, {4, 3, 0, 4}, {2, 1, 5, 5}, {1, 2, 1, 5}, {3, 5, 3, 4}, {4, 3, 2, 0}, {}, {}},
           {{3, 3, 2, 4}, {5, 0, 1, 3}, {1, 4, 4, 5}, {0, 4, 5, 0}, {2, 2, 2, 0}, {1, 5, 1, 3}, {}, {}},
       }},
  };
  return table;
}

}  // namespace

// Returns the first fault it meets, worded for the log line in load(). Whether the level can be
// solved is not tested.
std::optional<std::string> check(int tubes, const Level& level) {
  if (static_cast<int>(level.size()) != tubes)
    return std::to_string(level.size()) + " tubes under the key " + std::to_string(tubes);
  std::map<int, int> count;
  for (const auto& t : level) {
    if (t.size() > 4) return "a tube of " + std::to_string(t.size()) + " balls";
    for (int c : t) {
      if (c < 0 || c > 11) return "a colour " + std::to_string(c);
      ++count[c];
    }
  }
  // count has entries just for colours that occur, so an unused colour is no fault. Multiples of
  // four pass: 8 balls of one colour are accepted, 6 are not.
  for (auto [c, n] : count)
    if (n % 4) return "colour " + std::to_string(c) + " with " + std::to_string(n) + " balls";
  return std::nullopt;
}

std::map<int, std::vector<Level>> load(const std::map<int, std::vector<Level>>& table) {
  std::map<int, std::vector<Level>> out;
  for (const auto& [tubes, list] : table)
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (auto why = check(tubes, list[i])) {
        platform::log::debug("BALLSORT_LEVELS", "ERROR: " + std::to_string(tubes) + "-tube level " +
                                                    std::to_string(i + 1) + " is left out: " + *why);
        continue;
      }
      // The key is made by the first push, so a tube count whose levels were all refused is
      // missing from the result rather than there with an empty list.
      out[tubes].push_back(list[i]);
    }
  return out;
}

const std::map<int, std::vector<Level>>& levels() {
  static const auto checked = load(raw());
  return checked;
}

}  // namespace minigame_ballsort_levels
