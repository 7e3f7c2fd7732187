/*
 * Hands registration to the three scene modules in turn, settings first and menu last, and keeps
 * no state itself.
 */
#include "game/services/screens/services_screens.hpp"

#include "game/services/screens/scene_achievements.hpp"
#include "game/services/screens/scene_menu.hpp"
#include "game/services/screens/scene_settings.hpp"

namespace services_screens {

void register_scenes() {
  scene_settings::register_scene();
  scene_achievements::register_scene();
  scene_menu::register_scene();
}

}  // namespace services_screens
