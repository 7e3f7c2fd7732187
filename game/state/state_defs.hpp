#pragma once
// The definition tables of the game state, each one JSON file under
// data/ in the resource folder, read once through `table`.
#include <string_view>

#include <nlohmann/json.hpp>

namespace state_defs {

using Json = nlohmann::json;

// "data/<name>.json": lib_stats_events_def, levels_def, diseases_def,
// items_def_food, items_def_wardrobe, items_def_specials, items_def_grow,
// lib_daily_challenge_def, lib_stats_tuning. A missing or broken file gives
// an empty object and a debug line.
const Json& table(std::string_view name);
// Replaces a table for the run (tests, developer tools).
void set_table(std::string_view name, Json value);
void reset();

}  // namespace state_defs
