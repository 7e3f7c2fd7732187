#pragma once
// What the full-screen promotion popups (the remote promotion and the pet's
// birthday) do alike when they open, grow in and close.
#include "game/display/lib_object.hpp"

namespace promotions::popup_frame {

// Opens (`on`) or lets go of what an open popup holds: the banner rule of
// "special_popup" and the back key's block, whose value from before comes
// back on close. False, and nothing done, when `started` already says so.
bool hold_screen(bool on, bool& started, bool& key_event_blocked_before);

// The popup's "front" layer grows from half of `scale` to `scale`.
void grow_in(lib_object::DisplayObject& popup, float scale);

}  // namespace promotions::popup_frame
