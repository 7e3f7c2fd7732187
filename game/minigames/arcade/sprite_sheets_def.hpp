#pragma once
// Frame layouts of the image sheets the arcade games read, and the sheets
// built from them.
#include <map>
#include <string>

#include "platform/display/shapes.hpp"

namespace sprite_sheets_def {

struct StripData {
  int width = 0, height = 0, numFrames = 0;  // equal frames, left to right
};

// The shared star glint of "star_sprite_sheet.png" (7 frames).
StripData getStarSpriteSheetData();
inline constexpr const char* kStarSheet = "images/minigames/minigame_runner/star_sprite_sheet.png";

// A sheet of `file` by the data.
platform::display::ImageSheetPtr sheet(const std::string& file, const StripData& data);

}  // namespace sprite_sheets_def

namespace sprite_sheets_def {
// The bomb of pop balloons, "bomb_sprite.png" (2 frames).
StripData getBombSpriteSheetData();
// Fish ninja's swimming fish, "fsh<n>_fsh<n>.png" for the types 1 to 5
// (8 frames each, a frame the size of the whole fish).
const std::map<int, StripData>& getFishSheetData();
}  // namespace sprite_sheets_def
