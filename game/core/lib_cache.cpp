/*
 * File and folder work inside a chosen base folder, plus a cleanup of files by age. Each public
 * function first puts its path through tidy, then hands the result to platform::fs together with
 * the base. An empty result stands for the base folder itself: path_for and ensure_dir accept it,
 * while the removing functions stop there. Cleanup notes each folder and base pair in
 * globals().cache_cleaned before it walks the tree with clean, so a second call in the same run
 * does nothing.
 */
#include "game/core/lib_cache.hpp"

#include <unistd.h>

#include "game/core/globals.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "platform/log/log.hpp"

namespace fs = platform::fs;

namespace lib_cache {

namespace {

void debug(const std::string& message) {
  // This module's lines carry no time.
  if (settings::flag("debug")) platform::log::debug("LIB_CACHE", message);
}

// An empty folder gives the bare name, so the result stays relative: "a/b" and "c" give "a/b/c",
// "" and "c" give "c".
std::string join(std::string_view folder, std::string_view name) {
  std::string out(folder);
  if (!out.empty() && out.back() != '/') out += '/';
  return out + std::string(name);
}

// "a//b/" -> "a/b": empty parts between slashes name no folder. A leading
// "/" stays, so the folders refuse an absolute path.
std::string tidy(std::string_view path) {
  std::string out = !path.empty() && path.front() == '/' ? "/" : "";
  std::size_t start = 0;
  // The loop also runs with start equal to the size, where the last part is empty and adds
  // nothing. For "a//b/" the parts are "a", "", "b" and "", which leaves "a/b".
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) out += (out.empty() || out == "/" ? "" : "/") + std::string(path.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// Result of one folder's walk: `removed` counts files but not folders, and `emptied` holds until
// an entry has to stay.
struct Walk {
  int removed = 0;
  bool emptied = true;
};

// Works depth-first, so a subfolder is judged only after its own content has been handled.
// `folder` itself is left in place; removing it is up to the caller.
Walk clean(const std::string& folder, Folder base, std::int64_t limit) {
  Walk w;
  for (const std::string& name : fs::list(folder, base)) {
    std::string path = join(folder, name);
    auto attrs = fs::attributes(path, base);
    // An entry whose attributes cannot be read has no known age, so it stays and keeps its parent
    // folder.
    if (!attrs) {
      w.emptied = false;
      continue;
    }
    if (attrs->is_directory) {
      Walk sub = clean(path, base, limit);
      w.removed += sub.removed;
      // The age of a folder plays no part: one that was empty from the start is removed too,
      // however new it is.
      if (sub.emptied && fs::remove(path, base)) continue;
      w.emptied = false;
    } else if (attrs->modification < limit) {
      // Mended: only real removals count, and a file that could not be removed keeps its folder.
      if (fs::remove(path, base)) ++w.removed;
      else w.emptied = false;
    } else {
      w.emptied = false;
    }
  }
  return w;
}

}  // namespace

std::optional<std::string> path_for(std::string_view path, Folder base) {
  if (tidy(path).empty()) return fs::root(base).string();
  auto p = fs::path_for(tidy(path), base);
  if (!p) return std::nullopt;
  return p->string();
}

bool ensure_dir(std::string_view folder_path, Folder base) {
  std::string t = tidy(folder_path);
  if (t.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(fs::root(base), ec);
    // create_directories also returns false when the folder already exists, so the answer comes
    // from this check instead.
    return std::filesystem::is_directory(fs::root(base), ec);
  }
  if (!fs::make_dirs(t, base)) return false;
  auto attrs = fs::attributes(t, base);
  // The path is looked up again, so a plain file of that name does not pass as a folder.
  return attrs && attrs->is_directory;
}

bool file_exists(std::string_view file_path, Folder base) {
  std::string t = tidy(file_path);
  auto attrs = fs::attributes(t, base);
  if (!attrs || attrs->is_directory) return false;
  auto p = fs::path_for(t, base);
  // Existing is not enough: the process must also be allowed to read the file. Folders were turned
  // away above.
  return p && ::access(p->c_str(), R_OK) == 0;
}

bool save_table(const nlohmann::json& table, std::string_view file_path, Folder base) {
  std::string t = tidy(file_path);
  if (t.empty()) return false;
  return fs::write_file(t, base, record::dump(table));
}

std::optional<nlohmann::json> load_table(std::string_view file_path, Folder base) {
  auto bytes = fs::read_file(tidy(file_path), base);
  if (!bytes) return std::nullopt;
  // A missing file and one that holds no valid JSON look the same to the caller: both give
  // nullopt.
  return record::parse(*bytes);
}

bool remove_tree(std::string_view path, Folder base) {
  std::string t = tidy(path);
  if (t.empty()) {
    debug("WARNING: remove_tree refuses to remove a base folder");
    return false;
  }
  if (!fs::attributes(t, base)) return false;
  return fs::remove(t, base);
}

void remove_documents_dir(std::string_view folder_path) {
  std::string t = tidy(folder_path);
  if (t.empty()) return;
  auto attrs = fs::attributes(t, Folder::Documents);
  if (!attrs || !attrs->is_directory) return;
  debug("migration: removing Documents/" + t);
  fs::remove(t, Folder::Documents);
}

void remove_documents_subdirs(std::string_view folder_path) {
  std::string t = tidy(folder_path);
  if (t.empty()) return;
  auto attrs = fs::attributes(t, Folder::Documents);
  if (!attrs || !attrs->is_directory) return;
  // Only the direct subfolders go, each with its content; files lying directly in the folder stay.
  for (const std::string& name : fs::list(t, Folder::Documents)) {
    std::string path = join(t, name);
    auto a = fs::attributes(path, Folder::Documents);
    if (a && a->is_directory) {
      debug("migration: removing Documents/" + path);
      fs::remove(path, Folder::Documents);
    }
  }
}

void remove_documents_files(const nlohmann::json& file_paths) {
  if (!file_paths.is_array()) return;
  for (const auto& e : file_paths) {
    // Entries that are not text, are empty, do not exist or name a folder are passed over, and the
    // rest of the list is still handled.
    if (!e.is_string()) continue;
    std::string t = tidy(e.get<std::string>());
    if (t.empty()) continue;
    auto a = fs::attributes(t, Folder::Documents);
    if (!a || a->is_directory) continue;
    debug("migration: removing Documents/" + t);
    fs::remove(t, Folder::Documents);
  }
}

int cleanup(std::string_view folder_path, int days, Folder base) {
  std::string t = tidy(folder_path);
  auto key = std::make_pair(t, static_cast<int>(base));
  auto& done = globals().cache_cleaned;
  if (done.count(key)) return 0;
  // The mark is set before the checks below, so a folder that does not exist yet at the first call
  // is not cleaned later in the same run either.
  done.insert(key);
  // Mended: an empty folder path would walk the whole base, and in the documents folder take the saved game with it.
  if (t.empty()) return 0;
  auto attrs = fs::attributes(t, base);
  if (!attrs || !attrs->is_directory) return 0;
  // The widening to 64 bits comes before the multiplication, so a large `days` cannot overflow an
  // int. With 30 days the limit lies 2,592,000 seconds back, and a file modified exactly at the
  // limit stays.
  std::int64_t limit = globals().now_seconds() - static_cast<std::int64_t>(days) * 24 * 60 * 60;
  Walk w = clean(t, base, limit);
  debug("cleanup " + std::string(folder_path) + ": removed " + std::to_string(w.removed) + " file(s) older than " +
        std::to_string(days) + " days");
  return w.removed;
}

}  // namespace lib_cache
