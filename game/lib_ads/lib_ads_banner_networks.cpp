// myTarget, OneMobile, Smaato and StartApp: four adapters of one shape that
// serve banners beside interstitials. Their differences (the ad kinds, the
// ids each call sends, when they count as started, how rewarded readiness is
// answered) are the rows of one table.
#include <map>

#include "game/lib_ads/lib_ads_networks.hpp"
#include "game/lib_ads/lib_ads_utils.hpp"

namespace lib_ads_networks {

using lib_ads_contract::Column;

// Serves four ad networks with one set of closures, steered by a fixed row per network. The
// constructor looks up the row, adds video events where the row has them, decides whether a plugin
// is loaded, and then builds the closures. The ids_of helper is the common gate for the loads: it
// collects the ids the row asks for, and a load stops when one is missing. Rewarded and skippable
// closures are set only for networks that have those kinds.
const BannerNetwork::Profile& BannerNetwork::profile(const std::string& network) {
  static const std::map<std::string, Profile> profiles = {
      //                 name         event            itunes rewarded skippable cached needs_pid ids
      {"mytarget", {"mytarget", "MyTargetEvent", true, true, false, true, false, "sid"}},
      {"onemobile", {"onemobile", "OnemobileEvent", false, false, false, false, true, "pid+sid"}},
      {"smaato", {"smaato", "SmaatoEvent", false, true, true, true, true, "pid+sid"}},
      {"startapp", {"startapp", "StartAppEvent", false, true, false, false, false, ""}},
  };
  // An unknown name throws here instead of giving a default row. The map is static, so the
  // returned reference stays valid after the call.
  return profiles.at(network);
}

// The row is looked up twice because the base class is built before p and needs the event name
// first. An unknown network therefore throws before any part of the object exists.
BannerNetwork::BannerNetwork(const std::string& network)
    : Network(network, profile(network).event,
              lib_ads_contract::rows({"interstitial/loaded", "interstitial/noads", "interstitial/closed",
                                      "interstitial/opened", "interstitial/clicked", "banner/loaded", "banner/noads",
                                      "banner/clicked"})),
      p(profile(network)) {
  // onemobile has no rewarded videos, so it gets neither these rows nor the rewarded closures
  // below.
  if (p.rewarded) {
    for (const char* k : {"rewardedVideo/loaded", "rewardedVideo/show_video_finished", "rewardedVideo/show_video_error",
                          "rewardedVideo/show_video_aborted", "rewardedVideo/show_video_started", "rewardedVideo/clicked"})
      table.push_back(lib_ads_contract::common_row(k));
    table.push_back({"rewardedVideo", "noads", "rewarded_noads", "preload", 0, false, 0});
    keeps_flag = true;
  }
  if (network == "startapp") secret_fields = {"pid"};  // the application id
  const std::string s = lib_ads_contract::store();
  // On windows no plugin is loaded. On itunes with Android plugins off only mytarget passes, being
  // the one row with the itunes column set.
  load_plugin(s != "windows" && lib_ads_contract::kestro() &&
              (lib_ads_utils::use_android_plugins || (p.on_itunes && s == "itunes")));
  const std::string ids = p.load_ids;

  // The ids a load sends, or nullopt when the hook lacks one.
  auto ids_of = [this, ids](const Json& hook) -> std::optional<Json> {
    // The order is fixed, pid before sid. For pid a and sid b, smaato sends [a, b] and mytarget
    // [b]; startapp sends an empty list and can never be short of an id.
    Json out = Json::array();
    if (ids == "pid+sid") {
      auto pid = field(hook, "pid");
      if (!pid) return std::nullopt;
      out.push_back(*pid);
    }
    if (!ids.empty()) {
      auto sid = field(hook, "sid");
      if (!sid) return std::nullopt;
      out.push_back(*sid);
    }
    return out;
  };

  init = [this](const Json& hook) {
    debug("init");
    if (initialized) return;
    status("init");
    auto pid = field(hook, "pid");
    // Stands before the flag is set, so a start without the pid can be tried again later with one.
    // This concerns onemobile and smaato.
    if (p.start_needs_pid && !pid) return;
    initialized = true;
    if (provider == "mytarget") call("init", {lib_ads_utils::gdpr_consent, lib_ads_utils::gdpr_request});
    else if (pid) call("init", {*pid});
    subscribe_native();
  };
  load_interstitial = call_step("load_interstitial", "interstitial_load", ids_of);
  show_interstitial = call_step("show_interstitial", "interstitial_show");
  load_banner = [=, this](const Json& hook) {
    debug("load_banner");
    auto a = ids_of(hook);
    if (!a) return;
    status("banner_load");
    // The place is added for all four, the size only for the two networks with both ids: smaato
    // ends with [pid, sid, "top", "small"], mytarget with [sid, "top"], startapp with ["top"].
    a->push_back(field(hook, "yAlign").value_or("top"));
    if (ids == "pid+sid") a->push_back(field(hook, "size").value_or("small"));
    // For mytarget the call is looked up first and skipped when the plugin lacks it; the others
    // are called directly.
    if (provider != "mytarget" || has("load_banner")) call("load_banner", *a);
  };
  show_banner = [this](const Json&) { call("show_banner"); };
  hide_banner = [this](const Json&) { call("hide_banner"); };
  // These networks do nothing on suspend, resume or exit.
  onSystemEvent = [](const Json&) {};
  if (p.rewarded) {
    load_rewarded_video = call_step("load_video", "rewarded_load", ids_of, "load_rewarded_video");
    // mytarget and smaato answer from the remembered flag; startapp asks its plugin each time.
    is_rewarded_video_ready = [this](const Json&) { return p.cached_ready ? rewarded_video_preloaded : call_bool("is_video_loaded"); };
    show_rewarded_video = rewarded_show();
  }
  if (p.skippable) {
    // The names cross over: the load_video closure uses load_skippable_video, while the step
    // called load_video belongs to rewarded videos. Only smaato gets here.
    load_video = call_step("load_skippable_video", "video_load", ids_of, "load_video");
    show_video = call_step("show_skippable_video", "video_show", {}, "show_video");
  }

  test = [this](float x, float y) {
    // startapp has no test parameters, so its hooks are null; that is enough, because its loads
    // ask for no ids.
    const bool fixed = provider == "startapp";
    const Json t = fixed ? Json::object() : lib_ads_contract::test_params(provider);
    if (provider == "onemobile" || provider == "smaato") print_r(t, provider + " test params:");
    auto part = [&](const char* k) { return fixed ? Json() : t.value(k, Json::object()); };
    const Json banner = part("banner_params"), inter = part("interstitial_params"), rewarded = part("rewarded_video_params"),
               video = part("video_params");
    Column c(x, y);
    if (provider == "mytarget") c.button("Init", [this] { init(Json()); });
    // Made safe: the fixed test application id is the setting `startapp_test_app_id`, not built in.
    else if (fixed) c.button("Init", [this] { init({{"pid", setting_text("startapp_test_app_id")}}); });
    else c.button("Init", [this, inter] { init(inter); });
    c.gap();
    c.button("Show banner", [this, banner] { load_banner(banner); });
    c.button("Hide banner", [this] { hide_banner(Json()); });
    c.gap();
    interstitial_buttons(c, inter);
    // Without a plugin nothing is loaded, so the answer is false.
    if (fixed)
      ready_button(c, "Interstitial ready", "interstitial ready: ", [this] { return call_bool("is_interstitial_loaded"); });
    if (p.skippable) {
      c.gap();
      c.button("Load video", [this, video] { load_video(video); });
      c.button("Show video", [this, video] { show_video(video); });
    }
    if (p.rewarded) {
      c.gap();
      rewarded_buttons(c, rewarded);
    }
    return c.group;
  };
}

}  // namespace lib_ads_networks
