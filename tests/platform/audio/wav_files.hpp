#pragma once
// Small sound files written at test time, so no binary fixtures are kept.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace audio_test {

// 16-bit PCM RIFF/WAVE with the given samples (interleaved when stereo).
inline void write_wav(const std::filesystem::path& path, const std::vector<std::int16_t>& samples,
                      int rate = 8000, int channels = 1) {
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto u16 = [&](std::uint16_t v) {
    out.put(static_cast<char>(v & 0xff));
    out.put(static_cast<char>(v >> 8));
  };
  const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  u32(36 + data_bytes);
  out.write("WAVE", 4);
  out.write("fmt ", 4);
  u32(16);
  u16(1);  // PCM
  u16(static_cast<std::uint16_t>(channels));
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate * channels * 2));
  u16(static_cast<std::uint16_t>(channels * 2));
  u16(16);
  out.write("data", 4);
  u32(data_bytes);
  for (auto s : samples) u16(static_cast<std::uint16_t>(s));
}

// A square wave of `ms` milliseconds at 8 kHz mono.
inline std::vector<std::int16_t> tone(int ms) {
  std::vector<std::int16_t> s(static_cast<size_t>(8 * ms));
  for (size_t i = 0; i < s.size(); ++i) s[i] = (i / 20) % 2 ? 8000 : -8000;
  return s;
}

inline void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace audio_test
