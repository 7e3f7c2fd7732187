// JSON table files: whole-file writes and reads through the platform's
// folders. Every write replaces the file atomically, and a file that exists
// but does not decode is moved aside before anything can overwrite it.
#include <fstream>

#include "game/core/globals.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "platform/log/log.hpp"

namespace fs = platform::fs;

namespace utils {

namespace {

void debug(const std::string& message) {
  if (settings::flag("debug")) platform::log::debug("UTILS", message);
}

}  // namespace

// The file goes to a name of its own so that the game's next save does not
// destroy what may still be recovered by hand. A rename needs no room on the
// disk and never replaces an earlier file kept aside; when the file is gone
// already, its bytes are written instead.
bool keep_unreadable_aside(std::string_view name, Folder folder, const std::string& bytes) {
  const std::string base = kept_aside_name(name, globals().now_seconds());
  std::optional<std::string> kept;
  if (fs::exists(name, folder)) {
    kept = fs::move_aside(name, folder, base);
  } else {
    std::string aside = base;
    for (int n = 2; fs::exists(aside, folder) && n < 1000; ++n) aside = base + "-" + std::to_string(n);
    if (!fs::exists(aside, folder) && fs::write_file(aside, folder, bytes)) kept = aside;
  }
  if (!kept) {
    platform::log::debug("UTILS", "ERROR: unreadable file " + std::string(name) + " could not be kept aside");
    return false;
  }
  std::string message = "unreadable file " + std::string(name) + " kept aside as " + *kept;
  platform::log::debug("UTILS", "ERROR: " + message);
  unhandledErrorListener({{"errorMessage", message}, {"stackTrace", ""}});
  return true;
}

std::string kept_aside_name(std::string_view name, std::int64_t now) {
  return platform::text::kept_aside_name(name, now);
}

bool saveTable(const Json& table, std::string_view name) {
  if (name.empty()) return false;
  if (fs::write_file(name, Folder::Documents, record::dump(table))) return true;
  // Mended: a refused write is named on the log's problem list, so a save lost to a full or read-only disk is seen.
  platform::log::debug("UTILS", "ERROR: saveTable could not write " + std::string(name));
  return false;
}

std::optional<Json> loadTable(std::string_view name, Folder folder, Shape shape) {
  if (name.empty()) return std::nullopt;
  if (folder == Folder::Documents || folder == Folder::Caches) {
    // Mended: a file that does not decode is moved aside and reported, so the caller's next save cannot destroy it.
    auto file = platform::text::read_json_file(name, folder, shape, "UTILS", globals().now_seconds());
    if (!file.aside.empty()) unhandledErrorListener({{"errorMessage", file.message}, {"stackTrace", ""}});
    return std::move(file.value);
  }
  auto attrs = fs::attributes(name, folder);
  if (!attrs || attrs->is_directory) return std::nullopt;
  auto bytes = fs::read_file(name, folder);
  if (!bytes) return std::nullopt;
  if (auto value = record::parse(*bytes)) return value;
  debug("WARNING: loadTable: " + std::string(name) + " is not JSON");
  return std::nullopt;
}

bool fileExists(std::string_view name, Folder folder) {
  if (name.empty()) {
    unhandledErrorListener({{"errorMessage", "fileName is missing"}, {"stackTrace", ""}});
    return false;
  }
  auto attrs = fs::attributes(name, folder);
  // Mended: a folder of that name is no table file, though it opens for reading; loadTable could never read it.
  if (!attrs || attrs->is_directory) return false;
  auto path = fs::path_for(name, folder);
  return path && std::ifstream(*path, std::ios::binary).is_open();
}

void deleteTable(std::string_view name, Folder folder) {
  // Mended: only files go; removing a folder by this name would take its whole tree.
  auto attrs = fs::attributes(name, folder);
  if (attrs && !attrs->is_directory) fs::remove(name, folder);
}

void saveSession() {
  std::string name = settings::text("session_data_file");
  if (name.empty()) {
    platform::log::debug("UTILS", "ERROR: saveSession: the setting session_data_file is missing");
    return;
  }
  const Json& s = globals().session;
  // Mended: with no session yet, a file holding null would replace the player's stored one.
  if (!s.is_object()) return;
  saveTable(s, name);
}

}  // namespace utils
