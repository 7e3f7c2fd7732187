#pragma once
// The frame rate of one frame, as the frame-rate counter and the memory
// monitor show it.
#include <cmath>

namespace frame_rate {

// 1000 over the milliseconds between the last frame and this one, rounded
// down; 0 when no time passed, where the division would give infinity.
inline int of(double last_ms, double now_ms) {
  const double dt = now_ms - last_ms;
  // Mended: a frame that took no time reads 0, not an endless rate.
  if (dt <= 0) return 0;
  return static_cast<int>(std::floor(1000.0 / dt + 1e-9));
}

}  // namespace frame_rate
