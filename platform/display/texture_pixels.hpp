#pragma once
// The CPU copy of a picture's pixels. A picture decoded from a file drops its
// copy once the renderer has uploaded it (the driver holds one), unless a
// reader of its pixels (a hit-test mask, a pixel read) said it needs them;
// generated textures keep theirs unless their maker can draw them again (a
// font page), as only it can.
#include <functional>

#include "platform/display/texture.hpp"

namespace platform::display {

// Marks `t` as read on the CPU and, when its pixels went after an upload,
// decodes its file again. False when they cannot be had.
bool keep_pixels(Texture& t);
// Brings back the pixels of a decoded picture that let them go (for another
// upload). False when they cannot be had.
bool ensure_pixels(Texture& t);
// Called by the renderer once `t` is uploaded: drops the CPU copy of a
// decoded picture no reader needs.
void drop_uploaded_pixels(Texture& t);
// Lets a generated texture drop its pixels once uploaded, as a decoded
// picture does: `redraw` makes them again (into t.pixels, sized width x
// height) whenever they are wanted. An empty function ends that: the
// pixels it holds then are kept, and none come back once gone.
void set_pixel_redraw(const TexturePtr& t, std::function<bool(Texture&)> redraw);

}  // namespace platform::display
