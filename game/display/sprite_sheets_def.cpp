#include "game/display/sprite_sheets_def.hpp"

namespace sprite_sheets_def {

const SheetData& getSliderSheetData() {
  static const SheetData data{{{0, 0, 8, 15}, {8, 0, 8, 15}, {16, 0, 8, 15}, {24, 0, 8, 15}, {32, 0, 15, 15}}, 47, 15};
  return data;
}

const SheetData& getCanvasSheetData() {
  static const SheetData data{{{0, 0, 122, 24}, {0, 24, 122, 24}, {0, 48, 122, 24}}, 122, 72};
  return data;
}

const SheetData& getSimonLightsData() {
  static const SheetData data{{{0, 0, 140, 72}, {140, 0, 140, 72}}, 280, 72};
  return data;
}

const SheetData& getTicTacToeSprite(int) {
  static const SheetData data{{{0, 0, 80, 80}, {80, 0, 80, 80}, {160, 0, 80, 80}, {240, 0, 80, 80}, {320, 0, 80, 80}},
                              400, 80};
  return data;
}

const SheetData& getLostLifeSheetData() {
  static const SheetData data{{{0, 0, 64, 60},
                               {64, 0, 64, 60},
                               {128, 0, 64, 60},
                               {192, 0, 64, 60},
                               {0, 60, 64, 60},
                               {64, 60, 64, 60},
                               {128, 60, 64, 60}},
                              256,
                              120};
  return data;
}

}  // namespace sprite_sheets_def
