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
  // In the town a child brings a place into view before tapping it: two quick
  // taps near the right edge run the pet to the right, and the map turns.
  Steps& town_runs_right(int runs) {
    for (int i = 0; i < runs; ++i) go("tap 460 250", 12).go("tap 460 250", 106);
    return *this;
  }
};

}  // namespace e2e
