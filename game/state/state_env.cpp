/*
 * Gives the game-state code one place to reach settings, constants, session, files, clock, chance
 * and scenes. Most calls pass straight to the core or platform modules. Those for time, random
 * numbers and event logging look first for a hook, so their behaviour can be replaced until reset
 * clears the hooks.
 */
#include "game/state/state_env.hpp"

#include <chrono>
#include <array>
#include <random>

#include "game/core/constants.hpp"
#include "game/core/globals.hpp"
#include "game/core/languages.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "platform/fs/fs.hpp"
#include "platform/text/codec.hpp"
#include "platform/log/log.hpp"
#include "platform/native/native.hpp"
#include "platform/scene/scene.hpp"
#include "platform/math/random.hpp"

namespace state_env {

namespace {

struct Local {
  std::vector<std::pair<std::string, Json>> events;
  Hooks hooks;
  Interface iface;
  bool unsaved_told = false;
};

Local& local() {
  static Local l;
  return l;
}

}  // namespace

Hooks& hooks() { return local().hooks; }
Interface& interface() { return local().iface; }

// The members are assigned in place, so references from hooks() and interface() stay valid but
// show empty values.
void reset() {
  Local& l = local();
  l.events.clear();
  l.hooks = Hooks{};
  l.iface = Interface{};
  l.unsaved_told = false;
}

void report_error(const std::string& message) {
  platform::log::debug("STATE", "ERROR: " + message);
  utils::unhandledErrorListener({{"errorMessage", message}, {"stackTrace", ""}});
}

void warn_progress_unsaved() {
  Local& l = local();
  // The player is told once; later calls do nothing until reset clears the flag.
  if (l.unsaved_told) return;
  l.unsaved_told = true;
  platform::log::debug("STATE", std::string("WARNING: the player is told: ") + kUnsavedMessage);
  platform::native::show_alert("", languages::text("save_unsaved", kUnsavedMessage),
                               {languages::text("native_ok", "OK")}, nullptr);
}

const Json* setting(std::string_view key) { return settings::get(key); }

// A missing setting or one that is not a boolean counts as false; the number 1 does not count as
// true.
bool setting_flag(std::string_view key) {
  const Json* v = setting(key);
  return v && v->is_boolean() && v->get<bool>();
}

void set_setting(std::string_view key, Json value) { settings::set(key, std::move(value)); }

const Json* constant(std::string_view key) { return constants::get(key); }

double constant_number(std::string_view key, double fallback) {
  const Json* v = constant(key);
  return v && v->is_number() ? v->get<double>() : fallback;
}

void set_constant(std::string_view key, Json value) {
  constants::table();
  globals().constants[std::string(key)] = std::move(value);
}

Json& session() {
  Json& s = globals().session;
  // Anything but an object is replaced, so callers can index the result by key at once.
  if (!s.is_object()) s = Json::object();
  return s;
}

std::string session_file_name() { return settings::text("session_data_file", "session.dat"); }

bool save_session() {
  utils::saveSession();
  return true;
}

bool save_table(const Json& table, std::string_view name) { return utils::saveTable(table, name); }

std::optional<Json> load_table(std::string_view name, utils::Shape shape) {
  return utils::loadTable(name, platform::fs::Folder::Documents, shape);
}

bool delete_table(std::string_view name) {
  // A file that does not exist counts as deleted, so deleting twice still succeeds.
  if (!platform::fs::exists(name, platform::fs::Folder::Documents)) return true;
  return platform::fs::remove(name, platform::fs::Folder::Documents);
}

void log_event(std::string_view name, const Json& params) {
  auto& ev = local().events;
  ev.emplace_back(std::string(name), params);
  // Keeps the latest 256 events; the 257th pushes out the oldest.
  if (ev.size() > 256) ev.erase(ev.begin());
  // A hook takes the place of the normal logging, while the list above is filled either way.
  if (hooks().log_event) hooks().log_event(name, params);
  else utils::logEvent(std::string(name), params);
}

const std::vector<std::pair<std::string, Json>>& logged_events() { return local().events; }

// Epoch seconds from the first source present: the hook, then the clock in globals, then the
// system clock.
std::int64_t now() {
  if (hooks().now) return hooks().now();
  if (globals().now_seconds) return globals().now_seconds();
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

double active_minutes() {
  if (hooks().active_minutes) return hooks().active_minutes();
  auto& f = globals().utils.get_active_time;
  return f ? f("minutes") : 0;
}

int random_int(int low, int high, std::mt19937& from) {
  // The standard distribution requires low <= high, so a reversed range gives `low` before the
  // hook or the generator is asked. Both ends can be drawn.
  if (high < low) return low;
  if (hooks().random_int) return hooks().random_int(low, high);
  return std::uniform_int_distribution<int>(low, high)(from);
}

std::string scene_name() { return platform::scene::current_name(); }
std::string overlay_name() { return platform::scene::overlay_name(); }

// Invalid UTF-8 is written as the replacement character; the library's default would throw, and
// one bad string would stop the whole dump.
std::string dump(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::optional<Json> parse(std::string_view text) { return record::parse(text); }

std::string base64_encode(std::string_view bytes) { return platform::text::base64_encode(bytes); }

std::optional<std::string> base64_decode(std::string_view text) { return platform::text::base64_decode(text); }

}  // namespace state_env
