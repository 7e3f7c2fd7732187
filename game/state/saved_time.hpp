// Times read back from saved files, checked before any arithmetic meets them.
#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace lib_stats {

// A time read from a saved file (epoch seconds): the number when it lies from
// 0 to a century past now, else nullopt, so no arithmetic meets a wild value.
std::optional<double> saved_time(const nlohmann::json& value);
// The game data `key` as such a time; a value that is there but no such time
// is taken as absent, with a debug line.
std::optional<double> game_data_time(std::string_view key, bool own = false);

}  // namespace lib_stats
