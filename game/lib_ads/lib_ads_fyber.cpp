// The Fyber adapter: the plugin on the Android stores, the maker's library
// module on the App Store and the desktop ad library on "windows", all
// through one Fyber entry; rewarded readiness is the adapter's own memory.
#include "game/core/settings.hpp"
#include "game/lib_ads/lib_ads_networks.hpp"
#include "game/lib_ads/lib_ads_utils.hpp"

namespace lib_ads_networks {

using lib_ads_contract::Column;

// The constructor picks one back end and builds every callback on it. The table turns native
// phases into the actions the layer branches on, such as "preload" and "closed"; a click has an
// empty action, so none of the layer's branches takes it.
Fyber::Fyber()
    : Network("fyber", "FyberEvent",
              {
                  {"interstitial", "loaded", "interstitial_loaded", "preload", 1},
                  {"interstitial", "noads", "interstitial_noads", "preload", 0, true},
                  {"interstitial", "displayed", "interstitial_displayed", "displayed"},
                  // A failed show ends like a close, so the layer leaves its full-screen state.
                  {"interstitial", "show_interstitial_error", "interstitial_error", "closed"},
                  {"interstitial", "show_interstitial_closed", "interstitial_closed", "closed"},
                  {"interstitial", "show_interstitial_clicked", "interstitial_clicked", ""},
              }) {
  for (const char* k : {"banner/loaded", "banner/noads", "banner/clicked", "rewardedVideo/loaded", "rewardedVideo/noads",
                        "rewardedVideo/show_video_started", "rewardedVideo/show_video_finished",
                        "rewardedVideo/show_video_error", "rewardedVideo/show_video_aborted"})
    table.push_back(lib_ads_contract::common_row(k));
  keeps_flag = true;
  secret_fields = {"pid", "sid"};
  // At most one of plugin and library is picked. "itunes" without kestro() falls to the last
  // branch, where load_plugin is given false.
  const std::string s = lib_ads_contract::store();
  if (lib_ads_contract::kestro() && s == "itunes") library = &platform::plugins::mirtal_lib();
  else if (s == "windows") library = &platform::plugins::lib_mirtal_win();
  else load_plugin(lib_ads_contract::kestro() && lib_ads_utils::use_android_plugins);

  // The plugin's operation, else the library's of its own name.
  auto pass = [this](const char* plugin_op, const char* library_op, const Json& args = Json::array()) {
    // The two back ends may name an operation differently, as with load_banner and create_banner,
    // so both names are passed. With neither present the call does nothing.
    if (plugin) call(plugin_op, args);
    else if (library) library->Fyber(library_op, args);
  };

  // The callbacks copy `pass`, a local of this constructor that would be gone when they run. They
  // also hold `this`, so they are good only while the adapter stays at its address.
  init = [=, this](const Json& hook) {
    debug("init");
    if (initialized) return;
    // Set before subscribing, so the native events are subscribed to once however often init is
    // called.
    initialized = true;
    subscribe_native();
    auto pid = field(hook, "pid"), sid = field(hook, "sid");
    if (!pid || !sid) return;
    status("init");
    pass("init", "init", {*pid, *sid});
  };
  load_interstitial = [=, this](const Json&) {
    debug("load_interstitial");
    status("interstitial_load");
    pass("load_interstitial", "load_interstitial");
  };
  show_interstitial = [=, this](const Json&) {
    debug("show_interstitial");
    status("interstitial_show");
    pass("show_interstitial", "show_interstitial");
  };
  load_banner = [=, this](const Json& hook) {
    debug("load_banner");
    status("banner_load");
    // A missing or non-text orientation reads as "portrait".
    const Json* o = settings::get("orientation");
    const std::string orientation = o && o->is_string() ? o->get<std::string>() : "portrait";
    // The arguments go by position, alignment first; a hook without yAlign gives "top".
    pass("load_banner", "create_banner", {field(hook, "yAlign").value_or("top"), orientation});
  };
  show_banner = [=](const Json&) { pass("show_banner", "show_banner"); };
  hide_banner = [=](const Json&) { pass("hide_banner", "hide_banner"); };
  destroy_banner = [=](const Json&) { pass("destroy_banner", "destroy_banner"); };
  load_rewarded_video = [=, this](const Json&) {
    debug("load_rewarded_video");
    status("rewarded_load");
    pass("load_video", "load_video");
  };
  show_rewarded_video = [=, this](const Json&) {
    debug("show_rewarded_video");
    status("rewarded_show");
    // Leaves the ready flag alone when there is no back end to show anything.
    if (!plugin && !library) return;
    // The loaded video is used up before the show starts, so a second request is not told that one
    // is ready.
    rewarded_video_preloaded = false;
    pass("show_video", "show_video");
  };
  is_rewarded_video_ready = [this](const Json&) { return rewarded_video_preloaded; };
  // Called by the layer for every application event. Only an exit acts, by destroying the banner;
  // the others are just logged.
  onSystemEvent = [this](const Json& e) {
    const std::string type = e.is_object() ? e.value("type", "") : "";
    debug("onSystemEvent: " + type);
    if (type == "applicationExit") destroy_banner(Json());
  };

  test = [this](float x, float y) {
    // Made safe: the fixed test pair lives in settings with the same values, never written into the code.
    const Json pair = {{"pid", setting_text("fyber_test_pid")}, {"sid", setting_text("fyber_test_sid")}};
    // The buttons copy `pair`, because they are pressed after this function has returned. The
    // others pass an empty hook, so the test banner takes the default "top".
    Column c(x, y);
    c.button("Init", [this, pair] { init(pair); });
    c.gap();
    c.button("Show banner", [this] { load_banner(Json()); });
    c.button("Hide banner", [this] { hide_banner(Json()); });
    c.gap();
    c.button("Load interstitial", [this] { load_interstitial(Json()); });
    c.button("Show interstitial", [this] { show_interstitial(Json()); });
    c.gap();
    c.button("Load rewarded", [this] { load_rewarded_video(Json()); });
    c.button("Show rewarded", [this] { show_rewarded_video(Json()); });
    ready_button(c, "Rewarded ready", "video ready: ", [this] { return is_rewarded_video_ready(Json()); });
    return c.group;
  };
}

}  // namespace lib_ads_networks
