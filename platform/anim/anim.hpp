#pragma once
// The process-wide timers and transitions, stepped together by the main loop.
#include "platform/anim/easing.hpp"
#include "platform/anim/timers.hpp"
#include "platform/anim/transitions.hpp"

namespace platform::anim {

// One frame: timers first, then transitions, both at `now_ms`.
void update(double now_ms);
// Cancels every timer and transition without callbacks; time back to 0.
void reset();

}  // namespace platform::anim
