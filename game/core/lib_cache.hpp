#pragma once
// Files the game downloads, and the JSON tables that describe them, in the
// caches folder; old files are cleaned once per run and folder. Paths are
// relative to a base folder and never leave it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/fs/fs.hpp"

namespace lib_cache {

using Folder = platform::fs::Folder;
inline constexpr const char* VERSION = "1.01";
inline constexpr Folder BASE = Folder::Caches;
inline constexpr int MAX_AGE_DAYS = 30;

// The full path of `path` under `base` ("" is the base folder itself).
std::optional<std::string> path_for(std::string_view path = "", Folder base = BASE);
bool ensure_dir(std::string_view folder_path, Folder base = BASE);
bool file_exists(std::string_view file_path, Folder base = BASE);
bool save_table(const nlohmann::json& table, std::string_view file_path, Folder base = BASE);
std::optional<nlohmann::json> load_table(std::string_view file_path, Folder base = BASE);
// A folder depth-first, or a file. The base folder itself is never removed.
// Made safe: the path is relative to its base folder rather than a full path, so a removal stays inside it.
bool remove_tree(std::string_view path, Folder base = BASE);
void remove_documents_dir(std::string_view folder_path);
void remove_documents_subdirs(std::string_view folder_path);
void remove_documents_files(const nlohmann::json& file_paths);
// Removes files older than `days` under `folder_path`, at most once per run
// for each folder and base. Returns the number of files removed (0 when it
// did not run).
int cleanup(std::string_view folder_path, int days = MAX_AGE_DAYS, Folder base = BASE);

}  // namespace lib_cache
