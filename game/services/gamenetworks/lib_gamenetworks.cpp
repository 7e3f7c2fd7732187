/*
 * Sends the game's calls to the one backend picked in load, and turns the answers that come back
 * on the event bus into game state in handle_answer. A request only looks up the store's id and
 * passes it on; progress and completion are written when an answer arrives. Failed calls collect
 * in a buffer that is saved to disk and replayed through the same public functions once an answer
 * finds the facade signed in. Both directions share the State behind st(), which load fills and
 * reset replaces.
 */
#include "game/services/gamenetworks/lib_gamenetworks.hpp"

#include "game/core/record.hpp"

#include <algorithm>
#include <map>

#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/services/gamenetworks/gamenetworks_cloud.hpp"
#include "game/services/gamenetworks/lib_gpgs_local.hpp"
#include "game/services/gamenetworks/lib_gpgs_v3.hpp"
#include "game/services/gamenetworks/lib_icloud.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/scene/scene.hpp"

namespace lib_gamenetworks {
namespace {

namespace gs = game_services;
namespace scene = platform::scene;

// is_initialized follows the answers, while the backend is asked for the live connection, so the
// two can differ for a time.
struct State {
  bool loaded = false;
  bool is_initialized = false;
  gs::Backend* backend = nullptr;
  Json achievements, events, leaderboards;  // null when absent
  Json buffer = Json::object();
  bool buffer_read = false;
  // Set while flush_local_buffer runs, so that an answer raised inside a replayed call does not
  // start a second flush.
  bool flushing = false;
  platform::input::ListenerId listener = 0;
  std::vector<std::string> calls;
  // Totals of what was asked for, whether or not it was sent. std::less<> lets find take a
  // string_view without building a string.
  std::map<std::string, double, std::less<>> asked_achievements, asked_events;
};
State& st() {
  static State s;
  return s;
}

void networks_debug(const std::string& m) { gs::debug("LIB_GAMENETWORKS", m); }
void networks_warn(const std::string& m) { gs::warn("LIB_GAMENETWORKS", m); }

void note(std::string what) {
  auto& c = st().calls;
  // Keeps the journal bounded: at 200 entries the oldest 100 go before the new one is added,
  // leaving 101.
  if (c.size() >= 200) c.erase(c.begin(), c.begin() + 100);
  c.push_back(std::move(what));
}

bool gpgs_build() { return settings::flag("is_gpgs_platform"); }
bool local_services() { return settings::flag("local_game_services"); }
// The platform name is also the key under which each settings entry holds its id, so an entry can
// carry one id per store.
std::string store() { return settings::text("targetPlatform"); }

// The entry's id with the store of this build, "" when it has none.
std::string service_id(const Json& entry) {
  if (!entry.is_object()) return "";
  auto it = entry.find(store());
  if (it == entry.end()) return "";
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number()) return gs::as_text(*it);
  return "";
}

// Null covers an absent table, an unknown id and a malformed entry alike. The pointer leads into
// the table itself and holds only while that table is unchanged.
const Json* entry_of(const Json& table, std::string_view id) {
  if (!table.is_object()) return nullptr;
  auto it = table.find(id);
  return it != table.end() && it->is_object() ? &*it : nullptr;
}

// The settings table, keeping only achievements whose max_steps is a number
// of at least 1: without it no progress can be counted.
// Mended: an entry without max_steps is left out with a line instead of failing on every answer for it.
Json read_achievements() {
  const Json* t = settings::get("achievements");
  if (!t) return nullptr;
  if (!t->is_object()) {
    networks_warn("the setting achievements is not a table");
    return nullptr;
  }
  Json out = Json::object();
  for (auto& [id, e] : t->items()) {
    // contains comes first because reading a missing key of a const object with [] is undefined.
    // Later code reads max_steps without a check and relies on this filter.
    const Json* max = e.is_object() && e.contains("max_steps") ? &e["max_steps"] : nullptr;
    if (!max || !max->is_number() || max->get<double>() < 1) {
      networks_warn("achievement " + id + " has no max_steps of at least 1; its progress is not counted");
      continue;
    }
    out[id] = e;
  }
  return out;
}

// Only the table as a whole is checked here; single entries are checked by entry_of and service_id
// when they are used.
Json read_table(const char* key) {
  const Json* t = settings::get(key);
  if (!t) return nullptr;
  if (!t->is_object()) {
    networks_debug(std::string("WARNING: the setting ") + key + " is not a table");
    return nullptr;
  }
  return *t;
}

// Missing or non-numeric data counts as 0, so the first increment starts from there.
double progress(const std::string& id) {
  const Json v = lib_stats::get_game_data(id, true);
  return v.is_number() ? v.get<double>() : 0;
}

bool completed(const std::string& id) { return lib_stats::get_game_data(id + "_completed", true) == true; }

// Replaces a session that is not an object, because value() throws on any other non-object type,
// null included.
Json& session_record() {
  Json& s = globals().session;
  if (!s.is_object()) s = Json::object();
  return s;
}

// Tells the open screen that a sign-in failed: the overlay when it has the
// function, else the current scene.
void call_signin_cancelled() {
  if (auto* o = scene::get_scene(scene::overlay_name()); o && o->has_function("signin_cancelled")) {
    o->call("signin_cancelled");
    return;
  }
  if (auto* c = scene::current(); c && c->has_function("signin_cancelled")) c->call("signin_cancelled");
}

// Callers test completed() first, as nothing here looks for duplicates in the session list. The
// "_completed" flag set below is what stops a later answer from completing the same id again.
void complete_achievement(const std::string& id) {
  Json& s = session_record();
  if (!s.contains("achievements_completed") || !s["achievements_completed"].is_array())
    s["achievements_completed"] = Json::array();
  s["achievements_completed"].push_back(id);
  utils::saveSession();
  if (auto& check = gs::hooks().check_show_achievement) check();
  lib_stats::set_game_data(id + "_completed", true, true);
  // An achievement without an id for this store is still completed; just the logged event is left
  // out.
  const std::string sid = service_id(entry_of(st().achievements, id) ? *entry_of(st().achievements, id) : Json());
  if (!sid.empty()) utils::logEvent("unlock_achievement", {{"achievement_id", {{"value", sid}, {"kind", "string"}}}});
  else networks_debug("ACHIEVEMENT ID NOT FOUND: " + id);
}

void on_increment_answer(const std::string& id, double steps) {
  const Json* e = entry_of(st().achievements, id);
  if (!e) return;
  const double max = (*e)["max_steps"].get<double>();
  const double current = progress(id);
  // With max_steps 10, progress 8 and 5 steps, 13 is clamped to 10, stored, and the achievement
  // completes. At progress 10 nothing is stored again, but next is still 10, so a completion that
  // was not yet recorded is made up for.
  const double next = std::clamp(current + steps, 0.0, max);
  if (current < max) lib_stats::set_game_data(id, next, true);
  if (next >= max && !completed(id)) complete_achievement(id);
}

// --- the local buffer -------------------------------------------------------------

void read_buffer() {
  State& s = st();
  // Set before the file is tried, so a missing or malformed file is not read again on every
  // answer.
  s.buffer_read = true;
  s.buffer = Json::object();
  if (local_services()) return;
  auto t = utils::loadTable(kLocalBuffer);
  if (!t) return;
  if (!t->is_object()) {
    networks_warn(std::string() + kLocalBuffer + " is not a table; starting an empty buffer");
    return;
  }
  s.buffer = std::move(*t);
}

// Keeps one entry per kind and id, so repeated failures merge. Increments add up: 3 buffered and 2
// more failed make 5. Scores keep the highest: with 50 buffered, a failed 40 leaves 50 and a
// failed 60 replaces it. A new entry starts from 0 in both cases.
void add_to_local_buffer(const std::string& kind, const std::string& id, const std::string& action,
                         std::optional<double> value) {
  if (local_services() || id.empty()) return;
  State& s = st();
  if (!s.buffer[kind].is_object()) s.buffer[kind] = Json::object();
  Json& entry = s.buffer[kind][id];
  if (!entry.is_object()) entry = Json::object();
  entry["action"] = action;
  if (value) {
    if (!entry.contains("value") || !entry["value"].is_number()) {
      if (entry.contains("value")) networks_warn("buffered value of " + id + " was not a number; counting from 0");
      entry["value"] = 0;
    }
    const double stored = entry["value"].get<double>();
    if (action == "increment") entry["value"] = stored + *value;
    else if (action == "submit_score" && stored <= *value) entry["value"] = *value;
  }
  // Written after each change, so that waiting calls outlive the process.
  utils::saveTable(s.buffer, kLocalBuffer);
}

// Looks inside each kind, because a kind whose object holds no entries has nothing to send.
bool buffer_empty() {
  for (auto& [kind, entries] : st().buffer.items())
    if (entries.is_object() && !entries.empty()) return false;
  return true;
}

std::optional<double> number_of(const Json& e, const char* key) {
  auto it = e.find(key);
  return it == e.end() ? std::nullopt : gs::as_number(*it);
}

// Works in three steps: sign-in state first, then the result of the call, then the replay of
// buffered calls and the fetch of achievements, which depend on the first two. The status is text;
// anything other than "true" or "false" is neither ok nor failed and passes most branches by.
void handle_answer(const Json& e) {
  State& s = st();
  const std::string action = e.value("action", "");
  const std::string status = e.value("status", "");
  const std::string real_name = e.contains("real_name") ? gs::as_text(e["real_name"]) : "";
  const bool ok = status == "true", failed = status == "false";
  bool had_callback = false;

  // Sign-in state.
  if (action == "initialized" && ok) {
    // Signs in silently only when the session says so. A failed sign-in stores false below, which
    // stops this attempt on later starts while the value stands.
    if (session_record().value("gpgs", false) == true && !is_connected() && gpgs_build()) signin();
  } else if ((action == "signin" || action == "user_signin") && (ok || failed)) {
    auto cb = gs::take(e);
    had_callback = static_cast<bool>(cb);
    // Updated before the callback runs, so that a callback asking is_initialized sees the new
    // state.
    s.is_initialized = ok;
    if (failed) {
      session_record()["gpgs"] = false;
      utils::saveSession();
      call_signin_cancelled();
    }
    if (cb) cb(ok);
  } else if ((action == "signout" || action == "user_signout") && ok) {
    s.is_initialized = false;
    if (auto cb = gs::take(e)) cb(true);
  }

  // Has to come before the branches below: read_buffer replaces the whole buffer and would wipe
  // out an entry added earlier.
  if (!s.buffer_read) read_buffer();

  // Call results.
  if (failed && action == "unlock_achievement") {
    // A failed call also counts as a lost sign-in. Were this left true, the check at the end would
    // send the entry just buffered straight out again.
    s.is_initialized = false;
    add_to_local_buffer("achievement", real_name, "unlock", std::nullopt);
  } else if (failed && action == "increment_achievement") {
    s.is_initialized = false;
    add_to_local_buffer("achievement", real_name, "increment", number_of(e, "value"));
  } else if (failed && action == "submit_event") {
    s.is_initialized = false;
    add_to_local_buffer("event", real_name, "increment", number_of(e, "value"));
  } else if (failed && action == "set_high_score") {
    s.is_initialized = false;
    add_to_local_buffer("leaderboard", real_name, "submit_score", number_of(e, "value"));
  } else if (ok && action == "increment_achievement") {
    // Progress moves only here, on the successful answer, by the number of steps the answer
    // carries.
    if (auto steps = number_of(e, "value")) on_increment_answer(real_name, *steps);
  } else if (ok && action == "get_achievements") {
    // For this action real_name holds the JSON text of all step counts, not an id.
    set_local_achievement(real_name);
  } else if (action == "save_game" || action == "load_game" || action == "load_silent" ||
             action == "check_load_game") {
    // Passed on whatever the status, so the cloud half deals with failures itself.
    cloud::on_backend_answer(e);
  }

  // Buffered calls go out before achievements are fetched, and the fetch is skipped while anything
  // is still buffered, because set_local_achievement puts the service's counts over the local
  // ones. A sign-in that had a callback waiting does not start the fetch.
  if (!buffer_empty() && s.is_initialized) flush_local_buffer();
  if ((action == "signin" || action == "user_signin") && ok && buffer_empty() && s.is_initialized && !had_callback)
    get_achievements();
}

}  // namespace

