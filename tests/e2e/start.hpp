#pragma once
// Starts the built game on a case's home without waiting for it, for cases
// that signal or kill a running game.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

// The binary with `args` on `home`, its output dropped; the process id.
pid_t start(const std::filesystem::path& home, const std::vector<std::string>& args);

// Waits up to `limit` for the run `pid` to end; true and its wait status in
// `status` when it did, else it is killed (SIGKILL) and false.
bool wait_for_exit(pid_t pid, std::chrono::milliseconds limit, int& status);

}  // namespace e2e
