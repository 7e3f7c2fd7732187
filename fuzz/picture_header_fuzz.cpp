// A downloaded picture's header, read before anything is decoded: the size
// it names and the check against the pixel limit.
#include "fuzz/fuzz.hpp"
#include "game/lib_ads/lib_ads_net.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  if (auto s = lib_ads_net::png_size(fuzz::text(data, size))) {
    const auto limit = lib_ads_net::picture_limit();
    volatile bool fits = s->width <= limit.width && s->height <= limit.height;
    (void)fits;
  }
  return 0;
}
