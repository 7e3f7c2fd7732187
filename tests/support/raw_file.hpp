#pragma once
// Files written and read byte for byte, past the game's own file layer: a
// test plants damaged or foreign content and reads back what was stored.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace test_support {

// Writes `bytes` to `p`, making its folders first.
inline void write_raw(const std::filesystem::path& p, const std::string& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// The whole of `p`; "" when it cannot be read.
inline std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace test_support
