#pragma once
// What the cross-promotion slider and the more-games list screen, two views
// over the whole screen, do alike when they open, with the back key and when
// they close.
#include <functional>
#include <string>

#include "game/display/lib_object.hpp"

namespace crosspromo_overlay {

// How long a view takes to fade in when it opens and out when it closes.
inline constexpr double kFadeMs = 200;

// Shows `view` at once, barely, so that it already catches every touch, and
// fades it in over kFadeMs; then calls `done` with it, unless it is gone by
// then.
void fade_in(lib_object::DisplayObject& view, std::function<void(lib_object::DisplayObject&)> done);

// Fades `view` out over kFadeMs (a transition of its own stops first) and
// then calls `done` with it, unless it is gone by then.
void fade_out(lib_object::DisplayObject& view, std::function<void(lib_object::DisplayObject&)> done);

// The back key while a view is open; false for any other key. The question
// for parents above the view takes the key itself; otherwise the press calls
// `close` unless the view is `destroyed` already.
bool back_key(const std::string& key_name, const std::string& phase, bool destroyed, const std::function<void()>& close);

}  // namespace crosspromo_overlay
