// The InMobi adapter: started with the app's account id (a setting, never
// printed), the EU flag as a number and the age-restricted flag; every ad
// unit by `pid`; banners are hidden, never destroyed.
#include "game/lib_ads/lib_ads_networks.hpp"
#include "game/lib_ads/lib_ads_utils.hpp"

namespace lib_ads_networks {

using lib_ads_contract::Column;

// Sets up the event table, loads the plugin under the common rule except on the `windows` store,
// and assigns the operations as callables capturing `this`, which must therefore not outlive the
// adapter. Loads take the `pid` from the hook and hand it to the plugin as the ad unit to work on.
// Init ignores its hook and reads the account from settings.
Inmobi::Inmobi()
    : Network("inmobi", "InMobiEvent",
              lib_ads_contract::rows({"interstitial/loaded", "interstitial/noads", "interstitial/closed",
                                      "interstitial/opened", "interstitial/clicked", "banner/loaded", "banner/noads",
                                      "banner/clicked", "rewardedVideo/loaded", "rewardedVideo/show_video_finished",
                                      "rewardedVideo/show_video_error", "rewardedVideo/show_video_aborted",
                                      "rewardedVideo/show_video_started", "rewardedVideo/clicked"})) {
  table.push_back({"rewardedVideo", "noads", "rewarded_noads", "preload", 0, false, 0});
  keeps_flag = true;
  caption = "INMOBI ADS EVENT:";
  load_plugin(lib_ads_contract::store() != "windows" && lib_ads_contract::common_plugin_rule());

  init = [this](const Json&) {
    debug("init");
    if (initialized) return;
    status("init");
    // Set even when no plugin was loaded; the native events are subscribed in that case too, and
    // later calls return at the guard.
    initialized = true;
    if (plugin) {
      const bool consent = lib_ads_utils::gdpr_consent;
      const int eu = lib_ads_utils::gdpr_request ? 1 : 0;
      debug("gdpr: " + std::to_string(eu));
      debug("age restricted: true");
      // Made safe: the account id is the setting `inmobi_account_id`, not a text built into the code.
      call("init", {setting_text("inmobi_account_id"), consent, eu, true});
    }
    subscribe_native();
  };
  auto pid_of = [this](const Json& hook) { return field(hook, "pid"); };
  load_interstitial = [=, this](const Json& hook) {
    debug("load_interstitial");
    auto pid = pid_of(hook);
    // A hook without a `pid` ends the load before the status, so no load is reported for it.
    if (!pid) return;
    status("interstitial_load");
    call("load_interstitial", {*pid});
  };
  show_interstitial = [=, this](const Json& hook) {
    debug("show_interstitial");
    // Here the status comes first, so a show without a `pid` is reported though nothing is sent.
    // Readiness is not asked on this path.
    status("interstitial_show");
    if (auto pid = pid_of(hook)) call("show_interstitial", {*pid});
  };
  load_banner = [=, this](const Json& hook) {
    debug("load_banner");
    auto pid = pid_of(hook);
    if (!pid) return;
    status("banner_load");
    if (has("load_banner")) call("load_banner", {*pid, field(hook, "yAlign").value_or("top")});
    else debug("load_banner not implemented");
  };
  // One body for show and hide. The hook is not read, so neither names an ad unit to the plugin;
  // the operation's name is captured as a pointer, so pass string literals.
  auto banner_op = [this](const char* op) {
    return [=, this](const Json&) {
      if (has(op)) call(op);
      else debug(std::string(op) + " not implemented");
    };
  };
  show_banner = banner_op("show_banner");
  hide_banner = banner_op("hide_banner");
  load_rewarded_video = [=, this](const Json& hook) {
    debug("load_rewarded_video");
    auto pid = pid_of(hook);
    if (!pid) return;
    status("rewarded_load");
    call("load_video", {*pid});
  };
  is_rewarded_video_ready = [=, this](const Json& hook) {
    auto pid = pid_of(hook);
    // Without a `pid` the `&&` stops before the plugin is asked, and the answer is false.
    const bool r = pid && call_bool("is_video_loaded", {*pid});
    debug(std::string("is_rewarded_video_ready: ") + (r ? "true" : "false"));
    return r;
  };
  show_rewarded_video = rewarded_show(id_of("pid"));
  print_system_events();

  test = [this](float x, float y) {
    const Json t = lib_ads_contract::test_params("inmobi");
    const Json inter = t.value("interstitial_params", Json::object()), rewarded = t.value("rewarded_video_params", Json::object());
    Column c(x, y);
    c.button("Init", [this, inter] { init(inter); });
    // The group builders use `c` by reference and run before this function returns, while the
    // button handlers keep their own copy of `p` for later presses.
    auto inter_group = [&](const Json& p, const std::string& suffix) {
      c.gap();
      c.button("Load interstitial" + suffix, [this, p] { load_interstitial(p); });
      c.button("Show interstitial" + suffix, [this, p] { show_interstitial(p); });
      c.button("Interstitial ready" + suffix, [this, p] {
        auto pid = field(p, "pid");
        debug(std::string("interstitial ready: ") + (pid && call_bool("is_interstitial_loaded", {*pid}) ? "true" : "false"));
      });
    };
    auto rewarded_group = [&](const Json& p, const std::string& suffix) {
      c.gap();
      c.button("Load Rewarded" + suffix, [this, p] { load_rewarded_video(p); });
      c.button("Show Rewarded" + suffix, [this, p] { show_rewarded_video(p); });
      c.button("Rewarded Ready" + suffix, [this, p] {
        debug(std::string("video ready: ") + (is_rewarded_video_ready(p) ? "true" : "false"));
      });
    };
    inter_group(inter, "");
    // A second placement is optional in the test parameters; its group repeats the same buttons
    // with the suffix, as in `Load interstitial 2`.
    if (t.contains("interstitial_params_2")) inter_group(t["interstitial_params_2"], " 2");
    rewarded_group(rewarded, "");
    if (t.contains("rewarded_video_params_2")) rewarded_group(t["rewarded_video_params_2"], " 2");
    return c.group;
  };
}

}  // namespace lib_ads_networks
