#pragma once
// Runs the game binary (POMSI_BINARY, set by the build) the way a player
// starts it, headless on a fresh POMSI_HOME: its exit, time, peak resident
// memory, what it printed and the reports its script wrote.
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace game_run {

struct Outcome {
  bool ok = false;  // exit status 0
  int status = -1;
  double seconds = 0;
  double peak_mib = 0;
  std::string output;  // stdout and stderr
  // The reports the script wrote, by the name it gave them.
  std::map<std::string, nlohmann::json> reports;
};

// A script names its reports with "@NAME@" (as in "at 60 report @first@");
// each is written in the run's home folder and read back into `reports`.
// `prepare` may put files in the home folder first (a saved game).
inline Outcome run(const std::vector<std::string>& args, std::string script = "",
                   const std::function<void(const std::filesystem::path& home)>& prepare = nullptr) {
  namespace fs = std::filesystem;
  std::string tmpl = (fs::temp_directory_path() / "pomsi-bench-XXXXXX").string();
  const fs::path home = mkdtemp(tmpl.data());
  if (prepare) prepare(home);
  std::vector<std::string> names;
  for (std::size_t at = script.find('@'); at != std::string::npos; at = script.find('@', at)) {
    const std::size_t end = script.find('@', at + 1);
    if (end == std::string::npos) break;
    names.push_back(script.substr(at + 1, end - at - 1));
    const std::string path = (home / (names.back() + ".json")).string();
    script.replace(at, end - at + 1, path);
    at += path.size();
  }
  std::vector<std::string> argv_s = {POMSI_BINARY};
  if (!script.empty()) {
    std::ofstream(home / "script.play") << script;
    argv_s.push_back("--play");
    argv_s.push_back((home / "script.play").string());
  }
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);
  setenv("POMSI_HOME", home.c_str(), 1);
  setenv("POMSI_QUIET", "1", 1);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::string out_file = (home / "output.txt").string();
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  Outcome o;
  pid_t pid = 0;
  const auto start = std::chrono::steady_clock::now();
  if (posix_spawn(&pid, POMSI_BINARY, &files, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    rusage ru{};
    if (wait4(pid, &status, 0, &ru) == pid) {
      o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      o.ok = o.status == 0;
      o.peak_mib = static_cast<double>(ru.ru_maxrss) / 1024.0;
    }
  }
  posix_spawn_file_actions_destroy(&files);
  o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::stringstream text;
  text << std::ifstream(out_file).rdbuf();
  o.output = text.str();
  for (const auto& n : names)
    if (std::ifstream in(home / (n + ".json")); in)
      o.reports[n] = nlohmann::json::parse(in, nullptr, false);
  std::error_code ec;
  fs::remove_all(home, ec);
  return o;
}

}  // namespace game_run
