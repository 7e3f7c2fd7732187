/*
 * Each getter hands out a reference to a static built on its first call, so callers share one copy
 * that stays valid while the program runs. Sheet layouts are either written out frame by frame or
 * computed by grid(), which fills rows from the left and then goes down. Sequences name frames by
 * their place in those lists, counted from 1, so the order and number of frames in a layout must
 * stay in step with its sequence.
 */
#include "game/display/sprite_sheets_def.hpp"

#include <algorithm>

namespace sprite_sheets_def {

// The frames differ in width, so grid() cannot make them: four of 8 and one of 15 add up to the
// sheet's 47.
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

// The player number is not read; both marks share one layout.
const SheetData& getTicTacToeSprite(int) {
  static const SheetData data{{{0, 0, 80, 80}, {80, 0, 80, 80}, {160, 0, 80, 80}, {240, 0, 80, 80}, {320, 0, 80, 80}},
                              400, 80};
  return data;
}

// The second row starts at y 60 with the fifth frame. The sheet size still counts the empty eighth
// place: 4 x 64 = 256 by 2 x 60 = 120.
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

namespace {
// With 48 x 48 frames, four per row and eight in all, i = 5 lands at x 48, y 48 and the sheet is
// 192 x 96. `per_row` must not be zero, as it divides.
SheetData grid(int w, int h, int per_row, int count) {
  SheetData d;
  for (int i = 0; i < count; ++i) d.frames.push_back({(i % per_row) * w, (i / per_row) * h, w, h});
  // A sheet with fewer frames than a full row is only as wide as its frames.
  d.sheetContentWidth = w * std::min(per_row, count);
  // Rounds the row count up: seven frames at four per row make (7 + 3) / 4 = 2 rows.
  d.sheetContentHeight = h * ((count + per_row - 1) / per_row);
  return d;
}
}  // namespace

const SheetData& getTouchCircleData() {
  static const SheetData data = grid(64, 64, 4, 16);
  return data;
}

const platform::display::Sequence& getTouchCircleSequence() {
  static const platform::display::Sequence seq{"touch", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 800, 2};
  return seq;
}

const SheetData& getJuiceJetData() {
  static const SheetData data = grid(24, 80, 4, 4);
  return data;
}

const platform::display::Sequence& getJuiceJetSequence() {
  static const platform::display::Sequence seq{"jet", {1, 2, 3, 4}, 240, 0};
  return seq;
}

// Six frames of 24 x 36 in one column, so the sheet is 24 x 216.
const SheetData& getPianoScreenData() {
  static const SheetData data = grid(24, 36, 1, 6);
  return data;
}

// Runs up to frame 6 and back to 2, leaving out a second 1, so that a repeat does not show frame 1
// twice running. Ten steps in 900 ms are 90 ms each.
const platform::display::Sequence& getPianoScreenSequence() {
  static const platform::display::Sequence seq{"columns", {1, 2, 3, 4, 5, 6, 5, 4, 3, 2}, 900, 0};
  return seq;
}

const SheetData& getBlackHoleData() {
  static const SheetData data = grid(135, 135, 3, 6);
  return data;
}

const SheetData& getSparkleParticlesData() {
  static const SheetData data = grid(48, 48, 4, 8);
  return data;
}

const platform::display::Sequence& getSparkleParticlesSequence() {
  static const platform::display::Sequence seq{"sparkle", {1, 2, 3, 4, 5, 6, 7, 8}, 400, 1};
  return seq;
}

const SheetData& getHospitalWaterData() {
  static const SheetData data = grid(40, 12, 1, 4);
  return data;
}

const SheetData& getCurtainsData() {
  static const SheetData data = grid(52, 54, 7, 7);
  return data;
}

// Any name but "close" gives the opening, an empty or unknown one too.
const platform::display::Sequence& getCurtainsSequence(const std::string& name) {
  static const platform::display::Sequence open{"open", {1, 2, 3, 4, 5, 6, 7}, 350, 1};
  static const platform::display::Sequence close{"close", {7, 6, 5, 4, 3, 2, 1}, 350, 1};
  return name == "close" ? close : open;
}

const platform::display::Sequence& getHospitalWaterSequence() {
  static const platform::display::Sequence seq{"water", {1, 2, 3, 4}, 200, 0};
  return seq;
}

const SheetData& getFleasSplashData() {
  static const SheetData data{{{0, 0, 64, 64}, {64, 0, 64, 64}, {128, 0, 64, 64}, {192, 0, 64, 64}, {256, 0, 64, 64}},
                              320,
                              64};
  return data;
}

const SheetData& getCometSpriteSheetData() {
  static const SheetData data = grid(60, 20, 3, 3);
  return data;
}

const SheetData& getUfoSpriteSheetData() {
  static const SheetData data = grid(50, 30, 3, 3);
  return data;
}

const SheetData& getNightmareMouseSheetData() {
  static const SheetData data = grid(40, 30, 7, 7);
  return data;
}

const SheetData& getPotionPipeData() {
  static const SheetData data = grid(64, 48, 10, 10);
  return data;
}

// The single sequence comes in a list; ten frames in 1500 ms are 150 ms each, the same pace as the
// six in 900 ms of the "end" sequence.
const std::vector<platform::display::Sequence>& getPotionPipeSequences() {
  static const std::vector<platform::display::Sequence> seqs{{"start", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1500, 1}};
  return seqs;
}

const SheetData& getPotionPipeEndData() {
  static const SheetData data = grid(128, 96, 6, 6);
  return data;
}

const std::vector<platform::display::Sequence>& getPotionPipeEndSequences() {
  static const std::vector<platform::display::Sequence> seqs{{"end", {1, 2, 3, 4, 5, 6}, 900, 1}};
  return seqs;
}

}  // namespace sprite_sheets_def
