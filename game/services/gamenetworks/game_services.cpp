/*
 * Holds what the game-service backends have in common: kept callbacks, answer events, the checks
 * around a save and the delayed start. A callback enters through keep, its number travels in the
 * event that raise dispatches, and take hands it out once for the receiver to call. A save first
 * passes save_refused and, once the saved game has been read, save_may_write. The callbacks and
 * the hooks sit in function-local statics, so one set of each serves the whole process.
 */
#include "game/services/gamenetworks/game_services.hpp"

#include <cmath>
#include <cstdlib>
#include <map>

#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/state/lib_backup.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"

namespace game_services {
namespace {

struct Kept {
  std::map<std::uint64_t, Callback> callbacks;
  // Starts at 1, because 0 means no callback in keep's result and in Answer.
  std::uint64_t next = 1;
};
Kept& kept() {
  static Kept k;
  return k;
}

}  // namespace

std::uint64_t keep(Callback callback) {
  if (!callback) return 0;
  Kept& k = kept();
  // An answer that never comes leaves its callback behind; the oldest go first.
  if (k.callbacks.size() >= 256) k.callbacks.erase(k.callbacks.begin());
  // Numbers only grow, so the map's first entry is the oldest, and a late answer to a dropped
  // callback finds nothing instead of a newer one.
  const std::uint64_t id = k.next++;
  k.callbacks[id] = std::move(callback);
  return id;
}

Callback take(const Json& event) {
  auto it = event.find("callback");
  // A value stored as a signed int does not count, even a positive one; the event has to carry the
  // uint64_t that keep returned.
  if (it == event.end() || !it->is_number_unsigned()) return {};
  Kept& k = kept();
  auto found = k.callbacks.find(it->get<std::uint64_t>());
  if (found == k.callbacks.end()) return {};
  Callback cb = std::move(found->second);
  // Erased before the caller can run it, so a second event with the same number gets an empty
  // callback.
  k.callbacks.erase(found);
  return cb;
}

void forget_callbacks() { kept().callbacks.clear(); }

std::string as_text(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  if (value.is_number_integer() || value.is_number_unsigned()) return value.dump();
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // A whole double goes out as an integer, 5.0 as "5"; the 1e15 bound keeps the cast within long
    // long and the value exact.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
    return value.dump();
  }
  if (value.is_null()) return "";
  // With the replace handler, invalid UTF-8 becomes a replacement character where dump would
  // otherwise throw.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<double> as_number(const Json& value) {
  if (value.is_number()) {
    const double d = value.get<double>();
    return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
  }
  if (!value.is_string()) return std::nullopt;
  const std::string& s = value.get_ref<const std::string&>();
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  const double d = std::strtod(s.c_str(), &end);
  // The whole text has to be used up: "12abc" stops after 12 and gives nullopt, and so does
  // "1e999", which overflows to infinity.
  if (end != s.c_str() + s.size() || !std::isfinite(d)) return std::nullopt;
  return d;
}

void raise(const Answer& a) {
  Json e = {{"action", a.action}};
  // Unset fields are left out of the event, not sent as null, because receivers such as
  // on_backend_answer test for their presence.
  if (a.status) e["status"] = *a.status ? "true" : "false";
  if (a.real_name) e["real_name"] = as_text(*a.real_name);
  if (a.value) e["value"] = as_text(*a.value);
  if (a.callback) e["callback"] = a.callback;
  platform::input::bus().dispatch(kEvent, std::move(e));
}

double steps_or_one(const Json& steps) { return as_number(steps).value_or(1); }

OpenAnswer::OpenAnswer(bool check, Callback callback, bool silent)
    : action_(check ? "check_load_game" : "load_game"), silent_(silent), callback_(keep(std::move(callback))) {}

void OpenAnswer::fail(std::optional<std::string> why) const {
  // Only a failure changes its action to load_silent; found keeps load_game even for a silent
  // open.
  Answer a{.action = silent_ ? "load_silent" : action_, .status = false, .callback = callback_};
  if (why) a.real_name = *why;
  raise(a);
}

void OpenAnswer::found(const Json& contents, const Json& description) const {
  Answer a{.action = action_, .status = true, .callback = callback_};
  // A null is held back here, since raise would send it as an empty text that still counts as
  // present.
  if (!contents.is_null()) a.real_name = contents;
  if (!description.is_null()) a.value = description;
  raise(a);
}

