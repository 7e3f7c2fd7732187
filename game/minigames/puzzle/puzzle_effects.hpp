#pragma once
// Effects shared by the picture puzzles: the turning shine behind a solved
// picture, the white camera flash, and the invisible catcher whose first
// touch ends the round.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/display/lib_object.hpp"

namespace puzzle_effects {

// Two crossed additive shine pictures (406 x 406, alpha 0.35), hidden, at
// (x, y) of `parent`.
platform::display::NodePtr new_shine(platform::display::Node* parent, float x, float y);
// Shows the shine: it grows from 0 through the (scale, ms) steps, by
// default 1.1, 0.95 and 1 (800, 550, 500 ms), and turns a full circle every
// 35 s for ever, on the owner's transitions so that pausing the owner holds it.
void start_shine(lib_object::DisplayObject& owner, const platform::display::NodePtr& shine,
                 std::vector<std::pair<double, double>> bounce = {{1.1, 800}, {0.95, 550}, {1, 500}});
// A white rectangle over the whole screen at 0.85 fading out in 500 ms,
// with the camera sound; `tag` groups its transition.
void flash(const std::string& tag);
// An invisible rectangle over the screen, above everything, kept as the
// owner's item `key`; its first touch removes it and calls `on_touch`.
void add_end_catcher(lib_object::DisplayObject& owner, const std::string& key, std::function<void()> on_touch);

}  // namespace puzzle_effects
