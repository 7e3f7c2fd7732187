#pragma once
// Modules that add members to the ad library: the paid-install interstitial
// overrides, the exit-shop rotation, and the banner rule book.
#include <functional>
#include <optional>
#include <set>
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
using Json = nlohmann::json;
// What the rotation needs of the cross-promotion creatives; their module
// fills it when it loads. Empty members read as creatives not ready.
struct Crosspromo {
  std::function<void()> init;
  std::function<bool()> initialized;
  std::function<bool()> all_data_ready;
  std::function<Json()> get_games_data;  // the visible creatives, each with its app_sku
  std::function<void(const std::string& app_sku)> new_crosspromo;  // opens the slider at that app
};
Crosspromo& crosspromo();
// Leaving the furniture shop: the slider or a forced "exit_shop"
// interstitial in cycles of the remote counts, under the first-open delay,
// the delay since the last full-screen ad and the hourly cap. True when a
// kind was recorded in "exit_shop_views" (an interstitial slot always is).
bool show_exit_shop_ad();
// Adds show_exit_shop_ad() to the library.
void load_exit_shop_ad(lib_ads_v2::Layer* lib);
}  // namespace lib_exit_shop_ad

namespace lib_banners_logic {
// Installs the rule book (once): every scene's show phases, overlay shows and
// hides and "interstitialClose" ask it whether the banner shows.
void load();
bool loaded();
// kind "show" (will/did), "overlay" (show/hide), "crosspromo" (open/close),
// "special_popup" (open/close), "edit_mode" (on/off), "shop_mode" (off).
// `overlay` is used when the scene manager reports no open overlay.
void check_show_banner(const std::string& kind, const std::string& phase, const std::string& overlay = "");

enum class Effect { none, show, hide };
struct Decision {
  Effect effect = Effect::none;
  std::string reason;
  int rule = 11;  // which rule decided (debug lines)
};
// The states the rules read.
struct Facts {
  std::string scene, overlay;
  bool tutorial = false, fullscreen_ad = false, shop_mode = false, edit_mode = false, special_dialog_shown = false;
};
Facts current_facts(const std::string& overlay = "");
Decision decide(const std::string& kind, const std::string& phase, const Facts& facts);
const std::set<std::string>& banner_scenes();
// The analytics bucket of a whole number of seconds (">120" ... "<5").
std::string time_string(double seconds);
void reset();
}  // namespace lib_banners_logic
