#pragma once
// A short silent WAV file written to a fresh folder, for tests that play
// sounds through the real mixer (looping plays never end by themselves, so
// only stops and fades end them, on the frame clock).
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/audio/audio.hpp"

namespace test_wav {

inline void put32(std::vector<char>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
inline void put16(std::vector<char>& b, std::uint16_t v) {
  b.push_back(static_cast<char>(v & 0xff));
  b.push_back(static_cast<char>(v >> 8));
}

// Whether a channel of the mixer plays the file at `path` now.
inline bool playing(const std::filesystem::path& path) {
  for (int c = 0; c <= 32; ++c)
    if (platform::audio::is_playing(c) && platform::audio::playing_path(c) == path.string()) return true;
  return false;
}

// Writes `path` (folders made) with `ms` of silence at 22050 Hz, 16-bit mono.
inline void write(const std::filesystem::path& path, int ms = 200) {
  std::filesystem::create_directories(path.parent_path());
  const std::uint32_t rate = 22050, samples = rate * ms / 1000, data = samples * 2;
  std::vector<char> b;
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  put32(b, 36 + data);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(b, 16);
  put16(b, 1);
  put16(b, 1);
  put32(b, rate);
  put32(b, rate * 2);
  put16(b, 2);
  put16(b, 16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  put32(b, data);
  b.resize(b.size() + data, 0);
  std::ofstream(path, std::ios::binary).write(b.data(), static_cast<std::streamsize>(b.size()));
}

// The folders made for this test process; removed when it exits, so runs of
// the suite do not pile up sound files in the temporary folder.
struct FreshDirs {
  std::vector<std::filesystem::path> dirs;
  ~FreshDirs() {
    std::error_code ec;
    for (const auto& d : dirs) std::filesystem::remove_all(d, ec);
  }
};

inline std::filesystem::path fresh_dir(const std::string& name) {
  static FreshDirs made;
  auto dir = std::filesystem::temp_directory_path() / ("pomsi-test-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  made.dirs.push_back(dir);
  return dir;
}

}  // namespace test_wav
