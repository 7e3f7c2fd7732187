/*
 * Steps and resets the shared timers and transitions, timers first both times.
 */
#include "platform/anim/anim.hpp"

namespace platform::anim {

void update(double now_ms) {
  timers().update(now_ms);
  transitions().update(now_ms);
}

void reset() {
  timers().reset();
  transitions().reset();
}

}  // namespace platform::anim
