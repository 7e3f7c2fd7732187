#pragma once
// The four folders the game reads and writes, and the one way to turn a name
// into a path inside them. Every name is relative with '/' separators; nothing
// reached through this module can lie outside its folder's root.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::fs {

enum class Folder { Resource, Documents, Caches, Temporary };

// Roots: Resource = $POMSI_ASSETS, else the assets/ folder next to the executable's ../.. or the repo's assets/;
// Documents = $XDG_DATA_HOME/pomsi (~/.local/share/pomsi), Caches = $XDG_CACHE_HOME/pomsi (~/.cache/pomsi),
// Temporary = $TMPDIR/pomsi-<uid>. POMSI_HOME=<dir> puts Documents, Caches and Temporary under
// <dir>/documents, <dir>/caches and <dir>/tmp.
void set_root(Folder folder, const std::filesystem::path& root);  // tests and start-up override; {} restores the default
std::filesystem::path root(Folder folder);                        // created on first use (not Resource)

// Refuses (nullopt + debug line) empty names, absolute paths, "." or ".." components, NUL bytes, and any
// existing symlink on the way that leads outside the root. Repeated or trailing '/' are ignored.
std::optional<std::filesystem::path> path_for(std::string_view name, Folder folder);

std::optional<std::string> read_file(std::string_view name, Folder folder);    // whole file, binary-safe
bool write_file(std::string_view name, Folder folder, std::string_view bytes);  // atomic; creates parent folders
bool exists(std::string_view name, Folder folder);
bool remove(std::string_view name, Folder folder);     // file, or directory depth-first
bool make_dirs(std::string_view name, Folder folder);  // nested; true when the folder already exists
std::vector<std::string> list(std::string_view name, Folder folder);  // sorted entry names; "" lists the root

struct Attributes {
  bool is_directory = false;
  std::int64_t modification = 0;  // epoch seconds
  std::uint64_t size = 0;
};
std::optional<Attributes> attributes(std::string_view name, Folder folder);

// Renames `name` onto the first free one of `aside`, `aside`-2, `aside`-3, ... in the same folder; an existing
// file is never replaced. `companions` are suffixes of files that belong to `name` (a database's "-wal"): each
// present one moves to the chosen name plus its suffix, and if any of them cannot move, everything moved goes
// back. Returns the name used, or nullopt and a debug line with the reason.
std::optional<std::string> move_aside(std::string_view name, Folder folder, std::string_view aside,
                                      const std::vector<std::string>& companions = {});

// An advisory lock on a file of the folder (created when missing), held until release_lock() or the end of
// the process. Something else in the file's place (a folder, a link to nothing) is moved aside once and a
// fresh file locked; in a folder nobody can write (or on a full disk) the existing file is locked read-only,
// else the folder itself. Busy: another process holds it. Unavailable: no lock could be had; `note` says
// why. `note` also gets the line saying what was moved aside.
enum class Lock { Held, Busy, Unavailable };
Lock hold_lock(std::string_view name, Folder folder, std::string* note = nullptr);
void release_lock(std::string_view name, Folder folder);

}  // namespace platform::fs
