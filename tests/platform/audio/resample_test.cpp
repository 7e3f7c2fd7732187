/*
 * Feeds small stereo ramps to the resampler and checks the frames it writes: their values at
 * several rates, what follows the end of the source, and that a cursor lets one output be filled
 * in pieces.
 */
#include "platform/audio/resample.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace audio = platform::audio;

namespace {

// Stereo frames whose left sample is 100 * index and right is the negative.
std::vector<std::int16_t> ramp(int frames) {
  std::vector<std::int16_t> s;
  for (int i = 0; i < frames; ++i) {
    s.push_back(static_cast<std::int16_t>(100 * i));
    s.push_back(static_cast<std::int16_t>(-100 * i));
  }
  return s;
}

// Keeps the even entries, since the samples alternate left and right.
std::vector<int> left(const std::vector<std::int16_t>& out) {
  std::vector<int> l;
  for (size_t i = 0; i < out.size(); i += 2) l.push_back(out[i]);
  return l;
}

TEST(Resample, RatesAndEnds) {
  struct Case {
    const char* name;
    double rate;
    int loops_left;
    std::vector<int> want;
  };
  // Endless wraps at 1.5 read positions 0, 1.5, 3, 0.5, 2 and 3.5; the last lies between frame 3
  // (300) and frame 0 (0) again, hence 150.
  const std::vector<Case> cases = {
      {"normal rate copies", 1.0, 0, {0, 100, 200, 300, 0, 0}},
      {"double rate skips frames", 2.0, 0, {0, 200, 0, 0, 0, 0}},
      {"half rate interpolates", 0.5, 0, {0, 50, 100, 150, 200, 250}},
      {"one wrap then silence", 2.0, 1, {0, 200, 0, 200, 0, 0}},
      {"endless wraps", 1.5, -1, {0, 150, 300, 50, 200, 150}},
  };
  const auto src = ramp(4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    audio::ResampleCursor cursor{0, c.loops_left};
    // Filled with 7 so that silence counts only if zeros are really written.
    std::vector<std::int16_t> out(12, 7);
    audio::resample_stereo16(src.data(), 4, cursor, c.rate, out.data(), 6);
    EXPECT_EQ(left(out), c.want);
    for (size_t i = 0; i < out.size(); i += 2) EXPECT_EQ(out[i + 1], -out[i]);
  }
}

TEST(Resample, CursorCarriesAcrossBuffers) {
  const auto src = ramp(10);
  audio::ResampleCursor whole{0, 0}, split{0, 0};
  std::vector<std::int16_t> a(16), b(16);
  audio::resample_stereo16(src.data(), 10, whole, 0.75, a.data(), 8);
  // Three frames at 0.75 stop at position 2.25, so the fraction must survive in the cursor for the
  // next call to match.
  audio::resample_stereo16(src.data(), 10, split, 0.75, b.data(), 3);
  audio::resample_stereo16(src.data(), 10, split, 0.75, b.data() + 6, 5);
  EXPECT_EQ(a, b);
}

TEST(Resample, EmptySourceIsSilence) {
  // Endless loops over zero frames must still return, without reading the null source.
  audio::ResampleCursor cursor{0, -1};
  std::vector<std::int16_t> out(8, 5);
  audio::resample_stereo16(nullptr, 0, cursor, 1.0, out.data(), 4);
  EXPECT_EQ(out, std::vector<std::int16_t>(8, 0));
}

}  // namespace
