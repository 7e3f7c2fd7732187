#pragma once
// Starts the built game on a case's home without waiting for it, for cases
// that signal or kill a running game.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

// The binary with `args` on `home`, its output dropped; the process id.
pid_t start(const std::filesystem::path& home, const std::vector<std::string>& args);

}  // namespace e2e
