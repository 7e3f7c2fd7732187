// The facade's cloud saves: the automatic save, the save on request with its
// question, the load with its question, import and restart, and the alerts.
#include <cctype>

#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/display/utils_screen.hpp"
#include "game/services/gamenetworks/gamenetworks_cloud.hpp"
#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "game/state/lib_backup.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/native/native.hpp"
#include "platform/text/json.hpp"

namespace lib_gamenetworks {
namespace {

namespace gs = game_services;
using gs::text;

constexpr const char* kSaveLoadEvent = "saveLoadGameEvent";
constexpr const char* kSnapshotEmpty = "SNAPSHOT_EMPTY";

// Requests leave their snapshot name here because the answer event does not carry it. Each field
// holds the latest request's name, and on_check and on_load read it when an answer arrives.
struct CloudState {
  // 0 means not listening; start and stop both test for it.
  platform::input::ListenerId listener = 0;
  std::string load_name, check_name;  // the snapshots the last load and check opened
};
CloudState& cs() {
  static CloudState s;
  return s;
}

void debug(const std::string& m) { gs::debug("LIB_GAMENETWORKS", m); }
void warn(const std::string& m) { gs::warn("LIB_GAMENETWORKS", m); }

// Fills in the configured file name for an empty one, for the automatic save and the save on
// request alike.
std::string snapshot_name(const std::string& name) {
  return name.empty() ? settings::text("snapshot_file_name") : name;
}

std::string export_text() {
  Json e = lib_backup::export_data({.encoded = true, .info = ""});
  return e.is_string() ? e.get<std::string>() : "";
}

void alert(const std::string& title, const std::string& message, std::function<void()> closed = {}) {
  // With a single button the index tells nothing, so it is ignored.
  platform::native::show_alert(title, message, {text("gs_confirm", "OK")}, [closed = std::move(closed)](int) {
    if (closed) closed();
  });
}

std::string with_network_hint(const std::string& message, const Json& e) {
  // The info compared here is the backend's failure reason, copied into the event by
  // on_backend_answer.
  return e.value("info", "") == "network_unavailable" ? message + "\n" + text("intf_video_check") : message;
}

std::string level_text(const Json& meta) {
  auto it = meta.find("level");
  return it != meta.end() ? gs::as_text(*it) : "?";
}
std::string time_text(const Json& meta) {
  auto it = meta.find("time");
  return it != meta.end() && it->is_string() ? it->get<std::string>() : "";
}

// The loading screen raised here comes down in on_save_load when the answer arrives. The save is
// therefore not silent, since answer_save raises no event for a silent one.
void save_now(const std::string& name) {
  utils::loading_screen(true);
  save_game(name, export_text(), "", false);
}

void run_callback(const Json& e, bool result) {
  if (auto cb = gs::take(e)) cb(result);
}

// Save on request, once the existing save has been looked for.
void on_check(const Json& e) {
  // Copied now and captured by value below, because another check may change check_name while the
  // question is open.
  const std::string name = snapshot_name(cs().check_name);
  if (e.value("status", false)) {
    // Stays empty when the export cannot be read; the question then shows "?" as the level and no
    // date, and the player still decides.
    Json meta = Json::object();
    if (auto info = lib_backup::get_info({.data = e.value("game_state", Json("")), .encoded = true});
        info && info->is_object())
      meta = *info;
    else
      warn("the cloud save is not a readable export; asking before it is replaced");
    const std::string message = text("gs_overwrite") + "\n\n" + text("gs_level_saved") + level_text(meta) + "\n" +
                                text("gs_date_saved") + time_text(meta) + "\n\n" + text("gs_level_current") +
                                std::to_string(lib_stats::level(true));
    platform::native::show_alert(text("gs_save_game"), message, {text("gs_cancel"), text("gs_confirm")},
                                 [name](int index) {
                                   // Button indexes count from 1, so 2 is the confirm button, and
                                   // any other index writes nothing.
                                   if (index == 2) save_now(name);
                                 });
    return;
  }
  // Mended: only a missing or empty save is saved over unasked; a failed read could hide a higher level, so it is reported.
  if (const std::string info = e.value("info", ""); info == "SNAPSHOT_NOT_FOUND" || info == kSnapshotEmpty) {
    save_now(name);
    return;
  }
  debug("save on request: the cloud save could not be read (" + e.value("info", "") + "); nothing written");
  alert(text("gs_error"), with_network_hint(text("gs_save_fail"), e));
}

// Takes a downloaded save through its checks before the player's game is touched: file name, JSON,
// expected fields, local copy, metadata, and last the player's consent. The order matters, as the
// metadata and the import are both read from the local copy by its name. A check that fails goes
// through fail, which logs the reason, shows the load error and gives the callback false once the
// alert is closed.
void on_load(const Json& e) {
  if (!e.value("status", false)) {
    // The callback is taken before the alert, so a second answer cannot reach it.
    auto cb = gs::take(e);
    alert(text("gs_error"), with_network_hint(text("gs_load_fail"), e), [cb] {
      if (cb) cb(false);
    });
    return;
  }
  auto cb = gs::take(e);
  auto fail = [cb](const std::string& why) {
    warn("cloud load refused: " + why);
    alert(text("gs_error"), text("gs_load_fail"), [cb] {
      if (cb) cb(false);
    });
  };
  const std::string name = cs().load_name;
  // Made safe: the loaded copy is written only under a plain file name of the documents folder.
  if (!cloud::is_plain_file_name(name)) return fail("the snapshot name '" + name + "' is not a plain file name");
  // on_backend_answer stores game_state as text whenever the status is true; value() with a text
  // default would throw on another type.
  auto decoded = platform::text::parse_json(e.value("game_state", ""));
  if (!decoded) return fail("the snapshot is not JSON");
  std::string why;
  if (!cloud::is_save_export(*decoded, why)) return fail(why);
  if (!utils::saveTable(*decoded, name)) return fail("the loaded copy could not be written");
  // Read back from the written copy, not from decoded, so the question describes the same file
  // that import_data will use.
  auto meta = lib_backup::get_info({.filename = name});
  if (!meta || !meta->is_object()) return fail("the loaded copy has no metadata");
  const std::string message = text("gs_load_game_want") + "\n" + text("gs_level") + level_text(*meta) + "\n" +
                              text("gs_date_saved") + time_text(*meta);
  platform::native::show_alert(text("gs_load_game"), message, {text("gs_cancel"), text("gs_confirm")},
                               [cb, name, fail](int index) {
                                 if (index != 2) {
                                   // Declining is not an error, so no alert appears, but the
                                   // callback still learns that nothing was loaded.
                                   if (cb) cb(false);
                                   return;
                                 }
                                 if (!lib_backup::import_data({.filename = name})) return fail("the import refused it");
                                 lib_backup::restart_game();
                                 // The callback gets true only after the restart has been
                                 // requested and the player has closed this alert.
                                 alert(text("gs_load_game"), text("gs_load_success"), [cb] {
                                   if (cb) cb(true);
                                 });
                               });
}

void on_save_load(const Json& e) {
  // Done before the task is looked at, so failures and unknown tasks also take the loading screen
  // down.
  utils::loading_screen(false);
  const std::string task = e.value("task", "");
  // status is a boolean in this event, unlike the "true" or "false" text of gameServicesEvent;
  // on_backend_answer converts it.
  const bool ok = e.value("status", false);
  if (task == "check_load_game") on_check(e);
  else if (task == "save_game") {
    if (ok) alert(text("gs_save_game"), text("gs_save_success"));
    else alert(text("gs_error"), with_network_hint(text("gs_save_fail"), e));
  } else if (task == "load_game") on_load(e);
  else if (task == "silent") run_callback(e, ok);
}

}  // namespace

namespace cloud {

void start() {
  // A second start adds no second listener, which would handle each answer twice and repeat its
  // alerts.
  if (!cs().listener)
    cs().listener = platform::input::bus().add(kSaveLoadEvent, [](const Json& e) {
      on_save_load(e);
      return false;
    });
}

void stop() {
  if (cs().listener) platform::input::bus().remove(cs().listener);
  // Clears the listener id too, so a later start registers again, and forgets the names of earlier
  // requests.
  cs() = CloudState{};
}

// Translates a backend's gameServicesEvent into the saveLoadGameEvent that on_save_load handles.
// Actions other than loads and saves are dropped without an event.
void on_backend_answer(const Json& e) {
  const std::string action = e.value("action", "");
  const bool ok = e.value("status", "") == "true";
  // An open counts as successful only with both fields. A check that answers "true" with contents
  // but no description goes on as status false without info, so on_check reports a failed read and
  // does not save over it.
  const bool complete = e.contains("real_name") && e.contains("value");
  Json out;
  if (action == "check_load_game" || action == "load_game") {
    out = {{"task", action}, {"status", ok && complete}};
    if (ok && complete) {
      out["game_state"] = gs::as_text(e["real_name"]);
      out["game_version"] = gs::as_text(e["value"]);
    } else if (!ok && e.contains("real_name")) {
      out["info"] = gs::as_text(e["real_name"]);
    } else if (ok && action == "check_load_game" && !e.contains("real_name")) {
      // on_check takes this reason as leave to save without asking, so it is set only for a check
      // that succeeded and brought no contents.
      out["info"] = kSnapshotEmpty;  // it opened, but holds no save
    }
  } else if (action == "load_silent") {
    out = {{"task", "silent"}, {"status", false}};
  } else if (action == "save_game") {
    out = {{"task", "save_game"}, {"status", ok}};
    if (!ok && e.contains("real_name")) out["info"] = gs::as_text(e["real_name"]);
  } else {
    return;
  }
  // The number is passed on without calling take, which works only once; on_load or run_callback
  // takes the callback at the end.
  if (auto cb = e.find("callback"); cb != e.end()) out["callback"] = *cb;
  platform::input::bus().dispatch(kSaveLoadEvent, std::move(out));
}

bool is_save_export(const Json& d, std::string& why) {
  // The comma expression stores the reason and then yields false as the return value; on success
  // why is left as it was.
  if (!d.is_object()) return why = "the snapshot is not a JSON object", false;
  auto meta = d.find("metadata");
  if (meta == d.end() || !meta->is_object()) return why = "the snapshot has no metadata", false;
  auto level = meta->find("level");
  if (level == meta->end() || !level->is_number()) return why = "the snapshot's level is not a number", false;
  auto time = meta->find("time");
  if (time == meta->end() || !time->is_string()) return why = "the snapshot's time is not a text", false;
  auto stats = d.find("stats");
  if (stats == d.end() || !stats->is_object()) return why = "the snapshot has no stats", false;
  return true;
}

bool is_plain_file_name(const std::string& name) {
  // "." and ".." consist of permitted characters, so the loop below would let them through and
  // they need their own test.
  if (name.empty() || name == "." || name == ".." || name.size() > 128) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return false;
  // Separators never get this far: "save_1.json" passes, while "a/b" fails at the slash, so the
  // name cannot point into another folder.
  return true;
}

}  // namespace cloud

void auto_save_game() {
  cloud::note_call("auto_save_game");
  if (!is_connected()) return;
  if (cloud::gpgs() && cloud::local()) return;
  // Sent as silent, the mode in which answer_save raises no event and save_may_write compares
  // levels, so the player is not interrupted.
  if (auto* b = backend()) b->save_snapshot(snapshot_name(""), export_text(), "", true);
}

void save_game(const std::string& name, const std::string& content, const std::string& description, bool silent) {
  cloud::note_call("save_game:" + name);
  if (auto* b = backend()) b->save_snapshot(name, content, description, silent);
}

void check_load_game(const std::string& name) {
  cloud::note_call("check_load_game:" + name);
  // Stored before the open, so on_check finds the right name even if the backend answers within
  // the call.
  cs().check_name = name;
  // The empty callback is kept as number 0, which raise leaves out of the event; on_check carries
  // on by itself.
  if (auto* b = backend()) b->open_snapshot(name, true, {}, false);
}

void load_game(const std::string& name, Callback callback, bool silent) {
  cloud::note_call("load_game:" + name);
  // on_load writes its local copy under this name, so it has to be set before an answer can
  // arrive.
  cs().load_name = name;
  if (auto* b = backend()) b->open_snapshot(name, false, std::move(callback), silent);
}

void load_game_dialog() {
  if (cloud::gpgs())
    if (auto* b = backend()) b->show_snapshots_dialog("");
}

void show_cloud_warning() {
  cloud::note_call("show_cloud_warning");
  // On other target platforms the call is noted but no alert is shown.
  if (settings::text("targetPlatform") != "itunes") return;
  alert("iCloud", text("gs_icloud_warning"));
}

}  // namespace lib_gamenetworks
