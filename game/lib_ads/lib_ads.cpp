#include "game/lib_ads/lib_ads.hpp"

#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "platform/anim/timers.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/text/file_faults.hpp"

namespace lib_ads {
namespace {

State g_state;
Json g_stand_in;  // "lib_ads.json", or null
// Once set it stays set until reset(), and live() and video_live() return nullptr for that whole
// time.
bool g_switch = false;  // a test drives the answers

constexpr double kNoFillRetryMs = 1000;

double stand_in_ms(const char* key, double otherwise) {
  return g_stand_in.is_object() && g_stand_in.contains(key) && g_stand_in[key].is_number() ? g_stand_in[key].get<double>()
                                                                                         : otherwise;
}
// A missing key or a value that is no boolean reads as false, so a text such as "true" does not
// switch anything on.
bool flag_of(const Json& j, const char* key) {
  return j.is_object() && j.contains(key) && j[key].is_boolean() && j[key].get<bool>();
}
std::string text_of(const Json& j, const char* key, const std::string& otherwise) {
  return j.is_object() && j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : otherwise;
}

double now_ms() { return globals().run_time_ms ? globals().run_time_ms() : 0; }

// At 500 entries the oldest 250 go before the new one is added, which leaves 251, so a position in
// calls can shift between two notes.
void note(const std::string& what, const std::string& hook, bool answer) {
  // A long session must not grow without bound.
  if (g_state.calls.size() >= 500) g_state.calls.erase(g_state.calls.begin(), g_state.calls.begin() + 250);
  g_state.calls.push_back({what, hook, answer});
}

// A video on screen blocks every hook first. Then the hook's own entry decides, and the general
// flag serves only hooks without one. An entry that is not ready and has no video_reason borrows
// not_ready_reason.
VideoAnswer answer_for(const std::string& hook) {
  if (!g_state.playing_video.empty()) return {false, "video_playing"};
  auto it = g_state.hooks.find(hook);
  if (it != g_state.hooks.end() && it->is_object()) {
    if (flag_of(*it, "video_ready")) return {true, "unknown"};
    return {false, text_of(*it, "video_reason", g_state.not_ready_reason)};
  }
  if (g_state.video_ready) return {true, "unknown"};
  return {false, g_state.not_ready_reason};
}

// Writes to the same place answer_for reads: the hook's own entry if it has one, otherwise the
// general flag, which changes the answer for all other hooks without an entry too.
void set_ready(const std::string& hook, bool ready) {
  auto it = g_state.hooks.find(hook);
  if (it != g_state.hooks.end() && it->is_object())
    (*it)["video_ready"] = ready;
  else
    g_state.video_ready = ready;
}

// The file's readiness for a hook, restored once a shown video has ended.
bool file_ready(const std::string& hook) {
  // Reads the file and not g_state, whose flags have changed since loading. A hook entry in the
  // file without video_ready counts as not ready; the file's general flag is not asked then.
  const Json& hooks = g_stand_in.is_object() ? g_stand_in.value("hooks", Json::object()) : Json::object();
  if (hooks.is_object() && hooks.contains(hook) && hooks[hook].is_object()) return flag_of(hooks[hook], "video_ready");
  return flag_of(g_stand_in, "video_ready");
}

void preload_event(bool success) {
  platform::input::bus().dispatch("rewarded_video_event", {{"action", "preload"}, {"success", success}});
}

// The entry in preload_timers marks a reload as pending, so repeated no_fill answers for one hook
// within the second start a single timer.
void schedule_reload(const std::string& hook) {
  if (g_state.preload_timers.contains(hook)) return;
  g_state.preload_timers[hook] = now_ms() + kNoFillRetryMs;
  note("reload", hook, g_state.refill);
  platform::anim::timers().perform_with_delay(kNoFillRetryMs, [hook](platform::anim::TimerEvent&) {
    // Cleared before the event goes out, so a listener that asks again and gets no_fill can
    // schedule the next reload.
    g_state.preload_timers.erase(hook);
    // refill is read when the timer fires, so a change during the wait counts, while the noted
    // call keeps the value from scheduling time.
    if (g_state.refill) set_ready(hook, true);
    preload_event(g_state.refill);
  });
}

}  // namespace

State& state() { return g_state; }

// The library answers once it has started, or whenever ads are on; the
// switch answers while a test drives it, or (with ads off) from "lib_ads.json".
lib_ads_v2::Layer* live() {
  // Tested first, so the switch wins even over a library that has already started.
  if (g_switch) return nullptr;
  auto* lib = lib_ads_v2::get();
  if (!lib) return nullptr;
  if (lib->initialized || settings::flag("showAds") || lib->show_rewarded) return lib;
  return nullptr;
}

namespace {
// The rewarded-video calls also reach a library whose entry points another
// module has taken over.
lib_ads_v2::Layer* video_live() {
  if (auto* lib = live()) return lib;
  // live() gives nullptr both for an engaged switch and for a library that is not running, so the
  // switch is tested again before the second chance below.
  if (g_switch) return nullptr;
  auto* lib = lib_ads_v2::get();
  return lib && lib->entry_points_taken ? lib : nullptr;
}
}  // namespace

VideoAnswer is_video_ready(const std::string& hook, bool check_only) {
  // A library without this entry point falls through to the switch's answer.
  if (auto* lib = video_live(); lib && lib->is_video_ready_fn) {
    auto r = lib->is_video_ready_fn(hook, check_only);
    note(check_only ? "check_is_video_ready" : "is_video_ready", hook, r.ok);
    return {r.ok, r.reason.value_or("unknown")};
  }
  VideoAnswer a = answer_for(hook);
  note(check_only ? "check_is_video_ready" : "is_video_ready", hook, a.ready);
  // Only no_fill leads to a reload; a reason such as day_cap_reached stays until something else
  // changes the state.
  if (!a.ready && a.reason == "no_fill" && !check_only) schedule_reload(hook);
  return a;
}

VideoAnswer check_is_video_ready(const std::string& hook) { return is_video_ready(hook, true); }

bool show_video(const std::string& hook) {
  if (auto* lib = video_live(); lib && lib->show_video_fn) {
    note("show_video", hook, true);
    lib->show_video_fn(hook);
    // True here means that the request was handed to the library; how the video went is not known
    // at this point.
    return true;
  }
  const bool ready = answer_for(hook).ready;
  note("show_video", hook, ready);
  if (!ready) {
    platform::log::debug("LIB_ADS", "show_video " + hook + ": no video ready");
    return false;
  }
  // The video is used up at once, and playing_video then makes answer_for refuse every hook with
  // video_playing until the end.
  set_ready(hook, false);
  g_state.playing_video = hook;
  g_state.fullscreen_adverisment_mode = true;
  g_state.last_video_hookname = hook;
  g_state.last_video_shown_time = now_ms();
  // Without a file no timer runs, and the video stays on screen until test_switch::end_video is
  // called.
  if (g_stand_in.is_object()) {
    const std::string end = text_of(g_stand_in, "video_end", "rewarded");
    platform::anim::timers().perform_with_delay(stand_in_ms("video_ms", 2000), [end, hook](platform::anim::TimerEvent&) {
      // Only "rewarded" reports success; "closed" or any other text ends the video with success
      // false, and "never" clears the state without an event.
      if (end == "never") {
        g_state.playing_video.clear();
        g_state.fullscreen_adverisment_mode = false;
      } else {
        test_switch::end_video(end == "rewarded");
      }
      // Comes after the end event, so this restore is not yet visible to listeners while they
      // handle playback_ended.
      set_ready(hook, file_ready(hook));
    });
  }
  return true;
}

bool check_will_show_interstitial(const std::string& hook) {
  // Interstitials ask live() and not video_live(), so taken-over entry points alone do not bring
  // them to the library.
  if (auto* lib = live()) return lib->check_will_show_interstitial(hook).ok;
  return g_state.interstitial_ready;
}

bool show_interstitial(const std::string& hook) {
  if (auto* lib = live()) {
    auto r = lib->show_interstitial_fn(hook, false, false, false);
    note("show_interstitial", hook, r.ok);
    if (!r.ok) platform::log::debug("LIB_ADS", "show_interstitial " + hook + ": " + r.reason.value_or(""));
    return r.ok;
  }
  note("show_interstitial", hook, g_state.interstitial_ready);
  if (!g_state.interstitial_ready) return false;
  g_state.interstitial_ready = false;
  g_state.fullscreen_adverisment_mode = true;
  g_state.last_interstitial_provider_shown = "test";
  platform::log::debug("LIB_ADS", "interstitial " + hook + " shown");
  if (g_stand_in.is_object())
    platform::anim::timers().perform_with_delay(stand_in_ms("interstitial_ms", 1500), [](platform::anim::TimerEvent&) {
      // Goes through cover() because it raises interstitialClose when the screen was covered;
      // readiness returns to the file's value only afterwards.
      test_switch::cover(false);
      g_state.interstitial_ready = flag_of(g_stand_in, "interstitial_ready");
    });
  return true;
}

bool is_banner_shown() {
  // Asks the layer whenever one exists, even while a test drives the switch.
  const auto* layer = lib_ads_v2::get();
  return layer ? layer->is_banner_shown : g_state.banner_available;
}

namespace test_switch {

// The state is set before the event, so a listener that asks during it gets the new answer. The
// same holds for hook_video.
void ready_video(bool ready) { g_switch = true;
  g_state.video_ready = ready;
  preload_event(ready);
}

void not_ready_reason(const std::string& reason) { g_switch = true; g_state.not_ready_reason = reason; }

void hook_video(const std::string& hook, bool ready, const std::string& reason) { g_switch = true;
  g_state.hooks[hook] = {{"video_ready", ready}, {"video_reason", reason}};
  preload_event(ready);
}

void end_video(bool rewarded) {
  // A second end is ignored, as when the file's timer fires after a test has already ended the
  // video, so one video raises one playback_ended.
  if (g_state.playing_video.empty()) return;
  g_state.playing_video.clear();
  g_state.fullscreen_adverisment_mode = false;
  platform::input::bus().dispatch("rewarded_video_event", {{"action", "playback_ended"}, {"success", rewarded}});
}

void cover(bool on, const std::string& provider) {
  const bool was = g_state.fullscreen_adverisment_mode;
  g_state.fullscreen_adverisment_mode = on;
  if (on) g_state.last_interstitial_provider_shown = provider;
  // Only the change from covered to uncovered raises the event; calling cover(false) twice gives
  // one interstitialClose.
  if (was && !on) platform::input::bus().dispatch("interstitialClose", Json::object());
}

void ready_interstitial(bool ready) { g_switch = true; g_state.interstitial_ready = ready; }

void banner(bool shown) {
  g_switch = true;
  g_state.banner_available = shown;
  // Set on the layer as well, since is_banner_shown reads banner_available only when there is no
  // layer.
  lib_ads_v2::load().set_banner_shown(shown);
}

void video_unit(bool on) { g_switch = true; g_state.video_unit = on; }

}  // namespace test_switch

namespace {

constexpr const char* kStandInFile = "lib_ads.json";

// The switches of the file (the stand-in's and the simulated networks') that
// hold another type take their defaults, named in one line.
void drop_wrong_fields(Json& file) {
  // Each row pairs a key with the Json type test it must pass; a new switch in the file needs a
  // row here to be checked.
  struct Field {
    const char* key;
    bool (Json::*is)() const noexcept;
    const char* kind;
  };
  static const Field fields[] = {
      {"video_ready", &Json::is_boolean, "true or false"}, {"refill", &Json::is_boolean, "true or false"},
      {"interstitial_ready", &Json::is_boolean, "true or false"}, {"banner", &Json::is_boolean, "true or false"},
      {"video_unit", &Json::is_boolean, "true or false"},  {"video_reason", &Json::is_string, "a text"},
      {"video_end", &Json::is_string, "a text"},           {"video_ms", &Json::is_number, "a number"},
      {"interstitial_ms", &Json::is_number, "a number"},   {"hooks", &Json::is_object, "a table"},
      {"networks", &Json::is_object, "a table"},
  };
  std::vector<std::string> wrong;
  for (const Field& f : fields) {
    auto it = file.find(f.key);
    if (it == file.end() || ((*it).*f.is)()) continue;
    wrong.push_back(std::string(f.key) + " (not " + f.kind + ")");
    // Erasing makes later reads see a missing key. A video_ms given as the text "5000" is reported
    // as "video_ms (not a number)", and the video then lasts the default 2000 ms.
    file.erase(it);
  }
  platform::text::tell_wrong_fields("LIB_ADS", kStandInFile, wrong);
}

}  // namespace

void load_stand_in() {
  // A file that is no object was kept aside by the load.
  auto t = utils::loadTable(kStandInFile, utils::Folder::Documents, utils::Shape::Object);
  if (!t) return;
  drop_wrong_fields(*t);
  // Stored before the live() test, so stand_in() can hand the file out while the library runs.
  g_stand_in = *t;
  // With ads on the file configures the simulated networks instead.
  if (live()) return;
  g_state.video_ready = flag_of(g_stand_in, "video_ready");
  g_state.not_ready_reason = text_of(g_stand_in, "video_reason", "not_initialized");
  g_state.hooks = g_stand_in.contains("hooks") && g_stand_in["hooks"].is_object() ? g_stand_in["hooks"] : Json::object();
  g_state.refill = flag_of(g_stand_in, "refill");
  g_state.interstitial_ready = flag_of(g_stand_in, "interstitial_ready");
  g_state.banner_available = flag_of(g_stand_in, "banner");
  g_state.video_unit = flag_of(g_stand_in, "video_unit");
  if (auto* layer = lib_ads_v2::get(); layer && g_state.banner_available) layer->set_banner_shown(true);
  platform::log::debug("LIB_ADS", "stand-in answers from lib_ads.json");
}

void toggle_video() {
  if (live()) return;  // the simulated network's own switch serves the running library
  const bool ready = !g_state.video_ready;
  // The hooks' own entries would win over the general flag, so they are dropped to make every hook
  // follow the toggle.
  g_state.hooks = Json::object();
  g_state.video_ready = ready;
  preload_event(ready);
  platform::log::debug("LIB_ADS", std::string("stand-in videos ") + (ready ? "ready" : "not ready"));
}

void reset() {
  g_state = State{};
  g_stand_in = nullptr;
  g_switch = false;
}

bool switch_engaged() { return g_switch; }
const Json& stand_in() { return g_stand_in; }

}  // namespace lib_ads

