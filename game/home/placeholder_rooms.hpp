#pragma once
// The scenes of the rooms and the other places a launch link can open: the
// home rooms and the spa reception on the room object, and stand-ins for the
// places that have no scene yet, each showing the scene's name on a soft
// background and removing itself after it has been hidden.
#include <string>
#include <vector>

namespace placeholder_rooms {

// The scene names that get a stand-in.
const std::vector<std::string>& names();
// Registers the rooms, then a stand-in for every name that has no scene yet.
void register_missing();

}  // namespace placeholder_rooms
