/*
 * Derives the visible screen's bounds from the stage's metrics and keeps them in two copies.
 * metrics() fills the first on demand; the lib_dimensions getters read the second, which load()
 * refreshes together with the first. A recalc() alone leaves the second copy as it was.
 */
#include "game/display/lib_display_metrics.hpp"

#include "platform/display/stage.hpp"

namespace lib_display_metrics {
namespace {
Metrics g_metrics;
}  // namespace

Metrics current() {
  const auto& m = platform::display::stage().metrics();
  Metrics r;
  // The origin is negative when the screen shows more than the content area: width 480 with origin
  // -44 gives -44 to 524, W 568.
  r.min_x = m.screenOriginX;
  r.max_x = m.contentWidth - m.screenOriginX;
  r.min_y = m.screenOriginY;
  r.max_y = m.contentHeight - m.screenOriginY;
  r.center_x = m.contentWidth / 2;
  r.center_y = m.contentHeight / 2;
  r.W = m.contentWidth - 2 * m.screenOriginX;
  r.H = m.contentHeight - 2 * m.screenOriginY;
  r.initialized = true;
  return r;
}

const Metrics& metrics() {
  if (!g_metrics.initialized) g_metrics = current();
  return g_metrics;
}

const Metrics& recalc() {
  g_metrics = current();
  return g_metrics;
}

}  // namespace lib_display_metrics

namespace lib_dimensions {
namespace {
lib_display_metrics::Metrics g_read;
bool g_loaded = false;

const lib_display_metrics::Metrics& values() {
  if (!g_loaded) load();
  return g_read;
}
// A 320 by 568 screen is swapped, so W() gives 568; a square one is not.
bool swapped() { return values().W < values().H; }
}  // namespace

void load() {
  g_read = lib_display_metrics::recalc();
  g_loaded = true;
}

float min_x() { return swapped() ? values().min_y : values().min_x; }
float max_x() { return swapped() ? values().max_y : values().max_x; }
float min_y() { return swapped() ? values().min_x : values().min_y; }
float max_y() { return swapped() ? values().max_x : values().max_y; }
float center_x() { return swapped() ? values().center_y : values().center_x; }
float center_y() { return swapped() ? values().center_x : values().center_y; }
float W() { return swapped() ? values().H : values().W; }
float H() { return swapped() ? values().W : values().H; }

}  // namespace lib_dimensions
