// The AdMob adapter: interstitials, rewarded videos, banners, native ads, an
// ad inspector, and on the desktop store the road through the desktop ad
// library instead of a plugin.
#include "game/core/settings.hpp"
#include "game/lib_ads/lib_ads_networks.hpp"
#include "game/lib_ads/lib_ads_utils.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "platform/display/stage.hpp"
#include "platform/scene/scene.hpp"

namespace lib_ads_networks {
namespace {

using lib_ads_contract::Column;

// Fills a Network with closures that send ad requests either to an AdMob plugin or, on the windows
// store, to the desktop ad library. The constructor picks the backend first, and the load and show
// closures then branch on plugin or desktop and send nothing when neither is there. A load needs
// the hook's pid and reads its settings at the moment of the call. Plugin answers come back at
// once, while desktop readiness arrives in a callback, so rewarded_video_preloaded carries that
// answer from the check to the later show.
Json raw(const char* key) {
  // An absent setting becomes a JSON null, which keeps its place in the positional argument lists;
  // a present one is passed on with its own type.
  const Json* v = settings::get(key);
  return v ? *v : Json();
}
// Off gives a null and not an empty text, so the argument after it does not move up one place.
Json text_or_nil(bool on, const char* text) { return on ? Json(text) : Json(); }

}  // namespace

Admob::Admob()
    : Network("admob", "AdmobEvent",
              lib_ads_contract::rows({"interstitial/loaded", "interstitial/noads", "interstitial/closed",
                                      "interstitial/opened", "interstitial/clicked", "banner/loaded", "banner/noads",
                                      "banner/clicked", "rewardedVideo/loaded", "rewardedVideo/noads",
                                      "rewardedVideo/show_video_finished", "rewardedVideo/show_video_error",
                                      "rewardedVideo/show_video_aborted", "rewardedVideo/show_video_started",
                                      "rewardedVideo/clicked", "native_ad/loaded", "native_ad/noads", "native_ad/closed",
                                      "native_ad/opened", "native_ad/clicked"})) {
  keeps_flag = true;
  // Image 0 means no automatic sticker: with no setting the image is 2 and the automatic sticker
  // is on, while a setting of 0 turns it off.
  banner_sticker_image = static_cast<int>(settings::number("banner_sticker", 2));
  auto_banner_sticker = banner_sticker_image != 0;
  const std::string s = lib_ads_contract::store();
  // Has to be settled before the plugin is loaded, because it picks the plugin's name below; init
  // later passes the same value on. Off the play store it stays false whatever the setting says.
  mediation = s == "play" && settings::flag("admob_mediation");
  test_devices = lib_ads_utils::get_test_devices();
  // An itunes store where kestro() is false falls through to the last branch, where the same
  // kestro() test hands load_plugin a false.
  if (s == "itunes" && lib_ads_contract::kestro()) {
    load_plugin(true, "plugin.mirtal.lib_ads.admob");
  } else if (s == "windows") {
    // The library object is borrowed, not owned. This is the one branch that sets desktop, so the
    // closures below can tell the backends apart by which pointer is set.
    desktop = &platform::plugins::lib_mirtal_win();
  } else {
    load_plugin(lib_ads_contract::kestro() && lib_ads_utils::use_android_plugins,
                mediation ? "plugin.mirtal.lib_ads.admob_mediation" : "plugin.mirtal.lib_ads.admob");
  }

  // The desktop calls' mode, child and family texts.
  auto mode = [] { return settings::flag("ads_test_mode") ? "test" : "production"; };
  // The flags are read when a load runs, so a changed setting counts from the next load on. The
  // load closures copy these lambdas, because the constructor's locals are gone by the time a load
  // is asked for.
  auto child = [] { return text_or_nil(settings::flag("child_directed"), "child_directed"); };
  auto family = [] { return text_or_nil(settings::flag("dff"), "dff"); };

  // Runs its body once; later calls stop at the flag. A hook without sid skips the plugin's init
  // call, but the test settings and the event subscription still go through.
  init = [this](const Json& params) {
    debug("init");
    if (initialized) return;
    status("init");
    initialized = true;
    if (plugin) {
      call("set_init_on_background_thread", {true});
      if (auto sid = field(params, "sid"); sid && has("init"))
        call("init", {*sid, lib_ads_utils::gdpr_consent, lib_ads_utils::gdpr_request, mediation});
      // The outer array is the argument list and the inner one its single argument: devices a and
      // b travel as [["a","b"]], one list, not as two arguments.
      call("set_test_devices", Json::array({Json(test_devices)}));
      call("set_test_mode", {settings::flag("ads_test_mode")});
      call("set_auto_banner_sticker", {auto_banner_sticker, banner_sticker_image});
      debug("auto banner sticker: " + call("get_auto_banner_sticker").dump());
    }
    // Outside the plugin branch, so the subscription is made for the desktop library too.
    subscribe_native();
  };

  load_interstitial = [=, this](const Json& hook) {
    debug("load_interstitial");
    auto pid = field(hook, "pid");
    // Leaving here, before the status call, means a load that is never sent leaves no load status
    // behind.
    if (!pid) return;
    status("interstitial_load");
    // The plugin was told the test mode in init and needs only the id; the desktop library gets
    // mode, child and family texts with each load, as init sends it nothing.
    if (plugin) call("load_interstitial", {*pid});
    else if (desktop) desktop->Admob("load_interstitial", {*pid, mode(), child(), family()});
  };
  show_interstitial = [this](const Json&) {
    debug("show_interstitial");
    status("interstitial_show");
    if (plugin) {
      if (call_bool("is_interstitial_loaded")) call("show_interstitial");
    } else if (desktop) {
      // The four nulls fill the places that hold id, mode, child and family in a load. The show
      // waits for the callback, which uses this adapter, so the adapter has to outlive the
      // question.
      desktop->Admob("isLoaded", {nullptr, nullptr, nullptr, nullptr}, [this](bool loaded) {
        if (loaded) desktop->Admob("show_interstitial");
      });
    }
  };
  load_banner = [=, this](const Json& hook) {
    debug("load_banner");
    auto pid = field(hook, "pid");
    if (!pid) return;
    status("banner_load");
    if (plugin) {
      // banner_args dereferences the pid without testing it, so the check above has to come first.
      call("load_banner", banner_args(hook));
    } else if (desktop) {
      const Json child_text = settings::flag("child_directed") ? "child_directed" : "no";
      // The banner call has its own layout: the child text is "no" instead of null when the flag
      // is off, the fifth place stays null, and the sixth is the vertical place, "top" by default.
      desktop->Admob("load_banner", {*pid, mode(), child_text, family(), nullptr, field(hook, "yAlign").value_or("top")});
    }
  };
  show_banner = [this](const Json&) {
    debug("show_banner");
    if (plugin) call("show_banner");
    else if (desktop) desktop->Admob("show_banner");
  };
  hide_banner = [this](const Json&) {
    debug("hide_banner");
    if (plugin) call("hide_banner");
    else if (desktop) desktop->Admob("hide_banner");
  };
  // Mended: a hide for good never leaves a banner showing; without a plugin destroy, and on the desktop, it is hidden.
  destroy_banner = [this](const Json& hook) {
    debug("destroy_banner");
    // A plugin may lack this call, so it is asked for by name first; without it, control falls
    // through to the hide at the end.
    if (plugin && has("destroy_banner")) {
      call("destroy_banner");
      return;
    }
    // With neither backend there is no banner to hide, so it stops before the message is logged.
    if (!plugin && !desktop) return;
    debug("admob.destroy_banner not implemented");
    hide_banner(hook);
  };
  load_rewarded_video = [=, this](const Json& hook) {
    debug("load_rewarded_video");
    auto pid = field(hook, "pid");
    if (!pid) return;
    status("rewarded_load");
    if (plugin) {
      call("load_video", {*pid});
    } else if (desktop) {
      // Cleared before the request so that the readiness of an earlier ad is not taken for the new
      // one.
      rewarded_video_preloaded = false;
      desktop->Admob("load_video", {*pid, mode(), child(), family()});
    }
  };
  // With a plugin this is a live question; on the desktop it is the last remembered answer, which
  // can lag behind the library until the next check.
  is_rewarded_video_ready = [this](const Json&) {
    if (plugin) return call_bool("is_video_loaded");
    return rewarded_video_preloaded;
  };
  show_rewarded_video = [this](const Json& hook) {
    debug("show_rewarded_video");
    status("rewarded_show");
    if (plugin) {
      if (!is_rewarded_video_ready(hook)) return;
      rewarded_video_preloaded = false;
      call("show_video");
    } else if (desktop && rewarded_video_preloaded) {
      // Cleared before the call: a second show does nothing until the flag is set again.
      rewarded_video_preloaded = false;
      desktop->Admob("show_video");
    }
  };

  pause_admob = [this](bool paused) {
    if (desktop) desktop->Admob(paused ? "on_pause" : "on_resume");
  };
  destroy_admob = [this] {
    if (desktop) desktop->Admob("on_destroy");
  };
  // With a plugin the flag is fresh on return. On the desktop it changes only when the callback
  // runs, so a caller that reads it straight away still sees the old value.
  is_rewarded_video_ready_check_async = [this] {
    if (plugin) rewarded_video_preloaded = call_bool("is_video_loaded");
    else if (desktop)
      desktop->Admob("isVideoLoaded", {nullptr, nullptr, nullptr, nullptr}, [this](bool loaded) { rewarded_video_preloaded = loaded; });
  };
  // An event that is not an object gives an empty type, which matches no branch. On resume the
  // desktop library is woken before it is asked about the rewarded video.
  onSystemEvent = [this](const Json& e) {
    const std::string type = e.is_object() ? e.value("type", "") : "";
    debug("onSystemEvent: " + type);
    if (type == "applicationExit") destroy_admob();
    else if (type == "applicationSuspend") pause_admob(true);
    else if (type == "applicationResume") {
      pause_admob(false);
      is_rewarded_video_ready_check_async();
    }
  };

  load_native_ad = [this](const Json& hook) {
    auto pid = field(hook, "pid");
    if (!pid) return;
    status("native_ad_load");
    if (!has("load_native_ad")) {
      debug("load_native_ad: no native ads implementation");
      return;
    }
    // The first six arguments have the same order as in banner_args. The three flags go out as raw
    // settings, null when absent, not as the words the desktop calls use.
    call("load_native_ad", {*pid, raw("ads_test_mode"), raw("child_directed"), raw("dff"), field(hook, "yAlign").value_or("top"),
                            settings::text("orientation", "portrait")});
  };
  show_native_ad = [this] {
    if (has("show_native_ad")) call("show_native_ad");
    else debug("show_native_ad: no native ads implementation");
  };
  // Gives null unless debug is on or force is set, so callers must expect no button. An unknown
  // group name is passed over: the button is still returned, only not inserted here.
  generate_ad_inspector_button = [this](const Json& params, bool force) -> platform::display::NodePtr {
    if (!lib_ads_contract::debug_on() && !force) return nullptr;
    auto b = platform::widget::new_android_button(nullptr, "Ad Inspector", 150, 30, 12);
    b->name = "ad_inspector_button";
    // A coordinate that is missing or cannot be read as a number becomes 0: {"x": 10} puts the
    // button at 10, 0.
    auto at = [&](const char* k) {
      return params.is_object() && params.contains(k) ? static_cast<float>(lib_ads_v2::as_number(params[k]).value_or(0)) : 0.0f;
    };
    b->x = at("x");
    b->y = at("y");
    // The group is named, not passed: a JSON record cannot carry the display object itself.
    if (params.is_object() && params.contains("group") && params["group"].is_string())
      if (auto* s = platform::scene::current(); s && s->view)
        if (auto g = s->view->find(params["group"].get<std::string>())) g->insert(b);
    b->on_release = [this](const Json&, const platform::display::NodePtr&) {
      if (has("open_ad_inspector")) call("open_ad_inspector");
      else debug("ad inspector not available");
      return true;
    };
    return b;
  };

  test = [this](float x, float y) {
    const Json t = printed_test_params();
    const Json banner = t.value("banner_params", Json::object()), inter = t.value("interstitial_params", Json::object()),
               rewarded = t.value("rewarded_video_params", Json::object());
    Column c(x, y);
    c.button("Init", [this, inter] { init(inter); });
    c.gap();
    // Builds a button action that removes the current banner and then loads one with the test
    // parameters, overlaid by the extras. It works on a copy, so "bottom" from one button does not
    // leak into the next.
    auto banner_with = [this, banner](const Json& extra) {
      return [this, banner, extra] {
        destroy_banner(banner);
        Json h = banner.is_object() ? banner : Json::object();
        for (auto& [k, v] : extra.items()) h[k] = v;
        load_banner(h);
      };
    };
    c.button("Show banner top", banner_with(Json::object()));
    c.button("Show banner bot", banner_with({{"yAlign", "bottom"}}));
    for (const char* size : {"BANNER", "LARGE_BANNER", "MEDIUM_RECTANGLE", "FULL_BANNER", "LEADERBOARD", "SMART_BANNER",
                             "CUSTOM", "FLUID", "CALCULATED"}) {
      Json extra = {{"banner_size", size}};
      // Only CUSTOM brings its own size, 300 by 40. The other names rely on the test parameters or
      // on the defaults in banner_args.
      if (std::string(size) == "CUSTOM") {
        extra["banner_width"] = 300;
        extra["banner_height"] = 40;
      }
      c.button(std::string("Show banner (") + size + ")", banner_with(extra), 250);
    }
    c.gap();
    c.button("Hide banner", [this, banner] { hide_banner(banner); });
    c.button("Destroy banner", [this, banner] { destroy_banner(banner); });
    c.button("Banner info", [this] {
      // The event is sent even without the call, so a listener gets an answer in both cases.
      if (!has("get_banner_info")) {
        platform::input::bus().dispatch("info_event", Json{{"name", "info_event"}, {"info", "library not available"}});
        return;
      }
      Json info = call("get_banner_info");
      print_r(info, "banner info:");
      // An answer that is not an object becomes an empty one, and name is written last so that the
      // event keeps its own name whatever the plugin returned.
      Json e = info.is_object() ? info : Json::object();
      e["name"] = "info_event";
      platform::input::bus().dispatch("info_event", e);
    });
    sticker_button(c, auto_banner_sticker, banner_sticker_image);
    c.gap();
    interstitial_buttons(c, inter);
    c.button("Interstitial ready", [this] { debug(std::string("Interstitial ready: ") + (call_bool("is_interstitial_loaded") ? "true" : "false")); });
    c.gap();
    rewarded_buttons(c, rewarded);
    c.gap();
    c.button("Set Test Devices", [this] { call("set_test_devices", Json::array({Json(test_devices)})); });
    c.button("List Test Devices", [this] { call("list_test_devices"); });
    // Sends [[]], one argument that is an empty list; a bare [] would be a call with no argument.
    // The member test_devices is untouched, so the set button can send the list again.
    c.button("Clear Test Devices", [this] { call("set_test_devices", Json::array({Json::array()})); });
    c.gap();
    c.button("Ad Inspector", [this] {
      if (has("open_ad_inspector")) call("open_ad_inspector");
      else debug("ad inspector not available");
    });
    return c.group;
  };
}

// Builds the ten positional arguments of the plugin's banner load. The hook must hold a pid. The
// size comes from the hook, then from the banner_size setting if that is a string, then "BANNER".
Json Admob::banner_args(const Json& hook) const {
  const Json* size_setting = settings::get("banner_size");
  std::string size = field(hook, "banner_size").value_or(size_setting && size_setting->is_string() ? size_setting->get<std::string>() : "BANNER");
  // Tells a missing field from an unreadable one: both end in the default, but only the unreadable
  // one is logged.
  auto number_field = [&](const char* k) -> std::optional<double> {
    if (!hook.is_object() || !hook.contains(k)) return std::nullopt;
    auto n = lib_ads_v2::as_number(hook[k]);
    if (!n) debug(std::string(k) + " is not a number; the default is used");
    return n;
  };
  // Without fields of its own a banner is as wide as the visible screen and 50 high;
  // {"banner_width": 300} changes the width alone.
  const double width = number_field("banner_width").value_or(lib_ads_contract::visible_width());
  const double height = number_field("banner_height").value_or(50);
  const auto& m = platform::display::stage().metrics();
  // On itunes the inset is 0. Elsewhere the safe top goes in with the inverse of the stage scale,
  // so a scale of 0.5 is passed as 2.0.
  const int inset = lib_ads_contract::store() == "itunes" ? 0 : lib_ads_contract::top_inset_pixels(m.safe.top, 1.0f / m.scale);
  return Json::array({*field(hook, "pid"), raw("ads_test_mode"), raw("child_directed"), raw("dff"),
                      field(hook, "yAlign").value_or("top"), settings::text("orientation", "portrait"), size, width, height,
                      inset});
}

}  // namespace lib_ads_networks
