#pragma once
// The build settings table `mirtal_settings` (globals().mirtal_settings) and
// the catalogue of its keys: type, fallback when absent, mandatory keys and
// the keys that hold credentials.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace settings {

using Json = nlohmann::json;

// The key catalogue (assets/core/settings_keys.json): {"keys": [...],
// "endpoint_answer_keys": [...]}. Loaded once.
const Json& catalogue();
// The catalogue entry of `key`, or nullptr.
const Json* entry(std::string_view key);
// The value a reader uses when `key` is absent; nullopt when the key has no
// value of its own then (not set, or a rule the reader applies).
std::optional<Json> fallback(std::string_view key);
bool is_secret(std::string_view key);

// Makes `build` the settings table. False (and a debug line naming them)
// when mandatory keys are missing; the table is set all the same.
bool load(const Json& build);
// Loads the build's own table from the resource folder ("core/settings.json").
bool load_build();
std::vector<std::string> missing_mandatory(const Json& build);

// The value, or nullptr.
const Json* get(std::string_view key);
void set(std::string_view key, Json value);
// The switch: exactly true, else the catalogue fallback (false when none).
bool flag(std::string_view key);
// A number, or numeric text, else the catalogue fallback, else `otherwise`.
double number(std::string_view key, double otherwise = 0);
// A text, else the catalogue fallback, else `otherwise`.
std::string text(std::string_view key, std::string_view otherwise = "");
// A parameter set: the map, or an empty map when absent or not a map.
const Json& params(std::string_view key);

// A copy of a settings-like table with every credential value replaced by
// "<redacted>", for debug printouts, dumps and state browsers.
Json redacted(const Json& table);

}  // namespace settings
