#pragma once
// The tuning constants `constants`: one flat table of named values
// (assets/core/constants.json), built once per run with the values that
// depend on the screen.
#include <string_view>

#include <nlohmann/json.hpp>

namespace constants {

using Json = nlohmann::json;

// The shared table, built at the first call from the data file and the
// stage's screen edges.
const Json& table();
// Builds the table from raw data and the screen's left edge and width in
// content points; also makes it the shared table.
const Json& build(const Json& raw, double screen_origin_x, double actual_content_width);

// Value by name, or nullptr; readers apply their own fallback.
const Json* get(std::string_view name);
double number(std::string_view name, double fallback);
// The developer menu's "Zoom" button; the only value that changes.
void set_debug_scaling(bool on);

}  // namespace constants
