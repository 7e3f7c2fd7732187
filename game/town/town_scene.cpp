#include "game/town/town_scene.hpp"

#include "game/character/lib_character.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/log/log.hpp"

namespace home_zorarerar {

namespace pd = platform::display;
namespace scene = platform::scene;

TownScene::TownScene() {
  functions["set_map_position"] = [this](const Json& a) {
    return Json(world ? world->set_map_position(a.is_object() && a.contains("pos") ? a["pos"] : a) : false);
  };
  functions["closest_object"] = [this](const Json&) {
    auto c = world ? world->closest_object() : std::nullopt;
    return c ? Json(*c) : Json();
  };
}

void TownScene::create(const Json& params) {
  const auto& m = pd::stage().metrics();
  auto sky = pd::new_rect(view.get(), m.contentWidth / 2, m.contentHeight / 2, m.actualContentWidth,
                          m.actualContentHeight);
  sky->name = "sky";
  sky->tint = {0.62f, 0.86f, 0.98f, 1};
  world = World::create();
  view->insert(world);
  auto ground = pd::new_image(world->layers["land"].get(), "images/zorarerar/nature/w_world.png", 704, 140);
  ground->name = "ground";
  ground->anchorY = 1;
  ground->x = core_x();
  ground->y = core_y() + hills_depth - world_radius;
  std::weak_ptr<World> weak = world;
  auto walk = [weak](const pd::TouchEvent& e) {
    if (auto w = weak.lock()) return w->touch(e);
    return false;
  };
  sky->add_touch_listener(walk);
  ground->add_touch_listener(walk);

  pet = lib_character::new_character();
  if (pet) {
    world->layers["character"]->insert(pet);
    pet->x = core_x();
    pet->y = core_y() - world_radius + 10;
    pet->xScale = pet->yScale = char_scale;
    pet->original_x = pet->x;
    pet->original_y = pet->y;
    pet->current_state = "floor";
    world->pet = pet;
    world->pet_is_sick = [] {
      return !lib_stats::health_priority().is_null() || lib_stats::sleep_priority();
    };
    world->calc_char_offset();
  }
  auto& st = lib_stats::store();
  st.minigame_return_scene = nullptr;
  lib_stats::set_game_data("room", kSceneName);
  if (params.is_object() && params.contains("pos")) open_at(params["pos"]);
}

void TownScene::open_at(const Json& pos) {
  if (!world || pos.is_null()) return;
  if (!world->set_map_position(pos))
    platform::log::debug("town", "town: opening at the kept position; no place for " + pos.dump());
}

void TownScene::show(const std::string& phase, const Json& params) {
  if (phase != "did") return;
  if (params.is_object() && params.contains("pos")) open_at(params["pos"]);
  if (interface_town_mode) interface_town_mode("show");
}

void TownScene::hide(const std::string& phase) {
  if (phase == "will" && world) world->spin(std::nullopt);
  if (phase == "did") scene::remove_scene(name);
}

void TownScene::destroy() {
  if (world) world->on_destroy();
  lib_stats::store().save_disabled = false;
  if (pet) pet->destroy();
  pet.reset();
  world.reset();
}

void register_scene() {
  scene::register_scene(kSceneName, [] { return std::make_shared<TownScene>(); });
}

}  // namespace home_zorarerar