void load() {
  State& s = st();
  if (s.loaded) return;
  s.loaded = true;
  s.backend = nullptr;
  if (gpgs_build()) {
    // The local setting matters only on a gpgs build; an "itunes" build gets lib_icloud even when
    // it is set.
    if (local_services()) s.backend = &lib_gpgs_local::load();
    else s.backend = &lib_gpgs_v3::load();
  } else if (store() == "itunes") {
    s.backend = &lib_icloud::load();
  } else {
    networks_debug("INFO: no game-services backend for this build");
  }
  s.achievements = read_achievements();
  s.events = read_table("events");
  s.leaderboards = read_table("leaderboards");
  s.listener = platform::input::bus().add(gs::kEvent, [](const Json& e) {
    handle_answer(e);
    return false;
  });
  cloud::start();
}

bool loaded() { return st().loaded; }
gs::Backend* backend() { return st().backend; }
std::string backend_name() { return st().backend ? st().backend->name() : ""; }
bool is_initialized() { return st().is_initialized; }

bool is_connected() {
  State& s = st();
  if (gpgs_build()) return s.backend && s.backend->is_connected();
  if (store() == "itunes") return session_record().value("icloud_connected", false) == true && lib_icloud::is_connected();
  return false;
}

void signin() {
  note("signin");
  if (gpgs_build() && st().backend) st().backend->login(false, {});
}

