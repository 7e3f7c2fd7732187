// The documents folder's files: JSON tables (session, scores, gardens...)
// and the key-value data files, read back as the game reads them.
#include "fuzz/fuzz.hpp"
#include "game/core/load_save.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  std::string_view text = fuzz::text(data, size);
  if (auto table = record::parse(text)) {
    settings::redacted(*table);
    record::dump(*table);
  }
  nlohmann::json map = load_save::decode(text);
  load_save::encode(map);
  return 0;
}
