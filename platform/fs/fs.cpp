/*
 * Turns names into paths inside four root folders and does the file work on them: whole reads,
 * replacing writes, listing, removal, moving aside and locking. A name is first split and checked,
 * then joined to its root either by path_for, which checks where links lead, or by entry_path,
 * which leaves a link in the last place alone for moving aside and locking. Roots come from
 * overrides or the environment, looked up on each call. One mutex guards the overrides and the
 * table of held locks. Failures are reported through return values and the debug log.
 */
#include "platform/fs/fs.hpp"
#include "platform/fs/entries.hpp"
#include "platform/fs/paths.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>

#include "platform/log/log.hpp"

namespace platform::fs {
namespace {

namespace stdfs = std::filesystem;

constexpr std::string_view kModule = "fs";
// Ends a loop of links: with a leading to b and b to a, resolve() would otherwise recurse forever.
constexpr int kMaxLinkHops = 40;

// Guards g_overrides and held_locks(). It is not recursive and root_path() takes it, so code
// holding it must not call root(), path_for() or entry_path().
std::mutex g_mutex;
std::array<std::optional<stdfs::path>, 4> g_overrides;

void debug(const std::string& message) { log::debug(kModule, message); }

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

stdfs::path home_dir() {
  std::string home = env("HOME");
  if (!home.empty()) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}

// XDG asks to ignore relative values.
stdfs::path xdg_dir(const char* variable, const stdfs::path& fallback) {
  stdfs::path value = env(variable);
  return value.is_absolute() ? value : fallback;
}

stdfs::path resource_default() {
  if (std::string assets = env("POMSI_ASSETS"); !assets.empty()) return assets;
  std::error_code ec;
  stdfs::path exe = stdfs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // An executable at /repo/build/bin/game has /repo/build/bin as its parent, and two steps up
    // lead to /repo/assets.
    stdfs::path beside = (exe.parent_path() / ".." / ".." / "assets").lexically_normal();
    if (stdfs::is_directory(beside, ec)) return beside;
  }
  return stdfs::path(POMSI_SOURCE_DIR) / "assets";
}

stdfs::path default_root(Folder folder) {
  if (folder == Folder::Resource) return resource_default();
  if (std::string home = env("POMSI_HOME"); !home.empty()) {
    switch (folder) {
      case Folder::Documents: return stdfs::path(home) / "documents";
      case Folder::Caches: return stdfs::path(home) / "caches";
      default: return stdfs::path(home) / "tmp";
    }
  }
  switch (folder) {
    case Folder::Documents: return xdg_dir("XDG_DATA_HOME", home_dir() / ".local" / "share") / "pomsi";
    case Folder::Caches: return xdg_dir("XDG_CACHE_HOME", home_dir() / ".cache") / "pomsi";
    default: {
      std::string tmp = env("TMPDIR");
      return stdfs::path(tmp.empty() ? "/tmp" : tmp) / ("pomsi-" + std::to_string(getuid()));
    }
  }
}

// Like realpath(), but a missing tail (or a dangling link's target) is kept
// lexically instead of failing, so a name that does not exist yet still has a
// definite place to be checked.
std::optional<stdfs::path> resolve(const stdfs::path& p, int hops = 0) {
  stdfs::path out;
  for (auto it = p.begin(); it != p.end(); ++it) {
    const stdfs::path& part = *it;
    if (part == "/") { out = "/"; continue; }
    if (part.empty() || part == ".") continue;
    // `out` holds no links by now, so dropping its last part gives the real parent; at "/" it
    // stays "/".
    if (part == "..") { out = out.parent_path(); continue; }
    stdfs::path next = out / part;
    std::error_code ec;
    if (!stdfs::is_symlink(stdfs::symlink_status(next, ec))) {
      out = std::move(next);
      continue;
    }
    if (++hops > kMaxLinkHops) return std::nullopt;
    stdfs::path target = stdfs::read_symlink(next, ec);
    if (ec) return std::nullopt;
    // The link is swapped for its target and the walk restarts: /a/link/x with link leading to
    // ../b becomes /a/../b/x and then /b/x. A relative target counts from the link's own folder,
    // and `hops` carries over so the limit spans the whole walk.
    stdfs::path rest = target.is_absolute() ? target : out / target;
    for (auto tail = std::next(it); tail != p.end(); ++tail) rest /= *tail;
    return resolve(rest, hops);
  }
  return out;
}

// Compares whole components, so /data/pomsi2 is not under /data/pomsi, as a string prefix test
// would have it. A path equal to the base counts as under it.
bool is_under(const stdfs::path& p, const stdfs::path& base) {
  auto [base_end, p_end] = std::mismatch(base.begin(), base.end(), p.begin(), p.end());
  return base_end == base.end();
}

// Doubled and trailing slashes give empty parts that are dropped: "a//b/" becomes a and b. Dot
// components are refused, not folded, so no later step has to deal with climbing names.
std::optional<std::vector<std::string>> split_name(std::string_view name) {
  auto refuse = [](const std::string& why) -> std::optional<std::vector<std::string>> {
    debug("refused name: " + why);
    return std::nullopt;
  };
  if (name.empty()) return refuse("empty");
  // The name itself is not printed here: it would cut the debug line short.
  if (name.find('\0') != std::string_view::npos) return refuse("NUL byte");
  if (name.front() == '/') return refuse("absolute path \"" + std::string(name) + "\"");
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    if (part == "." || part == "..") return refuse("\".\" or \"..\" component in \"" + std::string(name) + "\"");
    if (!part.empty()) parts.emplace_back(part);
    start = end + 1;
  }
  if (parts.empty()) return refuse("no component in \"" + std::string(name) + "\"");
  return parts;
}

