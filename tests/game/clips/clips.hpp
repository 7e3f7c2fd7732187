#pragma once
// Shared helpers of the clip tests: the clip folder, its index, and a
// stand-in figure that declares every bone, slot and event the index names
// (all bones at the origin with no turn, so a posed bone shows the keyed
// value itself).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/skeleton/data.hpp"

namespace clips_test {

using nlohmann::json;

std::string clip_dir();
std::string clip_path(const std::string& name);
const json& index();
std::vector<std::string> clip_names();
// The clip file as JSON (null when missing or not JSON).
json read_clip(const std::string& name);
// A table beside the clips in assets/images/cats/ ("def_sequences"), or null.
json read_cats_table(const std::string& name);
// Skeleton data built from the index.
platform::skeleton::SkeletonDataPtr stand_in_figure();

}  // namespace clips_test
