#pragma once
// How much texture memory the cached textures take, for the developer tools.
#include <cstddef>

namespace platform::display {

// The bytes of the cached textures' pixels (RGBA, four a pixel).
std::size_t texture_memory_bytes();

}  // namespace platform::display