// write() may take fewer bytes than asked, so the rest is offered again until none is left. On
// failure errno is left for the caller to read.
bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// rename() that fails with EEXIST instead of replacing the target: 0 or the errno.
int rename_no_replace(const stdfs::path& from, const stdfs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the flag: a hard link cannot replace anything either.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  // Both names lead to the same file here. If the old one cannot go, the new one is taken back so
  // a failure leaves things as they were; errno is kept first because the second unlink may change
  // it.
  if (::unlink(from.c_str()) != 0) {
    int err = errno;
    ::unlink(to.c_str());
    return err;
  }
  return 0;
}

// Looks at the entry itself, so a link to nothing counts as present, unlike in exists().
bool present(const stdfs::path& p) {
  std::error_code ec;
  return stdfs::exists(stdfs::symlink_status(p, ec));
}

// Open descriptors of the locks this process holds, by entry path. The caller must hold g_mutex,
// and a descriptor must stay open as long as its lock is wanted.
std::map<stdfs::path, int>& held_locks() {
  static std::map<stdfs::path, int> locks;
  return locks;
}

}  // namespace

void set_root(Folder folder, const stdfs::path& root) {
  std::lock_guard lock(g_mutex);
  auto& slot = g_overrides[static_cast<std::size_t>(folder)];
  if (root.empty()) {
    slot.reset();
  } else {
    slot = root;
  }
}

stdfs::path root_path(Folder folder) {
  std::lock_guard lock(g_mutex);
  const auto& chosen = g_overrides[static_cast<std::size_t>(folder)];
  return chosen ? *chosen : default_root(folder);
}

stdfs::path root(Folder folder) {
  stdfs::path result = root_path(folder);
  if (folder != Folder::Resource) {
    std::error_code ec;
    stdfs::create_directories(result, ec);
    // A failure is only logged and the path is returned all the same, so callers still have to
    // check their own file calls.
    if (ec) debug("cannot create folder " + result.string() + ": " + ec.message());
  }
  return result;
}

std::optional<stdfs::path> resolved(const stdfs::path& path) {
  std::error_code ec;
  stdfs::path absolute = stdfs::absolute(path, ec);
  if (ec) return std::nullopt;
  return resolve(absolute);
}

