#pragma once
// The extra life of a few generic places, installed on the freshly built
// object by its place id: the salon's scrolling colour strip and bubbles, its
// sign's blinking arrows and the air-hockey table's pulsing glow.
#include <functional>
#include <map>
#include <string>

#include "game/town/town_world.hpp"

namespace home_zorarerar {

using Decoration = std::function<void(const MapObjectPtr&)>;

const std::map<std::string, Decoration>& place_decorations();

// One frame of the salon's strips: each moves up half a point; one that has
// left the window at the top comes back in below the other.
void scroll_strip(platform::display::Node& strip);

}  // namespace home_zorarerar
