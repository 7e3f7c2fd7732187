// The Huawei Ads adapter: ad units by `pid` alone, the network's published
// test placements in place of every id when the build asks, readiness asked
// before every show, and banners fixed on or off when the module loads.
#include "game/core/settings.hpp"
#include "game/lib_ads/lib_ads_networks.hpp"
#include "game/lib_ads/lib_ads_utils.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "platform/anim/timers.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"

namespace lib_ads_networks {

using lib_ads_contract::Column;

// Fills the adapter at construction: the event table, the settings read once, the plugin, then the
// operations as callables to be invoked later. They capture `this`, so the adapter must stay at
// one address and outlive them and the timers they start. A load turns its hook into a placement
// and passes that to the plugin; the two ad shows take no id and ask the plugin whether an ad is
// ready.
Huawei::Huawei()
    : Network("huawei", "HuaweiAdsEvent",
              lib_ads_contract::rows({"interstitial/loaded", "interstitial/noads", "interstitial/closed",
                                      "interstitial/displayed", "interstitial/clicked", "rewardedVideo/loaded",
                                      "rewardedVideo/show_video_finished", "rewardedVideo/show_video_error",
                                      "rewardedVideo/show_video_cancelled", "rewardedVideo/show_video_started",
                                      "rewardedVideo/clicked", "banner/loaded", "banner/noads", "banner/clicked"})) {
  // A rewarded no-fill carries no `info`; the banner rows move the banner waterfall on.
  table.push_back({"rewardedVideo", "noads", "rewarded_noads", "preload", 0});
  caption = "HUAWEI ADS EVENT:";
  banners_enabled = !settings::flag("banners_disabled");
  // A `banner_sticker` of 0 switches the automatic sticker off; with no setting the image number
  // is 2 and the sticker is on.
  banner_sticker_image = static_cast<int>(settings::number("banner_sticker", 2));
  auto_banner_sticker = banner_sticker_image != 0;
  load_plugin(lib_ads_contract::kestro() && lib_ads_utils::use_android_plugins, "plugin.mirtal.huawei.ads");

  // The placement a load sends: the hook's `pid`, or a test placement.
  auto placement = [this](const Json& hook, const char* kind) -> std::optional<std::string> {
    // With the test setting off the hook's `pid` goes back as it is, possibly empty, so callers
    // must check the optional. With it on, a value comes back whatever the hook holds.
    auto pid = field(hook, "pid");
    if (!settings::flag("huawei_ads_test_ids")) return pid;
    std::string test;
    if (std::string(kind) == "interstitial") {
      // Alternates between two interstitial test ids: an index of 0 gives 1, 1 gives 2, and 2
      // gives 1 again, so the lookup below reads element 0 or 1. Each call moves the index, so ask
      // for a placement once per load.
      test_pid_index = 1 + test_pid_index % 2;
      test = kTestInterstitial[test_pid_index - 1];
    } else {
      test = std::string(kind) == "rewarded video" ? kTestRewarded : kTestBanner;
    }
    platform::log::notice("LIB_ADS_HUAWEI", std::string("Warning: using test id for ") + kind + " - " + test);
    return test;
  };

  // The flag and the event subscription do not depend on a plugin being present, so without one
  // the adapter still counts as initialized and a second call ends at the guard.
  init = [this](const Json&) {
    debug("init");
    if (initialized) return;
    status("init");
    initialized = true;
    if (plugin) {
      call("init", {lib_ads_utils::gdpr_consent, lib_ads_utils::gdpr_request});
      call("set_auto_banner_sticker", {auto_banner_sticker, banner_sticker_image});
      debug("auto banner sticker: " + call("get_auto_banner_sticker").dump());
    }
    subscribe_native();
  };
  // `placement` is a local of the constructor, so the load callables copy it with `[=]`; a
  // reference would dangle once the constructor returns.
  load_interstitial = [=, this](const Json& hook) {
    debug("load_interstitial");
    // The hook must carry a `pid` even when a test id replaces it: without one the load ends here,
    // before the status is reported and before the test index moves.
    if (!field(hook, "pid")) return;
    status("interstitial_load");
    if (auto p = placement(hook, "interstitial")) call("load_interstitial", {*p});
  };
  show_interstitial = [this](const Json&) {
    debug("show_interstitial");
    // The status goes out ahead of the plugin and readiness checks, so it records a request to
    // show and not an ad on screen.
    status("interstitial_show");
    if (!plugin) return;
    if (call_bool("is_interstitial_loaded")) call("show_interstitial");
    else debug("interstitial not ready");
  };
  load_rewarded_video = [=, this](const Json& hook) {
    debug("load_rewarded_video");
    if (!field(hook, "pid")) return;
    status("rewarded_load");
    if (auto p = placement(hook, "rewarded video")) call("load_video", {*p});
  };
  is_rewarded_video_ready = [this](const Json&) {
    const bool r = call_bool("is_video_loaded");
    debug(std::string("is_rewarded_video_ready: ") + (r ? "true" : "false"));
    return r;
  };
  show_rewarded_video = [this](const Json& hook) {
    debug("show_rewarded_video");
    status("rewarded_show");
    if (!plugin) return;
    if (is_rewarded_video_ready(hook)) call("show_video");
    else debug("rewarded not ready");
  };
  load_banner = [=, this](const Json& hook) {
    if (!banners_enabled) {
      debug("banners disabled");
      return;
    }
    if (!hook.is_object()) {
      debug("no params specified");
      return;
    }
    status("banner_load");
    if (!has("load_banner")) {
      debug("callback not found: huawei_ads.load_banner");
      return;
    }
    // A banner, unlike the other loads, goes on without a `pid`: the missing id becomes an empty
    // string, which `banner_args` sends as null. With test ids on, the test banner id fills the
    // gap.
    const auto p = placement(hook, "banner");
    call("load_banner", banner_args(hook, p.value_or("")));
  };
  // Makes the show, hide and destroy operations from one body. `op` is kept as a bare pointer,
  // which holds because the names passed below are string literals; an operation the plugin lacks
  // is skipped without a log line.
  auto banner_op = [this](const char* op) {
    return [=, this](const Json&) {
      if (!banners_enabled) {
        debug("banners disabled");
        return;
      }
      if (has(op)) call(op);
    };
  };
  show_banner = banner_op("show_banner");
  hide_banner = banner_op("hide_banner");
  destroy_banner = banner_op("destroy_banner");

  test = [this](float x, float y) {
    const Json t = lib_ads_contract::test_params("huawei");
    auto part = [&](const char* k) { return t.value(k, Json::object()); };
    // Taken as copies, since the buttons keep them after this function has returned; a missing
    // group becomes an empty object.
    const Json image = part("interstitial_params_i"), video = part("interstitial_params_v"),
               rewarded = part("rewarded_video_params"), banner = part("banner_params");
    Column c(x, y, 0);
    c.button("Init", [this] { init(Json()); });
    c.gap(0.5f);
    if (banners_enabled) {
      // Shared by the toggle and the show buttons, which outlive this call. The show buttons read
      // it when pressed, so a toggled position applies to the next banner.
      auto place = std::make_shared<std::string>("top");
      c.toggle("Banner pos: top", [this, place](platform::widget::PushButton& b) {
        *place = *place == "top" ? "bottom" : "top";
        debug("set banner pos: " + *place);
        Column::relabel(b, "Banner pos: " + *place);
      });
      sticker_button(c, auto_banner_sticker, banner_sticker_image);
      c.gap(0.25f);
      struct Size {
        const char* label;
        const char* size;
      };
      for (const Size& s : {Size{"Show banner", nullptr}, Size{"Show banner LARGE", "LARGE"},
                            Size{"Show banner RECT", "RECTANGLE"}, Size{"Show banner SMART", "SMART"},
                            Size{"Show banner CUSTOM", "CUSTOM"}}) {
        const Json size = s.size ? Json(s.size) : Json();
        c.button(s.label, [this, banner, place, size] {
          Json h = {{"pid", banner.value("pid", Json())}, {"sid", banner.value("sid", Json())}, {"yAlign", *place}};
          if (!size.is_null()) {
            h["banner_size"] = size;
            h["banner_width"] = 320;
            h["banner_height"] = 50;
          }
          destroy_banner(h);
          // The old banner is destroyed first and the load waits on a timer of 100, with the hook
          // copied in because the press handler has ended by then.
          platform::anim::timers().perform_with_delay(100, [this, h](platform::anim::TimerEvent&) { load_banner(h); });
        });
      }
      c.gap(0.25f);
      c.button("Hide banner", [this] { hide_banner(Json()); });
      c.button("Unhide banner", [this] { show_banner(Json()); });
      c.button("Destroy banner", [this] { destroy_banner(Json()); });
      c.gap(0.5f);
    }
    c.button("Load interstitial image", [this, image] { load_interstitial(image); });
    c.button("Load interstitial video", [this, video] { load_interstitial(video); });
    c.button("Show interstitial", [this] { show_interstitial(Json()); });
    c.button("is Interstitial Ready", [this] {
      const bool r = call_bool("is_interstitial_loaded");
      debug(std::string("interstitial ready: ") + (r ? "true" : "false"));
      platform::input::bus().dispatch("info_event", Json{{"name", "info_event"}, {"provider", "huawei"}, {"interstitial_ready", r}});
    });
    c.gap(0.5f);
    c.button("Load Rewarded", [this, rewarded] { load_rewarded_video(rewarded); });
    c.button("Show Rewarded", [this] { show_rewarded_video(Json()); });
    c.button("is Rewarded Ready", [this] {
      const bool r = is_rewarded_video_ready(Json());
      platform::input::bus().dispatch("info_event", Json{{"name", "info_event"}, {"provider", "huawei"}, {"rewarded_ready", r}});
    });
    c.gap(0.5f);
    for (const char* rating : {"W", "PI", "J", "A"})
      c.button(std::string("Set Content ") + rating, [this, rating] {
        debug(std::string("Set ad content rating: ") + rating);
        call("set_content_rating", {rating});
      });
    c.button("Clear Content Rating", [this] {
      debug("Set ad content rating: UNKNOWN");
      call("set_content_rating", Json::array());
    });
    return c.group;
  };
}

// Builds the plugin's positional argument list, so the order matters: placement, vertical
// position, size, width, height. A hook with just a `pid` of `p1`, and no size setting, gives
// `p1`, `top`, `BANNER`, 320, 50.
Json Huawei::banner_args(const Json& hook, const std::string& placement) const {
  auto number_of = [&](const char* k, double otherwise) {
    // A missing or null key takes the default quietly; a value that cannot be read as a number
    // takes it too, but is logged.
    if (hook.is_object() && hook.contains(k) && !hook[k].is_null()) {
      if (auto n = lib_ads_v2::as_number(hook[k])) return *n;
      debug(std::string(k) + " is not a number; the default is used");
    }
    return otherwise;
  };
  const Json* size_setting = settings::get("banner_size");
  // The hook's size wins, then a `banner_size` setting if it is a string, then `BANNER`; a setting
  // of another type is passed over.
  const std::string size =
      field(hook, "banner_size").value_or(size_setting && size_setting->is_string() ? size_setting->get<std::string>() : "BANNER");
  return Json::array({placement.empty() ? Json() : Json(placement), field(hook, "yAlign").value_or("top"), size,
                      number_of("banner_width", 320), number_of("banner_height", 50)});
}

}  // namespace lib_ads_networks
