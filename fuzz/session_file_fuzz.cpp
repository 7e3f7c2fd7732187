// The session record ("session.dat") as the start-up takes it: the one JSON
// reader, then each catalogued field checked for its type and range.
#include "fuzz/fuzz.hpp"
#include "game/core/record.hpp"
#include "game/core/session.hpp"
#include "game/core/settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  static bool loaded = settings::load_build();
  (void)loaded;
  auto rec = record::parse(fuzz::text(data, size));
  if (!rec || !rec->is_object()) return 0;
  session::check_fields(*rec, "session.dat");
  session::migrate(*rec);
  record::dump(*rec);
  return 0;
}
