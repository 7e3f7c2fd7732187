/*
 * Plays four game service backends in memory. Each method notes its call, then works out the
 * outcome from its config and, where the backend has a sign-in, from connected_. Answers go to the
 * listener, or to the event bus, before the method returns. load_config() lays one section of a
 * shared JSON file over the config, and saves write into that same config, so a later open or
 * fetch finds them until reset() puts the defaults back.
 */
#include "platform/plugins/game_services.hpp"

#include <cmath>

#include "platform/fs/fs.hpp"
#include "platform/text/json_file.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/text/json.hpp"

namespace platform::plugins {

using Json = nlohmann::json;

namespace {

constexpr const char* kServicesConfigFile = "game_services.json";
constexpr std::size_t kMaxCalls = 500;

void line(const std::string& message) { log::debug("game_services", message); }

// Copies `key` of `from` into `to` when it has the type of `to`; a value of
// another type is named and ignored.
template <typename T>
void take(const Json& from, const char* key, T& to, std::string_view section) {
  // A missing key leaves the target at its present value, so a section need only name what it
  // changes.
  auto it = from.find(key);
  if (it == from.end()) return;
  bool fits = false;
  // The type must match exactly: for an int target 3 is taken, while 3.0 is a floating-point
  // number in JSON terms and is refused with the warning.
  if constexpr (std::is_same_v<T, bool>) fits = it->is_boolean();
  else if constexpr (std::is_same_v<T, std::string>) fits = it->is_string();
  else if constexpr (std::is_same_v<T, int>) fits = it->is_number_integer();
  if (!fits) {
    line("WARNING: " + std::string(kServicesConfigFile) + ": " + std::string(section) + "." + key + " has the wrong type");
    return;
  }
  to = it->get<T>();
}
void take_json(const Json& from, const char* key, Json& to, bool array, std::string_view section) {
  auto it = from.find(key);
  if (it == from.end()) return;
  // The flag says which shape is wanted, array or object. A fitting value replaces the old table
  // as a whole; entries are not merged.
  if (array ? !it->is_array() : !it->is_object()) {
    line("WARNING: " + std::string(kServicesConfigFile) + ": " + std::string(section) + "." + key + " has the wrong type");
    return;
  }
  to = *it;
}

std::string text_of(const Json& v) {
  // A text comes back without quotes and null as an empty text. Other values become their JSON
  // text, so the number 5 gives "5" and an object its serialized form.
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return "";
  return v.dump();
}

// A saved game of a snapshot table, or null.
const Json* snapshot(const Json& table, const std::string& name) {
  // The pointer leads into the table itself, so use it before that entry is replaced or erased. An
  // entry that is not an object counts as missing. CloudRecords looks up its records the same way.
  auto it = table.find(name);
  return it != table.end() && it->is_object() ? &*it : nullptr;
}

void raise_gpgs(Json event) { input::bus().dispatch("gpgs_event", std::move(event)); }

}  // namespace

int RecordingPlugin::count(std::string_view op) const {
  // Counts only calls still in the log, so the number can fall once note() has dropped old
  // entries.
  int n = 0;
  for (const auto& c : calls_)
    if (c.op == op) ++n;
  return n;
}

Json RecordingPlugin::last(std::string_view op) const {
  // Searches from the newest call back. Null means no such call is in the log, as note() turns
  // null params into an empty object.
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
    if (it->op == op) return it->args;
  return nullptr;
}

void RecordingPlugin::note(std::string op, Json params) {
  // Drops the older half at once instead of one entry per call. With 500 calls logged, the next
  // one erases 250 and leaves 251 after the append.
  if (calls_.size() >= kMaxCalls) calls_.erase(calls_.begin(), calls_.begin() + kMaxCalls / 2);
  calls_.push_back({"", std::move(op), params.is_null() ? Json::object() : std::move(params)});
}

Json game_services_config(std::string_view section) {
  // The file is read anew on each call, so a changed file takes effect at the next load_config().
  // Null stands for no usable file, no such section, or a section that is not an object.
  auto file = text::read_json_file(kServicesConfigFile, fs::Folder::Documents, text::JsonShape::Object, "GAME_SERVICES");
  if (!file.value) return nullptr;
  const auto parsed = std::move(file.value);
  auto it = parsed->find(section);
  if (it == parsed->end()) return nullptr;
  if (!it->is_object()) {
    line("WARNING: " + std::string(kServicesConfigFile) + ": " + std::string(section) + " is not an object");
    return nullptr;
  }
  return *it;
}

// --- GpgsPlugin -----------------------------------------------------------------

bool GpgsPlugin::load_config() {
  // Without a section the config stays untouched and the result is false. True means only that the
  // section was found; single fields may still have been refused with a warning.
  Json c = game_services_config("gpgs");
  if (c.is_null()) return false;
  take(c, "present", config.present, "gpgs");
  take(c, "init", config.init, "gpgs");
  take(c, "available", config.available, "gpgs");
  take(c, "unavailable_error", config.unavailable_error, "gpgs");
  take(c, "sign_in", config.sign_in, "gpgs");
  take(c, "calls", config.calls, "gpgs");
  take_json(c, "achievements", config.achievements, true, "gpgs");
  take(c, "network_failure", config.network_failure, "gpgs");
  take_json(c, "snapshots", config.snapshots, false, "gpgs");
  return true;
}

void GpgsPlugin::init() {
  note("init");
  // Two events go out in this order, availability first. They are decided apart: with available
  // false and init "success", listeners hear an availability error and then a successful init.
  raise_gpgs({{"action", "availability"},
              {"status", config.available ? "success" : "error"},
              {"info", config.available ? "" : config.unavailable_error}});
  raise_gpgs({{"action", "init"}, {"status", config.init == "success" ? "success" : "error"}});
}

void GpgsPlugin::set_debug_mode(bool on) { note("SetDebugMode", {{"on", on}}); }

void GpgsPlugin::sign_in(const Json& params) {
  note("sign_in", params);
  // params must be an object, as value() throws on other JSON types, null included.
  const bool silent = params.value("silent", false);
  const std::string mode = silent ? "silent" : "user";
  // A silent sign-in never shows the account picker, so it cannot be cancelled.
  if (config.sign_in == "success") {
    // Set before the event goes out, so a handler can make signed-in calls at once. The failing
    // branches leave connected_ alone, so an earlier sign-in survives a failed new one.
    connected_ = true;
    raise_gpgs({{"action", "sign_in"}, {"status", "success"}, {"mode", mode}});
  } else if (config.sign_in == "cancel" && !silent) {
    raise_gpgs({{"action", "sign_in"}, {"status", "error"}, {"mode", mode}, {"info", "SIGN_IN_CANCELLED"}});
  } else {
    // Also reached by a silent attempt under "cancel": silent gives SIGN_IN_REQUIRED where a user
    // sign-in gives SIGN_IN_CANCELLED.
    raise_gpgs({{"action", "sign_in"}, {"status", "error"}, {"mode", mode}, {"info", "SIGN_IN_REQUIRED"}});
  }
}

void GpgsPlugin::sign_out(const Json& params) {
  note("sign_out", params);
  // The old value decides the status, so it is read before the flag is cleared; a second sign-out
  // in a row reports an error.
  const bool was = connected_;
  connected_ = false;
  raise_gpgs({{"action", "sign_out"}, {"status", was ? "success" : "error"}});
}

void GpgsPlugin::leaderboards_show(const Json& params) { note("leaderboards_show", params); }
void GpgsPlugin::achievements_show() { note("achievements_show"); }
void GpgsPlugin::snapshots_show(const Json& params) { note("snapshots_show", params); }

void GpgsPlugin::call_answer(const char* action, std::string_view mode, const PluginListener& listener) {
  if (!listener) return;
  // Shared by submit, increment and unlock. Success needs both a sign-in and a config that lets
  // calls succeed; the info text is the same whichever is lacking.
  const bool ok = connected_ && config.calls == "success";
  listener({{"action", action}, {"mode", mode}, {"status", ok ? "success" : "error"}, {"info", ok ? "" : "call failed"}});
}

void GpgsPlugin::leaderboards_submit(const Json& params, const PluginListener& listener) {
  note("leaderboards_submit", params);
  call_answer("leaderboards", "submit", listener);
}

void GpgsPlugin::achievements_increment(const Json& params, const PluginListener& listener) {
  note("achievements_increment", params);
  call_answer("achievements", "increment", listener);
}

void GpgsPlugin::achievements_unlock(const Json& params, const PluginListener& listener) {
  note("achievements_unlock", params);
  call_answer("achievements", "unlock", listener);
}

void GpgsPlugin::achievements_load(const Json& params, const PluginListener& listener) {
  note("achievements_load", params);
  if (!listener) return;
  // The same condition as in call_answer(), written out here because a success must also carry the
  // achievements from the config.
  if (!connected_ || config.calls != "success") {
    listener({{"action", "achievements"}, {"mode", "load"}, {"status", "error"}, {"info", "load failed"}});
    return;
  }
  listener({{"action", "achievements"}, {"mode", "load"}, {"status", "success"}, {"data", config.achievements}});
}

void GpgsPlugin::snapshots_open(const Json& params, const PluginListener& listener) {
  note("snapshots_open", params);
  if (!listener) return;
  const std::string name = text_of(params.value("filename", Json()));
  Json answer = {{"action", "snapshots"}, {"mode", "open"}};
  // The order of the checks sets which error is told: a missing sign-in hides a network failure,
  // and a network failure hides whether the saved game exists.
  if (!connected_) {
    answer["status"] = "error";
    answer["info"] = "SIGN_IN_REQUIRED";
  } else if (!config.network_failure.empty()) {
    answer["status"] = "error";
    answer["info"] = config.network_failure;
  } else if (const Json* s = snapshot(config.snapshots, name)) {
    answer["status"] = "success";
    answer["data"] = {{"filename", name},
                      {"contents", text_of(s->value("contents", Json("")))},
                      {"description", text_of(s->value("description", Json("")))}};
  } else if (params.value("create", false)) {
    // The new game exists only in this answer and is not put in the config. Opening "a" with
    // create and then again without it gives SNAPSHOT_NOT_FOUND unless a save came between.
    answer["status"] = "success";
    answer["data"] = {{"filename", name}, {"contents", ""}, {"description", ""}};
  } else {
    answer["status"] = "error";
    answer["info"] = "SNAPSHOT_NOT_FOUND";
  }
  listener(answer);
}

void GpgsPlugin::snapshots_save(const Json& params, const PluginListener& listener) {
  Json shown = params;
  // The call log gets the size in place of the contents, so "hello" shows as "5 bytes" and large
  // saves do not pile up in it. The caller's params stay whole for the real save below.
  if (shown.contains("contents")) shown["contents"] = std::to_string(text_of(params["contents"]).size()) + " bytes";
  note("snapshots_save", shown);
  Json answer = {{"action", "snapshots"}, {"mode", "save"}};
  const std::string name = text_of(params.value("filename", Json()));
  if (!connected_ || !config.network_failure.empty() || name.empty()) {
    answer["status"] = "error";
    // Told in order of weight: no sign-in first, then the network failure, and the missing name
    // only when the other two are fine.
    answer["info"] = connected_ ? (config.network_failure.empty() ? "no file name" : config.network_failure)
                                : "SIGN_IN_REQUIRED";
  } else {
    // Replaces the whole entry, so a description left out becomes empty and does not keep its old
    // text. Contents that are not text are stored as their JSON text.
    config.snapshots[name] = {{"contents", text_of(params.value("contents", Json("")))},
                              {"description", text_of(params.value("description", Json("")))}};
    answer["status"] = "success";
  }
  if (listener) listener(answer);
}

void GpgsPlugin::fail_request(std::string_view info) {
  // Raises an error event without an actual request behind it; the call log shows it under
  // "request".
  note("request", {{"info", info}});
  raise_gpgs({{"action", "request"}, {"status", "error"}, {"info", info}});
}

void GpgsPlugin::reset() {
  // Goes back to the built-in defaults, not to the file, so load_config() must run again to bring
  // the file's settings back. Games saved in the config go too.
  config = Config{};
  connected_ = false;
  clear_calls();
}

GpgsPlugin& gpgs() {
  static GpgsPlugin p;
  return p;
}

// --- FirebaseGsPlugin -------------------------------------------------------------

bool FirebaseGsPlugin::load_config() {
  Json c = game_services_config("firebase_gs");
  if (c.is_null()) return false;
  take(c, "present", config.present, "firebase_gs");
  take(c, "sign_in", config.sign_in, "firebase_gs");
  take(c, "account", config.account, "firebase_gs");
  take(c, "load_fails", config.load_fails, "firebase_gs");
  take(c, "save_fails", config.save_fails, "firebase_gs");
  // Data that is not an object is skipped without a warning, unlike a table read through
  // take_json().
  if (auto it = c.find("data"); it != c.end() && it->is_object()) config.data = *it;
  return true;
}

void FirebaseGsPlugin::init() {
  note("init");
  // Reports success whatever the config says; failures can be set only for sign-in, load and save.
  input::bus().dispatch("firebase_gs_event", Json{{"action", "init"}, {"status", "success"}});
}

void FirebaseGsPlugin::set_debug_mode(bool on) { note("set_debug_mode", {{"on", on}}); }

void FirebaseGsPlugin::sign_in(const Json& params, const PluginListener& listener) {
  note("sign_in", params);
  const bool ok = config.sign_in == "success";
  // Set before the listener is told, so it may call load_data() right away. A failed sign-in does
  // not end an earlier one.
  if (ok) connected_ = true;
  if (listener)
    listener({{"action", "sign_in"},
              {"mode", params.value("silent", false) ? "silent" : "user"},
              {"status", ok ? "success" : "error"}});
}

void FirebaseGsPlugin::sign_out(const PluginListener& listener) {
  note("sign_out");
  connected_ = false;
  if (listener) listener({{"action", "sign_out"}, {"status", "success"}});
}

void FirebaseGsPlugin::load_data(const PluginListener& listener) {
  note("load_data");
  if (!listener) return;
  // Signed in, both a set load_fails and data that is not an object read as "no data"; without a
  // sign-in the answer is "not signed in" even if data exists.
  if (!connected_ || config.load_fails || !config.data.is_object()) {
    listener({{"action", "load"}, {"status", "error"}, {"info", connected_ ? "no data" : "not signed in"}});
    return;
  }
  listener({{"action", "load"},
            {"status", "success"},
            {"contents", text_of(config.data.value("contents", Json("")))},
            {"description", text_of(config.data.value("description", Json("")))}});
}

void FirebaseGsPlugin::save_data(const Json& params, const PluginListener& listener) {
  Json shown = params;
  // As with GpgsPlugin saves, the log gets only the byte count.
  if (shown.contains("contents")) shown["contents"] = std::to_string(text_of(params["contents"]).size()) + " bytes";
  note("save_data", shown);
  const bool ok = connected_ && !config.save_fails;
  // A save overwrites the single stored record, which the next load_data() gives back. A refused
  // save leaves the earlier one as it was.
  if (ok)
    config.data = {{"contents", text_of(params.value("contents", Json("")))},
                   {"description", text_of(params.value("description", Json("")))}};
  if (listener) listener({{"action", "save"}, {"status", ok ? "success" : "error"}});
}

void FirebaseGsPlugin::reset() {
  config = Config{};
  connected_ = false;
  clear_calls();
}

FirebaseGsPlugin& firebase_gs() {
  static FirebaseGsPlugin p;
  return p;
}

// --- GpgsBinding -------------------------------------------------------------------

bool GpgsBinding::load_config() {
  Json c = game_services_config("gpgs_v2");
  if (c.is_null()) return false;
  take(c, "login", config.login, "gpgs_v2");
  take(c, "error_message", config.error_message, "gpgs_v2");
  take_json(c, "snapshots", config.snapshots, false, "gpgs_v2");
  return true;
}

void GpgsBinding::set_debug(bool on) { note("set_debug", {{"on", on}}); }

Json GpgsBinding::error_answer(std::string_view name) const {
  // The configured message appears only while signed in; otherwise "not signed in" takes its
  // place. The code is 0 in both cases, so isError is what marks the failure.
  return {{"name", name}, {"isError", true}, {"errorCode", 0}, {"errorMessage", connected_ ? config.error_message : "not signed in"}};
}

void GpgsBinding::login(bool user_initiated, const PluginListener& listener) {
  note("login", {{"userInitiated", user_initiated}});
  Json answer = {{"name", "login"}, {"isError", false}, {"errorCode", 0}};
  if (config.login == "success") {
    connected_ = true;
    answer["phase"] = "logged_in";
  } else if (config.login == "logged_out") {
    // Being logged out is a regular answer here, with isError false, and it ends an earlier login.
    // The error branch below leaves connected_ as it was.
    connected_ = false;
    answer["phase"] = "logged_out";
  } else {
    answer["isError"] = true;
    // The cancel code is kept for logins the user started. Under "cancel" an automatic login gets
    // code 0, though its message still says "cancelled".
    answer["errorCode"] = config.login == "cancel" && user_initiated ? kCancelled : 0;
    answer["errorMessage"] = config.login == "cancel" ? "cancelled" : config.error_message;
  }
  if (listener) listener(answer);
}

void GpgsBinding::logout() {
  note("logout");
  connected_ = false;
}

void GpgsBinding::show_achievements() { note("show_achievements"); }
void GpgsBinding::show_leaderboard(const Json& params) { note("show_leaderboard", params); }
void GpgsBinding::increment_event(const Json& params) { note("increment_event", params); }
void GpgsBinding::show_snapshots(const Json& params) { note("show_snapshots", params); }

void GpgsBinding::submit_score(const Json& params, const PluginListener& listener) {
  note("submit_score", params);
  // The params are only logged; the sign-in alone decides between success and error. The
  // achievement methods below follow the same pattern.
  if (listener) listener(connected_ ? Json{{"name", "submit_score"}, {"isError", false}} : error_answer("submit_score"));
}

void GpgsBinding::increment_achievement(const Json& params, const PluginListener& listener) {
  note("increment_achievement", params);
  if (listener)
    listener(connected_ ? Json{{"name", "increment_achievement"}, {"isError", false}}
                        : error_answer("increment_achievement"));
}

void GpgsBinding::unlock_achievement(const Json& params, const PluginListener& listener) {
  note("unlock_achievement", params);
  if (listener)
    listener(connected_ ? Json{{"name", "unlock_achievement"}, {"isError", false}} : error_answer("unlock_achievement"));
}

void GpgsBinding::load_achievements(bool reload, const PluginListener& listener) {
  note("load_achievements", {{"reload", reload}});
  // A success carries an empty list, as this config reads no achievements; reload changes nothing
  // but the log.
  if (listener)
    listener(connected_ ? Json{{"name", "load_achievements"}, {"isError", false}, {"achievements", Json::array()}}
                        : error_answer("load_achievements"));
}

void GpgsBinding::open_snapshot(const Json& params, const PluginListener& listener) {
  note("open_snapshot", params);
  if (!listener) return;
  const std::string name = text_of(params.value("filename", Json()));
  if (!connected_) return listener(error_answer("open_snapshot"));
  const Json* s = snapshot(config.snapshots, name);
  // Unlike GpgsPlugin, creating here stores the empty game in the config, so a later open without
  // create and load_snapshots() both find it. The lookup is repeated because s was null before the
  // entry existed.
  if (!s && params.value("create", false)) {
    config.snapshots[name] = {{"contents", ""}, {"description", ""}};
    s = snapshot(config.snapshots, name);
  }
  if (!s) return listener({{"name", "open_snapshot"}, {"isError", false}});  // no snapshot in the answer
  listener({{"name", "open_snapshot"},
            {"isError", false},
            {"snapshot",
             {{"snapshotId", name},
              {"contents", text_of(s->value("contents", Json("")))},
              {"description", text_of(s->value("description", Json("")))}}}});
}

void GpgsBinding::save_snapshot(const Json& params, const PluginListener& listener) {
  Json shown = params;
  if (shown.contains("contents")) shown["contents"] = std::to_string(text_of(params["contents"]).size()) + " bytes";
  note("save_snapshot", shown);
  // The name passed to open_snapshot() doubles as the id: its answer gives that name as
  // snapshotId, and saving under it updates the same entry.
  const std::string id = text_of(params.value("snapshotId", Json()));
  // With a sign-in but no id, the error carries the configured message, as error_answer() looks
  // only at connected_.
  if (!connected_ || id.empty()) {
    if (listener) listener(error_answer("save_snapshot"));
    return;
  }
  config.snapshots[id] = {{"contents", text_of(params.value("contents", Json("")))},
                          {"description", text_of(params.value("description", Json("")))}};
  if (listener) listener({{"name", "save_snapshot"}, {"isError", false}});
}

void GpgsBinding::load_snapshots(bool reload, const PluginListener& listener) {
  note("load_snapshots", {{"reload", reload}});
  Json list = Json::array();
  // Lists the ids alone; contents come from open_snapshot(). The list is filled even without a
  // sign-in, when isError is true.
  for (auto& [name, s] : config.snapshots.items()) list.push_back({{"snapshotId", name}});
  if (listener) listener({{"name", "load_snapshots"}, {"isError", !connected_}, {"snapshots", list}});
}

void GpgsBinding::delete_snapshot(const std::string& snapshot_id, const PluginListener& listener) {
  note("delete_snapshot", {{"snapshotId", snapshot_id}});
  // The sign-in is tested first, so a signed-out call erases nothing. erase() returns how many
  // entries went, so deleting the same id twice succeeds once and then gives an error.
  const bool ok = connected_ && config.snapshots.erase(snapshot_id) > 0;
  if (listener) listener(ok ? Json{{"name", "delete_snapshot"}, {"isError", false}} : error_answer("delete_snapshot"));
}

void GpgsBinding::reset() {
  config = Config{};
  connected_ = false;
  clear_calls();
}

GpgsBinding& gpgs_binding() {
  static GpgsBinding b;
  return b;
}

// --- CloudRecords --------------------------------------------------------------------

bool CloudRecords::load_config() {
  // The section is named "icloud". This backend has no sign-in flag; its error settings decide
  // which calls fail.
  Json c = game_services_config("icloud");
  if (c.is_null()) return false;
  take(c, "account_status", config.account_status, "icloud");
  take(c, "fetch_error", config.fetch_error, "icloud");
  take(c, "save_error", config.save_error, "icloud");
  take(c, "delete_error", config.delete_error, "icloud");
  take_json(c, "records", config.records, false, "icloud");
  return true;
}

void CloudRecords::account_status(const PluginListener& listener) {
  note("account_status");
  // The status is only reported; fetch, save and remove do not consult it.
  if (listener) listener({{"status", config.account_status}});
}

void CloudRecords::fetch(const std::string& name, const PluginListener& listener) {
  note("fetch", {{"recordName", name}});
  if (!listener) return;
  // A set error wins even when the record exists, and its value is passed on as errorCode. With 0
  // the lookup decides, and an unknown name gives kRecordNotFound.
  if (config.fetch_error)
    return listener({{"isError", true}, {"errorCode", config.fetch_error}, {"error", "fetch failed"}});
  const Json* r = snapshot(config.records, name);
  if (!r) return listener({{"isError", true}, {"errorCode", kRecordNotFound}, {"error", "record not found"}});
  listener({{"isError", false}, {"errorCode", 0}, {"record", *r}});
}

void CloudRecords::save(const Json& record, const PluginListener& listener) {
  // Only the name and type are logged, not the other fields of the record.
  note("save", {{"recordName", record.value("recordName", "")}, {"recordType", record.value("recordType", "")}});
  // Checked before the store, so a failing save leaves the earlier record in place.
  if (config.save_error) {
    if (listener) listener({{"isError", true}, {"errorCode", config.save_error}, {"error", "save failed"}});
    return;
  }
  const std::string name = record.value("recordName", "");
  // A record without a name is not stored and is answered with isError true but errorCode 0, so a
  // caller has to look at isError.
  if (!name.empty()) config.records[name] = record;
  if (listener) listener({{"isError", name.empty()}, {"errorCode", 0}, {"record", record}});
}

void CloudRecords::remove(const std::string& name, const PluginListener& listener) {
  // Logged as "delete", not by the method's name, so count() and last() must ask for "delete".
  note("delete", {{"recordName", name}});
  if (!listener) return;
  if (config.delete_error)
    return listener({{"isError", true}, {"errorCode", config.delete_error}, {"error", "delete failed"}});
  // erase() both removes the record and tells whether it was there: removing the same name again
  // gives kRecordNotFound.
  if (config.records.erase(name) == 0)
    return listener({{"isError", true}, {"errorCode", kRecordNotFound}, {"error", "record not found"}});
  listener({{"isError", false}, {"errorCode", 0}, {"recordName", name}});
}

void CloudRecords::reset() {
  config = Config{};
  clear_calls();
}

CloudRecords& cloud_records() {
  static CloudRecords c;
  return c;
}

void reset_game_service_plugins() {
  // Resets the shared instances, so settings, sign-ins, saves and call logs from one run do not
  // leak into the next. Each load_config() has to be called again afterwards if the file should
  // count.
  gpgs().reset();
  firebase_gs().reset();
  gpgs_binding().reset();
  cloud_records().reset();
}

}  // namespace platform::plugins
