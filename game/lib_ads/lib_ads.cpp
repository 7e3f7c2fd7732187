#include "game/lib_ads/lib_ads.hpp"

#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "platform/anim/timers.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"

namespace lib_ads {
namespace {

State g_state;
Json g_stand_in;  // "lib_ads.json", or null

double stand_in_ms(const char* key, double otherwise) {
  return g_stand_in.is_object() && g_stand_in.contains(key) && g_stand_in[key].is_number() ? g_stand_in[key].get<double>()
                                                                                         : otherwise;
}
bool stand_in_flag(const char* key) {
  return g_stand_in.is_object() && g_stand_in.contains(key) && g_stand_in[key].is_boolean() && g_stand_in[key].get<bool>();
}

double now_ms() { return globals().run_time_ms ? globals().run_time_ms() : 0; }

}  // namespace

State& state() { return g_state; }

VideoAnswer check_is_video_ready(const std::string& hook) {
  if (g_state.video_ready) return {true, "unknown"};
  return {false, "not_initialized"};
}

VideoAnswer is_video_ready(const std::string& hook) { return check_is_video_ready(hook); }

bool show_video(const std::string& hook) {
  if (!g_state.video_ready) {
    platform::log::debug("LIB_ADS", "show_video " + hook + ": no video ready");
    return false;
  }
  g_state.video_ready = false;
  g_state.playing_video = hook;
  g_state.fullscreen_adverisment_mode = true;
  g_state.last_video_hookname = hook;
  g_state.last_video_shown_time = now_ms();
  if (g_stand_in.is_object()) {
    const std::string end = g_stand_in.value("video_end", "rewarded");
    platform::anim::timers().perform_with_delay(stand_in_ms("video_ms", 2000), [end](platform::anim::TimerEvent&) {
      if (end == "never") {
        g_state.playing_video.clear();
        g_state.fullscreen_adverisment_mode = false;
      } else {
        test_switch::end_video(end == "rewarded");
      }
      g_state.video_ready = stand_in_flag("video_ready");
    });
  }
  return true;
}

bool check_will_show_interstitial(const std::string&) { return g_state.interstitial_ready; }

bool show_interstitial(const std::string& hook) {
  if (!g_state.interstitial_ready) return false;
  g_state.interstitial_ready = false;
  g_state.fullscreen_adverisment_mode = true;
  g_state.last_interstitial_provider_shown = "test";
  platform::log::debug("LIB_ADS", "interstitial " + hook + " shown");
  if (g_stand_in.is_object())
    platform::anim::timers().perform_with_delay(stand_in_ms("interstitial_ms", 1500), [](platform::anim::TimerEvent&) {
      test_switch::cover(false);
      g_state.interstitial_ready = stand_in_flag("interstitial_ready");
    });
  return true;
}

namespace test_switch {

void ready_video(bool ready) {
  g_state.video_ready = ready;
  platform::input::bus().dispatch("rewarded_video_event", {{"action", "preload"}, {"success", ready}});
}

void end_video(bool rewarded) {
  if (g_state.playing_video.empty()) return;
  g_state.playing_video.clear();
  g_state.fullscreen_adverisment_mode = false;
  platform::input::bus().dispatch("rewarded_video_event", {{"action", "playback_ended"}, {"success", rewarded}});
}

void cover(bool on, const std::string& provider) {
  const bool was = g_state.fullscreen_adverisment_mode;
  g_state.fullscreen_adverisment_mode = on;
  if (on) g_state.last_interstitial_provider_shown = provider;
  if (was && !on) platform::input::bus().dispatch("interstitialClose", Json::object());
}

void ready_interstitial(bool ready) { g_state.interstitial_ready = ready; }

}  // namespace test_switch

void load_stand_in() {
  auto t = utils::loadTable("lib_ads.json");
  if (!t || !t->is_object()) return;
  g_stand_in = *t;
  g_state.video_ready = stand_in_flag("video_ready");
  g_state.interstitial_ready = stand_in_flag("interstitial_ready");
  platform::log::debug("LIB_ADS", "stand-in answers from lib_ads.json");
}

void reset() {
  g_state = State{};
  g_stand_in = nullptr;
}

}  // namespace lib_ads

namespace lib_interstitial_placements {

Json get_param(const std::string& placement) {
  const Json& params = settings::params("interstitial_params");
  auto it = params.find("new_placements");
  if (it != params.end() && it->is_object()) return it->value(placement, Json());
  if (settings::text("targetPlatform") == "android") {
    if (placement == "level_done_every") return 2;
    if (placement == "minigame_enter") return true;
  }
  return nullptr;
}

bool is_enabled(const std::string& placement) {
  Json v = get_param(placement);
  return (v.is_boolean() && v.get<bool>()) || (v.is_number() && v.get<double>() > 0);
}

bool show(const std::string& placement, const Json& params) {
  if (!is_enabled(placement)) return false;
  const std::string hook = placement == "level_done_every" ? "minigame_level_done_interstitial"
                           : placement == "minigame_enter"  ? "minigame_enter_interstitial"
                                                            : placement;
  bool shown = lib_ads::show_interstitial(hook);
  Json p = params.is_object() ? params : Json::object();
  p["placement"] = placement;
  p["shown"] = shown;
  p["reason"] = shown ? "shown" : "not_ready";
  utils::logEvent("new_placement_interstitial", p);
  return shown;
}

}  // namespace lib_interstitial_placements
