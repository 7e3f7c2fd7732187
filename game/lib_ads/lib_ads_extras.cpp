#include "game/lib_ads/lib_ads_extras.hpp"

#include <set>

#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "platform/device/device.hpp"

namespace lib_interstitial_params {
namespace {
std::string install_type() {
  const Json& s = globals().session;
  return s.is_object() && s.contains("install_type") && s["install_type"].is_string() ? s["install_type"].get<std::string>()
                                                                                        : "";
}
}  // namespace

Json get() {
  if (settings::flag("debug") && platform::device::is_simulator())
    if (const Json* d = settings::get("debug_interstitial_paid_params"); d && d->is_object()) return *d;
  if (const Json* p = settings::get("interstitial_paid_params"); p && p->is_object()) return *p;
  return {{"xp_backfill_only", "paid"}};
}

bool is_paid_override() { return install_type() == "paid"; }

std::optional<double> get_time_between_ads() {
  if (!is_paid_override()) return std::nullopt;
  const Json rec = get();
  if (!rec.contains("time_between_ads")) return std::nullopt;
  auto v = lib_ads_v2::as_number(rec["time_between_ads"]);
  if (v && *v > 0) return v;
  return std::nullopt;
}

bool is_xp_position_off(const Json& position) {
  const Json rec = get();
  const std::string type = install_type();
  const Json mode = rec.contains("xp_backfill_only") ? rec["xp_backfill_only"] : Json("paid");
  if (mode == "all" || mode == true) return true;
  if ((mode == "organic" || mode == "paid") && mode == type) return true;
  auto n = rec.contains("xp_positions") ? lib_ads_v2::as_number(rec["xp_positions"]) : std::nullopt;
  auto p = lib_ads_v2::as_number(position);
  return n && type == "paid" && p && *n < *p;
}

void attach(lib_ads_v2::Layer& lib) {
  lib.check_xp_backfill_only = [](int position) { return is_xp_position_off(position); };
  lib.get_time_between_ads_override = [] { return get_time_between_ads(); };
}
}  // namespace lib_interstitial_params

namespace lib_exit_shop_ad {
void load_exit_shop_ad(lib_ads_v2::Layer& lib) {
  lib.show_exit_shop_ad = [] { return false; };
}
}  // namespace lib_exit_shop_ad

namespace lib_banners_logic {
namespace {
bool g_loaded = false;
std::set<std::string> g_hiding;  // kinds that keep the banner hidden ("special_popup", "edit_mode", ...)
}  // namespace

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
