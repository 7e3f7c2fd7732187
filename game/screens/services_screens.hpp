#pragma once
// Registers the screens of the platform services: "scene_settings",
// "scene_achievements" and "scene_menu".
#include <optional>
#include <string>

namespace services_screens {
void register_scenes();

// A run started on the settings' or the achievements' name: the scene to
// start in instead ("" the room the game would open; the games menu for the
// achievements), over which the screen opens once it is shown, as a player
// opens it (the HUD's settings button, the game's achievements screen).
// nullopt for other names.
std::optional<std::string> start_over(const std::string& scene_name);
}  // namespace services_screens
