#pragma once
// The question for parents in play scripts, and a stand-in browser: the sum
// a report shows, the taps that type an answer, and an "xdg-open" that
// writes down every page the game asks it to open.
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/e2e/e2e.hpp"

namespace gate_play {

// The sum the gate asks in a report, or -1.
inline int asked(const e2e::Json& report) {
  const e2e::Json q = e2e::node(report, "gate_question");
  int a = 0, b = 0;
  if (!q.is_object() || std::sscanf(q.value("text", "").c_str(), "%d + %d", &a, &b) != 2) return -1;
  return a + b;
}

// Taps that type `sum` on the keypad from frame `at` on, then Continue.
inline std::string typing(int at, int sum) {
  std::string s;
  for (char c : std::to_string(sum)) s += "at " + std::to_string(at++) + " tap-node gate_key_" + c + "\n";
  return s + "at " + std::to_string(at) + " tap-node gate_continue\n";
}

// Puts an "xdg-open" into `bin` that appends each page it is given to `log`.
inline void install_browser(const std::filesystem::path& bin, const std::string& log) {
  std::filesystem::create_directories(bin);
  const std::string opener = (bin / "xdg-open").string();
  std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> '" << log << "'\n";
  chmod(opener.c_str(), 0755);
}

// The text of a file, such as the browser's log (empty when there is none).
inline std::string read_text(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace gate_play
