#pragma once
// Touches, taps and keys. The main loop feeds content-space touches and
// key names in; dispatch goes to global listeners first (they never
// consume), then to the focused node of that finger, or else to the nodes
// under the point, topmost first: each hit node and then its ancestors,
// until a listener answers true.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/display/node.hpp"

union SDL_Event;

namespace platform::input {

using display::TouchEvent;
using display::TouchListener;

void touch(const std::string& phase, float x, float y, std::int64_t id, double time_ms);
// Focus for one finger (or for every finger when id is -1); null releases.
void set_focus(const display::NodePtr& node, std::int64_t id = -1);
display::NodePtr focus(std::int64_t id);
// Ends every finger that is down with a "cancelled" phase where it last was,
// as the system does when it takes the touches away.
void cancel_touches();
void set_multitouch(bool on);
bool multitouch();

std::uint64_t add_global_touch_listener(std::function<void(const TouchEvent&)> fn);
void remove_global_touch_listener(std::uint64_t id);

struct KeyEvent {
  std::string keyName;  // "back", "a", "space", ...
  std::string phase;    // "down", "up"
};
// Answer true to consume the key.
std::uint64_t add_key_listener(std::function<bool(const KeyEvent&)> fn);
void remove_key_listener(std::uint64_t id);
bool key(const std::string& name, const std::string& phase);
// Developer runs map "q" to "back" as well.
void set_developer_keys(bool on);

// Translates mouse, finger and key events of SDL (window pixels -> content).
void handle_sdl_event(const SDL_Event& e, double time_ms);

void reset();

}  // namespace platform::input
