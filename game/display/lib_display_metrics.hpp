#pragma once
// The bounds of the visible screen in content coordinates, ready-made.
namespace lib_display_metrics {

struct Metrics {
  float min_x = 0, max_x = 0, min_y = 0, max_y = 0;
  float center_x = 0, center_y = 0, W = 0, H = 0;
  bool initialized = false;
};

// The values for the screen as it is now, kept nowhere.
Metrics current();
// Computed at the first call; recalc() computes them again.
const Metrics& metrics();
const Metrics& recalc();

}  // namespace lib_display_metrics

// The same eight values read once, for landscape layouts only: on a screen
// that reports itself upright (visible width below height) every pair of
// axes comes back exchanged, as the module's fixed orientation asks.
namespace lib_dimensions {

void load();
float min_x();
float max_x();
float min_y();
float max_y();
float center_x();
float center_y();
float W();
float H();

}  // namespace lib_dimensions
