#pragma once
// One transition's parameters in a line: time, easing and end values.
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/transitions.hpp"

namespace home_zorarerar {

inline platform::anim::TransitionParams tween(double ms, const char* easing,
                                              std::vector<std::pair<std::string, double>> props) {
  platform::anim::TransitionParams p;
  p.time = ms;
  p.easing = easing;
  p.props = std::move(props);
  return p;
}

}  // namespace home_zorarerar
