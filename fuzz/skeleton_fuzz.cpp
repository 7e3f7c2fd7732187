// The skeleton reader (skeleton files and the clips inside them).
#include "fuzz/fuzz.hpp"
#include "platform/skeleton/reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  platform::skeleton::SkeletonJson reader(1.0f);
  reader.readSkeletonDataText(fuzz::text(data, size), "fuzz");
  return 0;
}
