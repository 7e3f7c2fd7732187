#pragma once
// What the settings and achievements screens share of their frame: the dim
// behind that closes the screen on a tap, the round box that keeps its
// touches, the title over its line, the pop-in and the close button's press.
#include <functional>
#include <string>

#include "game/display/lib_object.hpp"

namespace screen_frame {

using platform::display::NodePtr;

// A tap on `dim` (its finger held from began, released at the end) calls
// `on_tap` when the finger lifts.
void close_on_tap(const NodePtr& dim, std::function<void()> on_tap);
// The round box `name`, `w` x `h`, in `parent`; touches on it stay there.
NodePtr new_frame(platform::display::Node* parent, const std::string& name, float w, float h);
// "<prefix>_title" in the title colour at `title_y`, and "<prefix>_line",
// `line_w` wide, at `line_y`.
void add_title(platform::display::Node* parent, const std::string& prefix, const std::string& text, float title_y,
               float line_w, float line_y);
// The dim fades in to half while `box` bounces in from nothing; then `done`.
void pop_in(lib_object::DisplayObject& owner, const NodePtr& dim, const NodePtr& box, std::function<void()> done = {});
// The press bounce of a button, then `done` (at once without a button).
void bounce_then(const NodePtr& button, std::function<void()> done);
// The close: `finish` at once, or after the button sound and the press of
// the close button.
void close(bool with_button, const NodePtr& button, std::function<void()> finish);

}  // namespace screen_frame
