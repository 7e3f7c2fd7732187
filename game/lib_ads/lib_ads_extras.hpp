#pragma once
// Modules that add members to the ad layer, and the ad utilities' hooks.
#include <functional>

#include <nlohmann/json.hpp>

#include "game/lib_ads/lib_ads_v2.hpp"

namespace lib_interstitial_params {
// Adds check_xp_backfill_only(position) and get_time_between_ads_override()
// (an override only for players whose install type is "paid").
void attach(lib_ads_v2::Layer& lib);
}  // namespace lib_interstitial_params

namespace lib_exit_shop_ad {
// Adds show_exit_shop_ad(); with no ad network it shows nothing (false).
void load_exit_shop_ad(lib_ads_v2::Layer& lib);
}  // namespace lib_exit_shop_ad

namespace lib_ads_utils {
// Extra parameters merged into "ad_impression" for each decoded impression.
extern std::function<nlohmann::json(const nlohmann::json& impression)> get_ironsource_ad_impression_extras;
}  // namespace lib_ads_utils

namespace lib_banners_logic {
// Installs the banner rules (once). The stand-in's banner (when it has one)
// is hidden from an "open"/"on" of a kind until that kind's "close"/"off".
void load();
bool loaded();
// Shows or hides the top banner by the game's state.
void check_show_banner(const std::string& kind, const std::string& action, const std::string& overlay = "");
void reset();
}  // namespace lib_banners_logic
