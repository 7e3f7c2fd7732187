// The SuperAwesome adapter: interstitials, skippable videos and rewarded
// videos by placement (`pid`); the network starts with no ids, with the
// build's test mode and its parental-gate switch.
#include "game/core/settings.hpp"
#include "game/lib_ads/lib_ads_networks.hpp"

namespace lib_ads_networks {

using lib_ads_contract::Column;

// The handlers are stored as lambdas that capture `this`, so the adapter must stay at its address
// for as long as they can be called.
Superawesome::Superawesome()
    : Network("superawesome", "SuperawesomeEvent",
              lib_ads_contract::rows({"interstitial/loaded", "interstitial/noads", "interstitial/closed",
                                      "interstitial/displayed", "interstitial/clicked", "rewardedVideo/loaded",
                                      "rewardedVideo/show_video_finished", "rewardedVideo/show_video_error",
                                      "rewardedVideo/show_video_started", "rewardedVideo/closed", "rewardedVideo/clicked"})) {
  table.push_back({"rewardedVideo", "noads", "rewarded_noads", "preload", 0});
  load_plugin(lib_ads_contract::common_plugin_rule());

  // The parameters are ignored. A repeated call stops after the log line, and without a plugin the
  // adapter still marks itself initialized, reports the status and subscribes.
  init = [this](const Json&) {
    debug("init");
    if (initialized) return;
    initialized = true;
    status("init");
    if (plugin) {
      call("init");
      // Test mode is sent whether on or off, while the parental gate is sent only when switched on
      // and only if the plugin offers the operation.
      call("set_test_mode", {settings::flag("ads_test_mode")});
      if (settings::flag("parental_gate") && has("set_parental_gate_mode")) call("set_parental_gate_mode", {true});
    }
    subscribe_native();
  };
  // Builds a handler from a log name, a plugin operation and a status. A hook without a pid ends
  // after the log line, with no status and no plugin call. The pointers are copied into the
  // handler, so pass string literals.
  auto op = [this](const char* name, const char* plugin_op, const char* log) {
    return [=, this](const Json& hook) {
      debug(name);
      auto pid = field(hook, "pid");
      if (!pid) return;
      status(log);
      call(plugin_op, {*pid});
    };
  };
  load_interstitial = op("load_interstitial", "load_interstitial", "interstitial_load");
  show_interstitial = op("show_interstitial", "show_interstitial", "interstitial_show");
  // Mind the crossed names: the adapter's "video" is the plugin's skippable video and reports
  // interstitial statuses, while the plugin's plain load_video and show_video serve rewarded
  // videos.
  load_video = op("load_video", "load_skippable_video", "interstitial_load");
  show_video = op("show_video", "show_skippable_video", "interstitial_show");
  load_rewarded_video = op("load_rewarded_video", "load_video", "rewarded_load");
  // A hook without a pid counts as not ready, and the plugin is not asked.
  is_rewarded_video_ready = [this](const Json& hook) {
    auto pid = field(hook, "pid");
    return pid && call_bool("is_video_loaded", {*pid});
  };
  show_rewarded_video = [this](const Json& hook) {
    debug("show_rewarded_video");
    auto pid = field(hook, "pid");
    if (!pid) return;
    status("rewarded_show");
    // Readiness is checked again right before showing; if the video is not loaded, show_video is
    // not called, though the "rewarded_show" status has already been reported.
    if (call_bool("is_video_loaded", {*pid})) call("show_video", {*pid});
  };

  test = [this](float x, float y) {
    // A section absent from the test record becomes an empty object, which the button wrappers
    // below treat as nothing to do.
    const Json t = lib_ads_contract::test_params("superawesome");
    const Json inter = t.value("interstitial_params", Json::object()), video = t.value("video_params", Json::object()),
               rewarded = t.value("rewarded_video_params", Json::object());
    auto ready = [this](const char* label, const char* op, const Json& hook) {
      return [=, this] {
        auto pid = field(hook, "pid");
        if (pid && plugin) debug(std::string(label) + (call_bool(op, {*pid}) ? "true" : "false"));
      };
    };
    // A button does nothing without the plugin or its test record.
    auto with = [this](const Json& record, std::function<void(const Json&)> op) {
      // The record and the operation are copied, because the buttons outlive the locals of this
      // function.
      return [this, record, op] {
        if (plugin && record.is_object() && !record.empty()) op(record);
      };
    };
    Column c(x, y, 0);
    // init ignores the record, so the interstitial one serves only as a condition: without it this
    // button does nothing.
    c.button("Init", with(inter, [this](const Json& r) { init(r); }));
    c.gap();
    c.button("Load interstitial", with(inter, [this](const Json& r) { load_interstitial(r); }));
    c.button("Show interstitial", with(inter, [this](const Json& r) { show_interstitial(r); }));
    c.button("Interstitial ready", ready("interstitial ready: ", "is_interstitial_loaded", inter));
    c.gap();
    c.button("Load video", with(video, [this](const Json& r) { load_video(r); }));
    c.button("Show video", with(video, [this](const Json& r) { show_video(r); }));
    c.button("Video ready", ready("video ready: ", "is_skippable_video_loaded", video));
    c.gap();
    c.button("Load rewarded", with(rewarded, [this](const Json& r) { load_rewarded_video(r); }));
    c.button("Show rewarded", with(rewarded, [this](const Json& r) { show_rewarded_video(r); }));
    // Goes through the adapter's own readiness handler, whereas the other two ready buttons ask
    // the plugin directly.
    c.button("Rewarded ready", with(rewarded, [this](const Json& r) {
      debug(std::string("video ready: ") + (is_rewarded_video_ready(r) ? "true" : "false"));
    }));
    c.gap();
    for (bool on : {true, false})
      c.button(on ? "Parental gate on" : "Parental gate off", [this, on] {
        if (has("set_parental_gate_mode")) call("set_parental_gate_mode", {on});
      });
    c.gap();
    for (bool on : {true, false})
      c.button(on ? "Test mode on" : "Test mode off", [this, on] {
        if (has("set_test_mode")) call("set_test_mode", {on});
      });
    c.gap();
    c.button("Check webview", [this] {
      if (has("check_webview")) call("check_webview");
    });
    // The flag is a member and outlives the column, so it is reset to match the fresh "Enable"
    // label. The first press sends true and changes the label to "Disable".
    webview_check = false;
    c.toggle("Enable webview chk", [this](platform::widget::PushButton& b) {
      webview_check = !webview_check;
      if (has("set_webview_check")) call("set_webview_check", {webview_check});
      Column::relabel(b, webview_check ? "Disable webview chk" : "Enable webview chk");
    });
    return c.group;
  };
}

}  // namespace lib_ads_networks
