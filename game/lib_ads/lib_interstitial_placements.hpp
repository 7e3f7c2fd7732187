#pragma once
// Four optional interstitial placements that remote configuration switches:
// the trip to a town place, the entry into a minigame from the menu, the
// entry into a hall from a reception, and every n-th finished level.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace lib_interstitial_placements {

using Json = nlohmann::json;

// Placement -> the interstitial hook name it asks for.
extern const std::map<std::string, std::string> hooks_def;
// The placements' values when remote configuration names none (Android only).
extern const Json default_placements;

// The placement's configured value, or null.
Json get_param(const std::string& placement);
// True for true or a value above 0 ("3" counts as 3).
bool is_enabled(const std::string& placement);
// Asks the ad library for the placement's interstitial; sends
// "new_placement_interstitial" with `params`, to which `placement`, `shown`
// and `reason` are added in place (a non-record `params` becomes an empty one).
// False, with nothing sent, when the placement is off or there is no ad library.
bool show(const std::string& placement, Json& params);
inline bool show(const std::string& placement, Json&& params = Json::object()) { return show(placement, params); }

}  // namespace lib_interstitial_placements
