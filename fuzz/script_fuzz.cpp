// The play-script reader (--play FILE).
#include "fuzz/fuzz.hpp"
#include "platform/app/script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  std::string error;
  // In a script that parses, each step's count must stay within kMaxStepFrames; a larger one
  // traps, which the fuzzer reports as a crash.
  auto script = platform::app::parse_script(fuzz::text(data, size), "fuzz.play", error);
  if (script)
    for (const auto& s : script->steps)
      if (s.count > platform::app::kMaxStepFrames) __builtin_trap();
  return 0;
}
