// The remote-configuration answer, taken as the request's callback takes it.
#include "fuzz/fuzz.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/services/lib_remote_config.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  // The build settings are loaded on the first input only; the static keeps later inputs from
  // paying for it.
  static bool loaded = settings::load_build();
  (void)loaded;
  auto answer = record::parse(fuzz::text(data, size));
  // Only an object with a truthy "success" reaches parse_config, on a fresh Config each time.
  if (answer && answer->is_object() && record::truthy(*answer, "success")) {
    lib_remote_config::Config config;
    config.parse_config(*answer);
  }
  return 0;
}
