#pragma once
// Draws the oldest open native alert in the game window, above everything,
// and answers it when one of its buttons is tapped. An alert with no buttons
// gets an "OK" that answers 1.
#include "platform/display/node.hpp"

namespace platform::app {

// Brings the view in line with the open alerts (called once a frame).
void sync_alert_view();
// The view's group while an alert shows, else null.
display::NodePtr alert_view();

}  // namespace platform::app
