#include "game/minigames/arcade/sprite_sheets_def.hpp"

namespace sprite_sheets_def {

StripData getStarSpriteSheetData() { return {32, 32, 7}; }
StripData getBombSpriteSheetData() { return {48, 48, 2}; }

const std::map<int, StripData>& getFishSheetData() {
  // Both halves less a quarter of their overlap, by the fish's height.
  static const std::map<int, StripData> sheets = {
      {1, {98, 64, 8}}, {2, {158, 72, 8}}, {3, {187, 92, 8}}, {4, {122, 50, 8}}, {5, {132, 78, 8}}};
  return sheets;
}

platform::display::ImageSheetPtr sheet(const std::string& file, const StripData& data) {
  return platform::display::new_image_sheet_grid(file, data.width, data.height, data.numFrames);
}

}  // namespace sprite_sheets_def
