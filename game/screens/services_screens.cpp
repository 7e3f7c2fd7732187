/*
 * Registers three screens and turns a start on the settings or achievements name into a start on
 * another scene. start_over leaves a scene observer behind, which waits until a fitting scene has
 * finished showing. The observer then removes itself, and a short timer opens the wanted screen
 * through the HUD's button handler or the achievements hook.
 */
#include "game/screens/services_screens.hpp"

#include <cstdint>
#include <memory>

#include "game/home/interface/interface_module.hpp"
#include "game/services/gamenetworks/game_services.hpp"
#include "game/screens/scene_achievements.hpp"
#include "game/screens/scene_menu.hpp"
#include "game/screens/scene_settings.hpp"
#include "platform/anim/timers.hpp"
#include "platform/scene/scene.hpp"

namespace services_screens {

namespace scene = platform::scene;
using Json = nlohmann::json;

void register_scenes() {
  scene_settings::register_scene();
  scene_achievements::register_scene();
  scene_menu::register_scene();
}

std::optional<std::string> start_over(const std::string& scene_name) {
  if (scene_name != "scene_settings" && scene_name != "scene_achievements") return std::nullopt;
  const bool settings = scene_name == "scene_settings";
  // Shared, because the observer captures the id before add_observer has returned it.
  auto id = std::make_shared<std::uint64_t>(0);
  *id = scene::add_observer([id, settings](const std::string& op, const std::string& name, const Json& options) {
    if (op != "show" || !options.is_object() || options.value("phase", "") != "did") return;
    if (settings) {
      // A room is recognised by its add_scene_char function, so other scenes shown earlier leave
      // the observer waiting.
      auto* s = scene::get_scene(name);
      if (!s || !s->has_function("add_scene_char")) return;
    } else if (name != "minigame_choose_menu") {
      return;
    }
    // Removed before the press, so showing a later room does not open the screen again.
    scene::remove_observer(*id);
    // A room builds the HUD in its own "did": the press follows a frame later.
    platform::anim::timers().perform_with_delay(1, [settings](platform::anim::TimerEvent&) {
      if (!settings) {
        if (auto& show = game_services::hooks().show_achievements) show();
      } else if (auto& hud = home_lib_interface::module().main_interface) {
        hud->_button_handler({{"target", {{"name", "button_settings"}}}});
      }
    });
  });
  return settings ? "" : "minigame_choose_menu";
}

}  // namespace services_screens