// On a build without sign-in the callback is discarded without being called, so a caller must not
// depend on hearing back.
void user_signin(Callback callback) {
  note("user_signin");
  if (gpgs_build() && st().backend) st().backend->login(true, std::move(callback));
  else networks_debug("user_signin: no sign-in on this build");
}

void signout(Callback callback) {
  note("signout");
  if (gpgs_build() && st().backend) st().backend->logout(false, std::move(callback));
}
void user_signout(Callback callback) { signout(std::move(callback)); }

void show_achievements() {
  note("show_achievements");
  if (!st().achievements.is_object()) return;
  if (gpgs_build() && st().backend) st().backend->show_achievements();
}

void unlock_achievement(std::string_view id) {
  note("unlock:" + std::string(id));
  const Json* e = entry_of(st().achievements, id);
  const std::string sid = e ? service_id(*e) : "";
  if (sid.empty()) {
    networks_debug("unlock_achievement: no entry or service id for " + std::string(id));
    return;
  }
  // Both ids are passed: the service knows the first, and answers return the second, which the
  // buffer and the game data are keyed by.
  if (gpgs_build() && st().backend) st().backend->unlock_achievement(sid, std::string(id));
}

void increment_achievement(std::string_view id, const Json& steps) {
  note("achievement:" + std::string(id));
  // Only a JSON number passes; the text "5" is refused like a missing value.
  const auto n = steps.is_number() ? gs::as_number(steps) : std::nullopt;
  if (!n || *n < 1) {
    networks_debug("Increment should be larger than 0, achievement : " + std::string(id));
    return;
  }
  // Counted before the id and the maximum are checked, so the record shows calls that were then
  // not sent as well.
  st().asked_achievements[std::string(id)] += *n;
  const Json* e = entry_of(st().achievements, id);
  const std::string sid = e ? service_id(*e) : "";
  if (sid.empty()) {
    networks_debug("increment_achievement: no entry or service id for " + std::string(id));
    return;
  }
  // With max_steps 100 the limit is about 110, so progress clamped at 100 still sends and 120 does
  // not. Counts above the maximum can come from set_local_achievement, which stores the service's
  // number unclamped.
  if ((*e)["max_steps"].get<double>() * ach_max_factor < progress(std::string(id))) {
    networks_debug("increment_achievement : max steps reached! NOT sending to game network!");
    return;
  }
  if (gpgs_build() && st().backend) st().backend->increment_achievement(sid, *n, std::string(id));
}

