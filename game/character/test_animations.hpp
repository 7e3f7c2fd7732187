#pragma once
// The animation test scene "test_animations": the pet alone on the screen and
// an arrow that asks the game-state store for the next test animation (its
// action "test_animation"). Registered in developer runs only.
#include <memory>

#include "game/character/lib_character.hpp"
#include "platform/scene/scene.hpp"

namespace test_animations {

inline constexpr const char* kSceneName = "test_animations";

class Scene : public platform::scene::Scene {
 public:
  platform::display::NodePtr root;
  lib_character::CharacterPtr cat;
  platform::display::NodePtr button_next;
  void create(const nlohmann::json& params) override;
  void hide(const std::string& phase) override;
  void destroy() override;
  // Drops the pet and, with `show`, makes a fresh one.
  void add_scene_char(bool show);
};

void register_scene();

}  // namespace test_animations