std::optional<stdfs::path> path_for(std::string_view name, Folder folder) {
  auto parts = split_name(name);
  if (!parts) return std::nullopt;
  std::error_code ec;
  stdfs::path base = stdfs::absolute(root(folder), ec);
  if (ec) {
    debug("cannot make the root absolute: " + ec.message());
    return std::nullopt;
  }
  // The root may itself lie behind a link. With /home/u/data leading to /mnt/data, a link inside
  // resolves to /mnt/data/x, which only the resolved root contains.
  auto canonical_root = resolve(base);
  if (!canonical_root) {
    debug("cannot resolve the root " + base.string());
    return std::nullopt;
  }
  stdfs::path joined = base;
  bool present = true;
  for (const std::string& part : *parts) {
    joined /= part;
    // Nothing can exist below a missing entry, so there is nothing left to check.
    if (!present) continue;
    stdfs::file_status st = stdfs::symlink_status(joined, ec);
    present = stdfs::exists(st);
    // The resource folder is the install's own, read only: a link there was
    // put by whoever installed it (an assets copy made of links points at
    // the originals), so it is followed wherever it leads. Names still
    // cannot climb out of it, having no ".." component.
    if (!stdfs::is_symlink(st) || folder == Folder::Resource) continue;
    auto target = resolve(joined);
    if (!target || !is_under(*target, *canonical_root)) {
      debug("refused name \"" + std::string(name) + "\": a link on the way leads outside its folder");
      return std::nullopt;
    }
  }
  return joined;
}

std::optional<stdfs::path> entry_path(std::string_view name, Folder folder) {
  auto parts = split_name(name);
  if (!parts) return std::nullopt;
  // With one component the parent is the root itself, which path_for() would refuse as an empty
  // name.
  if (parts->size() == 1) {
    std::error_code ec;
    stdfs::path base = stdfs::absolute(root(folder), ec);
    if (ec) return std::nullopt;
    return base / parts->back();
  }
  std::string parent;
  for (std::size_t i = 0; i + 1 < parts->size(); ++i) parent += (i ? "/" : "") + (*parts)[i];
  // Links in the parent are still checked; only the last component is exempt. For "a/b/c" the
  // parent is "a/b".
  auto dir = path_for(parent, folder);
  if (!dir) return std::nullopt;
  return *dir / parts->back();
}

std::string not_a_plain_file(std::string_view name, Folder folder) {
  auto p = entry_path(name, folder);
  if (!p) return "";
  struct stat st {};
  if (::lstat(p->c_str(), &st) != 0) return "";
  if (S_ISREG(st.st_mode)) return "";
  if (S_ISDIR(st.st_mode)) return "a folder";
  if (!S_ISLNK(st.st_mode)) return "not a plain file";
  if (::stat(p->c_str(), &st) != 0) return "a link to nothing";
  if (!path_for(name, folder)) return "a link leading outside its folder";
  return S_ISREG(st.st_mode) ? "" : "a link to something other than a file";
}

std::optional<std::string> read_file(std::string_view name, Folder folder) {
  auto p = path_for(name, folder);
  if (!p) return std::nullopt;
  int fd = ::open(p->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    debug("cannot open " + p->string() + ": " + std::strerror(errno));
    return std::nullopt;
  }
  struct stat st {};
  // Opening a folder read-only succeeds, so the type has to be checked. Asking the descriptor, not
  // the path, ties the answer to the file that is read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    debug("not a file: " + p->string());
    return std::nullopt;
  }
  std::string bytes;
  // The size is only a hint to save regrowth; the loop reads to the end, so a file that grows
  // meanwhile is not cut at the old size.
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      debug("cannot read " + p->string() + ": " + std::strerror(errno));
      ::close(fd);
      return std::nullopt;
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

