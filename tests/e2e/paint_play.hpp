#pragma once
// Paint as a player sees it in the report: which heads show the second
// colour, to be tapped.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/e2e.hpp"

namespace paint_play {

// The heads whose second colour shows, by the places of their pictures.
inline std::vector<std::string> second_colour_heads(const e2e::Json& report) {
  std::vector<std::pair<std::string, std::pair<float, float>>> heads, seconds;
  for (const auto& n : report["nodes"]) {
    const std::string name = n["name"];
    const std::pair<float, float> c{n["x"].get<float>() + n["width"].get<float>() / 2,
                                    n["y"].get<float>() + n["height"].get<float>() / 2};
    if (name.rfind("cat_obj_", 0) == 0) heads.push_back({name, c});
    if (name == "head_layer_2") seconds.push_back({name, c});
  }
  std::vector<std::string> out;
  for (const auto& s : seconds) {
    std::string best;
    float d = 1e9;
    for (const auto& hd : heads) {
      const float dd = std::hypot(hd.second.first - s.second.first, hd.second.second - s.second.second);
      if (dd < d) d = dd, best = hd.first;
    }
    out.push_back(best);
  }
  return out;
}

}  // namespace paint_play
