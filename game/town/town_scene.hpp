#pragma once
// The town map scene "home_zorarerar": the sky, the turning world with its
// ground and places, and the pet standing at the top of the circle.
#include "game/town/town_weather.hpp"
#include "game/town/town_world.hpp"
#include "platform/scene/scene.hpp"

namespace home_zorarerar {

inline constexpr const char* kSceneName = "home_zorarerar";

class TownScene : public platform::scene::Scene {
 public:
  TownScene();
  WorldPtr world;
  std::shared_ptr<lib_character::Character> pet;
  std::shared_ptr<SunMoon> sun_moon;
  NodePtr sky, darkness;

  // Day or night: sky and hill colours, the darkness layer and the event.
  void set_darkness(bool night);

  void create(const Json& params) override;
  void show(const std::string& phase, const Json& params) override;
  void hide(const std::string& phase) override;
  void destroy() override;

  // Where the town's HUD mode plugs in: the interface calls it with "show"
  // once its town mode exists; nothing here draws HUD parts.
  std::function<void(const std::string&)> interface_town_mode;

 private:
  void open_at(const Json& pos);
};

// Registers the scene under its name (replacing a placeholder of that name).
void register_scene();

}  // namespace home_zorarerar
