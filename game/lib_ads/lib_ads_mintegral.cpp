// The Mintegral adapter: every ad unit addressed by `sid` and `tid`, the
// consent flags read once from the consent service at the start, banners
// with a computed full-width size, and interstitial readiness.
#include "game/core/settings.hpp"
#include "game/lib_ads/lib_ads_networks.hpp"
#include "game/lib_ads/lib_ads_utils.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "game/services/lib_cmp.hpp"
#include "platform/anim/timers.hpp"

namespace lib_ads_networks {

using lib_ads_contract::Column;

// Made safe: the account's app key is the setting `mintegral_app_key`, not a text built into the code.
std::string mintegral_app_key() { return settings::text("mintegral_app_key"); }

Mintegral::Mintegral()
    : Network("mintegral", "MintegralEvent",
              lib_ads_contract::rows({"interstitial/loaded", "interstitial/noads", "interstitial/closed",
                                      "interstitial/opened", "interstitial/clicked", "rewardedVideo/loaded",
                                      "rewardedVideo/noads", "rewardedVideo/show_video_finished",
                                      "rewardedVideo/show_video_error", "rewardedVideo/show_video_aborted",
                                      "rewardedVideo/show_video_started", "rewardedVideo/clicked", "banner/loaded",
                                      "banner/noads", "banner/clicked"})) {
  caption = "MINTEGRAL ADS EVENT:";
  is_subject_to_gdpr = [] { return lib_cmp::is_subject_to_gdpr(); };
  is_consent_accepted = [] { return lib_cmp::is_consent_accepted(); };
  banner_sticker_image = static_cast<int>(settings::number("banner_sticker", 2));
  auto_banner_sticker = banner_sticker_image != 0;
  load_plugin(lib_ads_contract::kestro() && lib_ads_utils::use_android_plugins, "", "set_debug_mode");

  // Both ids of an ad unit, or nullopt ("missing params" when the plugin waits for them).
  auto ids = [this](const Json& hook) -> std::optional<Json> {
    if (!plugin) return std::nullopt;
    auto sid = field(hook, "sid"), tid = field(hook, "tid");
    if (!sid || !tid) {
      debug("missing params");
      return std::nullopt;
    }
    return Json::array({*sid, *tid});
  };

  init = [this](const Json& hook) {
    debug("init");
    if (initialized) return;
    status("init");
    initialized = true;
    bool consent = lib_ads_utils::gdpr_consent, eu = lib_ads_utils::gdpr_request;
    if (use_cmp_consent) {
      debug("use_cmp_consent!");
      eu = is_subject_to_gdpr ? is_subject_to_gdpr() : false;
      consent = is_consent_accepted ? is_consent_accepted() : false;
      debug(std::string("gdpr_request: ") + (eu ? "true" : "false") + ", gdpr_consent: " + (consent ? "true" : "false"));
    }
    if (auto pid = field(hook, "pid")) {
      if (plugin) {
        call("init", {*pid, mintegral_app_key(), consent, eu});
        if (has("set_auto_banner_sticker")) {
          call("set_auto_banner_sticker", {auto_banner_sticker, banner_sticker_image});
          debug("auto banner sticker: " + call("get_auto_banner_sticker").dump());
        }
      }
    } else {
      debug("missing params");
    }
    subscribe_native();
  };
  load_interstitial = call_step("load_interstitial", "interstitial_load", ids);
  load_rewarded_video = call_step("load_video", "rewarded_load", ids, "load_rewarded_video");
  show_interstitial = [=, this](const Json& hook) {
    debug("show_interstitial");
    status("interstitial_show");
    if (auto a = ids(hook)) call("show_interstitial", *a);
  };
  is_interstitial_ready = [=, this](const Json& hook) {
    auto a = ids(hook);
    const bool ready = a && call_bool("is_interstitial_loaded", *a);
    debug(std::string("is_interstitial_ready: ") + (ready ? "true" : "false"));
    return ready;
  };
  is_rewarded_video_ready = [=, this](const Json& hook) {
    auto a = ids(hook);
    const bool ready = a && call_bool("is_video_loaded", *a);
    debug(std::string("is_rewarded_video_ready: ") + (ready ? "true" : "false"));
    return ready;
  };
  show_rewarded_video = [=, this](const Json& hook) {
    debug("show_rewarded_video");
    auto a = ids(hook);
    if (!a || !call_bool("is_video_loaded", *a)) return;
    status("rewarded_show");
    call("show_video", *a);
  };
  load_banner = [=, this](const Json& hook) {
    debug("load_banner");
    if (!ids(hook)) return;
    status("banner_load");
    call("load_banner", banner_args(hook));
  };
  show_banner = [this](const Json&) {
    debug("show_banner");
    call("show_banner");
  };
  hide_banner = [this](const Json&) {
    debug("hide_banner");
    call("hide_banner");
  };
  destroy_banner = [this](const Json&) {
    debug("destroy_banner");
    call("destroy_banner");
  };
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
      const bool ready = is_interstitial_ready(inter);
      debug(std::string("interstitial ready: ") + (ready ? "true" : "false"));
      lib_ads_contract::raise_info("mintegral", "interstitial_ready", ready);
    });
    c.gap();
    rewarded_buttons(c, rewarded, true);
    c.gap();
    c.toggle("Banner pos: " + banner_place, [this](platform::widget::PushButton& b) {
      banner_place = banner_place == "top" ? "bottom" : "top";
      Column::relabel(b, "Banner pos: " + banner_place);
      debug("set banner pos: " + banner_place);
    });
    c.gap(0.5f);
    struct Size {
      const char* label;
      const char* size;
    };
    for (const Size& s : {Size{"Banner BANNER", nullptr}, Size{"Banner LARGE", "LARGE"}, Size{"Banner RECT", "RECTANGLE"},
                          Size{"Banner SMART", "SMART"}, Size{"Banner CUSTOM", "CUSTOM"}, Size{"Banner CALCULATED", "CALCULATED"}}) {
      const Json size = s.size ? Json(s.size) : Json();
      c.button(s.label, [this, banner, size] {
        destroy_banner(banner);
        Json h = {{"pid", banner.value("pid", Json())}, {"sid", banner.value("sid", Json())},
                  {"tid", banner.value("tid", Json())}, {"yAlign", banner_place}};
        if (!size.is_null()) h["banner_size"] = size;
        if (size == "CUSTOM") {
          h["banner_width"] = 400;
          h["banner_height"] = 40;
        }
        platform::anim::timers().perform_with_delay(100, [this, h](platform::anim::TimerEvent&) { load_banner(h); });
      });
    }
    c.gap(0.5f);
    c.button("Hide banner", [this] { hide_banner(Json()); });
    c.button("Unhide banner", [this] { show_banner(Json()); });
    c.button("Destroy banner", [this] { destroy_banner(Json()); });
    sticker_button(c, auto_banner_sticker, banner_sticker_image);
    return c.group;
  };
}

Json Mintegral::banner_args(const Json& hook) const {
  const Json* size_setting = settings::get("banner_size");
  const std::string size =
      field(hook, "banner_size").value_or(size_setting && size_setting->is_string() ? size_setting->get<std::string>() : "BANNER");
  auto number_of = [&](const char* k, double otherwise) {
    if (!hook.is_object() || !hook.contains(k)) return otherwise;
    if (auto n = lib_ads_v2::as_number(hook[k])) return *n;
    debug(std::string(k) + " is not a number; the default is used");
    return otherwise;
  };
  double width = number_of("banner_width", 320), height = number_of("banner_height", 50);
  if (size == "CALCULATED") {
    width = lib_ads_contract::visible_width();
    height = 50;
  }
  return Json::array({*field(hook, "sid"), *field(hook, "tid"), field(hook, "yAlign").value_or("top"), size, width, height});
}

}  // namespace lib_ads_networks
