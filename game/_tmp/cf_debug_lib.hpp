#pragma once
// The debug menu (only with the setting `cf_debug`). Built minimal here: a
// "DEBUG" button at the top left whose tap toggles `updating_disabled`, and
// an "ADS" button beside it that readies or takes away the stand-in's videos.
#include "platform/display/node.hpp"

namespace cf_debug_lib {

// Builds the menu and adds it to the stage (once).
void load();
platform::display::NodePtr menu();
void reset();

}  // namespace cf_debug_lib
