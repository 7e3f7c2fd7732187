#include "game/minigames/bar/tree_hole_sheet.hpp"

namespace sprite_sheets_def {

// Six frames of 28 x 34: an empty hole, two owl blinks, an owl peeking left
// and right, a squirrel's ears.
StripData getTreeHoleData() { return {28, 34, 6}; }

std::vector<std::vector<platform::display::Sequence>> getTreeHoleSequences() {
  using platform::display::Sequence;
  return {
      {{"anim1", {1, 1, 1, 2, 3, 2, 1}, 2100, 0}, {"anim2", {1, 2, 1}, 900, 0}, {"anim3", {1, 1, 4, 4, 1}, 1800, 0}},
      {{"anim1", {2, 3, 2, 2, 2}, 1500, 0}, {"anim2", {1, 5, 5, 1}, 1600, 0}, {"anim3", {4, 1, 5, 1}, 1400, 0}},
      {{"anim1", {1, 6, 6, 1, 1}, 2000, 0}, {"anim2", {6, 1}, 700, 0}, {"anim3", {1, 1, 1, 6}, 1600, 0}},
  };
}

}  // namespace sprite_sheets_def
