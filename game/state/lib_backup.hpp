#pragma once
// Save export and import (backups, cloud saves), the restart of the game and
// a new game.
#include <array>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace lib_backup {

using Json = nlohmann::json;

// The data files an export carries, and the only names an import writes.
inline constexpr std::array<const char*, 7> kFiles = {
    "breadcrumbs.json", "lib_challenge_data.json", "lib_challenge_used.json", "lib_stats_owned.json",
    "session.dat",      "scores.dat",              "christmas_tree_data.json"};

struct ExportOptions {
  bool encoded = false;  // answer with the JSON text
  std::string info;
  std::string filename;  // also write it to this documents file
};
// {metadata {time, timestamp, level, info}, stats (the record), <file>: table...}.
// With `encoded` the JSON text (a JSON string). Null when the file could not be written.
Json export_data(const ExportOptions& options = {});

// Where an export comes from: a documents file, or data (a table, or JSON
// text when `encoded`).
struct Source {
  std::string filename;
  Json data;
  bool encoded = false;
};
// A copy of the export's metadata; nullopt when there is no export to read.
std::optional<Json> get_info(const Source& source);

// Validates the export, then replaces the record and the data files together:
// false (and nothing changed) for a malformed export or a failed write.
bool import_data(const Source& source);

// Goes to "scene_restart", which rebuilds the game state and returns to the
// previous scene.
void restart_game();
// A new game in tutorial mode.
void reset_game();

// Timed game keys an import moves forward by the time since the export.
bool is_timed_key(const std::string& key);

}  // namespace lib_backup
