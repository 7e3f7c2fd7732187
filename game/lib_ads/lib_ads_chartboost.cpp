// The Chartboost adapter: the network's single interstitial and rewarded
// video, through its plugin or, on the desktop store, through the desktop
// ad library, which also follows the application's pause, resume and exit.
#include "game/lib_ads/lib_ads_networks.hpp"
#include "game/lib_ads/lib_ads_utils.hpp"
#include "platform/input/event_bus.hpp"

namespace lib_ads_networks {

using lib_ads_contract::Column;

Chartboost::Chartboost()
    : Network("chartboost", "ChartboostEvent",
              lib_ads_contract::rows({"interstitial/loaded", "interstitial/opened", "interstitial/closed",
                                      "interstitial/clicked", "rewardedVideo/loaded", "rewardedVideo/noads",
                                      "rewardedVideo/show_video_started", "rewardedVideo/show_video_finished",
                                      "rewardedVideo/show_video_error", "rewardedVideo/show_video_aborted",
                                      "rewardedVideo/clicked"})) {
  // Its interstitial no-fill carries no `info`.
  table.push_back({"interstitial", "noads", "interstitial_noads", "preload", 0});
  keeps_flag = true;
  secret_fields = {"sid"};  // the app signature
  if (lib_ads_contract::store() == "windows") desktop = &platform::plugins::lib_mirtal_win();
  else load_plugin(lib_ads_contract::common_plugin_rule());

  init = [this](const Json& hook) { init_with_pid_and_sid(hook); };
  isLoaded = [this] {
    if (plugin) return call_bool("isLoaded");
    return desktop ? desktop->Chartboost("isLoaded") : false;
  };
  load_interstitial = [this](const Json&) {
    debug("load_interstitial");
    status("interstitial_load");
    if (plugin) call("load");
    else if (desktop) desktop->Chartboost("load");
  };
  // Kept: the show answers nothing; the library's adapter interface takes no answer from a show and reads none.
  show_interstitial = [this](const Json&) {
    debug("show_interstitial");
    const bool loaded = isLoaded();
    status("interstitial_show");
    if (!loaded) return;
    if (plugin) call("show");
    else if (desktop) desktop->Chartboost("show");
  };
  load_rewarded_video = [this](const Json&) {
    debug("load_rewarded_video");
    status("rewarded_load");
    if (has("load_video")) {
      call("load_video");
      return;
    }
    // No rewarded video on this road: answered as a no-fill at once.
    platform::input::bus().dispatch(event_name, Json{{"name", event_name}, {"provider", provider},
                                                     {"type", "rewardedVideo"}, {"status", "noads"}});
  };
  is_rewarded_video_ready = [this](const Json&) { return has("is_video_loaded") && call_bool("is_video_loaded"); };
  show_rewarded_video = [this](const Json& hook) {
    debug("show_rewarded_video");
    status("rewarded_show");
    if (!has("show_video") || !is_rewarded_video_ready(hook)) return;
    rewarded_video_preloaded = false;
    call("show_video");
  };
  on_pause = [this](bool paused) {
    if (desktop && !plugin) desktop->Chartboost(paused ? "on_pause" : "on_resume");
  };
  on_destroy = [this] {
    if (desktop && !plugin) desktop->Chartboost("destroy");
  };
  onSystemEvent = [this](const Json& e) {
    const std::string type = e.is_object() ? e.value("type", "") : "";
    debug("onSystemEvent: " + type);
    if (type == "applicationExit") on_destroy();
    else if (type == "applicationSuspend") on_pause(true);
    else if (type == "applicationResume") on_pause(false);
  };

  test = [this](float x, float y) {
    const Json inter = lib_ads_contract::test_params("chartboost").value("interstitial_params", Json::object());
    Column c(x, y);
    c.button("Init", [this, inter] { init(inter); });
    c.gap();
    interstitial_buttons(c, inter);
    c.gap();
    rewarded_buttons(c, Json::object());
    c.gap();
    c.button("SDK logging", [this] {
      if (!plugin) return;
      sdk_logging = !sdk_logging;
      call("SetSDKLogging", {sdk_logging});
    });
    return c.group;
  };
}

}  // namespace lib_ads_networks
