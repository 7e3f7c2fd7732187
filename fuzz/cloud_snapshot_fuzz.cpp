// Cloud snapshots (a loaded save of the whole game): the check made before
// the load question, and the metadata read for the level guard.
#include "fuzz/fuzz.hpp"
#include "game/services/gamenetworks/gamenetworks_cloud.hpp"
#include "game/state/lib_backup.hpp"
#include "platform/text/json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const std::string text(fuzz::text(data, size));
  if (auto decoded = platform::text::parse_json(text)) {
    std::string why;
    lib_gamenetworks::cloud::is_save_export(*decoded, why);
  }
  lib_backup::get_info({.data = nlohmann::json(text), .encoded = true});
  lib_gamenetworks::cloud::is_plain_file_name(text);
  return 0;
}