bool write_file(std::string_view name, Folder folder, std::string_view bytes) {
  auto p = path_for(name, folder);
  if (!p) return false;
  std::error_code ec;
  const stdfs::path parent = p->parent_path();
  stdfs::create_directories(parent, ec);
  if (ec) {
    debug("cannot create folder " + parent.string() + ": " + ec.message());
    return false;
  }
  // The temporary file sits in the target's folder so the rename stays on one
  // file system and replaces the old file in one step.
  std::string temp = (parent / ("." + p->filename().string() + ".XXXXXX")).string();
  // mkstemp() writes the chosen letters into `temp`, which the later calls use, and creates the
  // file with mode 0600; the fchmod opens it to readers as 0644 whatever the umask.
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    debug("cannot create a temporary file in " + parent.string() + ": " + std::strerror(errno));
    return false;
  }
  ::fchmod(fd, 0644);
  // The bytes reach the disk before the rename: the other way round, a crash could leave the name
  // on a file without its contents.
  bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
  std::string failure = ok ? std::string() : std::strerror(errno);
  if (::close(fd) != 0 && ok) {
    ok = false;
    failure = std::strerror(errno);
  }
  // Where the name is a link, the rename replaces the link and leaves the file it led to as it
  // was.
  if (ok && ::rename(temp.c_str(), p->c_str()) != 0) {
    ok = false;
    failure = std::strerror(errno);
  }
  if (!ok) {
    ::unlink(temp.c_str());
    debug("cannot write " + p->string() + ": " + failure);
    return false;
  }
  // Makes the rename itself survive a power loss.
  if (int dir = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool exists(std::string_view name, Folder folder) {
  auto p = path_for(name, folder);
  std::error_code ec;
  return p && stdfs::exists(*p, ec);
}

bool remove(std::string_view name, Folder folder) {
  auto p = path_for(name, folder);
  if (!p) return false;
  std::error_code ec;
  // Looking at the entry itself lets a link to nothing be removed. remove_all() does not follow
  // links either: a link goes, its target stays.
  if (!stdfs::exists(stdfs::symlink_status(*p, ec))) {
    debug("nothing to remove at " + p->string());
    return false;
  }
  stdfs::remove_all(*p, ec);
  if (ec) {
    debug("cannot remove " + p->string() + ": " + ec.message());
    return false;
  }
  return true;
}

bool make_dirs(std::string_view name, Folder folder) {
  auto p = path_for(name, folder);
  if (!p) return false;
  std::error_code ec;
  stdfs::create_directories(*p, ec);
  if (ec || !stdfs::is_directory(*p, ec)) {
    debug("cannot create folder " + p->string() + (ec ? ": " + ec.message() : ": a file is in the way"));
    return false;
  }
  return true;
}

std::vector<std::string> list(std::string_view name, Folder folder) {
  std::optional<stdfs::path> p = name.empty() ? std::optional(root(folder)) : path_for(name, folder);
  std::vector<std::string> names;
  if (!p) return names;
  std::error_code ec;
  for (stdfs::directory_iterator it(*p, ec), end; !ec && it != end; it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  if (ec) {
    debug("cannot list " + p->string() + ": " + ec.message());
    // A listing that breaks off is dropped whole, so callers never see part of it, but cannot tell
    // it from an empty folder either.
    names.clear();
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<Attributes> attributes(std::string_view name, Folder folder) {
  auto p = path_for(name, folder);
  if (!p) return std::nullopt;
  struct stat st {};
  if (::stat(p->c_str(), &st) != 0) {
    debug("no attributes for " + p->string() + ": " + std::strerror(errno));
    return std::nullopt;
  }
  Attributes a;
  a.is_directory = S_ISDIR(st.st_mode);
  a.modification = static_cast<std::int64_t>(st.st_mtime);
  a.size = static_cast<std::uint64_t>(st.st_size);
  return a;
}

}  // namespace platform::fs

namespace platform::fs {

std::optional<std::string> move_aside(std::string_view name, Folder folder, std::string_view aside,
                                      const std::vector<std::string>& companions) {
  // Only the entry itself moves: a link is renamed, never what it leads to.
  auto from = entry_path(name, folder);
  auto base = entry_path(aside, folder);
  if (!from || !base) return std::nullopt;
  if (!present(*from)) {
    debug("cannot move " + from->string() + " aside: it is not there");
    return std::nullopt;
  }
  for (int n = 1; n < 1000; ++n) {
    std::string chosen = std::string(aside) + (n == 1 ? std::string() : "-" + std::to_string(n));
    stdfs::path to = base->parent_path() / (base->filename().string() + (n == 1 ? "" : "-" + std::to_string(n)));
    bool free = !present(to);
    // A name is free only when its companion names are too: a leftover "db.old-wal" makes "db.old"
    // unusable and "db.old-2" is tried.
    for (const auto& c : companions) free = free && !present(to.string() + c);
    if (!free) continue;
    if (int err = rename_no_replace(*from, to)) {
      if (err == EEXIST) continue;  // taken between the check and the move
      debug("cannot move " + from->string() + " aside: " + std::strerror(err));
      return std::nullopt;
    }
    std::vector<std::pair<stdfs::path, stdfs::path>> moved{{*from, to}};
    bool ok = true;
    for (const auto& c : companions) {
      stdfs::path side = from->string() + c;
      if (!present(side)) continue;
      // The main file has its new name by now, so a taken companion name is a failure here, not a
      // reason to try the next number.
      if (int err = rename_no_replace(side, to.string() + c)) {
        debug("cannot move " + side.string() + " aside: " + std::strerror(err));
        ok = false;
        break;
      }
      moved.emplace_back(side, to.string() + c);
    }
    if (ok) return chosen;
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
      if (int err = rename_no_replace(it->second, it->first))
        debug("ERROR: " + it->second.string() + " could not go back to " + it->first.string() + ": " +
              std::strerror(err));
    }
    return std::nullopt;
  }
  debug("cannot move " + from->string() + " aside: no free name");
  return std::nullopt;
}


Lock hold_lock(std::string_view name, Folder folder, std::string* note) {
  auto say = [&](const std::string& line) {
    if (note) *note = line;
  };
  auto p = entry_path(name, folder);
  if (!p) {
    say("no path for " + std::string(name));
    return Lock::Unavailable;
  }
  // Worked out before the mutex is taken, because it calls root_path(), which locks the same
  // mutex.
  const std::string what = not_a_plain_file(name, folder);
  std::lock_guard guard(g_mutex);
  // flock() ties the lock to the open file, so a second open in this process would see its own
  // lock as Busy. Repeated calls are not counted: one release_lock() ends them all.
  if (held_locks().count(*p)) return Lock::Held;
  std::error_code ec;
  stdfs::create_directories(p->parent_path(), ec);
  // Whatever stands in the lock file's place is moved aside once, and a fresh lock taken.
  if (!what.empty()) {
    const std::string aside = p->filename().string() + ".unreadable-" + std::to_string(std::time(nullptr));
    stdfs::path to = p->parent_path() / aside;
    for (int n = 2; present(to) && n < 1000; ++n) to = p->parent_path() / (aside + "-" + std::to_string(n));
    if (int err = rename_no_replace(*p, to)) {
      say(p->string() + " is " + what + " and cannot be moved aside (" + std::strerror(err) + ")");
      return Lock::Unavailable;
    }
    const std::string line =
        std::string(name) + " was " + what + "; kept aside as " + to.filename().string() + " and a fresh lock taken";
    say(line);
    debug("WARNING: the lock " + line);
  }
  // O_NOFOLLOW makes a link fail with ELOOP; the second open has no O_CREAT, so nothing is created
  // where the link leads. O_CLOEXEC keeps programs started later from inheriting the descriptor
  // and with it the lock.
  int fd = ::open(p->c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0 && errno == ELOOP) fd = ::open(p->c_str(), O_RDWR | O_CLOEXEC);  // a link to a plain file
  // A lock file that cannot be written, or not created in a folder nobody can
  // write (or on a full disk): the file read-only, else the folder itself, is
  // locked instead.
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM || errno == ENOSPC || errno == EDQUOT)) {
    fd = ::open(p->c_str(), O_RDONLY | O_CLOEXEC);
    // Only a missing file moves the lock to the folder. A folder's descriptor can be locked with
    // flock() just as a file's.
    if (fd < 0 && errno == ENOENT) fd = ::open(p->parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  if (fd < 0) {
    const int err = errno;
    say(std::string(present(*p) ? "cannot open the lock file " : "cannot create the lock file ") + p->string() + ": " +
        std::strerror(err));
    return Lock::Unavailable;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
    ::close(fd);
    say(p->string() + " is not a plain file");
    return Lock::Unavailable;
  }
  // LOCK_NB returns at once instead of waiting. Busy sets no note, so a line about something moved
  // aside stays in it.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return Lock::Busy;
    say("cannot lock " + p->string() + ": " + std::strerror(err));
    return Lock::Unavailable;
  }
  held_locks()[*p] = fd;
  return Lock::Held;
}

void release_lock(std::string_view name, Folder folder) {
  auto p = entry_path(name, folder);
  if (!p) return;
  std::lock_guard guard(g_mutex);
  // The key is the full path, so the root has to be the same as when the lock was taken. A name
  // not held is ignored, and the lock file itself stays on disk.
  auto it = held_locks().find(*p);
  if (it == held_locks().end()) return;
  ::close(it->second);  // closing the only descriptor drops the lock
  held_locks().erase(it);
}

}  // namespace platform::fs
