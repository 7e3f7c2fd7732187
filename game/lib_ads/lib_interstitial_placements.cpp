#include "game/lib_ads/lib_interstitial_placements.hpp"

#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "platform/device/device.hpp"

namespace lib_interstitial_placements {
namespace {
bool debug_simulator() { return settings::flag("debug") && platform::device::is_simulator(); }
}  // namespace

const std::map<std::string, std::string> hooks_def = {{"world_location", "world_location_interstitial"},
                                                       {"minigame_enter", "minigame_enter_interstitial"},
                                                       {"hospital_reception", "hospital_reception_interstitial"},
                                                       {"level_done_every", "minigame_level_done_interstitial"}};

const Json default_placements = {
    {"world_location", true}, {"minigame_enter", true}, {"hospital_reception", true}, {"level_done_every", 2}};

Json get_param(const std::string& placement) {
  Json config;
  if (const Json* d = settings::get("debug_new_placements"); debug_simulator() && d && d->is_object()) {
    config = *d;
  } else if (const Json* ip = settings::get("interstitial_params"); ip && ip->is_object() && ip->contains("new_placements")) {
    config = (*ip)["new_placements"];
  }
  const std::string platform = platform::device::platform_name();
  if (!config.is_object() && (platform == "android" || platform == "Android")) config = default_placements;
  if (!config.is_object()) return nullptr;
  return config.value(placement, Json());
}

bool is_enabled(const std::string& placement) {
  const Json v = get_param(placement);
  if (v.is_boolean()) return v.get<bool>();
  auto n = lib_ads_v2::as_number(v);
  return n && *n > 0;
}

bool show(const std::string& placement, Json& params) {
  if (!is_enabled(placement)) return false;
  auto hook = hooks_def.find(placement);
  if (hook == hooks_def.end()) return false;
  auto* lib = lib_ads::live();
  if (lib && !lib->show_interstitial_fn) return false;
  if (lib && debug_simulator() && settings::get("debug_new_placements")) lib->hook_names.insert(hook->second);
  // Mended: without a running ad library (ads off, the age gate still open) the game's ad switch answers, not a null library.
  lib_ads_v2::Answer a = lib ? lib->show_interstitial_fn(hook->second, false, false, false)
                             : lib_ads_v2::Answer{lib_ads::show_interstitial(hook->second), std::nullopt};
  if (!params.is_object()) params = Json::object();
  params["placement"] = placement;
  params["shown"] = a.ok;
  if (a.reason) params["reason"] = *a.reason;
  utils::logEvent("new_placement_interstitial", params);
  return a.ok;
}

}  // namespace lib_interstitial_placements
