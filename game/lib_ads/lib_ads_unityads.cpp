// The Unity Ads adapter: skippable interstitial videos and rewarded videos by
// placement (`sid`); it starts only with the game id (`pid`) and passes the
// build's test mode.
#include "game/core/settings.hpp"
#include "game/lib_ads/lib_ads_networks.hpp"
#include "game/lib_ads/lib_ads_utils.hpp"

namespace lib_ads_networks {

using lib_ads_contract::Column;

// The constructor fills the event table and then assigns the adapter's operations as closures.
// They hold `this`, so the object must stay alive and at the same address as long as one of them
// can be called.
Unityads::Unityads()
    : Network("unityads", "UnityAdsEvent",
              lib_ads_contract::rows({"interstitial/loaded", "interstitial/displayed", "rewardedVideo/loaded",
                                      "rewardedVideo/noads", "rewardedVideo/show_video_started",
                                      "rewardedVideo/show_video_finished", "rewardedVideo/show_video_aborted"})) {
  // Written out field by field rather than through rows(), as the reported name may differ from
  // the native one: "finished" is reported as "interstitial_closed".
  table.push_back({"interstitial", "noads", "interstitial_noads", "preload", 0});
  // The skippable video's end.
  table.push_back({"interstitial", "finished", "interstitial_closed", "closed"});
  // These are the same two arguments the API debug button sends later; the false at the end starts
  // the plugin with API debug off.
  load_plugin(lib_ads_contract::common_plugin_rule(), "", "SetDebugMode", Json::array({lib_ads_contract::debug_on(), false}));

  on_adsRequest = [this](const Json& e) {
    const Json type = e.is_object() ? e.value("type", Json()) : Json();
    // Stops only this adapter's own events whose type is a string but neither known kind; all
    // else, including an event without a type, goes on to map_native. A non-object event leaves
    // type null, so the test ends before e.value, which would throw on it.
    if (type.is_string() && type != "interstitial" && type != "rewardedVideo" && e.value("name", Json()) == Json(event_name) &&
        e.value("provider", Json()) == Json(provider)) {
      print_r(e, caption);
      debug("placement type not set yet: no load or show was called for " + type.get<std::string>());
      return;
    }
    map_native(e);
  };
  init = [this](const Json& hook) {
    debug("init");
    auto pid = field(hook, "pid");
    // A hook without `pid` leaves before `initialized` is set, so a later call with an id can
    // still start the network. After a start, repeated calls do nothing.
    if (initialized || !pid) return;
    status("init");
    // Set before the plugin test, so without a plugin the adapter also counts as started and does
    // not try again.
    initialized = true;
    if (!plugin) return;
    // The consent flags are read at this moment, so lib_ads_utils::load() must have run before.
    // The guard above keeps a later change from being sent through here.
    call("init", {*pid, settings::flag("ads_test_mode"), lib_ads_utils::gdpr_consent, lib_ads_utils::gdpr_request});
    subscribe_native();
  };
  // A local of the constructor, so the operations below capture it by value; a reference would
  // dangle once the constructor returns.
  auto sid_of = [this](const Json& hook) { return field(hook, "sid"); };
  load_video = [=, this](const Json& hook) {
    debug("load_video");
    status("interstitial_load");
    // The status above is reported even when the hook has no `sid`; only the plugin call depends
    // on it.
    if (auto sid = sid_of(hook)) call("load_skippable_video", {*sid});
  };
  show_video = [=, this](const Json& hook) {
    debug("show_video");
    status("interstitial_show");
    auto sid = sid_of(hook);
    // The `sid` test must come first because *sid is undefined on an empty optional. A placement
    // that is not loaded ends here without a plugin show.
    if (sid && call_bool("is_skippable_video_loaded", {*sid})) call("show_skippable_video", {*sid});
  };
  load_rewarded_video = [=, this](const Json& hook) {
    debug("load_rewarded_video");
    status("rewarded_load");
    // The plugin's "load_video" is the rewarded load, while this adapter's own load_video member
    // calls "load_skippable_video". "is_video_loaded" and "show_video" follow the same pattern, so
    // mixing the names would address the other ad kind.
    if (auto sid = sid_of(hook)) call("load_video", {*sid});
  };
  is_rewarded_video_ready = [=, this](const Json& hook) {
    auto sid = sid_of(hook);
    // Without a `sid` the answer is false and the plugin is not asked.
    const bool r = sid && call_bool("is_video_loaded", {*sid});
    debug(std::string("is_rewarded_video_ready: ") + (r ? "true" : "false"));
    return r;
  };
  // Kept: the ad library calls every adapter's rewarded show through one operation that answers nothing.
  show_rewarded_video = [=, this](const Json& hook) {
    debug("show_rewarded_video");
    status("rewarded_show");
    auto sid = sid_of(hook);
    if (sid && call_bool("is_video_loaded", {*sid})) call("show_video", {*sid});
  };

  test = [this](float x, float y) {
    const Json t = lib_ads_contract::test_params("unityads");
    const Json video = t.value("video_params", Json::object()), rewarded = t.value("rewarded_video_params", Json::object());
    Column c(x, y);
    // Init gets the video parameters, so the test `pid` has to be in that group; one given only
    // under the rewarded parameters is not used.
    c.button("Init", [this, video] { init(video); });
    c.gap();
    c.button("Load video", [this, video] { load_video(video); });
    c.button("Show video", [this, video] { show_video(video); });
    c.button("is Video Ready", [this, video] {
      auto sid = field(video, "sid");
      debug(std::string("video ready: ") + (sid && call_bool("is_skippable_video_loaded", {*sid}) ? "true" : "false"));
    });
    c.gap();
    c.button("Load Rewarded", [this, rewarded] { load_rewarded_video(rewarded); });
    c.button("Show Rewarded", [this, rewarded] { show_rewarded_video(rewarded); });
    c.button("is Rewarded Ready", [this, rewarded] { is_rewarded_video_ready(rewarded); });
    c.gap();
    c.toggle("Enable API debug", [this](platform::widget::PushButton& b) {
      // Flipped first, so the log, the plugin call and the label all use the new value. The label
      // names what the next press will do.
      sdk_debug = !sdk_debug;
      debug(std::string("API debug: ") + (sdk_debug ? "true" : "false"));
      call("SetDebugMode", {lib_ads_contract::debug_on(), sdk_debug});
      Column::relabel(b, sdk_debug ? "Disable API debug" : "Enable API debug");
    });
    return c.group;
  };
}

}  // namespace lib_ads_networks
