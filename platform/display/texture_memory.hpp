#pragma once
// How much texture memory the textures take, for the developer tools, the
// run report and the benchmarks.
#include <cstddef>

namespace platform::display {

struct TextureMemory {
  std::size_t count = 0;
  std::size_t bytes = 0;  // their pixels, four bytes a pixel (as uploaded)
};
// Every texture alive now: loaded pictures, generated ones (texts, tiled
// fills, font pages) and render targets, whether the cache holds them or not.
TextureMemory texture_memory();
std::size_t texture_memory_bytes();

}  // namespace platform::display
