// The Vungle adapter: started with every Vungle placement of the game, a
// restrict-device-id flag, and on the App Store build a loaded check per ad
// kind that answers a load itself when the plugin stays silent for 15 s.
#include "game/core/settings.hpp"
#include "game/lib_ads/lib_ads_networks.hpp"
#include "game/lib_ads/lib_ads_utils.hpp"

namespace lib_ads_networks {

using lib_ads_contract::Column;

// Fills the adapter's operations with closures over this object and ties the plugin's native
// events to the rows the base class is given. A load on the itunes store also starts a timer for
// its ad kind; a native "loaded" or "noads" cancels it, otherwise the timer asks the plugin and
// raises the preload event itself. init comes first, because it is what subscribes to the native
// events. The test panel goes through the same operations as the game.
Vungle::Vungle()
    : Network("vungle", "VungleEvent",
              lib_ads_contract::rows({"interstitial/loaded", "interstitial/noads", "interstitial/closed",
                                      "interstitial/opened", "interstitial/clicked", "rewardedVideo/loaded",
                                      "rewardedVideo/noads", "rewardedVideo/show_video_finished",
                                      "rewardedVideo/show_video_error", "rewardedVideo/show_video_aborted",
                                      "rewardedVideo/show_video_started", "rewardedVideo/clicked"})) {
  keeps_flag = true;
  load_plugin(lib_ads_contract::common_plugin_rule());
  const bool itunes = lib_ads_contract::store() == "itunes";

  // Keeps at most one timer per ad kind. An empty kind with start off cancels them all, and an
  // empty placement cancels the kind's timer without starting another.
  set_loaded_check_timer = [this](bool start, const std::string& kind, const std::string& placement) {
    if (kind.empty()) {
      if (start) return;
      for (auto& [k, t] : check_timers) t.cancel();
      check_timers.clear();
      return;
    }
    // The old timer goes before a new one is stored, or it would still fire and answer for a load
    // that has been replaced.
    if (auto it = check_timers.find(kind); it != check_timers.end()) {
      it->second.cancel();
      check_timers.erase(it);
    }
    if (!start || placement.empty()) return;
    check_timers[kind] = platform::anim::timers().perform_with_delay(kCheckMs, [this, kind, placement](platform::anim::TimerEvent&) {
      check_timers.erase(kind);
      if (!plugin) return;
      const bool rewarded = kind == "rewardedVideo";
      // The plugin's present state becomes the answer: a placement that is loaded counts as a
      // successful preload, one that is not as a failed one.
      const bool loaded = call_bool(rewarded ? "is_video_loaded" : "is_interstitial_loaded", {placement});
      lib_ads_adapter::raise_unit_event(rewarded ? "video_event" : "interstitial_event", provider, "preload", loaded);
    });
  };
  on_adsRequest = [this](const Json& e) {
    map_native(e, [this](const lib_ads_contract::Row& r) {
      const std::string st = r.status;
      // The kind names that load passes must equal r.type here, or the cancel would miss its timer
      // and the load would be answered twice.
      if (st == "loaded" || st == "noads") set_loaded_check_timer(false, r.type, "");
    });
  };

  init = [this](const Json& hook) {
    if (initialized) return;
    debug("init");
    status("init");
    // Set before the plugin and the ids are checked, so a later call does nothing even when this
    // one had no ids to start with.
    initialized = true;
    const bool has_ids = hook.is_object() && field(hook, "pid") && hook.contains("sid") && !hook["sid"].is_null();
    if (plugin && has_ids) {
      // The hook's own value wins over the general one. It is tested for null and not for truth,
      // so an explicit false is respected.
      const Json restrict = hook.contains("restrict_device_id") && !hook["restrict_device_id"].is_null()
                                ? hook["restrict_device_id"]
                                : Json(lib_ads_utils::vungle_restrict_device_id);
      call("init", {*field(hook, "pid"), hook["sid"], lib_ads_utils::gdpr_consent, lib_ads_utils::gdpr_request, restrict, true});
    }
    subscribe_native();
  };
  // Builds both load operations from one body; they differ in the status text, the timer's kind
  // and the plugin function.
  auto load = [=, this](const char* log, const char* kind, const char* op) {
    return [=, this](const Json& hook) {
      debug(op);
      status(log);
      auto sid = field(hook, "sid");
      if (!plugin || !sid) return;
      // The timer starts before the plugin is called, so an answer given inside the call finds a
      // timer to cancel.
      if (itunes) set_loaded_check_timer(true, kind, *sid);
      call(op, {*sid});
    };
  };
  load_interstitial = load("interstitial_load", "interstitial", "load_interstitial");
  load_rewarded_video = load("rewarded_load", "rewardedVideo", "load_video");
  show_interstitial = [this](const Json& hook) {
    debug("show_interstitial");
    status("interstitial_show");
    if (auto sid = field(hook, "sid"); plugin && sid) call("show_interstitial", {*sid});
  };
  is_rewarded_video_ready = [this](const Json& hook) {
    auto sid = field(hook, "sid");
    // A missing plugin or placement reads as not ready, and the plugin is not called then.
    return plugin && sid && call_bool("is_video_loaded", {*sid});
  };
  show_rewarded_video = rewarded_show(id_of("sid"));
  onSystemEvent = [this](const Json& e) {
    const std::string type = e.is_object() ? e.value("type", "") : "";
    debug("onSystemEvent: " + type);
    // Once the application exits, no check may fire and call the plugin.
    if (type == "applicationExit") set_loaded_check_timer(false, "", "");
  };

  test = [this](float x, float y) {
    const Json t = printed_test_params();
    const Json init_p = t.value("init_params", Json::object()), inter = t.value("interstitial_params", Json::object()),
               rewarded = t.value("rewarded_video_params", Json::object());
    Column c(x, y, 0);
    // Both buttons go through init, so the first one pressed with usable parameters decides the
    // flag; after that init returns at once.
    for (bool restrict : {false, true})
      c.button(restrict ? "Init - restrict ID" : "Init", [this, init_p, restrict] {
        if (!init_p.is_object() || init_p.empty()) return;
        Json p = init_p;
        p["restrict_device_id"] = restrict;
        init(p);
      });
    c.gap();
    interstitial_buttons(c, inter);
    c.button("Interstitial ready", [this, inter] {
      auto sid = field(inter, "sid");
      if (!plugin || !sid) return;
      debug(std::string("interstitial ready: ") + (call_bool("is_interstitial_loaded", {*sid}) ? "true" : "false"));
    });
    c.gap();
    rewarded_buttons(c, rewarded, false, "Rewarded Ready", true);
    // Buttons for optional functions appear just when the plugin has them.
    if (has("SetSDKLogging")) {
      c.gap();
      c.toggle("Logging toggle", [this](platform::widget::PushButton& b) {
        logging_enabled = !logging_enabled;
        call("SetSDKLogging", {logging_enabled});
        Column::relabel(b, logging_enabled ? "Turn SDK logging OFF" : "Turn SDK logging ON");
      });
    }
    if (has("get_gdpr_status") || has("set_gdpr_status")) c.gap();
    if (has("get_gdpr_status"))
      c.button("Get GDPR Status", [this] { debug("GDPR status: " + call("get_gdpr_status").dump()); });
    if (has("set_gdpr_status"))
      c.toggle("GDPR Status Toggle", [this](platform::widget::PushButton& b) {
        // The status is read from the plugin at each press and not remembered here: 1 turns into
        // 4, anything else into 1.
        const bool given = call("get_gdpr_status") == Json(1);
        call("set_gdpr_status", {given ? 4 : 1});
        Column::relabel(b, given ? "Set GDPR Consent to 1" : "Set GDPR Consent to 0");
      });
    return c.group;
  };
}

}  // namespace lib_ads_networks
