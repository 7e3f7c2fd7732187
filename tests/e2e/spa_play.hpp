#pragma once
// Scripts of spa visits, written step by step at a frame the test moves on:
// the way from the town into the reception, touches at points of the
// report's nodes, and the way back out through the reception to the town.
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

#include "game/core/session.hpp"
#include "tests/e2e/e2e.hpp"

namespace spa_play {

using Json = e2e::Json;

struct P {
  float x, y;
};

// The middle of a node of a report.
inline P centre(const Json& node) {
  return {node.value("x", 0.f) + node.value("width", 0.f) / 2, node.value("y", 0.f) + node.value("height", 0.f) / 2};
}

class Visit : public e2e::Case {
 protected:
  std::string script;
  int at = 0;
  void line(const std::string& l) { script += "at " + std::to_string(at) + " " + l + "\n"; }
  void touch(const char* phase, P p) {
    char b[96];
    std::snprintf(b, sizeof b, "touch %s %.1f %.1f", phase, p.x, p.y);
    line(b);
  }
  // A saved game in the town with the needs low, and today's challenge the
  // task `task` (0 for none) with no progress yet.
  void save_in_town(int task = 0) {
    save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}}, {{"fun", 30}, {"health", 30}});
    if (!task) return;
    const long long now = static_cast<long long>(std::time(nullptr));
    const Json t = {{"current_date", session::day_text(now)}, {"current_day", 1}, {"task", task},
                    {"index", task}, {"is_completed", false}, {"progress", 0}};
    std::ofstream(file("documents/lib_challenge_data.json")) << t.dump();
  }
  // From the start in the town through the spa's place into the reception.
  void to_reception() {
    at = 0;
    line("wait-scene home_zorarerar 900");
    at = 20;
    line("tap-node spa");
    at = 30;
    line("wait-scene spa_reception 400");
  }
  // Once a room is left for the reception: `settle` frames there, the report
  // `back`, the back key out to the town, the report `town` and the end.
  void back_to_town(int settle, const std::string& back, const std::string& town) {
    ++at;
    line("wait-scene spa_reception 300");
    at += settle;
    line("report " + back);
    ++at;
    line("key back");
    ++at;
    line("wait-scene home_zorarerar 400");
    at += 60;
    line("report " + town);
    ++at;
    line("quit");
  }
};

}  // namespace spa_play
