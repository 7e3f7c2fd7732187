#pragma once
// Registers the screens of the platform services: "scene_settings",
// "scene_achievements" and "scene_menu".
namespace services_screens {
void register_scenes();
}
