#pragma once
// Data modules by dotted name: "images.cats.skeleton_cat" is the JSON file
// images/cats/skeleton_cat.json under the resource folder. A record read
// once stays cached for the run, so every later request, from any skeleton,
// gets the same record.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform::skeleton {

using ModulePtr = std::shared_ptr<const nlohmann::json>;

// Null (and a debug line) when the name is not a module name (segments of
// letters, digits, "_" and "-"), the file is missing or it is not JSON.
ModulePtr load_module(std::string_view dotted_name);
// The file a module name stands for, relative to the resource folder.
std::optional<std::string> module_path(std::string_view dotted_name);
void clear_module_cache();

}  // namespace platform::skeleton
