// The AppLovin adapter: interstitials and rewarded videos with an optional
// zone; readiness always asks the plugin.
#include "game/core/settings.hpp"
#include "game/lib_ads/lib_ads_networks.hpp"
#include "game/lib_ads/lib_ads_utils.hpp"

namespace lib_ads_networks {

using lib_ads_contract::Column;

// Fills a Network with closures that pass interstitial and rewarded video requests to an AppLovin
// plugin. Each request carries the hook's sid as a zone, or null when the hook has none, and no
// request is refused for lacking it. init subscribes to the native events, which is how load
// results come back. No readiness is remembered here: a rewarded show asks the plugin first, with
// the same zone.
Applovin::Applovin()
    : Network("applovin", "ApplovinEvent",
              lib_ads_contract::rows({"interstitial/loaded", "interstitial/noads", "interstitial/closed",
                                      "interstitial/displayed", "interstitial/clicked", "rewardedVideo/loaded",
                                      "rewardedVideo/noads", "rewardedVideo/show_video_finished",
                                      "rewardedVideo/show_video_error", "rewardedVideo/show_video_cancelled",
                                      "rewardedVideo/show_video_started", "rewardedVideo/clicked"})) {
  // Changes only the test column in this adapter; the requests are the same with or without it.
  max = settings::flag("applovin_max");
  load_plugin(lib_ads_contract::common_plugin_rule());
  // The zone of a hook, nil when it has none.
  auto zone = [this](const Json& hook) { return field(hook, "sid") ? Json(*field(hook, "sid")) : Json(); };

  // The hook is not read: the start needs no id, only the consent values and the test mode. The
  // subscription is made even without a plugin.
  init = [this](const Json&) {
    debug("init");
    if (initialized) return;
    status("init");
    initialized = true;
    if (plugin) {
      call("init", {lib_ads_utils::gdpr_consent, lib_ads_utils::gdpr_request});
      call("set_test_mode", {settings::flag("ads_test_mode")});
    }
    subscribe_native();
  };
  // Makes a request closure from a log name, a plugin call and a status. The texts are kept as
  // bare pointers, so they must be literals or live as long as the closure. A hook {"sid": "z1"}
  // sends "z1", and an empty hook sends null.
  auto op = [=, this](const char* name, const char* plugin_call, const char* log) {
    return [=, this](const Json& hook) {
      debug(name);
      status(log);
      call(plugin_call, {zone(hook)});
    };
  };
  load_interstitial = op("load_interstitial", "load_interstitial", "interstitial_load");
  show_interstitial = op("show_interstitial", "show_interstitial", "interstitial_show");
  // The plugin's name for this call is load_video, while the log and the closure say
  // load_rewarded_video.
  load_rewarded_video = op("load_rewarded_video", "load_video", "rewarded_load");
  is_rewarded_video_ready = [=, this](const Json& hook) { return call_bool("is_video_loaded", {zone(hook)}); };
  show_rewarded_video = [=, this](const Json& hook) {
    debug("show_rewarded_video");
    status("rewarded_show");
    if (is_rewarded_video_ready(hook)) call("show_video", {zone(hook)});
    else debug("Rewarded not ready");
  };

  test = [=, this](float x, float y) {
    const Json t = printed_test_params();
    const Json inter = t.value("interstitial_params", Json()), rewarded = t.value("rewarded_video_params", Json());
    Column c(x, y, 0);
    c.button("Init", [this] { init(Json()); });
    c.gap();
    interstitial_buttons(c, inter);
    c.button("is Interstitial Ready", [=, this] {
      const bool ready = call_bool("is_interstitial_loaded", {zone(inter)});
      debug(std::string("interstitial ready: ") + (ready ? "true" : "false"));
      // Raised beside the log line so that the answer also reaches code that listens for it.
      lib_ads_contract::raise_info("applovin", "interstitial_ready", ready);
    });
    if (!max) {
      c.gap();
      // An empty hook has no sid, so this tries the null zone.
      c.button("Load interstitial NO zone", [this] { load_interstitial(Json()); });
    }
    c.gap();
    rewarded_buttons(c, rewarded, true, "is Rewarded Ready");
    if (!max) {
      c.gap();
      c.button("Load Rewarded NO zone", [this] { load_rewarded_video(Json()); });
    } else {
      c.gap();
      c.button("Mediation Debugger", [this] { call("show_mediation_debugger"); });
    }
    return c.group;
  };
}

}  // namespace lib_ads_networks