void set_local_achievement(const std::string& text) {
  State& s = st();
  if (!s.achievements.is_object() || !gpgs_build()) return;
  // Text that does not parse becomes null and ends in the same warning as JSON of the wrong type.
  const Json parsed = record::parse(text).value_or(Json());
  if (!parsed.is_object()) {
    networks_warn("fetched achievements are not a JSON object");
    return;
  }
  // Goes through the game's table and not the fetched one, so service ids the game does not know
  // are ignored, and achievements the service does not mention keep their progress.
  for (auto& [id, e] : s.achievements.items()) {
    const std::string sid = service_id(e);
    if (sid.empty()) continue;
    auto it = parsed.find(sid);
    if (it == parsed.end() || !it->is_number()) continue;
    const double steps = it->get<double>();
    // Replaces the local count and does not add to it: local 8 and fetched 5 give 5. A
    // "_completed" flag already set is not taken back.
    lib_stats::set_game_data(id, steps, true);
    if (steps >= e["max_steps"].get<double>() && !completed(id)) complete_achievement(id);
  }
}

void get_achievements() {
  note("get_achievements");
  if (gpgs_build() && st().backend) st().backend->load_achievements(true);
}

// Events have no local progress and no maximum; of their answers only a failed one has an effect,
// by buffering the count.
void submit_event(std::string_view id, const Json& count) {
  note("event:" + std::string(id));
  const auto n = count.is_number() ? gs::as_number(count) : std::nullopt;
  if (!n || *n < 1) return;
  st().asked_events[std::string(id)] += *n;
  const Json* e = entry_of(st().events, id);
  const std::string sid = e ? service_id(*e) : "";
  if (sid.empty()) {
    networks_debug("submit_event: no entry or service id for " + std::string(id));
    return;
  }
  if (gpgs_build() && st().backend) st().backend->submit_event(sid, *n, std::string(id));
}

