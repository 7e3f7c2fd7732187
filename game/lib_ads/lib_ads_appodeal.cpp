// The Appodeal adapter: the network's published plugin caches one ad of each
// kind by itself and reports phases to a listener, so loads are answered at
// once from the cached state; no ids beyond the app key at the start.
#include "game/core/settings.hpp"
#include "game/lib_ads/lib_ads_adapter.hpp"
#include "game/lib_ads/lib_ads_networks.hpp"

namespace lib_ads_networks {

using lib_ads_contract::Column;

// Drives a plugin that caches ads by itself, so a load here fetches nothing and only reports
// whether an ad is already there. init turns the hook's kind flags into the plugin's kind names
// and registers on_adsRequest as the listener; later phases pass through it to map_native and the
// row table. Shows ask isLoaded first and log a line when nothing is cached. The published plugin
// is called directly, without load_plugin or a remembered readiness flag.
Json Appodeal::ad_kinds(const Json& params) {
  Json kinds = Json::array();
  // Only a JSON true counts; 1 or "true" does not. {"banner": true, "interstitial": 1} gives
  // ["banner"], and params that are not an object give an empty list.
  auto on = [&](const char* k) { return params.is_object() && params.value(k, Json(false)) == Json(true); };
  if (on("banner")) kinds.push_back("banner");
  if (on("interstitial")) kinds.push_back("interstitial");
  // The hook's spelling differs from the plugin's, which is also the one used in isLoaded, show
  // and the rows.
  if (on("rewarded_video")) kinds.push_back("rewardedVideo");
  return kinds;
}

Appodeal::Appodeal()
    : Network("appodeal", "", {
                                  {"interstitial", "loaded", "interstitial_loaded", ""},
                                  {"interstitial", "failed", "interstitial_noads", ""},
                                  {"interstitial", "displayed", "interstitial_displayed", "displayed"},
                                  {"interstitial", "closed", "interstitial_closed", "closed"},
                                  {"interstitial", "clicked", "interstitial_clicked", ""},
                                  {"rewardedVideo", "loaded", "rewarded_loaded", ""},
                                  {"rewardedVideo", "failed", "rewarded_noads", ""},
                                  {"rewardedVideo", "playbackBegan", "rewarded_displayed", "displayed"},
                                  {"rewardedVideo", "playbackEnded", "rewarded_finished", "playback_ended", 1, false, -1, true},
                                  // Mended: once the video is displayed no watch is left to end
                                  // the layer's full-screen state, so a close without the reward answers "closed".
                                  {"rewardedVideo", "closed", "rewarded_closed", "closed"},
                                  {"rewardedVideo", "clicked", "rewarded_clicked", ""},
                                  {"banner", "loaded", "banner_loaded", ""},
                                  {"banner", "failed", "banner_noads", ""},
                                  {"banner", "clicked", "banner_clicked", ""},
                              }) {
  check_source = false;
  // Events are told apart by their phase field, so the second text of each row above is one of the
  // plugin's phase words, such as "failed" or "playbackEnded", and must match them exactly.
  status_key = "phase";
  // Both names carry the app key, since init copies the hook's pid into appKey.
  secret_fields = {"pid", "appKey"};
  // Borrowed from the platform and set before any closure can run; the closures use it without a
  // null test.
  published = &platform::plugins::appodeal_plugin();

  // The answer to the start is printed and goes no further, as it belongs to no ad kind.
  // Everything else goes on to map_native.
  on_adsRequest = [this](const Json& e) {
    debug("----------------------------------------");
    // Compared as JSON values, so a missing phase or one that is not a text is simply unequal.
    if (e.is_object() && e.value("phase", Json()) == Json("init")) {
      print_r(e, caption);
      debug("----------------------------------------");
      return;
    }
    map_native(e);
    debug("----------------------------------------");
  };

  init = [this](const Json& params) {
    debug("init");
    if (initialized) return;
    initialized = true;
    auto pid = field(params, "pid");
    if (!pid) return;
    status("init");
    const Json kinds = ad_kinds(params);
    debug("ad types: " + kinds.dump());
    // autoCache leaves the fetching to the plugin, which is why the load closures below never ask
    // for an ad.
    Json options = {{"appKey", *pid}, {"testMode", settings::flag("ads_test_mode")}, {"autoCache", true}};
    // With no kind switched on the key is left out, not sent as an empty list.
    if (!kinds.empty()) options["adTypes"] = kinds;
    // The listener holds this adapter and goes on receiving phases long after init returns, so the
    // adapter must outlive the plugin's use of it.
    published->init([this](const Json& e) { on_adsRequest(e); }, options);
  };

  // The loaded question and the show must speak of the same place, so both take their options from
  // here; a hook without yAlign means "top".
  auto banner_options = [this](const Json& hook) { return Json{{"yAlign", field(hook, "yAlign").value_or("top")}}; };

  // Answers within the call itself. Right after the start the answer can be false while the plugin
  // is still caching; the plugin's own "loaded" phase comes later through on_adsRequest.
  load_interstitial = [this](const Json&) {
    debug("load_interstitial");
    status("interstitial_load");
    lib_ads_adapter::raise_unit_event("interstitial_event", provider, "preload", published->isLoaded("interstitial"));
  };
  show_interstitial = [this](const Json&) {
    debug("show_interstitial");
    status("interstitial_show");
    if (published->isLoaded("interstitial")) published->show("interstitial");
    else debug("interstitial not available");
  };
  show_banner = [=, this](const Json& hook) {
    const Json o = banner_options(hook);
    if (published->isLoaded("banner", o)) published->show("banner", o);
    else debug("banner not available - show");
  };
  // Loading also shows: a cached banner goes up at once, and the result is raised as "show", not
  // "preload". When nothing is cached, this closure does not try again later.
  load_banner = [=, this](const Json& hook) {
    debug("load_banner");
    status("banner_load");
    const bool loaded = published->isLoaded("banner", banner_options(hook));
    if (loaded) show_banner(hook);
    else debug("banner not available - load");
    lib_ads_adapter::raise_unit_event("banner_event", provider, "show", loaded);
  };
  hide_banner = [this](const Json&) { published->hide("banner"); };
  load_rewarded_video = [this](const Json&) {
    debug("load_rewarded_video");
    status("rewarded_load");
    lib_ads_adapter::raise_unit_event("video_event", provider, "preload", published->isLoaded("rewardedVideo"));
  };
  // Asks the plugin at the moment of the show, so an earlier "preload" answer is not relied on.
  show_rewarded_video = [this](const Json&) {
    debug("show_rewarded_video");
    status("rewarded_show");
    if (published->isLoaded("rewardedVideo")) published->show("rewardedVideo");
    else debug("rewardedVideo not available");
  };
  is_rewarded_video_ready = [this](const Json&) {
    const bool r = published->isLoaded("rewardedVideo");
    debug(std::string("is_rewarded_video_ready: ") + (r ? "true" : "false"));
    return r;
  };

  test = [this](float x, float y) {
    // Made safe: the column's built-in app key lives in a setting, never printed.
    const Json params = {{"pid", setting_text("appodeal_test_key")}};
    Column c(x, y);
    c.button("Init", [this, params] { init(params); });
    c.gap();
    c.button("Load banner", [this] { load_banner(Json::object()); });
    c.button("Show banner", [this] { show_banner(Json::object()); });
    c.button("Hide banner", [this] { hide_banner(Json::object()); });
    // Asks about the place that the empty hooks of the banner buttons fall back to, so all of them
    // speak of the same banner.
    ready_button(c, "Banner ready", "banner ready: ", [this] { return published->isLoaded("banner", {{"yAlign", "top"}}); });
    c.gap();
    c.button("Load interstitial", [this] { load_interstitial(Json::object()); });
    c.button("Show interstitial", [this] { show_interstitial(Json::object()); });
    ready_button(c, "Interstitial ready", "interstitial ready: ", [this] { return published->isLoaded("interstitial"); });
    c.gap();
    c.button("Load rewarded", [this] { load_rewarded_video(Json::object()); });
    c.button("Show rewarded", [this] { show_rewarded_video(Json::object()); });
    // The closure logs its own answer, so the button can drop the returned value.
    c.button("Rewarded ready", [this] { is_rewarded_video_ready(Json::object()); });
    return c.group;
  };
}

}  // namespace lib_ads_networks
