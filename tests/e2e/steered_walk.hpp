// Helpers of the walks that steer a moving game by what it shows: a look
// ahead over the next frames, and the centres of the named nodes a report
// lists.
#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/deep_walk.hpp"
#include "tests/e2e/e2e.hpp"

namespace steered_walk {

struct Point {
  double x = 0, y = 0;
};

inline double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The centre of a listed node's bounds on the screen.
inline Point centre(const e2e::Json& n) {
  return {n["x"].get<double>() + n["width"].get<double>() / 2, n["y"].get<double>() + n["height"].get<double>() / 2};
}

// Whether any part of a listed node lies on the 480 x 320 screen.
inline bool on_screen(const e2e::Json& n) {
  const double x = n["x"].get<double>(), y = n["y"].get<double>();
  return x < 480 && x + n["width"].get<double>() > 0 && y < 320 && y + n["height"].get<double>() > 0;
}

// The nodes of a report that carry one of `names`.
inline std::vector<e2e::Json> named(const e2e::Json& report, const std::vector<std::string>& names) {
  std::vector<e2e::Json> out;
  for (const auto& n : report["nodes"])
    for (const auto& name : names)
      if (n.value("name", std::string()) == name) out.push_back(n);
  return out;
}

// The script `text` with a report step every `every` frames before frame
// `until`, each after the steps of its frame, written to `name(frame)`.
inline std::string with_reports(const std::string& text, long every, long until,
                                const std::function<std::string(long)>& name) {
  std::string out;
  long next = every;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at + 1);
    for (const long frame = std::stol(line.substr(3)); next < frame && next < until; next += every)
      out += "at " + std::to_string(next) + " report " + name(next) + "\n";
    out += line;
    at = end + 1;
  }
  return out;
}

}  // namespace steered_walk

class SteeredWalk : public DeepWalk {
 protected:
  // What the next `count` x `every` frames show when the script so far goes
  // on untouched: a report every `every` frames, from one probe run. Empty
  // when that run failed.
  std::vector<e2e::Json> seen_ahead(e2e::Script s, const std::string& args, int every, int count) {
    for (int k = 1; k < count; ++k) s.at(every, "report " + file("ahead" + std::to_string(k) + ".json"));
    s.at(every, "");
    const e2e::Json last = seen_after(s, args);
    if (last.is_null()) return {};
    std::vector<e2e::Json> out;
    for (int k = 1; k < count; ++k) out.push_back(e2e::read_json(file("ahead" + std::to_string(k) + ".json")));
    out.push_back(last);
    return out;
  }
};
