#pragma once
// Wires the platform's facilities into a loop in their fixed frame order:
// input (SDL events), timers, transitions, scene effects, render. The game's
// start-up and the test harness both call it, so every run steps the same.
#include "platform/app/loop.hpp"

namespace platform::app {

void wire_platform(Loop& loop);
// Clears the process-wide state of the facilities (tests).
void reset_platform();

}  // namespace platform::app
