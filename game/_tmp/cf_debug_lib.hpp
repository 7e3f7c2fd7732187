#pragma once
// The debug menu (only with the setting `cf_debug`). Built minimal here: a
// "DEBUG" button at the top left whose tap toggles `updating_disabled`, and
// an "ADS" button beside it that readies or takes away the stand-in's videos,
// then the screens' own toggles (the town's snow editor and pet), each a
// button that flips its state and hands it on.
#include <functional>
#include <string>

#include "platform/display/node.hpp"

namespace cf_debug_lib {

// Builds the menu and adds it to the stage (once).
void load();
// Adds a toggle button labelled `label` (its node "cf_debug_<label>_toggle",
// lower case); a tap flips it and calls `on_change` with the new state.
// Toggles added before load() appear when the menu is built.
void add_toggle(const std::string& label, std::function<void(bool on)> on_change);
platform::display::NodePtr menu();
void reset();

}  // namespace cf_debug_lib
