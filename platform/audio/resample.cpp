/*
 * Reads a source at another rate, one interpolated frame per step, while the cursor carries
 * position and wraps from call to call.
 */
#include "platform/audio/resample.hpp"

#include <cmath>

namespace platform::audio {

void resample_stereo16(const std::int16_t* src, long src_frames, ResampleCursor& cursor,
                       double rate, std::int16_t* out, int out_frames) {
  for (int i = 0; i < out_frames; ++i) {
    if (src_frames > 0 && cursor.position >= static_cast<double>(src_frames) && cursor.loops_left != 0) {
      // fmod keeps the fraction across the seam: position 100.5 in 100 frames becomes 0.5.
      cursor.position = std::fmod(cursor.position, static_cast<double>(src_frames));
      if (cursor.loops_left > 0) --cursor.loops_left;
    }
    if (src_frames <= 0 || cursor.position >= static_cast<double>(src_frames)) {
      out[2 * i] = 0;
      out[2 * i + 1] = 0;
      // The position is not stepped here, so an ended cursor stays at the end.
      continue;
    }
    const long i0 = static_cast<long>(cursor.position);
    const double f = cursor.position - static_cast<double>(i0);
    // The frame after the last is the first again only when the sound will wrap.
    long i1 = i0 + 1;
    if (i1 >= src_frames) i1 = cursor.loops_left != 0 ? 0 : i0;
    for (int c = 0; c < 2; ++c) {
      const double a = src[2 * i0 + c];
      const double b = src[2 * i1 + c];
      // Lies between two 16-bit samples, so the cast cannot overflow.
      out[2 * i + c] = static_cast<std::int16_t>(std::lround(a + (b - a) * f));
    }
    cursor.position += rate;
  }
}

}  // namespace platform::audio
