#pragma once
// Frame data of image sheets whose frames are rectangles the game gives.
#include <string>
#include <vector>

#include "platform/display/shapes.hpp"

namespace sprite_sheets_def {

struct SheetData {
  std::vector<platform::display::FrameRect> frames;
  int sheetContentWidth = 0, sheetContentHeight = 0;
};

// "slider_sheet_empty.png": 1 the track's middle, 2 its right end, 3 its
// left end, 4 the fill (each 8 x 15), 5 the handle (15 x 15).
const SheetData& getSliderSheetData();
// "canvas_sheet.png": the trampoline's canvas at rest (1) and pressed (2, 3),
// each 122 x 24.
const SheetData& getCanvasSheetData();
// "lights_lights.png": the bulbs around simon says' sign, lit in turn: two
// frames of 140 x 72, side by side.
const SheetData& getSimonLightsData();
// "cross_circle.png" (player 1) and "cross_cross.png" (player 2): a mark
// drawn in five frames of 80 x 80, frame 5 the finished mark.
const SheetData& getTicTacToeSprite(int player);
// "life_sprite.png": a heart breaking apart, seven frames of 64 x 60 in two
// rows of four (the last place empty).
const SheetData& getLostLifeSheetData();
// "circle_hint.png": a touch circle widening in 16 frames of 64 x 64 (four
// rows of four); frame 16 is the circle at rest.
const SheetData& getTouchCircleData();
const platform::display::Sequence& getTouchCircleSequence();
// "jet_juice.png": the juice stream leaving the bottle, four frames of
// 24 x 80 side by side.
const SheetData& getJuiceJetData();
const platform::display::Sequence& getJuiceJetSequence();
// "column_sheet.png": the piano display's level columns, six frames of
// 120 x 40 one under the other.
const SheetData& getPianoScreenData();
const platform::display::Sequence& getPianoScreenSequence();
// "white_splash.png": the white splash of a tapped flea, five frames of
// 64 x 64 side by side.
const SheetData& getFleasSplashData();

// "black_hole_sheet.png": the dark hole's swirl, six frames of 135 x 135 in
// two rows of three.
const SheetData& getBlackHoleData();
// "sparkle_sparkle.png": a star's sparkle, eight frames of 48 x 48 in two
// rows of four, played once.
const SheetData& getSparkleParticlesData();
const platform::display::Sequence& getSparkleParticlesSequence();

// "sink_water.png" of the hospital hall's water cooler: the stream running,
// four frames of 40 x 12 one under the other.
const SheetData& getHospitalWaterData();
// "curtains.png" of the hospital hall's window: a curtain from closed to
// open in seven frames of 52 x 54 side by side; "open" runs 1 to 7 and
// "close" 7 to 1.
const SheetData& getCurtainsData();
const platform::display::Sequence& getCurtainsSequence(const std::string& name);
const platform::display::Sequence& getHospitalWaterSequence();

// "comet_sheet.png" of the runner's night sky: the comet's tail in three
// frames of 60 x 20 side by side.
const SheetData& getCometSpriteSheetData();
// "ufo_sheet.png" of the runner's night sky: the UFO's lights in three
// frames of 50 x 30 side by side.
const SheetData& getUfoSpriteSheetData();
// "mouse_sheet.png" of the nightmare's rooms: a mouse peeking out, seven
// frames of 40 x 30 side by side.
const SheetData& getNightmareMouseSheetData();

// "pipe.png" of the potion lab: the brew running along the pipe to the
// bottle in ten frames of 64 x 48 side by side; "start" plays them once in
// 1500 ms, and its end starts the bottle's filling.
const SheetData& getPotionPipeData();
const std::vector<platform::display::Sequence>& getPotionPipeSequences();
// "end.png" of the potion lab: the stream's tail draining out of the pipe in
// six frames of 128 x 96 side by side; "end" plays them once in 900 ms.
const SheetData& getPotionPipeEndData();
const std::vector<platform::display::Sequence>& getPotionPipeEndSequences();

}  // namespace sprite_sheets_def
