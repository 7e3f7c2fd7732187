/*
 * Re-applies a hidden-bars mode through one event, setAndroidSystemUiVisibility, whose listener
 * calls apply(). On Android at or above the configured minimum level, load() attaches that
 * listener, a second one that dispatches the event on applicationResume, and an alert wrapper that
 * dispatches it after the answer. unload() takes all of it down and zeroes the count.
 */
#include "game/display/lib_system_ui.hpp"

#include <SDL.h>

#include "game/display/host.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/native/native.hpp"

namespace lib_system_ui {
namespace {
bool g_active = false;
int g_applied = 0;
platform::input::ListenerId g_visibility = 0, g_resume = 0;

void dbg(const std::string& m) { display_host::debug("lib_system_ui", m); }

void apply() {
  // A platform stand-in: the desktop has no system bars to hide, so applying the immersive mode is only counted.
  if (g_active) ++g_applied;
}
}  // namespace

void unload() {
  // Zero means no listener is held, so unload() can run before the first load() or twice in a row.
  if (g_visibility) platform::input::bus().remove(g_visibility);
  if (g_resume) platform::input::bus().remove(g_resume);
  g_visibility = g_resume = 0;
  if (g_active) platform::native::set_alert_wrapper({});
  g_active = false;
  g_applied = 0;
}

void load(const std::string& platform_name, int api_level) {
  // Unloading first keeps a repeated load() from attaching a second pair of listeners, which would
  // count one event more than once.
  unload();
  int min_api = static_cast<int>(display_host::number("lib_system_ui_min_api", 29));
  dbg("min_android_api: " + std::to_string(min_api));
  bool android = platform_name == "Android";
  if (android && api_level >= min_api) {
    g_active = true;
    auto& bus = platform::input::bus();
    g_visibility = bus.add("setAndroidSystemUiVisibility", [](const nlohmann::json&) {
      apply();
      return false;
    });
    g_resume = bus.add("system", [](const nlohmann::json& e) {
      if (e.value("type", "") == "applicationResume") platform::input::bus().dispatch("setAndroidSystemUiVisibility");
      return false;
    });
    // The caller hears the answer first; then the bars are hidden again.
    platform::native::set_alert_wrapper([](platform::native::AlertCallback callback) {
      return [callback = std::move(callback)](int index) {
        if (callback) callback(index);
        platform::input::bus().dispatch("setAndroidSystemUiVisibility");
      };
    });
    apply();
    dbg("init: setting setAndroidSystemUiVisibility listeners - android api: " + std::to_string(api_level));
  } else if (android) {
    dbg("init: not setting setAndroidSystemUiVisibility listeners - android api: " + std::to_string(api_level));
  } else {
    dbg("init: not setting setAndroidSystemUiVisibility listeners - not android platform: " + platform_name);
  }
}

// Level 0 is below the default minimum of 29, so this overload attaches nothing unless the setting
// is 0 or less.
void load() { load(SDL_GetPlatform(), 0); }
bool active() { return g_active; }
int applied_count() { return g_applied; }

}  // namespace lib_system_ui
