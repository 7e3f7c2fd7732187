#pragma once
// The tree hole's image sheet of the climbing game: its frame layout and
// the sequence sets a hole picks from (each set names "anim1" to "anim3").
#include <vector>

#include "game/minigames/arcade/sprite_sheets_def.hpp"

namespace sprite_sheets_def {

inline constexpr const char* kTreeHoleSheet = "images/minigames/minigame_timbercat/tree_hole.png";
StripData getTreeHoleData();
std::vector<std::vector<platform::display::Sequence>> getTreeHoleSequences();

}  // namespace sprite_sheets_def