void show_leaderboards() {
  note("show_leaderboards");
  if (!st().leaderboards.is_object()) return;
  if (gpgs_build() && st().backend) st().backend->show_leaderboard("");
}

void show_leaderboard(std::string_view id) {
  note("show_leaderboard:" + std::string(id));
  const Json* e = entry_of(st().leaderboards, id);
  if (!e || service_id(*e).empty()) return;
  if (gpgs_build() && st().backend) st().backend->show_leaderboard(service_id(*e));
}

bool submit_score(std::string_view id, const Json& score) {
  const auto n = score.is_number() ? gs::as_number(score) : std::nullopt;
  // A score that is not a number or is below 1 counts as handled, and is not journaled either.
  // False is kept for a leaderboard that cannot be resolved when the table exists.
  if (!n || *n < 1) return true;
  note("submit_score:" + std::string(id) + ":" + gs::as_text(*n));
  if (!st().leaderboards.is_object()) return true;
  const Json* e = entry_of(st().leaderboards, id);
  const std::string sid = e ? service_id(*e) : "";
  if (sid.empty()) return false;
  if (gpgs_build() && st().backend) st().backend->submit_leaderboard_score(sid, *n, std::string(id));
  return true;
}

void flush_local_buffer() {
  State& s = st();
  if (local_services() || s.flushing) return;
  s.flushing = true;
  // Each entry leaves the buffer before it is sent, so a failure answered
  // inside the call starts a fresh entry.
  Json taken = std::move(s.buffer);
  s.buffer = Json::object();
  for (auto& [kind, entries] : taken.items()) {
    if (!entries.is_object()) continue;
    for (auto& [id, entry] : entries.items()) {
      if (!entry.is_object()) continue;
      const std::string action = entry.value("action", "");
      const auto value = number_of(entry, "value");
      // Replaying through the public functions checks ids and limits afresh. An entry they turn
      // down is not put back; only a failed answer buffers it again.
      if (kind == "achievement" && action == "unlock") unlock_achievement(id);
      else if (kind == "achievement" && action == "increment" && value) increment_achievement(id, *value);
      else if (kind == "event" && action == "increment" && value) submit_event(id, *value);
      else if (kind == "leaderboard" && action == "submit_score" && value) submit_score(id, *value);
      else networks_debug("dropped a buffered call without its value: " + kind + " " + id);
    }
  }
  // What is left now is just what failed again during the loop, so this save clears the delivered
  // entries from the file. Failures answered later save themselves in add_to_local_buffer.
  utils::saveTable(s.buffer, kLocalBuffer);
  s.flushing = false;
}

const Json& local_buffer() { return st().buffer; }

const std::vector<std::string>& calls() { return st().calls; }

double recorded_achievement(std::string_view id) {
  auto it = st().asked_achievements.find(id);
  return it == st().asked_achievements.end() ? 0 : it->second;
}

double recorded_event(std::string_view id) {
  auto it = st().asked_events.find(id);
  return it == st().asked_events.end() ? 0 : it->second;
}

namespace cloud {
// These three hand the cloud half the journal and build checks, which are otherwise private to
// this source file.
void note_call(std::string what) { note(std::move(what)); }
bool gpgs() { return gpgs_build(); }
bool local() { return local_services(); }
}  // namespace cloud

void reset() {
  State& s = st();
  // The listener has to go while s still holds its id, which the fresh State below forgets.
  if (s.listener) platform::input::bus().remove(s.listener);
  cloud::stop();
  s = State{};
  lib_gpgs_local::reset();
  lib_gpgs_v3::reset();
  lib_icloud::reset();
  gs::forget_callbacks();
}

}  // namespace lib_gamenetworks
