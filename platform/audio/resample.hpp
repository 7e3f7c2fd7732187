#pragma once
// The pitch of a playing channel is a read of the sound's own samples at a
// different rate, written over what the mixer would have played. Kept apart
// from the mixer so the arithmetic can be checked without an audio device.
#include <cstdint>

namespace platform::audio {

struct ResampleCursor {
  double position = 0;   // in frames of the source
  int loops_left = 0;    // wraps still allowed at the end: -1 endless
};

// Fills `out_frames` interleaved stereo 16-bit frames from `src` (also
// interleaved stereo 16-bit, `src_frames` long), stepping `rate` source
// frames per output frame with linear interpolation. Past the end of a
// source with no wraps left the output is silence.
void resample_stereo16(const std::int16_t* src, long src_frames, ResampleCursor& cursor,
                       double rate, std::int16_t* out, int out_frames);

}  // namespace platform::audio
