/*
 * Builds log lines and stores them under one mutex. debug(), notice() and missing() go through
 * keep(), which adds the tag and redacts the message, then keep_line(), which prints and stores;
 * debug_untagged() skips the tag and joins at keep_line(). Each line enters the ring, and those
 * containing "ERROR" or "WARNING" are also copied to a second, capped list that clear() empties
 * along with it.
 */
#include "platform/log/log.hpp"
#include "platform/log/redact.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <set>

namespace platform::log {
namespace {
std::mutex g_mutex;
std::deque<std::string> g_lines;
// Stays on when POMSI_QUIET is unset, empty or starts with 0.
bool g_echo = [] {
  const char* q = std::getenv("POMSI_QUIET");
  return !(q && *q && *q != '0');
}();
constexpr size_t kKeep = 512;
std::vector<std::string> g_problems;
constexpr size_t kKeepProblems = 4096;
bool g_print_debug = false;
std::set<std::string, std::less<>> g_missing[2];

// Tags printed without the time.
bool untimed(std::string_view tag) {
  return tag == "MAIN" || tag == "PROFILER" || tag == "UI EFFECTS" || tag == "LIB_CACHE" || tag == "LIB_OBJECT_POSITION" ||
         tag == "SNOW EDIT" || tag == "CSV EXPORTED" || tag == "LIB_FIREBASE";
}

void keep(std::string_view module, std::string_view message, bool always);
void keep_line(std::string line, bool always);
}  // namespace

void debug(std::string_view module, std::string_view message) { keep(module, message, false); }

void debug_untagged(std::string_view message) { keep_line(redact_line(message), false); }

void notice(std::string_view module, std::string_view message) { keep(module, message, true); }

void missing(Missing kind, std::string_view file, std::string_view module, std::string_view message) {
  {
    // Released before keep(), because keep_line() locks the same mutex, and a std::mutex must not
    // be locked twice by one thread.
    std::lock_guard lock(g_mutex);
    g_missing[static_cast<int>(kind)].emplace(file);
  }
  keep(module, message, false);
}

void set_print_debug(bool on) {
  std::lock_guard lock(g_mutex);
  g_print_debug = on;
}

int missing_count(Missing kind) {
  std::lock_guard lock(g_mutex);
  return static_cast<int>(g_missing[static_cast<int>(kind)].size());
}

namespace {
void keep(std::string_view module, std::string_view message, bool always) {
  std::string line;
  line.reserve(module.size() + message.size() + 24);
  for (char c : module) line += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  // Compared after upper-casing, so a module given as "Main" also prints as "MAIN: " without the
  // time.
  if (untimed(line)) {
    line += ": ";
  } else {
    const auto secs = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
    line += " (" + std::to_string(secs) + "): ";
  }
  // Redacted before anything is stored, so stderr, the ring and the problem list get the same
  // text; the tag is not checked.
  line += redact_line(message);
  keep_line(std::move(line), always);
}

void keep_line(std::string line, bool always) {
  std::lock_guard lock(g_mutex);
  if (g_echo && (always || g_print_debug)) std::fprintf(stderr, "%s\n", line.c_str());
  // When full, this list refuses new lines and keeps the oldest, the reverse of the ring; the copy
  // has to come before the move below.
  if (g_problems.size() < kKeepProblems &&
      (line.find("ERROR") != std::string::npos || line.find("WARNING") != std::string::npos))
    g_problems.push_back(line);
  g_lines.push_back(std::move(line));
  if (g_lines.size() > kKeep) g_lines.pop_front();
}
}  // namespace

void set_echo(bool on) {
  std::lock_guard lock(g_mutex);
  g_echo = on;
}

std::vector<std::string> recent() {
  std::lock_guard lock(g_mutex);
  return {g_lines.begin(), g_lines.end()};
}

bool contains(std::string_view needle) {
  std::lock_guard lock(g_mutex);
  for (const auto& l : g_lines)
    if (l.find(needle) != std::string::npos) return true;
  return false;
}

void clear() {
  std::lock_guard lock(g_mutex);
  g_lines.clear();
  g_problems.clear();
  for (auto& m : g_missing) m.clear();
}

std::vector<std::string> problems() {
  std::lock_guard lock(g_mutex);
  return g_problems;
}

}  // namespace platform::log
