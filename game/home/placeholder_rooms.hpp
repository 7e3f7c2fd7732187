#pragma once
// Stand-ins for the rooms and the other places a launch link can open, until
// their own scenes exist: each shows the scene's name on a soft background
// and removes itself after it has been hidden, as the real rooms do.
#include <string>
#include <vector>

namespace placeholder_rooms {

// The scene names that get a stand-in.
const std::vector<std::string>& names();
// Registers a stand-in for every name that has no scene yet.
void register_missing();

}  // namespace placeholder_rooms
