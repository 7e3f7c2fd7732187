// Error reports: the listener of unhandled errors, the scene history it
// reports, and the time texts it uses.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/core/globals.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "platform/display/dispatch_observer.hpp"
#include "platform/display/node.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/scene/scene.hpp"

namespace utils {

namespace {

// With newest entries at the front, record_scene drops the oldest beyond this number from the
// back.
constexpr std::size_t kSceneHistory = 5;

// Widths are counted in bytes, and text that is already wide enough is returned whole, never cut.
std::string pad(std::string s, std::size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

// The time is a number when recorded and a text once a report has shown it, so both forms are read
// here.
std::string time_text(const Json& entry) {
  const Json* t = record::find(entry, "time");
  return t ? record::to_text(*t) : std::string();
}

}  // namespace

// Without an argument it uses the current run time, and negative times count as 0. Hours appear
// only from one hour up: 65250 gives "01:05.250" and 3723004 gives "1:02:03.004".
std::string get_timestamp(std::optional<double> ms) {
  double value = ms ? *ms : globals().run_time_ms();
  long long total = static_cast<long long>(std::floor(std::max(0.0, value)));
  long long h = total / 3600000, m = total / 60000 % 60, s = total / 1000 % 60, milli = total % 1000;
  char buf[64];
  if (h >= 1) std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld.%03lld", h, m, s, milli);
  else std::snprintf(buf, sizeof buf, "%02lld:%02lld.%03lld", m, s, milli);
  return buf;
}

// Building a report changes state: it uses up error_description, so a second report for the same
// event would lack that text.
std::string build_error_report(const Json& event) {
  auto& u = globals().utils;
  std::string stamp = get_timestamp();
  std::string header = "Time of error: " + stamp;

  std::string context;
  if (u.error_description) {
    context = "\n" + *u.error_description + "\n";
    u.error_description.reset();
  }

  std::string history;
  if (u.scene_stack.is_array()) {
    // A first pass finds the widest scene, phase and time, so that the second can line up the
    // columns.
    std::size_t S = 0, P = 0, T = 0;
    for (const Json& e : u.scene_stack) {
      S = std::max(S, record::text(e, "scene").size());
      P = std::max(P, record::text(e, "phase").size());
      T = std::max(T, time_text(e).size());
    }
    history = "\n";
    // The stack has the newest entry first; walking it backwards prints the oldest first and puts
    // the latest scene next to the error.
    for (auto it = u.scene_stack.rbegin(); it != u.scene_stack.rend(); ++it) {
      std::string t = time_text(*it);
      (*it)["time"] = t;  // the history keeps its times as the report showed them
      history += pad(record::text(*it, "scene"), S + 2) + pad(record::text(*it, "phase"), P + 2) +
                 std::string(T - std::min(T, t.size()), ' ') + t + "\n";
    }
    // Moves the error's time into the time column. With widths 4 and 12 the label is padded to 20,
    // which is where the times above begin.
    header = pad("Time of error: ", S + P + 4) + stamp;
  }

  std::string touch;
  if (u.last_touch_time_exact && u.last_touch_name)
    touch = "\n" + get_timestamp(*u.last_touch_time_exact) + " - " + *u.last_touch_name;

  std::string message = record::text(event, "errorMessage");
  std::string stack = record::text(event, "stackTrace");
  return history + "\n" + header + touch + context + "\n\nError: " + message + stack + "\n";
}

// In debug runs error_counter limits how many errors are answered with true: starting at 2, three
// errors return true and take it to -1, and later ones return false. Without debug the answer is
// true each time.
bool unhandledErrorListener(const Json& event) {
  auto& u = globals().utils;
  std::string report = build_error_report(event);
  // Comes before the debug test, so a report goes out in both kinds of run. The name "errors"
  // selects the error branch of logEvent.
  logEvent("errors", report);
  if (!settings::flag("debug")) return true;
  if (u.console_started && globals().services.console_print) {
    auto& print = globals().services.console_print;
    print("-- RUNTIME ERROR ( " + std::to_string(u.error_counter) + " ) -------------------------------------------",
          "red");
    print(record::text(event, "errorMessage"), "red");
    print(record::text(event, "stackTrace"), "red");
    print("---------------------------------------------------------------", "red");
  }
  if (u.error_counter >= 0) {
    --u.error_counter;
    return true;
  }
  return false;
}

void handleErrors(bool stop) {
  auto& u = globals().utils;
  // The console is started at most once, at the first call, even if that call only stops the
  // listening.
  if (!u.console_started) {
    u.console_started = true;
    if (globals().services.console_start) globals().services.console_start(6);
  }
  auto& bus = platform::input::bus();
  // The old listener goes first, so repeated calls leave at most one; with two, each error would
  // be reported twice.
  if (u.error_listener) {
    bus.remove(u.error_listener);
    u.error_listener = 0;
  }
  if (!stop) u.error_listener = bus.add("unhandledError", [](const Json& ev) { return unhandledErrorListener(ev); });
}

void record_scene(std::string_view scene, std::string_view phase) {
  Json& stack = globals().utils.scene_stack;
  // The history is an array only after enable_scene_info_in_non_fatals; until then, scene changes
  // are ignored.
  if (!stack.is_array()) return;
  stack.insert(stack.begin(),
               Json{{"scene", std::string(scene)}, {"phase", std::string(phase)}, {"time", globals().run_time_ms()}});
  while (stack.size() > kSceneHistory) stack.erase(stack.end() - 1);
}

void enable_scene_info_in_non_fatals() {
  auto& u = globals().utils;
  u.scene_stack = Json::array({{{"scene", "main"}, {"phase", "game_started"}, {"time", globals().run_time_ms()}}});
  // Replaces an earlier observer, so calling this again restarts the history without recording
  // each change twice.
  if (u.scene_observer) platform::scene::remove_observer(u.scene_observer);
  // Operations and show phases not named here leave no entry. For "show", o must be an object,
  // since value() throws on other types.
  u.scene_observer = platform::scene::add_observer([](const std::string& op, const std::string& scene, const Json& o) {
    if (op == "goto") record_scene(scene, "goto");
    // A platform stand-in: the manager tells of a removal only when a loaded scene goes.
    else if (op == "remove") record_scene(scene, "destroy");
    else if (op == "load") record_scene(scene, "load");
    // Shows record the scene the manager reports as current.
    else if (op == "show" && o.value("phase", "") == "will") record_scene(platform::scene::current_name(), "will_show");
    else if (op == "show" && o.value("phase", "") == "did") record_scene(platform::scene::current_name(), "did_show");
  });
}

void enable_touch_info_in_non_fatals() {
  globals().utils.touch_recorder = true;
  platform::display::set_touch_observer([](const platform::display::TouchEvent& e) {
    auto target = e.target.lock();
    if (!target || e.phase.empty()) return;
    auto& u = globals().utils;
    // Guards against looking up the name for every event of a drag. The 1000 ms run from the last
    // recorded touch, not the last repeat: with equal events at 0, 600 and 1200, the second is a
    // repeat and the third is recorded anew.
    bool same = u.last_touch_target.lock() == target && u.last_touch_phase == e.phase && u.last_touch_id == e.id &&
                u.last_touch_time && std::abs(e.time - *u.last_touch_time) <= 1000;
    if (!same) {
      u.last_touch_target = target;
      u.last_touch_phase = e.phase;
      u.last_touch_id = e.id;
      u.last_touch_time = e.time;
      if (u.get_item_name)
        if (auto name = u.get_item_name(*target)) u.last_touch_name = "Touch " + e.phase + ": " + *name;
    }
    // Updated for repeats as well, so the report shows when the latest touch really happened.
    u.last_touch_time_exact = e.time;
  });
}

void enable_dispatch_event_info_in_non_fatals() {
  globals().utils.dispatch_recorder = true;
  // Both dispatchers count: the global bus and every display object's own.
  auto keep = [](std::string_view name) { globals().utils.last_dispatch_event_name = std::string(name); };
  platform::input::set_dispatch_observer(keep);
  platform::display::set_dispatch_observer(keep);
}

}  // namespace utils
