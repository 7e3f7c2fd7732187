// The ironSource adapter: mediation or demand-only mode fixed at load, the
// impression revenue forwarded to attribution and analytics, the AdMob test
// mode switch, the network's test suite, and the test column.
#include <cmath>

#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/lib_ads/lib_ads_networks.hpp"
#include "game/lib_ads/lib_ads_utils.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "game/services/lib_singular.hpp"
#include "platform/anim/timers.hpp"
#include "platform/device/device.hpp"
#include "platform/display/stage.hpp"
#include "platform/log/log.hpp"
#include "platform/plugins/nativeutils.hpp"
#include "platform/text/crypto.hpp"

namespace lib_ads_networks {
namespace {

using lib_ads_contract::Column;

// Pairs an analytics value with the name of its type: `USD` with `string` gives a `value` of `USD`
// and a `kind` of `string`. A null value stays null under the given kind.
Json typed(Json value, const char* kind) { return {{"value", std::move(value)}, {"kind", kind}}; }

}  // namespace

// Steps the banner width limit down by 20 and wraps round: 320, 300 and so on to 200, then 180 is
// under 200 and gives 0, and 0 gives -20 and starts again at 320. At 0 `init` sends the plugin no
// width.
int Ironsource::next_max_banner_width(int width) {
  int w = width - 20;
  if (w <= 0) return 320;
  if (w < 200) return 0;
  return w;
}

// Reads the mode and revenue settings once, loads the plugin and assigns the operations as
// callables bound to this adapter. `init` tells the plugin the mode, sets up the listeners and
// starts the network, using the hook's `pid` as the app key; loads, readiness checks and shows
// then name their ad by the hook's `sid`. Impression events take a separate path through
// `on_impression` to attribution and analytics.
Ironsource::Ironsource()
    : Network("ironsource", "IronsourceEvent",
              lib_ads_contract::rows({"interstitial/loaded", "interstitial/noads", "interstitial/opened",
                                      "interstitial/closed", "interstitial/clicked", "rewardedVideo/loaded",
                                      "rewardedVideo/noads", "rewardedVideo/opened", "rewardedVideo/show_video_finished",
                                      "rewardedVideo/show_video_error", "rewardedVideo/show_video_aborted",
                                      "rewardedVideo/closed", "rewardedVideo/clicked", "banner/loaded", "banner/noads",
                                      "banner/clicked"})) {
  secret_fields = {"pid"};  // the app key
  mediation_mode = settings::flag("ironsource_mediation");
  const Json* demand = settings::get("ironsource_demandOnly");
  // Mediation rules demand-only out. Otherwise demand-only is the default and takes an explicit
  // boolean false to turn off; a missing setting or one of another type leaves it on. With
  // mediation off and the setting false, both modes are off.
  demand_only = !mediation_mode && !(demand && demand->is_boolean() && !demand->get<bool>());
  banners_enabled = mediation_mode && !settings::flag("banners_disabled");
  dff_off = settings::flag("ironsource_disable_dff");
  certified_off = settings::flag("ironsource_disable_certified_sdks");
  to_attribution = settings::flag("ironsource_impressions_log_singular");
  to_analytics = settings::flag("ironsource_impressions_log_firebase");
  banner_sticker_image = static_cast<int>(settings::number("banner_sticker", 2));
  auto_banner_sticker = banner_sticker_image != 0;
  max_banner_width = static_cast<int>(settings::number("max_banner_width", 0));
  // Needs both settings and is copied into `on_impression`, so it stays as it was at construction.
  const bool attribution = to_attribution && settings::flag("singular_enabled");
  platform_name = [] { return platform::device::platform_name(); };
  log_impression = [](const std::string& network, const Json& record) { return lib_singular::log_impression(network, record); };
  load_plugin(lib_ads_contract::common_plugin_rule(), "", "SetDebugMode", Json::array({lib_ads_contract::debug_on(), false}));

  auto sid_of = [this](const Json& hook) { return field(hook, "sid"); };

  on_impression = [this, attribution](const Json& e) {
    const Json* data = e.is_object() && e.contains("impressionData") ? &e["impressionData"] : nullptr;
    if (!data || !data->is_string()) {
      debug("impression without data; ignored");
      return;
    }
    // The payload is JSON held as text inside the event. Text that fails to parse becomes null and
    // is stopped by the object check, so the field reads below have an object to work on.
    Json record = record::parse(data->get<std::string>()).value_or(Json());
    if (!record.is_object()) {
      debug("impression data is not a JSON record; ignored");
      return;
    }
    // Attribution gets the whole record before the revenue is examined, so a record that analytics
    // turns down can still reach it.
    if (attribution && log_impression) log_impression("ironsource", record);
    if (!to_analytics) return;
    const Json revenue = record.value("revenue", Json());
    // Mended: a record without a usable revenue would send analytics a value it cannot sum.
    if (!revenue.is_number() || !std::isfinite(revenue.get<double>())) {
      debug("impression without a finite revenue: no ad_impression sent");
      return;
    }
    // A field that is missing or not a string turns into null, so its parameter is still sent,
    // with a null value.
    auto text = [&](const char* k) { return record.contains(k) && record[k].is_string() ? record[k] : Json(); };
    // A record with `revenue` 0.02 and `adUnit` `banner` gives a `value` of 0.02 with kind
    // `double` and an `ad_format` of `banner` with kind `string`. The currency is fixed at USD and
    // not taken from the record.
    Json params = {{"ad_platform", typed("ironSource", "string")}, {"ad_source", typed(text("adNetwork"), "string")},
                   {"ad_format", typed(text("adUnit"), "string")},  {"ad_unit_name", typed(text("instanceName"), "string")},
                   {"currency", typed("USD", "string")},            {"value", typed(revenue, "double")}};
    if (lib_ads_utils::get_ironsource_ad_impression_extras) {
      // Extras are merged last, so one named like a parameter above replaces it. They are stored
      // as given, without `typed`, and an answer that is not an object is ignored.
      Json extras = lib_ads_utils::get_ironsource_ad_impression_extras(record);
      if (extras.is_object())
        for (auto& [k, v] : extras.items()) params[k] = v;
    }
    utils::logEvent("ad_impression", params);
  };

  enable_admob_test_mode = [this](bool on) {
    const std::string os = platform_name();
    if (os != "android" && os != "Android" && os != "ios") {
      debug("admob test mode is not available for current platform: " + os);
      return;
    }
    if (!has("enable_admob_test_mode")) {
      debug("enable_admob_test_mode not available");
      return;
    }
    // Printed whatever the debug switch says: the debug printer is silent in such a build.
    if (on && !lib_ads_contract::debug_on())
      platform::log::notice("LIB_ADS_IRONSOURCE", "WARNING: SETTING ADMOB TEST MODE IN PRODUCTION BUILD !!!");
    // No value means that no device id could be had, and the plugin is then left alone. Switching
    // off needs no device id, so that branch sets a value at once.
    std::optional<std::string> id;
    if (!on) {
      id = "";
    } else if (os == "ios") {
      const std::string idfv = platform::device::identifier_for_vendor();
      if (!idfv.empty()) id = platform::text::md5_hex(idfv);
    } else if (lib_ads_utils::native_utils_available()) {
      const std::string android = platform::plugins::nativeutils().get_android_id();
      // The id goes to the plugin as an MD5 hash, in upper-case hex here and in the helper's
      // default case on iOS. An empty device id leaves `id` unset.
      if (!android.empty()) id = platform::text::md5_hex(android, platform::text::HexCase::Upper);
    }
    if (!id) {
      debug("no device id: admob test mode left as it was");
      return;
    }
    call("enable_admob_test_mode", {*id});
  };

  launch_test_suite = [this](bool force) {
    // True means that the request was made to the plugin, not that the suite opened.
    if ((lib_ads_contract::debug_on() || force) && settings::flag("ironsource_test_suite") && has("launch_test_suite")) {
      call("launch_test_suite");
      return true;
    }
    debug("test suite not available");
    return false;
  };
  // Switches the test suite on in the plugin and returns its button, or null when the build or the
  // setting does not allow it. With `no_button` no button is made, though one made earlier is
  // still returned.
  load_test_suite = [this](bool force, bool no_button) -> platform::display::NodePtr {
    if (!(lib_ads_contract::debug_on() || force) || !settings::flag("ironsource_test_suite")) return nullptr;
    if (has("enable_test_suite")) call("enable_test_suite", {true});
    else debug("test suite not available");
    // One button is kept and reused, along with the `force` of the call that created it.
    if (!test_suite_button && !no_button) {
      const auto& m = platform::display::stage().metrics();
      auto b = platform::widget::new_android_button(nullptr, "IS Test Suite", 150, 30, 12);
      b->name = "is_test_suite_button";
      b->x = m.contentWidth / 2;
      // Measured from the real screen bottom: an origin of -40 and a height of 560 give -40 + 560
      // - 15 = 505, where 15 is half the button's height of 30.
      b->y = m.screenOriginY + m.actualContentHeight - 15;
      b->on_release = [this, force](const Json&, const platform::display::NodePtr&) {
        launch_test_suite(force);
        return true;
      };
      test_suite_button = b;
    }
    return test_suite_button;
  };

  init = [this](const Json& hook) {
    if (initialized) return;
    debug("init");
    status("init");
    auto pid = field(hook, "pid");
    // Without a `pid` or a plugin the flag stays down, so a later call with a full hook can still
    // start the network.
    if (!pid || !plugin) return;
    initialized = true;
    const bool consent = lib_ads_utils::gdpr_consent, eu = lib_ads_utils::gdpr_request;
    // From here to the `init` call the plugin is configured before the network starts. These two
    // settings are passed on when present and not null, so an explicit false is passed on too.
    if (const Json* v = settings::get("ironsource_rv_manual_mode"); v && !v->is_null()) call("set_rv_manual_mode", {*v});
    if (const Json* v = settings::get("ironsource_level_play_listeners"); v && !v->is_null()) call("set_level_play_listeners", {*v});
    call("set_banners_enabled", {banners_enabled});
    if (max_banner_width > 0) call("set_max_banner_width", {max_banner_width});
    if ((to_attribution || to_analytics) && has("enable_impression_listener")) {
      call("enable_impression_listener", {true});
      // Subscribed before the network starts, so an early impression finds its handler in place.
      subscribe("IronsourceImpressionEvent", [this](const Json& e) {
        on_impression(e);
        return false;
      });
    }
    if (lib_ads_contract::debug_on()) load_test_suite(false, true);
    // Subscribed ahead of the `init` call, so a start event raised during that call is not missed.
    // The handler unsubscribes itself first, which makes it a one-time step. A debug build whose
    // test mode is disabled by setting takes the second branch, as a production build does.
    subscribe("IronsourceInit", [this](const Json&) {
      unsubscribe("IronsourceInit");
      if (lib_ads_contract::debug_on() && !settings::flag("ironsource_admob_test_mode_disabled")) enable_admob_test_mode(true);
      else if (has("set_admob_configuration")) call("set_admob_configuration");
      return false;
    });
    call("init", {*pid, consent, eu, mediation_mode, true, demand_only, dff_off, certified_off});
    if (has("set_auto_banner_sticker")) {
      call("set_auto_banner_sticker", {auto_banner_sticker, banner_sticker_image});
      debug("auto banner sticker: " + call("get_auto_banner_sticker").dump());
    }
    subscribe_native();
    if (lib_ads_contract::debug_on() && mediation_mode) call("check_integration");
  };

  load_interstitial = [=, this](const Json& hook) {
    debug("load_interstitial");
    if (!hook.is_object()) return;
    // Reported before the `sid` is checked, so a hook object without one counts as a load here
    // though the plugin gets no call.
    status("interstitial_load");
    if (auto sid = sid_of(hook)) call("load_interstitial", {*sid});
  };
  is_interstitial_ready = [=, this](const Json& hook) {
    auto sid = sid_of(hook);
    return sid && call_bool("is_interstitial_loaded", {*sid});
  };
  show_interstitial = [=, this](const Json& hook) {
    debug("show_interstitial");
    status("interstitial_show");
    // Ready implies that the hook has a `sid`, so the optional can be dereferenced. Keep the
    // readiness check in front: without it a hook lacking the id would dereference an empty
    // optional.
    if (is_interstitial_ready(hook)) call("show_interstitial", {*sid_of(hook)});
  };
  load_rewarded_video = [=, this](const Json& hook) {
    debug("load_rewarded_video");
    status("rewarded_load");
    if (auto sid = sid_of(hook)) call("load_video", {*sid});
  };
  is_rewarded_video_ready = [=, this](const Json& hook) {
    auto sid = sid_of(hook);
    return sid && call_bool("is_video_loaded", {*sid});
  };
  show_rewarded_video = [=, this](const Json& hook) {
    debug("show_rewarded_video");
    status("rewarded_show");
    if (!is_rewarded_video_ready(hook)) return;
    // A show refused for lack of readiness has returned by now and leaves this flag alone.
    rewarded_video_preloaded = false;
    call("show_video", {*sid_of(hook)});
  };
  load_banner = [this](const Json& hook) {
    if (!banners_enabled) {
      debug("banners disabled");
      return;
    }
    // `banner_args` dereferences the `sid` unchecked, so this test must stay ahead of it.
    if (!field(hook, "sid")) return;
    status("banner_load");
    if (has("load_banner")) call("load_banner", banner_args(hook));
  };
  auto banner_op = [=, this](const char* op) {
    return [=, this](const Json& hook) {
      if (!banners_enabled) {
        debug("banners disabled");
        return;
      }
      // A hook without a `sid` still reaches the plugin, with null in its place.
      if (has(op)) call(op, {sid_of(hook) ? Json(*sid_of(hook)) : Json()});
    };
  };
  show_banner = banner_op("show_banner");
  hide_banner = banner_op("hide_banner");
  destroy_banner = banner_op("destroy_banner");
  print_system_events();

  test = [this](float x, float y) {
    const Json t = printed_test_params();
    const Json inter = t.value("interstitial_params", Json::object()), rewarded = t.value("rewarded_video_params", Json::object()),
               banner = t.value("banner_params", Json::object());
    Column c(x, y);
    c.button("Init", [this, inter] { init(inter); });
    c.gap();
    interstitial_buttons(c, inter);
    c.button("Interstitial Ready", [this, inter] {
      lib_ads_contract::raise_info("ironsource", "interstitial_ready", is_interstitial_ready(inter));
    });
    c.gap();
    rewarded_buttons(c, rewarded, true);
    c.gap();
    c.button("Check integration", [this] { call("check_integration"); });
    if (settings::flag("ironsource_test_suite")) {
      // Drops the held button so that `load_test_suite` makes a new one for this column instead of
      // returning the earlier one.
      test_suite_button = nullptr;
      if (auto b = load_test_suite(true, false)) {
        c.group->insert(b);
        // Replaces the bottom-of-screen position: 75 is half the button's width of 150. The column
        // cursor is then moved by hand, as this button did not come from `c.button`.
        b->x = 75;
        b->y = c.y;
        c.y += 25;
      }
    }
    // This block and the banner block below exclude each other: banners need mediation, and
    // mediation rules out demand-only.
    if (demand_only) {
      auto instances = [&](const char* key, const char* prefix, bool rewarded_kind) {
        const Json list = t.value(key, Json::array());
        // A value that is not a list is skipped, and an instance without a name is labelled `?`.
        // The buttons copy their own `h`, so they act on that instance's `sid`.
        if (!list.is_array()) return;
        for (const Json& h : list) {
          const std::string name = field(h, "name").value_or("?");
          c.gap();
          if (rewarded_kind) {
            c.button(std::string(prefix) + "Load: " + name, [this, h] { load_rewarded_video(h); });
            c.button(std::string(prefix) + "Show: " + name, [this, h] { show_rewarded_video(h); });
            c.button(std::string(prefix) + "Ready: " + name, [this, h] {
              lib_ads_contract::raise_info("ironsource", "rewarded_ready", is_rewarded_video_ready(h));
            });
          } else {
            c.button(std::string(prefix) + "Load: " + name, [this, h] { load_interstitial(h); });
            c.button(std::string(prefix) + "Show: " + name, [this, h] { show_interstitial(h); });
            c.button(std::string(prefix) + "Ready: " + name, [this, h] {
              lib_ads_contract::raise_info("ironsource", "interstitial_ready", is_interstitial_ready(h));
            });
          }
        }
      };
      instances("interstitial_params_do", "Int ", false);
      instances("rewarded_params_do", "RV ", true);
    }
    if (banners_enabled) {
      c.gap();
      auto align = std::make_shared<std::string>("top");
      auto banner_hook = [banner, align] {
        return Json{{"pid", banner.value("pid", Json())}, {"sid", banner.value("sid", Json())}, {"yAlign", *align}};
      };
      c.toggle("Banner pos: top", [align](platform::widget::PushButton& b) {
        *align = *align == "top" ? "bottom" : "top";
        Column::relabel(b, "Banner pos: " + *align);
      });
      c.gap(0.25f);
      struct Size {
        const char* label;
        Json size;
      };
      for (const Size& s : {Size{"Show banner", Json()}, Size{"Show banner LARGE", "LARGE"}, Size{"Show banner RECT", "RECTANGLE"},
                            Size{"Show banner SMART", "SMART"}, Size{"Show banner CUSTOM", "CUSTOM"}}) {
        const Json size = s.size;
        c.button(s.label, [this, banner_hook, size] {
          Json h = banner_hook();
          destroy_banner(h);
          if (!size.is_null()) h["banner_size"] = size;
          // `CUSTOM` is the one size that brings its own numbers, 400 by 40; for the others
          // `banner_args` uses the settings or 320 by 50.
          if (size == "CUSTOM") {
            h["banner_width"] = 400;
            h["banner_height"] = 40;
          }
          platform::anim::timers().perform_with_delay(100, [this, h](platform::anim::TimerEvent&) { load_banner(h); });
        });
      }
      c.gap(0.25f);
      if (has("set_max_banner_width")) {
        c.toggle("Max banner width: " + std::to_string(max_banner_width), [this](platform::widget::PushButton& b) {
          // The new limit is stored as well as sent, so a width chosen before `init` is sent again
          // there when it is above 0.
          max_banner_width = next_max_banner_width(max_banner_width);
          call("set_max_banner_width", {max_banner_width});
          Column::relabel(b, "Max banner width: " + std::to_string(max_banner_width));
        });
        c.gap(0.25f);
      }
      c.button("Hide banner", [this, banner_hook] { hide_banner(banner_hook()); });
      c.button("Unhide banner", [this, banner_hook] { show_banner(banner_hook()); });
      c.button("Destroy banner", [this, banner_hook] { destroy_banner(banner_hook()); });
      sticker_button(c, auto_banner_sticker, banner_sticker_image);
    }
    return c.group;
  };
}

// Builds the plugin's positional list: `sid`, vertical position, size, width, height, margin. The
// hook must have a `sid`; a missing margin goes as null, leaving the choice to the plugin.
Json Ironsource::banner_args(const Json& hook) const {
  auto number_of = [&](const char* k, double otherwise) {
    if (hook.is_object() && hook.contains(k)) {
      if (auto n = lib_ads_v2::as_number(hook[k])) return *n;
      debug(std::string(k) + " is not a number; the default is used");
    }
    // A setting of the same name stands between the hook and the built-in number: with no
    // `banner_width` in the hook and a setting of 360 the width is 360, and with neither it is
    // 320.
    if (const Json* s = settings::get(k))
      if (auto n = lib_ads_v2::as_number(*s)) return *n;
    return otherwise;
  };
  const Json* size_setting = settings::get("banner_size");
  const std::string size =
      field(hook, "banner_size").value_or(size_setting && size_setting->is_string() ? size_setting->get<std::string>() : "BANNER");
  return Json::array({*field(hook, "sid"), field(hook, "yAlign").value_or("top"), size, number_of("banner_width", 320),
                      number_of("banner_height", 50), hook.value("margin", Json())});
}

}  // namespace lib_ads_networks
