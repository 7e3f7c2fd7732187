#pragma once
// Shared by the fuzz targets: the input as text, and a quiet log.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/log/log.hpp"

namespace fuzz {

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Called once per input: no printing, and the kept lines cleared so memory stays flat.
inline void quiet() {
  static bool once = [] {
    platform::log::set_echo(false);
    return true;
  }();
  (void)once;
  platform::log::clear();
}

}  // namespace fuzz
