// The page scan that reads rows out of a saved-game file SQLite refuses. The
// first byte, when there is one, splits the rest into the file and its log.
#include "fuzz/fuzz.hpp"
#include "game/state/save_salvage.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  std::string_view all = fuzz::text(data, size);
  if (all.empty()) return 0;
  std::size_t cut = all.size() * static_cast<unsigned char>(all[0]) / 256;
  std::string_view rest = all.substr(1);
  cut = std::min(cut, rest.size());
  save_salvage::scan(rest.substr(0, cut), rest.substr(cut));
  save_salvage::scan(rest);
  return 0;
}
