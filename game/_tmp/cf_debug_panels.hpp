#pragma once
// The developer side panels of a developer run, and what they share: the
// ad panel and the game-state browser always, the app-icon panel on Apple
// store builds. The start-up loads them with the debug menu.
#include <cstdint>
#include <string>

#include "game/_tmp/cf_slide_panel.hpp"

namespace cf_debug_panels {

// Builds the side panels once.
void load();
bool loaded();

// A message in red over the screen's centre that rises and fades (a black
// copy under it, a point to the right and below).
void show_message(const std::string& text);

// Follows the debug menu's "dbg_event": with `interface_visibility` the panel
// slides shut and its handle takes that visibility. The bus listener's id.
std::uint64_t follow_interface(const cf_slide_panel::PanelPtr& panel);

// Forgets the panels (tests).
void reset();

}  // namespace cf_debug_panels
