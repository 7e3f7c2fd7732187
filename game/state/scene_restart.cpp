/*
 * Provides a passing scene that reloads the game state between two scenes. Once fully shown, it
 * ends the interface, reloads the store, refreshes the achievements and moves on at once; once
 * hidden, it removes itself.
 */
#include "game/state/scene_restart.hpp"

#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "platform/display/node.hpp"
#include "platform/scene/scene.hpp"

namespace scene_restart {

namespace {

class Restart : public platform::scene::Scene {
 public:
  void create(const nlohmann::json& params) override {
    target_ = params.is_object() && params.contains("scene") && params["scene"].is_string()
                  ? params["scene"].get<std::string>()
                  : "";
  }
  void show(const std::string& phase, const nlohmann::json&) override {
    if (phase != "did") return;
    auto& ui = state_env::interface();
    // The interface ends before the reload, so it is gone by the time the store is rebuilt.
    if (ui.destroy_interface) ui.destroy_interface();
    lib_stats::reload();
    if (ui.get_achievements) ui.get_achievements();
    std::string next = target_;
    // The scene's own name is refused as a target, here and after the fallback, since going there
    // would restart again.
    if (next.empty() || next == "scene_restart") next = platform::scene::previous_name();
    if (next.empty() || next == "scene_restart" || !platform::scene::has_scene(next)) next = "home_livingroom";
    platform::scene::goto_scene(next);
  }
  void hide(const std::string& phase) override {
    if (phase == "did") platform::scene::remove_scene("scene_restart");
  }

 private:
  std::string target_;
};

}  // namespace

void register_scene() {
  if (platform::scene::has_scene("scene_restart")) return;
  platform::scene::register_scene("scene_restart", [] { return std::make_shared<Restart>(); });
}

}  // namespace scene_restart
