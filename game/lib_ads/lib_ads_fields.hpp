#pragma once
// Typed reads of hook records and unit events: a field of the wrong type
// reads as absent, so no settings document or adapter event can throw.
#include <string>

#include <nlohmann/json.hpp>

#include "game/core/globals.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"

namespace lib_ads_fields {

using Json = nlohmann::json;

inline std::string text_of(const Json& j, const char* key) {
  if (!j.is_object()) return "";
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : "";
}
// A number or numeric text, else `otherwise`.
inline double num_of(const Json& j, const char* key, double otherwise) {
  if (!j.is_object()) return otherwise;
  auto it = j.find(key);
  return it == j.end() ? otherwise : lib_ads_v2::as_number(*it).value_or(otherwise);
}
inline bool is_true(const Json& j, const char* key) {
  if (!j.is_object()) return false;
  auto it = j.find(key);
  return it != j.end() && it->is_boolean() && it->get<bool>();
}

// The application's millisecond clock.
inline double run_ms() { return globals().run_time_ms ? globals().run_time_ms() : 0; }

}  // namespace lib_ads_fields
