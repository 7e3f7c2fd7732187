// The Mobvista adapter: the Mintegral network under its former name, with
// skippable interstitial videos; ad units by `sid`, the rewarded show by
// `tid` then `sid`.
#include "game/lib_ads/lib_ads_networks.hpp"
#include "game/lib_ads/lib_ads_utils.hpp"

namespace lib_ads_networks {

using lib_ads_contract::Column;

// The constructor gives Network its module name, event name and table of rows, then fills in the
// behaviour as function members. The lambdas capture `this`, so a copied object would still act on
// the one it was copied from; keep the adapter at one address and share it by pointer.
Mobvista::Mobvista()
    : Network("mobvista", "MobvistaEvent",
              lib_ads_contract::rows({"interstitial/loaded", "interstitial/noads", "interstitial/closed",
                                      "interstitial/opened", "interstitial/clicked", "rewardedVideo/loaded",
                                      "rewardedVideo/noads", "rewardedVideo/show_video_finished",
                                      "rewardedVideo/show_video_error", "rewardedVideo/show_video_aborted",
                                      "rewardedVideo/show_video_started", "rewardedVideo/clicked"})) {
  keeps_flag = true;
  load_plugin(lib_ads_contract::common_plugin_rule());

  // The flag is set before `pid` and the plugin are looked at, so a first call without them still
  // uses up the one start: the native init is skipped, the events are subscribed to, and later
  // calls stop after their debug line.
  init = [this](const Json& hook) {
    debug("init");
    if (initialized) return;
    status("init");
    initialized = true;
    if (auto pid = field(hook, "pid"); pid && plugin)
      call("init", {*pid, mintegral_app_key(), lib_ads_utils::gdpr_consent, lib_ads_utils::gdpr_request});
    subscribe_native();
  };
  load_interstitial = call_step("load_interstitial", "interstitial_load", id_of("sid"));
  load_video = call_step("load_skippable_video", "video_load", id_of("sid"));
  load_rewarded_video = call_step("load_video", "rewarded_load", id_of("sid"));
  show_interstitial = call_step("show_interstitial", "interstitial_show");
  // Written out by hand because it has to answer: false without a plugin, true once the request
  // has been sent. True does not mean that a video appeared.
  show_video_checked = [this](const Json&) {
    debug("show_video");
    status("video_show");
    if (!plugin) return false;
    call("show_skippable_video");
    return true;
  };
  // The same show in the shape without a result; the answer is dropped here.
  show_video = [this](const Json& hook) { show_video_checked(hook); };
  is_rewarded_video_ready = [this](const Json& hook) {
    auto sid = field(hook, "sid");
    // The order of the tests matters: without a plugin or a `sid` the answer is false and the
    // plugin is not asked.
    const bool ready = plugin && sid && call_bool("is_video_loaded", {*sid});
    debug(std::string("is_rewarded_video_ready: ") + (ready ? "true" : "false"));
    return ready;
  };
  show_rewarded_video = rewarded_show([this](const Json& hook) -> std::optional<Json> {
    auto sid = field(hook, "sid"), tid = field(hook, "tid");
    // Both ids are required. With tid "t1" and sid "s1" the arguments are ["t1", "s1"].
    if (!sid || !tid) return std::nullopt;
    return Json::array({*tid, *sid});
  });
  print_system_events();

  test = [this](float x, float y) {
    // Read once, when the column is built. The buttons capture their own copies, since they are
    // pressed after this call has returned.
    const Json t = printed_test_params();
    const Json inter = t.value("interstitial_params", Json()), video = t.value("video_params", Json()),
               rewarded = t.value("rewarded_video_params", Json());
    Column c(x, y);
    c.button("Init", [this, inter] { init(inter); });
    c.gap();
    interstitial_buttons(c, inter);
    ready_button(c, "Interstitial Ready", "interstitial ready: ", [this] { return call_bool("is_interstitial_loaded"); });
    c.gap();
    c.button("Load Video", [this, video] { load_video(video); });
    c.button("Show Video", [this, video] { show_video(video); });
    c.button("Video Ready", [this] {
      debug(std::string("skippable video ready: ") + (call_bool("is_skippable_video_loaded") ? "true" : "false"));
    });
    c.gap();
    rewarded_buttons(c, rewarded);
    return c.group;
  };
}

}  // namespace lib_ads_networks
