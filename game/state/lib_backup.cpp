/*
 * Packs the game-state record and the data files into one JSON export, and puts such an export
 * back. import_data() prepares the new record and file contents in memory first, then writes the
 * files, then swaps and saves the record, and undoes these steps if one fails. Times in the record
 * are moved forward by the age of the export. restart_game() and reset_game() both end by going to
 * the scene "scene_restart", the second after clearing the record, the session and several tables.
 */
#include "game/state/lib_backup.hpp"

#include <cmath>
#include <ctime>
#include <map>

#include "game/core/session.hpp"
#include "game/state/lib_daily_challenge.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/scene_restart.hpp"
#include "game/state/state_env.hpp"
#include "platform/anim/timers.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene.hpp"

namespace lib_backup {

namespace {

using platform::fs::Folder;

void debug(const std::string& m) { platform::log::debug("LIB_BACKUP", m); }

// A single file name in the documents folder: no folders, no way out.
bool plain_name(const std::string& name) {
  // The name is used inside the documents folder, so separators and the two dot names are refused;
  // an embedded NUL is refused because it would end the name early wherever it is read as a C
  // string.
  return !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != ".." &&
         name.find('\0') == std::string::npos;
}

// Formats in the device's time zone for people to read; the import calculates with the numeric
// "timestamp" instead.
std::string locale_time(std::int64_t t) {
  std::time_t tt = static_cast<std::time_t>(t);
  std::tm tm{};
  localtime_r(&tt, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, "%x %X", &tm);
  return buf;
}

// A file name takes precedence over data. Data that is a string is parsed even without the encoded
// flag, while encoded data of another type is refused. The result is a copy, so import_data() may
// change it freely.
std::optional<Json> read_source(const Source& src) {
  if (!src.filename.empty()) {
    if (!plain_name(src.filename)) {
      debug("ERROR: refused export file name " + src.filename);
      return std::nullopt;
    }
    auto text = platform::fs::read_file(src.filename, Folder::Documents);
    if (!text || text->empty()) return std::nullopt;
    return state_env::parse(*text);
  }
  if (src.data.is_null()) return std::nullopt;
  if (src.encoded || src.data.is_string()) {
    if (!src.data.is_string()) return std::nullopt;
    return state_env::parse(src.data.get<std::string>());
  }
  return src.data;
}

const char* const kGardenPlots[] = {"pomsi_orchard_1_tree_1", "pomsi_orchard_2_tree_1", "pomsi_garden_field_1",
                                    "pomsi_garden_field_2",   "pomsi_bush_1_bush_1",    "pomsi_bush_2_bush_1"};

// Works on the top-level keys of the game table, where a time is either a bare number or the "t"
// of an object. An export made at 1000 and imported at 1600 has a shift of 600: a time of 1300
// becomes 1900 and is still 300 seconds ahead. Values of other shapes are left alone.
void shift_times(Json& game, double shift) {
  if (!game.is_object() || shift <= 0) return;
  for (auto& [key, value] : game.items()) {
    if (!is_timed_key(key)) continue;
    if (value.is_number()) value = value.get<double>() + shift;
    else if (value.is_object() && value.contains("t") && value["t"].is_number())
      value["t"] = value["t"].get<double>() + shift;
  }
}

// The bytes a listed file gets from an export entry, or nullopt when the entry is unusable.
std::optional<std::string> file_bytes(const Json& entry) {
  // The counterpart of the file loop in export_data(): tables are written as JSON text, strings as
  // they are. Numbers, booleans and null give nullopt.
  if (entry.is_object() || entry.is_array()) return state_env::dump(entry);
  if (entry.is_string()) return entry.get<std::string>();  // a file that is not JSON travels as its text
  return std::nullopt;
}

}  // namespace

bool is_timed_key(const std::string& key) {
  for (const char* g : kGardenPlots)
    if (key == g) return true;
  static const char* const exact[] = {"last_shower", "rat", "cow_sleep", "wof_last_spin"};
  for (const char* e : exact)
    if (key == e) return true;
  // rfind with position 0 tests for a prefix, so "hidden_item" itself matches as well as longer
  // keys that begin with it.
  return key.rfind("last_visit_", 0) == 0 || key.rfind("hidden_item", 0) == 0;
}

Json export_data(const ExportOptions& options) {
  const std::int64_t now = state_env::now();
  Json out = {{"metadata",
               {{"time", locale_time(now)}, {"timestamp", now}, {"level", lib_stats::level(true)}, {"info", options.info}}},
              {"stats", lib_stats::store().data}};
  for (const char* name : kFiles) {
    auto text = platform::fs::read_file(name, Folder::Documents);
    // A missing file gets no entry. import_data() takes such an absence as a request to delete the
    // file, session.dat excepted.
    if (!text) continue;
    auto j = state_env::parse(*text);
    // Content that does not parse to an object or array is carried as a string, so that
    // file_bytes() can give the same text back.
    out[name] = j && (j->is_object() || j->is_array()) ? *j : Json(*text);
  }
  // Dumped once, so the written file and an encoded answer hold the same text.
  std::string text = state_env::dump(out);
  if (!options.filename.empty()) {
    if (!plain_name(options.filename) || !platform::fs::write_file(options.filename, Folder::Documents, text)) {
      debug("ERROR: cannot write the export to " + options.filename);
      return nullptr;
    }
  }
  return options.encoded ? Json(text) : out;
}

std::optional<Json> get_info(const Source& source) {
  auto data = read_source(source);
  // The object test must come before the lookup, because operator[] with a key throws on other
  // types. A missing "metadata" is added to this local copy as null and then fails is_object().
  if (!data || !data->is_object() || !(*data)["metadata"].is_object()) return std::nullopt;
  return (*data)["metadata"];
}

bool import_data(const Source& source) {
  auto data = read_source(source);
  if (!data || !data->is_object()) {
    debug("ERROR: import: no export to read");
    return false;
  }
  Json& ex = *data;
  // The name is nested on purpose: the outer "stats" is the whole record that export_data() took
  // from the store, and the inner one is a table within that record.
  if (!ex.contains("stats") || !ex["stats"].is_object() || !ex["stats"].contains("stats") ||
      !ex["stats"]["stats"].is_object()) {
    debug("ERROR: import: the export has no game-state record");
    return false;
  }
  // Everything is prepared before anything is written.
  Json record = ex["stats"];
  for (auto& m : lib_stats::normalise_record(record)) debug("WARNING: import: " + m + " got its default");
  const std::int64_t now = state_env::now();
  const Json& meta = ex["metadata"];
  const Json ts = meta.is_object() && meta.contains("timestamp") ? meta["timestamp"] : Json();
  double shift = 0;
  // A timestamp later than this device's clock would give a negative shift, so it counts as
  // missing and the shift stays 0. With now at 5000 and a timestamp of 2000 the shift is 3000.
  if (ts.is_number() && std::isfinite(ts.get<double>()) && ts.get<double>() <= static_cast<double>(now))
    shift = static_cast<double>(now) - ts.get<double>();
  else debug("WARNING: import: missing or future timestamp; times kept as they are");
  shift_times(record["game"], shift);
  // The flag belongs to the run that made the export, so the imported record starts without it.
  record.erase("is_autobackup_mode");

  std::map<std::string, std::optional<std::string>> writes;  // name -> bytes, nullopt = delete
  for (const char* name : kFiles) {
    if (std::string(name) == "session.dat") continue;  // the session on this device stays
    if (!ex.contains(name)) {
      // Absent from the export means the file did not exist there, so it is deleted here to match.
      writes[name] = std::nullopt;
      continue;
    }
    auto bytes = file_bytes(ex[name]);
    // A tracker record of the wrong shape never lands; the device's own stays.
    if (bytes && std::string(name) == lib_daily_challenge::kDataFile) {
      auto parsed = state_env::parse(*bytes);
      if (!parsed || !lib_daily_challenge::valid_record(*parsed)) bytes.reset();
    }
    // Unlike an absent entry, an unusable one is not put into writes at all, so the device's file
    // is neither overwritten nor deleted.
    if (!bytes) {
      debug(std::string("WARNING: import: unusable entry ") + name + " skipped; the file is kept");
      continue;
    }
    writes[name] = bytes;
  }

  // Updating stays off while files and record are exchanged; the failure path turns it on again.
  lib_stats::start_updating(false);
  std::map<std::string, std::optional<std::string>> before;
  // Old contents are taken before the first write. A name without a file maps to nullopt, and
  // restore_files() then removes whatever the import created under it.
  for (auto& [name, bytes] : writes) before[name] = platform::fs::read_file(name, Folder::Documents);
  auto restore_files = [&] {
    for (auto& [name, old] : before) {
      if (old) platform::fs::write_file(name, Folder::Documents, *old);
      else if (platform::fs::exists(name, Folder::Documents)) platform::fs::remove(name, Folder::Documents);
    }
  };
  bool ok = true;
  for (auto& [name, bytes] : writes) {
    // Deleting a file that is not there counts as success: ok keeps its value, which is still true
    // because the loop stops at the first failure.
    if (bytes) ok = platform::fs::write_file(name, Folder::Documents, *bytes);
    else if (platform::fs::exists(name, Folder::Documents)) ok = platform::fs::remove(name, Folder::Documents);
    if (!ok) {
      debug("ERROR: import: cannot write " + name + "; nothing was changed");
      break;
    }
  }
  // The record is swapped after the files, and its save is the last step that can undo the import.
  // If the save fails, the old record goes back into memory here and the files are restored below.
  Json old_record = lib_stats::store().data;
  if (ok) {
    lib_stats::store().data = record;
    ok = lib_stats::save();
    if (!ok) {
      lib_stats::store().data = std::move(old_record);
      debug("ERROR: import: the record could not be saved; nothing was changed");
    }
  }
  if (!ok) {
    restore_files();
    lib_stats::start_updating(true);
    return false;
  }
  // The exported session's content is not used. Its presence alone renews welcome_time and drops
  // the completed achievements from this device's session.
  if (ex.contains("session.dat")) {
    Json& ses = state_env::session();
    ses["welcome_time"] = now;
    ses.erase("achievements_completed");
    state_env::save_session();
  }
  // Must follow the writes, since the item files on disk have just been replaced.
  lib_stats::reload_items();
  return true;
}

void restart_game() {
  scene_restart::register_scene();
  platform::scene::Options o;
  // The current scene's name travels as a parameter so that "scene_restart" knows where to return.
  o.params = {{"scene", platform::scene::current_name()}};
  platform::scene::goto_scene("scene_restart", o);
}

void reset_game() {
  auto& ui = state_env::interface();
  if (ui.destroy_interface) ui.destroy_interface();
  // Updating is stopped before the tables are deleted and the record is replaced.
  lib_stats::start_updating(false);
  for (const char* name : {"lib_stats_owned.json", "lib_stats_rented.json", "lib_challenge_data.json",
                           "lib_challenge_used.json"})
    state_env::delete_table(name);
  // The fresh record is saved before the items are reloaded, and friend mode is cleared so that
  // the new game does not begin in a friend's home.
  auto& s = lib_stats::store();
  s.data = lib_stats::new_record();
  s.tutorial_mode = true;
  s.friend_mode = false;
  s.friend_data = nullptr;
  lib_stats::save();
  lib_stats::reload_items();
  state_env::session() = session::new_record();
  state_env::save_session();
  if (state_env::setting_flag("debug")) debug("INFO: new game");
  const Json* platform_v = state_env::setting("targetPlatform");
  if (platform_v && *platform_v == "itunes") {
    if (auto& ui = state_env::interface(); ui.icloud_load) ui.icloud_load();
    platform::anim::timers().perform_with_delay(2000, [](auto&) {
      // The interface is fetched again when the timer fires, 2 seconds after the load was
      // requested. Without a connection hook the session records false.
      auto& ui = state_env::interface();
      state_env::session()["icloud_connected"] = ui.icloud_is_connected ? ui.icloud_is_connected() : false;
      state_env::save_session();
    });
  }
  // The first-run dialog waits for the interface of the first room.
  platform::anim::timers().perform_with_delay(
      250,
      [](platform::anim::TimerEvent& e) {
        // Looks every 250 ms, at most 240 times, which is 240 x 0.25 s = 60 seconds. Once the
        // interface exists the timer is cancelled, even if there is no dialog hook, so the dialog
        // is shown at most once.
        auto& ui = state_env::interface();
        if (ui.exists && ui.exists()) {
          if (ui.show_start_dialog) ui.show_start_dialog();
          e.handle.cancel();
        }
      },
      240);
  scene_restart::register_scene();
  platform::scene::Options o;
  // A new game always begins in the living room, whereas restart_game() names the scene it was
  // called from.
  o.params = {{"scene", "home_livingroom"}};
  platform::scene::goto_scene("scene_restart", o);
}

}  // namespace lib_backup
