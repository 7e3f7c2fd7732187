// The library's start and stop: the automatic start, the consent wait, the
// advertising-id and ad-quality steps, the application of the settings, the
// preload timers, the minimum time between interstitials, the change-scene
// interstitial, and removing or restarting the ads.
#include <memory>

#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/lib_ads/lib_ads_rv_delay.hpp"
#include "game/lib_ads/lib_ads_utils.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "game/services/lib_cmp.hpp"
#include "platform/device/device.hpp"
#include "platform/log/log.hpp"
#include "platform/plugins/nativeutils.hpp"

namespace lib_ads_v2 {
namespace {

constexpr double kAutoinitDelayMs = 1000;
// The ad-quality plugin's start is waited for at most this long.
constexpr double kAdQualityWaitMs = 10000;

std::unique_ptr<Layer> g_layer;

void raise_state(Json e) { platform::input::bus().dispatch("lib_ads_v2_event", std::move(e)); }

bool on_simulator() { return globals().is_simulator ? globals().is_simulator() : platform::device::is_simulator(); }

}  // namespace

bool can_display_ads() { return lib_cmp::can_display_ads(); }

Layer::~Layer() {
  stop_all_timers();
  display_watch_.cancel();
  adquality_timeout_.cancel();
  auto& bus = platform::input::bus();
  for (auto id : unit_listeners_) bus.remove(id);
  for (auto id : {app_listener_, cmp_listener_, cover_close_listener_, cover_rv_listener_, response_listener_})
    bus.remove(id);
  cover_add_touch_.cancel();
  cover_auto_close_.cancel();
  if (ad_loading_screen) ad_loading_screen->remove_self();
  if (banner_bg) banner_bg->remove_self();
}

void Layer::autoinit(bool on, std::optional<double> delay_ms) {
  autoinit_timer.cancel();
  if (!on) return;
  autoinit_timer = platform::anim::timers().perform_with_delay(delay_ms.value_or(kAutoinitDelayMs), [](platform::anim::TimerEvent&) {
    if (!g_layer) return;
    g_layer->autoinit_timer = {};
    g_layer->init();
  });
}

void Layer::init() {
  refresh_mirtal_settings();
  if (!settings::flag("showAds") && !show_rewarded) {
    raise_state({{"phase", "init"}, {"result", "ads_disabled"}, {"info", "ads_disabled"}});
    return;
  }
  auto& bus = platform::input::bus();
  bus.remove(app_listener_);
  app_listener_ = bus.add("system", [this](const Json& e) {
    on_application_event(e);
    return false;
  });
  const bool skip_simulator = debug_params.value("skip_simulator_check", false) == true;
  if (on_simulator() && !simulated && !skip_simulator) {
    platform::log::notice("LIB_ADS_V2", "WARNING: LIB_ADS NOT AVAILABLE ON SIMULATOR! EXITING ...");
    raise_state({{"phase", "init"}, {"result", "ads_disabled"}, {"info", "is_simulator"}});
    return;
  }
  if (!provider_mode) {
    raise_state({{"phase", "init"}, {"result", "ads_disabled"}, {"info", "no_provider_mode"}});
    return;
  }
  if (!can_display_ads()) {
    auto_reinit_mode = true;
    listen_to_cmp_event(true);
    return;
  }
  if (initialized) {
    debug("init: already initialized");
    return;
  }
  auto_reinit_mode.reset();
  listen_to_cmp_event(false);
  initialized = true;
  raise_state({{"phase", "pre_init"}});
  audio_fix();
  start_ids_step();
}

void Layer::start_ids_step() {
  Json& ses = globals().session;
  if (ses.is_object() && !ses.contains("adid_removed")) {
    lib_ads_utils::delete_adid();
    ses["adid_removed"] = true;
    utils::saveSession();
  }
  if (!lib_ads_utils::load_adid() && lib_ads_utils::native_utils_available()) {
    const std::string id = platform::plugins::nativeutils().get_random_UUID();
    if (!id.empty()) {
      lib_ads_utils::save_adid(id, true);
      debug("Advertising ID Mirtal (Random UUID) made");  // Made safe: without the id itself
    }
  }
  auto& aq = platform::plugins::adquality();
  if (settings::flag("ironsource_adquality") && !on_simulator() && settings::flag("kestroEnterprise")) {
    aq.SetDebugMode(settings::flag("debug"));
    if (!aq.is_initialized()) {
      Json params = {{"app_key", settings::text("ironsource_adquality_app_key")}};
      if (settings::flag("debug")) params["log_level"] = "VERBOSE";
      auto started = std::make_shared<bool>(false);
      auto go = [started](const char* why) {
        if (*started || !g_layer) return;
        *started = true;
        g_layer->adquality_timeout_.cancel();
        debug(std::string("ad quality: ") + why);
        g_layer->actual_start();
      };
      adquality_timeout_ = platform::anim::timers().perform_with_delay(kAdQualityWaitMs, [go](platform::anim::TimerEvent&) {
        go("no answer in time, starting without it");
      });
      // Only the answer's `result` is written: the parameters sent, with the key, never are.
      aq.init(params, [go](const Json& answer) {
        const Json result = answer.is_object() ? answer.value("result", Json()) : Json();
        go(("started, result " + result.dump()).c_str());
      });
      return;
    }
  }
  actual_start();
}

void Layer::clear_serving() { can_serve_ads.reset(); }

void Layer::actual_start() {
  xp_position_counter = 0;
  last_suspended = global_last_ad_shown = now();
  stop_all_timers();
  clear_serving();
  load_data_file();
  load_settings();
  if (should_update_settings()) {
    if (!get_remote_settings()) {
      // Kept: the start-up settles the free gift box on the first "init" phase, so an unsent request still tells it.
      raise_state({{"phase", "init"}, {"result", "ads_disabled"}, {"info", "invalid_settings"}});
    }
  } else {
    on_settings_updated();
  }
}

void Layer::on_settings_updated() {
  Json copy = settings;
  if (!validate_settings(copy)) {
    debug("ad settings invalid: nothing is served until the next start");
    // Kept: the start-up settles the free gift box on the first "init" phase, so a refused start still tells it.
    raise_state({{"phase", "init"}, {"result", "ads_disabled"}, {"info", "invalid_settings"}});
    return;
  }
  settings = copy;
  auto tba = as_number(settings.value("tba", Json()));
  C.MIN_TIME_BETWEEN_ADS = tba && *tba > 0 ? *tba : C.DEFAULT_MIN_TIME_BETWEEN_ADS;
  if (const Json* t = settings::get("time_between_ads")) set_min_time_between_ads(*t);
  // Mended: a debug minimum set before the settings arrived is not lost when they are applied.
  if (debug_params.contains("min_time_between_ads"))
    if (auto v = as_number(debug_params["min_time_between_ads"])) C.MIN_TIME_BETWEEN_ADS = *v;
  parse_settings();

  auto& bus = platform::input::bus();
  for (auto id : unit_listeners_) bus.remove(id);
  unit_listeners_.clear();
  auto subscribe = [&](const char* unit, const char* event, void (Layer::*fn)(const Json&)) {
    if (!road_map.count(unit)) return;
    unit_listeners_.push_back(bus.add(event, [this, fn](const Json& e) {
      (this->*fn)(e);
      return false;
    }));
  };
  subscribe("banner", "banner_event", &Layer::on_banner_event);
  subscribe("interstitial", "interstitial_event", &Layer::on_interstitial_event);
  subscribe("video", "video_event", &Layer::on_video_event);
  subscribe("panel", "panel_event", &Layer::on_panel_event);
  if (road_map.count("banner")) show_banner_border(true, road_map["banner"].hook_at(1));
  bus.remove(response_listener_);
  response_listener_ = bus.add("ads_response", [](const Json& e) {
    debug("ads_response: " + e.dump());
    return false;
  });

  double spread = 0;
  if (settings::flag("showAds") || show_rewarded) spread = std::get<0>(init_providers());
  can_serve_ads = std::map<std::string, bool>{};
  for (const auto& [unit, base] : C.PRELOAD_AFTER_TIME) set_preload_timer(unit, base + spread / 1000);
  raise_state({{"phase", "init"}, {"result", "initialized"}});
}

void Layer::set_preload_timer(const std::string& unit, std::optional<double> seconds) {
  if (unit.empty()) return;
  if (auto it = preload_timers.find(unit); it != preload_timers.end()) {
    it->second.cancel();
    preload_timers.erase(it);
  }
  if (!seconds || !ad_unit_enabled(unit)) return;
  const std::string u = unit;
  preload_timers[unit] = platform::anim::timers().perform_with_delay(*seconds * 1000, [u](platform::anim::TimerEvent&) {
    Layer* lib = g_layer.get();
    if (!lib || !lib->initialized || !lib->can_serve_ads) return;
    auto rm = lib->road_map.find(u);
    if (rm == lib->road_map.end() || rm->second.hooks.empty()) return;
    (*lib->can_serve_ads)[u] = true;
    if (u == "interstitial") lib->preload_interstitial();
    else if (u == "video") lib->preload_video();
    else if (u == "panel") lib->preload_panel();
    else if (u == "banner") lib->show_banner(false, true);
  });
}

double Layer::get_min_time_between_ads() const {
  if (get_time_between_ads_override) {
    try {
      if (auto o = get_time_between_ads_override(); o && *o > 0) return *o;
    } catch (...) {
      debug("time-between-ads override failed: the library's own minimum applies");
    }
  }
  return C.MIN_TIME_BETWEEN_ADS;
}

void Layer::set_min_time_between_ads(const Json& value) {
  if (auto v = as_number(value); v && *v > 0) C.MIN_TIME_BETWEEN_ADS = *v;
}

void Layer::listen_to_cmp_event(bool on) {
  auto& bus = platform::input::bus();
  bus.remove(cmp_listener_);
  cmp_listener_ = 0;
  if (on)
    cmp_listener_ = bus.add("lib_cmp_event", [this](const Json& e) {
      lib_cmp_event(e);
      return false;
    });
}

void Layer::lib_cmp_event(const Json& e) {
  listen_to_cmp_event(false);
  std::string phase = "_unknown_phase_";
  if (e.is_object() && e.contains("phase") && e["phase"].is_string()) phase = e["phase"].get<std::string>();
  if (phase == "init" && auto_reinit_mode.value_or(false)) init();
}

std::optional<bool> Layer::change_scene(const Json& hook_name) {
  if (interstitials_disabled) return std::nullopt;
  if (!change_scene_enabled) return false;
  auto rmi = road_map.find("interstitial");
  if (rmi == road_map.end() || rmi->second.hooks.empty()) return false;
  if (auto serve = check_can_serve("interstitial"); !serve.ok) {
    debug("change_scene: not counted (" + serve.reason.value_or("") + ")");
    return false;
  }
  ++change_scene_counter;
  if (settings::flag("showAds") && initialized && change_scene_counter >= C.CHANGE_SCENE_MAX_COUNTER) {
    if (!hook_name.is_string() || !hook_names.count(hook_name.get<std::string>())) return std::nullopt;
    Json* hook = rmi->second.hook_at(rmi->second.counter);
    if (!hook) {
      preload_interstitial();
      return false;
    }
    auto gate = should_show_interstitial(*hook, false);
    if (gate.ok) {
      Answer a = show_interstitial_fn ? show_interstitial_fn(hook_name, true, false, false)
                                      : show_interstitial(hook_name, true, false, false);
      if (a.ok) {
        change_scene_counter = 0;
        return true;
      }
      gate = a;
    }
    debug("change_scene: " + std::to_string(change_scene_counter) + " changes, nothing shown (" +
          gate.reason.value_or("") + ")");
  }
  return false;
}

void Layer::show_admob_banner(bool on) {
  if (on) show_banner();
  else hide_banner();
}

void Layer::remove_ads() {
  platform::input::bus().remove(app_listener_);
  app_listener_ = 0;
  listen_to_cmp_event(false);
  stop_all_timers();
  hide_banner(true);
  hide_panel();
  initialized = false;
  set_banner_shown(false);
  settings::set("showAds", false);
  for (auto& [name, rec] : providers_data) {
    rec.initialized = false;
    rec.lib.reset();
  }
  raise_state({{"phase", "ads_removed"}});
  if (show_rewarded) init();
}

void Layer::restart_ads() {
  listen_to_cmp_event(false);
  stop_all_timers();
  hide_banner(true);
  hide_panel();
  initialized = false;
  for (auto& [name, rec] : providers_data) {
    rec.initialized = false;
    rec.lib.reset();
  }
  init();
}

void Layer::set_debug_params(const Json& params) {
  if (!debug_at_load || !params.is_object()) return;
  for (auto& [k, v] : params.items()) debug_params[k] = v;
  auto num = [&](const char* k) { return params.contains(k) ? as_number(params[k]) : std::nullopt; };
  if (auto v = num("interstitial_preload_after_time")) C.PRELOAD_AFTER_TIME["interstitial"] = *v;
  if (auto v = num("video_preload_after_time")) C.PRELOAD_AFTER_TIME["video"] = *v;
  if (auto v = num("min_time_between_ads")) C.MIN_TIME_BETWEEN_ADS = *v;
  if (auto v = num("change_scene_max_counter")) C.CHANGE_SCENE_MAX_COUNTER = *v;
  if (auto v = num("interstitial_preload_delay")) C.PRELOAD_DELAY["interstitial"] = *v;
  if (auto v = num("video_preload_delay")) C.PRELOAD_DELAY["video"] = *v;
}

Layer& load() {
  if (!g_layer) {
    lib_ads_utils::load();
    g_layer = std::make_unique<Layer>();
    if (lib_ads_utils::native_utils_available()) platform::plugins::nativeutils().SetDebugMode(settings::flag("debug"));
    g_layer->autoinit(true);
    display_host::host().banner_shown = [] { return g_layer && g_layer->is_banner_shown; };
  }
  return *g_layer;
}

Layer* get() { return g_layer.get(); }

void reset() {
  lib_ads_rv_delay::reset();
  g_layer.reset();
  display_host::host().banner_shown = nullptr;
}

}  // namespace lib_ads_v2
