#pragma once
// Reads skeleton and clip data in the published JSON layout. Lengths and
// positions are multiplied by the reading scale while reading, never later.
// Failures give nothing and one debug line naming what was wrong.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/skeleton/animation.hpp"
#include "platform/skeleton/data.hpp"

namespace platform::skeleton {

class SkeletonJson {
 public:
  explicit SkeletonJson(float scale = 0.25f) : scale(scale) {}
  float scale;
  // Why the last read failed ("bone not found: tail2"); empty after a read that worked.
  std::string error;

  SkeletonDataPtr readSkeletonData(const nlohmann::json& root, std::string_view name = "");
  SkeletonDataPtr readSkeletonDataText(std::string_view text, std::string_view name = "");
  // A data module by dotted name ("images.cats.skeleton_cat"; "/" reads as ".").
  SkeletonDataPtr readSkeletonDataModule(std::string_view module);

  // Reads one clip record under `name` and appends it to `data`'s clip list.
  // A clip that names a bone, slot, constraint or event the skeleton lacks,
  // or a timeline type the layout does not know, is refused (null).
  AnimationPtr readAnimation(SkeletonData& data, const nlohmann::json& clip, std::string_view name);
  AnimationPtr readAnimationModule(SkeletonData& data, std::string_view module, std::string_view name);
};

}  // namespace platform::skeleton
