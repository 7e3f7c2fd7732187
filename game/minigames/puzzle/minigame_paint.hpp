#pragma once
// Paint: a grid of cat heads in two colours; a tap turns a head to the
// other colour, and when all show one colour the grid clears for 5 points a
// head, adds a second to the time bar and a larger grid pops in.
#include <utility>
#include <vector>

#include "game/display/lib_object.hpp"

namespace minigame_scene_template {
class MinigameScene;
}

namespace minigame_paint {

inline constexpr int kColours = 7;
inline constexpr int kPointsPerHead = 5, kMaxColumns = 6, kMaxRows = 5;
inline constexpr double kBarSeconds = 15, kBarSecondsAfterContinue = 10;

// The next colour: uniform 1-7, moved off the last one (down from 7, else up).
int next_colour(int last, int drawn);
// The grid sizes (columns, rows) a level 1-5 draws from.
const std::vector<std::pair<int, int>>& sizes_of_level(int level);
// The grid of a level: from its row of the table up to level 5, later at
// least 4 by 4 but for one grid in five, which may be as small as 2 by 2.
std::pair<int, int> draw_grid_size(int level);
// Starting colours of n heads: true for the second colour; at least
// round(n / 5) heads of each colour.
std::vector<bool> generate_color_array(int n);

lib_object::ObjectPtr new_paint_minigame(minigame_scene_template::MinigameScene& scene);

// A game built above as the tests see it (all zero for another object).
struct View {
  int score = 0, levels = 0, heads = 0, second = 0, first_colour = 0, second_colour = 0, columns = 0, rows = 0;
  double bar_seconds = 0;
  std::vector<bool> shows_second;  // by head number
};
View view_of(const lib_object::ObjectPtr& game);

void register_scene();

}  // namespace minigame_paint
