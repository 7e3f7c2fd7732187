// The AdColony adapter: interstitials and rewarded videos by zone; the
// network starts with the zone list of every AdColony hook.
#include "game/core/settings.hpp"
#include "game/lib_ads/lib_ads_networks.hpp"
#include "game/lib_ads/lib_ads_utils.hpp"

namespace lib_ads_networks {

using lib_ads_contract::Column;

// Turns a comma-separated text into an array and returns any other value unchanged. Empty parts
// are skipped but spaces are kept: "z1,,z2" gives ["z1","z2"].
Json Adcolony::zones(const Json& sid) {
  if (!sid.is_string()) return sid;
  Json out = Json::array();
  const std::string s = sid.get<std::string>();
  std::size_t start = 0;
  // The equal case lets a text that ends in a comma make one last pass, where the part is empty
  // and the search finds no comma, which ends the loop.
  while (start <= s.size()) {
    const std::size_t comma = s.find(',', start);
    const std::string part = s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!part.empty()) out.push_back(part);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

Adcolony::Adcolony() : Network("adcolony", "AdColonyEvent", {}) {
  table = lib_ads_contract::rows({"interstitial/loaded", "interstitial/noads", "interstitial/closed", "interstitial/opened",
                                  "interstitial/clicked", "rewardedVideo/loaded", "rewardedVideo/noads",
                                  "rewardedVideo/show_video_finished", "rewardedVideo/show_video_error",
                                  "rewardedVideo/show_video_aborted", "rewardedVideo/show_video_started",
                                  "rewardedVideo/clicked"});
  // Gives the start-up result a row of its own; the callback in on_adsRequest looks for the type
  // "init".
  table.push_back({"init", "success", "", ""});
  keeps_flag = true;
  load_plugin(lib_ads_contract::common_plugin_rule());

  set_test_mode = [this](bool on) { call("set_test_mode", {on}); };
  // Sets the test mode again once a native event maps to the init row, using the setting as it is
  // at that moment.
  on_adsRequest = [this](const Json& e) {
    map_native(e, [this](const lib_ads_contract::Row& r) {
      if (std::string(r.type) == "init") set_test_mode(settings::flag("ads_test_mode"));
    });
  };
  init = [this](const Json& hook) {
    debug("init");
    if (initialized) return;
    status("init");
    // Set before the plugin is called, so a further init returns early and the native subscription
    // below is made once.
    initialized = true;
    auto pid = field(hook, "pid");
    const Json sid = hook.is_object() ? hook.value("sid", Json()) : Json();
    if (pid && (sid.is_string() || sid.is_array())) {
      if (sid.is_string()) debug("Convert zones to table");
      const Json z = zones(sid);
      debug("zones: " + z.dump());
      if (plugin) {
        call("init", {*pid, z, lib_ads_utils::gdpr_consent, lib_ads_utils::gdpr_request});
        // On the itunes store the test mode is left to the init event handled in on_adsRequest;
        // elsewhere it is also set right after the call.
        if (lib_ads_contract::store() != "itunes") set_test_mode(settings::flag("ads_test_mode"));
      }
    }
    // Reached even when the ids or the plugin are missing.
    subscribe_native();
  };
  // A load names the zone, and the app when the hook has it.
  auto zone_ids = [this](const Json& hook) -> std::optional<Json> {
    auto sid = field(hook, "sid");
    // No zone means no argument list at all. A missing pid leaves null in second place, so the
    // order stays zone, then app.
    if (!sid) return std::nullopt;
    auto pid = field(hook, "pid");
    return Json::array({*sid, pid ? Json(*pid) : Json()});
  };
  load_interstitial = call_step("load_interstitial", "interstitial_load", zone_ids);
  load_rewarded_video = call_step("load_video", "rewarded_load", zone_ids);
  show_interstitial = call_step("show_interstitial", "interstitial_show");
  // The hook is ignored: the plugin is asked about a loaded video in general, not about one zone.
  is_rewarded_video_ready = [this](const Json&) { return call_bool("is_video_loaded"); };
  // Unlike the interstitial's show step, this one is given the hook's sid.
  show_rewarded_video = rewarded_show(id_of("sid"));
  print_system_events();

  test = [this](float x, float y) {
    const Json t = printed_test_params();
    // A missing section becomes null. The buttons keep copies of what they need, since they are
    // pressed after this function has returned.
    const Json init_p = t.value("init_params", Json()), inter = t.value("interstitial_params", Json()),
               rewarded = t.value("rewarded_video_params", Json());
    Column c(x, y);
    c.button("Init", [this, init_p] { init(init_p); });
    c.gap();
    interstitial_buttons(c, inter);
    ready_button(c, "Interstitial ready", "Interstitial ready: ", [this] { return call_bool("is_interstitial_loaded"); });
    c.gap();
    rewarded_buttons(c, rewarded);
    c.gap();
    c.button("Test mode ON", [this] { set_test_mode(true); });
    c.button("Test mode OFF", [this] { set_test_mode(false); });
    return c.group;
  };
}

}  // namespace lib_ads_networks
