// An emitter file's definition, made into an emitter and stepped.
#include "fuzz/fuzz.hpp"
#include "platform/particles/emitter_file.hpp"
#include "platform/particles/particles.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  auto definition = nlohmann::json::parse(fuzz::text(data, size), nullptr, false);
  if (definition.is_discarded()) return 0;
  if (auto emitter = platform::particles::emitter_from_definition(definition, "fuzz/emitter.json")) {
    // Capped at 200 particles and five steps of a sixtieth of a second, so a huge count in the
    // definition cannot make one input slow.
    emitter->set_max_particles(std::min(emitter->max_particles(), 200));
    for (int i = 0; i < 5; ++i) emitter->step(1000.0 / 60.0);
  }
  // Runs even when no emitter was made.
  platform::particles::cleanup();
  return 0;
}
