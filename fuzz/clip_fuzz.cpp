// One clip record read against the pet's own skeleton, as clip modules are.
#include "fuzz/fuzz.hpp"
#include "platform/skeleton/reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  static platform::skeleton::SkeletonDataPtr cat =
      platform::skeleton::SkeletonJson().readSkeletonDataModule("images.cats.skeleton_cat");
  if (!cat) __builtin_trap();  // the resource folder is not where the fuzzer looks
  auto clip = nlohmann::json::parse(fuzz::text(data, size), nullptr, false);
  if (clip.is_discarded()) return 0;
  platform::skeleton::SkeletonJson().readAnimation(*cat, clip, "fuzz");
  // Each read clip is appended to the data: keep the shared skeleton from growing.
  if (cat->animations.size() > 64) cat->animations.resize(64);
  return 0;
}
