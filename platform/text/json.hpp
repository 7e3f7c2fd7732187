#pragma once
// JSON text that comes from outside (files, rows, answers, links) is parsed
// here. Values are copied and written out recursively, so nesting beyond a
// few hundred levels would exhaust the stack later; such text is refused as
// if it were not JSON at all. So is text past a few megabytes: a parsed
// value takes many times its text's size in memory.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform::text {

inline constexpr int kMaxJsonDepth = 256;
inline constexpr std::size_t kMaxJsonBytes = std::size_t{4} << 20;

// True when no array or object in `text` lies deeper than `max_depth` levels
// (brackets inside strings do not count).
bool json_depth_within(std::string_view text, int max_depth = kMaxJsonDepth);

// One whole JSON value nested no deeper than `max_depth`, of at most
// kMaxJsonBytes of text; nullopt otherwise. Never throws.
std::optional<nlohmann::json> parse_json(std::string_view text, int max_depth = kMaxJsonDepth);

// The string under `key` of an object; "" when `j` is no object, has no such
// key or holds something else there.
std::string text_of(const nlohmann::json& j, const char* key);

}  // namespace platform::text
