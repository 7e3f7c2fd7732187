#pragma once
// The boards of free flow: set number -> grids numbered from 1. A grid is n
// rows of n values (n 5, 6 or 7); 0 is an empty cell, 1-7 a cat head of that
// colour, and every colour that occurs occurs exactly twice.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace free_flow_levels {

using Grid = std::vector<std::vector<int>>;

// The sets as they are played, each grid checked once when first read: a
// bad grid is left out with a debug line.
const std::map<int, std::vector<Grid>>& sets();
// Why a grid cannot be played, or nothing when it can.
std::optional<std::string> check(const Grid& grid);
// Checks a table as sets() does (tests).
std::map<int, std::vector<Grid>> load(const std::map<int, std::vector<Grid>>& raw);

}  // namespace free_flow_levels
