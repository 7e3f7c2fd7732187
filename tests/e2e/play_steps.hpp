#pragma once
// A play script written in order: each step at the cursor's frame, which
// then moves on.
#include <string>

namespace e2e {

struct Steps {
  int f = 0;
  std::string text;
  Steps& go(const std::string& what, int after = 1) {
    text += "at " + std::to_string(f) + " " + what + "\n";
    f += after;
    return *this;
  }
  Steps& move(int x, int y, int after = 1) {
    return go("touch moved " + std::to_string(x) + " " + std::to_string(y), after);
  }
  Steps& report(const std::string& file) { return go("report " + file); }
};

}  // namespace e2e
