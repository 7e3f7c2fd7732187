#pragma once
// Modules that add members to the ad library: the paid-install interstitial
// overrides, the exit-shop ad, and the banner rules.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/lib_ads/lib_ads_v2.hpp"

namespace lib_interstitial_params {
using Json = nlohmann::json;
// `interstitial_paid_params` (the debug table in debug simulator runs), or
// the default record {xp_backfill_only "paid"} when it is not a table.
Json get();
bool is_paid_override();
// Seconds between interstitials for a paid install; nullopt otherwise.
std::optional<double> get_time_between_ads();
// True when a house ad must not take that waterfall position.
bool is_xp_position_off(const Json& position);
// Adds check_xp_backfill_only(position) and get_time_between_ads_override().
void attach(lib_ads_v2::Layer& lib);
}  // namespace lib_interstitial_params

namespace lib_exit_shop_ad {
// Adds show_exit_shop_ad(); the rotation itself is not built: it shows nothing (false).
void load_exit_shop_ad(lib_ads_v2::Layer& lib);
}  // namespace lib_exit_shop_ad

namespace lib_banners_logic {
// Installs the banner rules (once). The switch's banner (when it has one)
// is hidden from an "open"/"on" of a kind until that kind's "close"/"off".
void load();
bool loaded();
// Shows or hides the top banner by the game's state.
void check_show_banner(const std::string& kind, const std::string& action, const std::string& overlay = "");
void reset();
}  // namespace lib_banners_logic
