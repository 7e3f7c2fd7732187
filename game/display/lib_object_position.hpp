#pragma once
// Keeps dragged objects below the top ad banner, following the banner's real
// height as the ad networks report it in "banner_event".
#include <optional>

#include "platform/display/node.hpp"

namespace lib_object_position {

// Reads the screen origin and the vertical content scale (once, before the
// design area moves the origin) and sets the offset to 50.
void load();
// The height kept free for the banner, in points (the utility table's
// `banner_drag_offset` reads this one value).
double banner_drag_offset();
void set_banner_offset(double height);
// Detaches the "banner_event" listener, then attaches it again when on.
void listen_to_banner_changes(bool on);
// Moves the node down out of the banner's height when the banner is shown.
void check_object_position(platform::display::Node* node, double offset_y = 0);
// Developer switch: draw the placement limit (with the setting `debug`).
extern bool dbg_show_drag_limit;

}  // namespace lib_object_position
