// A row of the saved game as the start-up reads it: Base64 of a record's
// JSON, the record's checks, and the mending of what is unusable in it.
#include "fuzz/fuzz.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  auto decoded = state_env::base64_decode(fuzz::text(data, size));
  // Raw JSON too, so the fuzzer need not learn Base64 to reach the checks.
  for (std::string_view text : {decoded ? std::string_view(*decoded) : std::string_view(), fuzz::text(data, size)}) {
    auto record = state_env::parse(text);
    if (!record || !record->is_object()) continue;
    lib_stats::record_fault(*record);
    lib_stats::normalise_record(*record);
    state_env::dump(*record);
  }
  return 0;
}
