#pragma once
// Ball-sort levels by tube count (4 to 8): each level is that many tubes,
// each tube 0 to 4 colour numbers from the bottom up (0 to 11, four balls
// of every colour used).
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace minigame_ballsort_levels {

using Tube = std::vector<int>;
using Level = std::vector<Tube>;

// The levels as they are played, each checked when first read: a bad
// level is left out with a debug line.
const std::map<int, std::vector<Level>>& levels();
// Why a level cannot stand under `tubes`, or nothing when it can.
std::optional<std::string> check(int tubes, const Level& level);
std::map<int, std::vector<Level>> load(const std::map<int, std::vector<Level>>& raw);

}  // namespace minigame_ballsort_levels
