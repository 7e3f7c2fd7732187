#pragma once
// The design area: the part of the screen the game uses, centred on the
// content area. load() clamps the screen origin to it and paints black bars
// over whatever lies beyond it; the bars stay for the run.
#include <vector>

#include "platform/display/node.hpp"

namespace lib_overlay {

struct DesignArea {
  float width = 0, height = 0;
  float left = 0, top = 0, right = 0, bottom = 0;
};

// Applies the design area (settings `design_game_width`, 360, and
// `design_game_height`, 570; axes exchanged on a landscape content area) and
// draws the bars on the stage root. Returns the area.
DesignArea load();
const DesignArea& area();
// The bars drawn by load(), side bars first.
const std::vector<platform::display::NodePtr>& bars();

}  // namespace lib_overlay
