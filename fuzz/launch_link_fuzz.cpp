// Launch links (--url, and links that open the running game): the query
// parser and its decoding, which every route reads its keys through.
#include "fuzz/fuzz.hpp"
#include "game/services/lib_deeplink.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  std::string_view url = fuzz::text(data, size);
  for (const auto& [k, v] : lib_deeplink::parse_url_query(url)) {
    lib_deeplink::url_decode(k);
    lib_deeplink::url_decode(v);
  }
  lib_deeplink::url_decode(url);
  return 0;
}
