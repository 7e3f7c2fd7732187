#pragma once
// The title screen "scene_menu": the logo and the pet over a background, the
// play button that takes the player to the pet's room, the more-games
// button, and the version label. The game does not start on it; a scene
// change leads here.
#include <string>

namespace scene_menu {

// The room the play button opens: the bedroom while the pet sleeps, else
// the saved room, else the living room.
std::string main_game_scene();
// The version label: `app_version`, ".", the store's first letter.
std::string version_label();

void register_scene();

}  // namespace scene_menu
