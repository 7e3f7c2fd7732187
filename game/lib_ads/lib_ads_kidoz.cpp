// The Kidoz adapter: interstitials and rewarded videos, and the network's own
// banner and panel answers; it reads every event under its native name by
// type and status alone, in the network's words ("failed", "reward").
#include "game/lib_ads/lib_ads_networks.hpp"
#include "platform/anim/timers.hpp"

namespace lib_ads_networks {

using lib_ads_contract::Column;

// Maps the network's own event words onto the library's event names, then assigns operations that
// read nothing from their hooks, apart from `init`, which passes its hook on. Loads and the
// interstitial show go straight to the plugin, while the rewarded show asks for readiness first.
// No banner load is assigned here, but a banner that reports itself loaded is shown by
// `on_adsRequest`.
Kidoz::Kidoz()
    : Network("kidoz", "KidozEvent",
              {
                  {"interstitial", "loaded", "interstitial_loaded", "preload", 1},
                  {"interstitial", "failed", "interstitial_noads", "preload", 0},
                  {"interstitial", "displayed", "interstitial_displayed", "displayed"},
                  {"interstitial", "closed", "interstitial_closed", "closed"},
                  {"banner", "loaded", "banner_loaded", "show", 1},
                  {"banner", "failed", "banner_noads", "show", 0},
                  {"panelView", "loaded", "panel_loaded", "preload", 1},
                  {"panelView", "failed", "panel_noads", "preload", 0},
                  {"panelView", "displayed", "panel_displayed", "displayed"},
                  {"panelView", "closed", "panel_closed", "closed"},
                  {"rewardedVideo", "loaded", "rewarded_loaded", "preload", 1},
                  {"rewardedVideo", "failed", "rewarded_noads", "preload", 0},
                  {"rewardedVideo", "displayed", "rewarded_displayed", "displayed"},
                  {"rewardedVideo", "reward", "rewarded_finished", "playback_ended", 1},
                  {"rewardedVideo", "closed", "rewarded_closed", "closed"},
              }) {
  check_source = false;
  load_plugin(lib_ads_contract::common_plugin_rule());

  on_adsRequest = [this](const Json& e) {
    // The callback gets a table row for the event, and rows other than a loaded banner end here.
    // The timer captures just `this`, so the row need not live until it fires.
    map_native(e, [this](const lib_ads_contract::Row& r) {
      if (std::string(r.type) != "banner" || std::string(r.status) != "loaded") return;
      // One frame later the loaded banner is shown, where the plugin can.
      platform::anim::timers().perform_with_delay(0, [this](platform::anim::TimerEvent&) {
        if (has("show_banner")) call("show_banner");
      });
    });
  };
  init = [this](const Json& hook) { init_with_pid_and_sid(hook); };
  // Builds an operation from three names: the debug text, the plugin's operation and the status.
  // The first two differ for rewarded loads, where `load_rewarded_video` calls the plugin's
  // `load_video`. The pointers are copied, so pass string literals.
  auto op = [this](const char* name, const char* plugin_op, const char* log) {
    return [=, this](const Json&) {
      debug(name);
      status(log);
      call(plugin_op);
    };
  };
  load_interstitial = op("load_interstitial", "load_interstitial", "interstitial_load");
  show_interstitial = op("show_interstitial", "show_interstitial", "interstitial_show");
  load_rewarded_video = op("load_rewarded_video", "load_video", "rewarded_load");
  is_rewarded_video_ready = [this](const Json&) {
    const bool r = call_bool("is_video_loaded");
    debug(std::string("is_rewarded_video_ready: ") + (r ? "true" : "false"));
    return r;
  };
  // Kept: the ad library calls every adapter's rewarded show through one operation that answers nothing.
  show_rewarded_video = [this](const Json&) {
    debug("show_rewarded_video");
    status("rewarded_show");
    // Asks the plugin directly, so no readiness line is logged here. When nothing is ready the
    // status has still gone out and the call ends quietly.
    if (plugin && call_bool("is_video_loaded")) call("show_video");
  };

  test = [this](float x, float y) {
    const Json init_p = lib_ads_contract::test_params("kidoz").value("init_params", Json::object());
    Column c(x, y);
    c.button("Kidoz Init", [this, init_p] { init(init_p); });
    c.gap(0.5f);
    // An empty object will do as the hook, because both interstitial operations ignore it; the
    // null hooks below work for the same reason.
    interstitial_buttons(c, Json::object());
    ready_button(c, "Interstitial ready", "interstitial ready: ", [this] { return call_bool("is_interstitial_loaded"); });
    c.gap(0.5f);
    c.button("Load Rewarded", [this] { load_rewarded_video(Json()); });
    c.button("Show Rewarded", [this] { show_rewarded_video(Json()); });
    c.button("is Rewarded Ready", [this] { is_rewarded_video_ready(Json()); });
    return c.group;
  };
}

}  // namespace lib_ads_networks
