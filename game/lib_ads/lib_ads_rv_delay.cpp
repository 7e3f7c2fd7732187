/*
 * Delays a full-screen ad by a few frames and keeps a pause state around it. load replaces the
 * library's two show functions; a wrapped show calls pause and stores the real show with arm. The
 * dispatch filter then counts frames, saves the game and runs the stored show, after which bus
 * events or timers end the pause through resume. All of this shares one state and two timer
 * handles, so there is one pending show at a time and arming again replaces it.
 */
#include "game/lib_ads/lib_ads_rv_delay.hpp"

#include <ctime>

#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/state/lib_database.hpp"
#include "platform/anim/timers.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"

namespace lib_ads_rv_delay {
namespace {

using Json = nlohmann::json;

// Traced with kShowAtCount: the first held lateUpdate takes the count from 5 to 4 and saves, the
// second takes it to 3 and runs the show.
constexpr int kSkipFrames = 5;
constexpr int kShowAtCount = 3;
constexpr double kFuseMs = 120000;
constexpr double kResumeMs = 1000;
constexpr double kDisplayWatchMs = 5000;

State g_state;
platform::anim::TimerHandle g_fuse, g_watch;
std::vector<platform::input::ListenerId> g_listeners;
lib_ads_v2::Layer* g_lib = nullptr;

// The line carries its own prefix and time, so it goes out untagged, and only with the setting `debug`.
void debug(const std::string& m) {
  if (!settings::flag("debug")) return;
  platform::log::debug_untagged("Lib ads - RV delay: (" + std::to_string(lib_ads_v2::now()) + "): " + m);
}

// Pausing is on unless the parameter is exactly the boolean false; a missing value or one of
// another type leaves it on.
bool pausing_enabled() {
  const Json& misc = settings::params("misc_params");
  auto it = misc.find("pause_gc_during_ads");
  return !(it != misc.end() && it->is_boolean() && !it->get<bool>());
}

// Old timers are cancelled first, so a pause begun during another gets its full two minutes. If
// nothing resumes it by then, the fuse ends it.
void pause(const std::string& what) {
  if (!pausing_enabled()) return;
  g_fuse.cancel();
  g_watch.cancel();
  g_state.paused = true;
  g_state.logged = false;
  debug("collector paused (" + what + ")");
  g_fuse = platform::anim::timers().perform_with_delay(kFuseMs, [what](platform::anim::TimerEvent&) {
    // A line every run keeps: an ad that never ended or closed is a real fault.
    platform::log::notice("LIB_ADS", "Lib ads - RV delay: (" + std::to_string(lib_ads_v2::now()) +
                                         "): WARNING: pause fuse ended the pause (" + what + ")");
    utils::logEvent("debug_garbage_pause_fuse", {{"name", what}});
    g_state.paused = false;
  });
}

// The pause ends one second after this call, not at once. The delay reuses the fuse's handle, so a
// new pause within that second cancels the pending end instead of being cut short by it.
void resume(const std::string& what) {
  if (!pausing_enabled() || !g_state.paused) return;
  g_fuse.cancel();
  g_watch.cancel();
  g_fuse = platform::anim::timers().perform_with_delay(kResumeMs, [what](platform::anim::TimerEvent&) {
    g_state.paused = false;
    debug("collector resumed (" + what + ")");
  });
}

// Covers an ad that was accepted but does not appear: without a "displayed" event within five
// seconds it calls resume, so the pause ends after about six.
void watch(const std::string& what) {
  if (!pausing_enabled() || !g_state.paused) return;
  g_watch.cancel();
  g_watch = platform::anim::timers().perform_with_delay(kDisplayWatchMs, [what](platform::anim::TimerEvent&) {
    resume(what + " not displayed");
  });
}

// Returning true holds an event back. One lateUpdate is one counted frame; names not listed here
// pass even during the hold.
bool filter(std::string_view name, const Json&) {
  if (g_state.skip_frame_count <= 0) return false;
  if (name == "enterFrame" || name == "lateEnterFrame" || name == "touch" || name == "tap") return true;
  if (name != "lateUpdate") return false;
  --g_state.skip_frame_count;
  if (g_state.save_databse_on_first_skip) {
    g_state.save_databse_on_first_skip = false;
    lib_database::save();
    ++g_state.saves;
  }
  if (g_state.skip_frame_count <= g_state.skip_frame_callback_on_count && g_state.skip_frame_callback) {
    // Moved out and cleared before the call, because the stored function changes this same state
    // while it runs and must not be found here again on the next frame.
    auto fn = std::move(g_state.skip_frame_callback);
    g_state.skip_frame_callback = nullptr;
    fn();
  }
  return true;
}

void arm(std::function<void()> show) {
  g_state.skip_frame_count = kSkipFrames;
  g_state.skip_frame_callback_on_count = kShowAtCount;
  g_state.save_databse_on_first_skip = true;
  g_state.skip_frame_callback = std::move(show);
}

}  // namespace

State& state() { return g_state; }

void load(lib_ads_v2::Layer& lib) {
  // Loading the same library again must do nothing, or its shows would be wrapped twice and
  // delayed twice.
  if (g_lib == &lib) return;
  reset();
  g_lib = &lib;
  // The wrappers keep their own copies of the earlier functions; calling through `lib` would lead
  // back into the wrapper itself.
  auto previous_video = lib.show_video_fn;
  auto previous_inter = lib.show_interstitial_fn;
  lib.show_video_fn = [previous_video](const std::optional<std::string>& hook) {
    pause("rewarded video");
    arm([previous_video, hook] {
      // Shortens the hold from 3 to 1, so one more lateUpdate is held back after the show and then
      // events flow again.
      g_state.skip_frame_count = 1;
      previous_video(hook);
      // The library is fetched anew, since frames have passed since the request and it may be
      // gone.
      auto* l = lib_ads_v2::get();
      if (!l || !l->fullscreen_adverisment_mode) resume("rewarded video not shown");
      else watch("rewarded video");
    });
  };
  lib.show_interstitial_fn = [previous_inter](const Json& hook, bool force, bool panel, bool check_only) {
    if (check_only) return previous_inter(hook, force, panel, true);
    // Asks first without showing. On a refusal the real call is made straight away, so the caller
    // gets its answer with no pause or delay.
    if (!previous_inter(hook, force, panel, true).ok) return previous_inter(hook, force, panel, false);
    pause("interstitial");
    arm([previous_inter, hook, force, panel] {
      g_state.skip_frame_count = 1;
      auto a = previous_inter(hook, force, panel, false);
      auto* l = lib_ads_v2::get();
      if (!a.ok || !l || !l->fullscreen_adverisment_mode) {
        // No ad covers the game, so the hold is dropped at once.
        g_state.skip_frame_count = 0;
        resume("interstitial not shown");
        // Mended: the caller was told true and waits for the
        // close, so a show that did not happen still raises it.
        if (!a.ok) platform::input::bus().dispatch("interstitialClose", Json::object());
      } else {
        watch("interstitial");
      }
    });
    // The answer comes before the show, which runs frames later; it rests on the check above.
    return lib_ads_v2::Answer{true, std::nullopt};
  };
  platform::input::set_dispatch_filter(filter);
  auto& bus = platform::input::bus();
  auto on = [&](const char* name, std::function<void(const Json&)> fn) {
    g_listeners.push_back(bus.add(name, [fn](const Json& e) {
      fn(e);
      return false;
    }));
  };
  auto action = [](const Json& e) { return e.is_object() ? e.value("action", Json()) : Json(); };
  // Once the ad is on screen the short watch is over; the fuse keeps running.
  on("interstitial_event", [action](const Json& e) {
    if (action(e) == "displayed") g_watch.cancel();
  });
  on("video_event", [action](const Json& e) {
    if (action(e) == "displayed") g_watch.cancel();
  });
  on("rewarded_video_event", [action](const Json& e) {
    if (action(e) == "playback_ended") resume("rewarded video");
  });
  on("interstitialClose", [](const Json&) { resume("interstitial"); });
  // Time spent in the background must not count as "not displayed", so suspending stops the watch.
  // Coming back ends the pause, whichever kind of ad began it.
  on("system", [](const Json& e) {
    const Json type = e.is_object() ? e.value("type", Json()) : Json();
    if (type == "applicationSuspend") g_watch.cancel();
    else if (type == "applicationResume") resume("resume");
  });
}

// A show still waiting for its frames is dropped with the state and does not run. The filter is
// taken out only if load had put it in.
void reset() {
  for (auto id : g_listeners) platform::input::bus().remove(id);
  g_listeners.clear();
  g_fuse.cancel();
  g_watch.cancel();
  if (g_lib) platform::input::set_dispatch_filter(nullptr);
  g_lib = nullptr;
  g_state = State{};
}

}  // namespace lib_ads_rv_delay
