#pragma once
// A scene of platform pieces (images, text, a mask, a snapshot, a sprite) to
// look at the renderer with: `pomsi --headless --scene platform_demo ...`.
#include "platform/display/node.hpp"

namespace pomsi_app {
platform::display::NodePtr build_platform_demo(platform::display::Node& parent);
}
