/*
 * Holds the single Globals instance and gives it default clocks and service hooks. globals()
 * creates it at first access, and reset_globals() takes the old set's listeners and observers off
 * the platform before a new set replaces it. The default clocks look up the running loop at each
 * call, so they also answer when there is none.
 */
#include "game/core/globals.hpp"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>

#include "platform/app/loop.hpp"
#include "platform/device/device.hpp"
#include "platform/display/dispatch_observer.hpp"
#include "platform/display/node.hpp"
#include "platform/native/native.hpp"
#include "platform/scene/scene.hpp"

namespace {

// The function-local static is built at first use, so code that runs during static initialisation
// can reach it too.
std::unique_ptr<Globals>& slot() {
  static std::unique_ptr<Globals> g;
  return g;
}

void set_defaults(Globals& g) {
  // The loop's wall clock: it follows the frame clock in headless runs and
  // takes the offset that scripts move.
  g.now_seconds = [] {
    auto* loop = platform::app::current();
    if (!loop) return static_cast<std::int64_t>(std::time(nullptr));
    // Clock steps add up; the conversion stays defined whatever they sum to.
    double w = std::floor(loop->wall_seconds());
    // The limit of 9.0e18 lies below the largest 64-bit integer, about 9.22e18, so the cast cannot
    // overflow; NaN or an infinity gives 0.
    return std::isfinite(w) ? static_cast<std::int64_t>(std::clamp(w, -9.0e18, 9.0e18)) : std::int64_t{0};
  };
  g.run_time_ms = [] {
    auto* loop = platform::app::current();
    return loop ? loop->now_ms() : 0.0;
  };
  g.is_simulator = [] { return platform::device::is_simulator(); };
  g.locale_language = [] { return platform::device::locale().language; };
  g.services.set_scene_variable = [](const std::string& name, const Json& value) {
    platform::scene::set_variable(name, value);
  };
  g.services.open_url = [](const std::string& url) { return platform::native::open_url(url); };
}

}  // namespace

std::vector<std::string> empty_service_hooks() {
  const auto& s = globals().services;
  // A hook added to Services and not listed here fails this check.
  static_assert(sizeof(Globals::Services) == 14 * sizeof(std::function<void()>));
  // The 14 functions make 12 rows, because the three of remote_config share one and count as empty
  // when any of them is missing.
  const std::pair<const char*, bool> hooks[] = {
      {"show_rate_dialog", bool(s.show_rate_dialog)},
      {"fix_minigame_levels", bool(s.fix_minigame_levels)},
      {"set_check_flag", bool(s.set_check_flag)},
      {"set_min_time_between_ads", bool(s.set_min_time_between_ads)},
      {"set_scene_variable", bool(s.set_scene_variable)},
      {"request_remote_config", bool(s.request_remote_config)},
      {"singular_log_event", bool(s.singular_log_event)},
      {"open_url", bool(s.open_url)},
      {"remote_config", s.remote_config.init && s.remote_config.fetch && s.remote_config.value},
      {"firebase_guarded", bool(s.firebase_guarded)},
      {"console_start", bool(s.console_start)},
      {"console_print", bool(s.console_print)},
  };
  std::vector<std::string> empty;
  for (const auto& [name, filled] : hooks)
    if (!filled) empty.push_back(name);
  return empty;
}

Globals& globals() {
  auto& g = slot();
  if (!g) {
    g = std::make_unique<Globals>();
    set_defaults(*g);
  }
  return *g;
}

void reset_globals() {
  auto& g = slot();
  if (g) {
    auto& bus = platform::input::bus();
    // An id of 0 means nothing was registered. These removals must come before the new set is
    // made, since the ids are lost with the old one.
    if (g->utils.error_listener) bus.remove(g->utils.error_listener);
    if (g->active_time.listener) bus.remove(g->active_time.listener);
    if (g->remote_config_listener) bus.remove(g->remote_config_listener);
    if (g->utils.scene_observer) platform::scene::remove_observer(g->utils.scene_observer);
    if (g->utils.dispatch_recorder) {
      platform::input::set_dispatch_observer(nullptr);
      platform::display::set_dispatch_observer(nullptr);
    }
    if (g->utils.touch_recorder) platform::display::set_touch_observer(nullptr);
  }
  // Destroys the old set, so a reference taken earlier from globals() is invalid from here on;
  // fetch it again after a reset.
  g = std::make_unique<Globals>();
  set_defaults(*g);
}
