#include "game/minigames/arcade/sprite_sheets_def.hpp"

namespace sprite_sheets_def {

SheetData getStarSpriteSheetData() { return {32, 32, 7}; }
SheetData getBombSpriteSheetData() { return {48, 48, 2}; }

platform::display::ImageSheetPtr sheet(const std::string& file, const SheetData& data) {
  return platform::display::new_image_sheet_grid(file, data.width, data.height, data.numFrames);
}

}  // namespace sprite_sheets_def