void OpenAnswer::drop() const { take({{"callback", callback_}}); }

void answer_save(bool silent, bool ok, std::optional<std::string> why) {
  if (silent) return;
  Answer a{.action = "save_game", .status = ok};
  // Kept: the cloud save's answer reads a failure's reason here, to add its network hint.
  if (!ok && why) a.real_name = *why;
  raise(a);
}

std::optional<bool> save_refused(bool connected, bool silent, bool has_arguments) {
  // The connection is tested first, so an unconnected backend returns true even when arguments are
  // missing as well.
  if (!connected) {
    answer_save(silent, false);
    return true;
  }
  if (!has_arguments) return false;
  return std::nullopt;
}

bool save_may_write(const char* module, bool silent, bool read_ok, const std::string& saved_contents,
                    std::optional<std::string> why) {
  if (!read_ok) {
    answer_save(silent, false, std::move(why));
    return false;
  }
  // Only a silent save is held back by the level, and it stops without an event; the debug line is
  // its one trace.
  if (silent && saved_level_is_higher(saved_contents)) {
    debug(module, "silent save skipped: the saved game has a higher level");
    return false;
  }
  return true;
}

void answer_achievements(const Json* list, const char* id_key, const char* steps_key) {
  if (!list || !list->is_array()) return raise({.action = "get_achievements", .status = false});
  Json steps = Json::object();
  for (const Json& a : *list) {
    if (!a.is_object() || !a.contains(id_key) || !a[id_key].is_string()) continue;
    auto s = a.find(steps_key);
    if (s == a.end() || !s->is_number()) continue;
    // A repeated id keeps the steps of its last record; an empty list still succeeds, with "{}" as
    // its text.
    steps[a[id_key].get<std::string>()] = *s;
  }
  raise({.action = "get_achievements", .status = true, .real_name = steps.dump()});
}

void Backend::load() {
  if (loaded_) return;
  // Set before load_plugin, so a load() made from inside it returns at once.
  loaded_ = true;
  load_plugin();
  start_autoinit();
}

void Backend::start_autoinit() {
  if (autoinit_timer) return;
  autoinit_timer = platform::anim::timers().perform_with_delay(kAutoInitMs, [this](platform::anim::TimerEvent&) {
    // The handle is cleared before init runs, so init can schedule another start through
    // start_autoinit.
    autoinit_timer = {};
    init();
  });
}

void Backend::reset_state() {
  // A start still pending is cancelled, or its timer would call init on the backend after the
  // reset.
  autoinit_timer.cancel();
  autoinit_timer = {};
  initialized = initializing = false;
  loaded_ = false;
}

bool saved_level_is_higher(const std::string& content) {
  if (content.empty()) return false;
  // Content that cannot be read, or that has no numeric level, counts as not higher and so does
  // not hold back a silent save.
  auto info = lib_backup::get_info({.data = Json(content), .encoded = true});
  if (!info || !info->is_object()) return false;
  auto it = info->find("level");
  if (it == info->end() || !it->is_number()) return false;
  // Strictly lower: a player at level 12 may save over a level 12 game, but not over level 13.
  return lib_stats::level(true) < it->get<double>();
}

Hooks& hooks() {
  static Hooks h;
  return h;
}

std::vector<std::string> empty_hooks() {
  const Hooks& h = hooks();
  std::vector<std::string> empty;
  if (!h.show_achievements) empty.push_back("show_achievements");
  if (!h.check_show_achievement) empty.push_back("check_show_achievement");
  if (!h.leave_app) empty.push_back("leave_app");
  return empty;
}

std::string web_site() {
  const std::string host = settings::text("web_host");
  return host.empty() ? "" : "https://" + host;
}

std::string text(const std::string& key, const std::string& fallback) {
  const Json& lang = globals().curr_lang;
  // A missing language table, key or text field leads to the fallback; a text that is present but
  // empty is returned as it is.
  if (!lang.is_object()) return fallback;
  auto it = lang.find(key);
  if (it == lang.end() || !it->is_object()) return fallback;
  auto t = it->find("text");
  return t != it->end() && t->is_string() ? t->get<std::string>() : fallback;
}

void warn(const char* module, const std::string& message) { platform::log::debug(module, "WARNING: " + message); }

void debug(const char* module, const std::string& message) {
  if (settings::flag("debug")) platform::log::debug(module, message);
}

}  // namespace game_services
