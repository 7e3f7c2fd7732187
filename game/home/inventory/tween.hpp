#pragma once
// One named-transition step of the room objects: props to reach in `ms`,
// an optional easing and what to do on arrival.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/transitions.hpp"

namespace home_lib_inventory {

inline platform::anim::TransitionParams tween(double ms, std::vector<std::pair<std::string, double>> props,
                                              const char* easing = "", std::function<void()> done = {}) {
  platform::anim::TransitionParams t;
  t.time = ms;
  t.props = std::move(props);
  if (*easing) t.easing = easing;
  if (done) t.on_complete = [done](const auto&) { done(); };
  return t;
}

}  // namespace home_lib_inventory
