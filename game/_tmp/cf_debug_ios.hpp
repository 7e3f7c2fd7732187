#pragma once
// The developer's app-icon panel: a pink slide-out panel whose buttons make
// the primary icon or one of three alternate icons the app's home-screen
// icon, through the native utilities of an Apple store build. Anywhere else
// the buttons only print "plugin not ready".
#include <cstdint>
#include <string>

#include "game/_tmp/cf_slide_panel.hpp"

namespace cf_debug_ios {

struct State {
  cf_slide_panel::PanelPtr panel;
  bool plugin = false;  // the native utilities were loaded
  std::uint64_t dbg_listener = 0;
};
State& state();

// Loads the plugin where it exists and builds the panel once (closed).
void init();
// Asks the plugin for the icon of that name ("Default" when empty).
void set_icon(const std::string& name);
void reset();

}  // namespace cf_debug_ios
