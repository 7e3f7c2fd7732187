#include "game/lib_ads/lib_ads_extras.hpp"

#include <set>

#include "game/lib_ads/lib_ads.hpp"


namespace lib_interstitial_params {
void attach(lib_ads_v2::Layer& lib) {
  lib.check_xp_backfill_only = [](const std::string&) { return false; };
  // No install type is ever decided here, so no player counts as "paid".
  lib.get_time_between_ads_override = []() -> std::optional<double> { return std::nullopt; };
}
}  // namespace lib_interstitial_params

namespace lib_exit_shop_ad {
void load_exit_shop_ad(lib_ads_v2::Layer& lib) {
  lib.show_exit_shop_ad = [] { return false; };
}
}  // namespace lib_exit_shop_ad

namespace lib_ads_utils {
std::function<nlohmann::json(const nlohmann::json&)> get_ironsource_ad_impression_extras;
}  // namespace lib_ads_utils

namespace lib_banners_logic {
namespace {
bool g_loaded = false;
std::set<std::string> g_hiding;  // kinds that keep the banner hidden ("special_popup", "edit_mode", ...)
}

void load() { g_loaded = true; }
bool loaded() { return g_loaded; }

void check_show_banner(const std::string& kind, const std::string& action, const std::string&) {
  if (action == "open" || action == "on")
    g_hiding.insert(kind);
  else if (action == "close" || action == "off")
    g_hiding.erase(kind);
  if (auto* ads = lib_ads_v2::get()) ads->is_banner_shown = lib_ads::state().banner_available && g_hiding.empty();
}

void reset() {
  g_loaded = false;
  g_hiding.clear();
}
}  // namespace lib_banners_logic
