#pragma once
// Running time of the game summed over all launches, kept in
// "active_time.json" {total, session} (milliseconds).
#include <string_view>

#include <nlohmann/json.hpp>

namespace lib_active_time {

inline constexpr const char* kFile = "active_time.json";

// Stops listening to the application events; with `on` loads the record
// once and listens again.
void start(bool on);
// Marks, then gives the total in "seconds", "minutes" (both rounded down)
// or milliseconds; 0 and no mark before the record is loaded.
double get_active_time(std::string_view unit = "");
// The record, or nullptr before the first start.
const nlohmann::json* get_data();

}  // namespace lib_active_time
