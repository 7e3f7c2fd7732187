// The Avocarrot adapter (Android stores only): every ad unit addressed by the
// hook's `pid`, banners by place and size, and a test-device list taken when
// the module loads.
#include "game/core/settings.hpp"
#include "game/lib_ads/lib_ads_networks.hpp"
#include "game/lib_ads/lib_ads_utils.hpp"

namespace lib_ads_networks {

using lib_ads_contract::Column;

// Fills a Network with closures for an Avocarrot plugin that is loaded only where Android plugins
// are in use. Loads need the hook's pid and do nothing without it; shows name no ad unit. init
// sends the test mode and subscribes to the native events. Rewarded readiness has two roads: a
// direct question to the plugin, and a check that stores its answer in rewarded_video_preloaded.
Avocarrot::Avocarrot()
    : Network("avocarrot", "AvocarrotEvent",
              lib_ads_contract::rows({"interstitial/loaded", "interstitial/noads", "interstitial/closed",
                                      "interstitial/displayed", "interstitial/clicked", "banner/loaded", "banner/noads",
                                      "banner/clicked", "rewardedVideo/loaded", "rewardedVideo/noads",
                                      "rewardedVideo/show_video_finished", "rewardedVideo/show_video_aborted",
                                      "rewardedVideo/show_video_started", "rewardedVideo/clicked"})) {
  keeps_flag = true;
  secret_fields = {"test_devices"};
  // Read once here. init does not send the list; it goes to the plugin only through the test
  // column's button.
  test_devices = lib_ads_utils::get_test_devices();
  load_plugin(lib_ads_contract::kestro() && lib_ads_utils::use_android_plugins);

  // The hook is not read, since ids travel with each load. The flag keeps a second call from
  // repeating the start and the subscription.
  init = [this](const Json&) {
    debug("init");
    if (initialized) return;
    status("init");
    initialized = true;
    call("init", {settings::flag("ads_test_mode")});
    subscribe_native();
  };
  // Makes a load closure from a log name, a plugin call and a status. Without a pid it stops
  // before the status, so only requests that are sent leave one. The texts are kept as bare
  // pointers and must be literals.
  auto with_pid = [this](const char* name, const char* op, const char* log) {
    return [=, this](const Json& hook) {
      debug(name);
      auto pid = field(hook, "pid");
      if (!pid) return;
      status(log);
      call(op, {*pid});
    };
  };
  load_interstitial = with_pid("load_interstitial", "load_interstitial", "interstitial_load");
  load_rewarded_video = with_pid("load_rewarded_video", "load_video", "rewarded_load");
  show_interstitial = [this](const Json&) {
    debug("show_interstitial");
    status("interstitial_show");
    // Asked right before the show, so a show with nothing loaded ends here.
    if (call_bool("is_interstitial_ready")) call("show_interstitial");
  };
  load_banner = [this](const Json& hook) {
    debug("load_banner");
    auto pid = field(hook, "pid");
    if (!pid) return;
    status("banner_load");
    // Place and size have defaults: a hook with only a pid p sends p, "top", "small".
    call("load_banner", {*pid, field(hook, "yAlign").value_or("top"), field(hook, "size").value_or("small")});
  };
  show_banner = [this](const Json&) {
    debug("show_banner");
    call("show_banner");
  };
  hide_banner = [this](const Json&) {
    debug("hide_banner");
    call("hide_banner");
  };
  // Asks is_video_ready and leaves the flag alone, while the check below asks is_video_loaded and
  // writes it. The two answers come from different plugin calls.
  is_rewarded_video_ready = [this](const Json&) { return call_bool("is_video_ready"); };
  show_rewarded_video = rewarded_show();
  // A platform stand-in: the stand-in plugin answers the loaded state at once, where the native one calls back.
  is_rewarded_video_ready_check_async = [this] {
    if (!plugin) return;
    const Json a = call("is_video_loaded");
    // Only a true or false changes the flag. A plugin that returns something else here, as one
    // that calls back would, leaves the last known state standing.
    if (a.is_boolean()) rewarded_video_preloaded = a.get<bool>();
  };
  print_system_events();

  test = [this](float x, float y) {
    const Json banner = {{"pid", "5a1c3e7b-2d4f-4a86-9b0e-c7d2f1a3e845"}, {"yAlign", "top"}, {"size", "small"}},
               inter = {{"pid", "8e2b6f4d-1c3a-4d57-a9e8-0b6c5d4f3a21"}},
               rewarded = {{"pid", "c4d9a2e1-7b5f-4e36-8a1d-2f9e0c6b7d53"}};
    Column c(x, y);
    c.button("Init", [this, inter] { init(inter); });
    c.gap();
    c.button("Show banner", [this, banner] { load_banner(banner); });
    c.button("Hide banner", [this] { hide_banner(Json()); });
    c.gap();
    interstitial_buttons(c, inter);
    c.gap();
    rewarded_buttons(c, rewarded);
    c.gap();
    // The set and clear buttons test for the call first. Clearing sends an empty list and leaves
    // the member as it is, so setting again restores the devices.
    c.button("Set Test Devices", [this] {
      if (has("set_test_devices")) call("set_test_devices", {test_devices});
    });
    c.button("List Test Devices", [this] { call("list_test_devices"); });
    c.button("Clear Test Devices", [this] {
      if (has("set_test_devices")) call("set_test_devices", {Json::array()});
    });
    return c.group;
  };
}

}  // namespace lib_ads_networks
