#pragma once
// Data modules by dotted name: "images.cats.skeleton_cat" is the file
// images/cats/skeleton_cat.json under the resource folder. A file that starts
// with "return " or "local " (a module the development converters wrote) is
// read in that fixed form, any other as JSON. A record read once stays cached
// for the run, so every later request, from any skeleton, gets the same record.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform::skeleton {

using ModulePtr = std::shared_ptr<const nlohmann::json>;

// Null (and a debug line) when the name is not a module name (segments of
// letters, digits, "_" and "-"), the file is missing or it does not read.
ModulePtr load_module(std::string_view dotted_name);
// The record a module file's text stands for, in either form; nullopt and
// the reason in `error` when it does not read.
std::optional<nlohmann::json> read_module_text(std::string_view text, std::string* error = nullptr);
// The file a module name stands for, relative to the resource folder.
std::optional<std::string> module_path(std::string_view dotted_name);
void clear_module_cache();
// Drops one module from the cache, so the next load reads its file again.
void forget_module(std::string_view dotted_name);

}  // namespace platform::skeleton
