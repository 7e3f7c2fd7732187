#include "game/town/town_scene.hpp"

#include "game/character/lib_character.hpp"
#include "game/home/home_lib_interface.hpp"
#include "game/home/interface/interface_module.hpp"
#include "platform/input/event_bus.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/log/log.hpp"

namespace home_zorarerar {

namespace pd = platform::display;
namespace scene = platform::scene;

TownScene::TownScene() {
  functions["onBackButtonPressed"] = [](const Json&) { return Json(home_lib_interface::onBackButtonPressed()); };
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
  auto sky_rect = pd::new_rect(view.get(), m.contentWidth / 2, m.contentHeight / 2, m.actualContentWidth,
                               m.actualContentHeight);
  sky_rect->name = "sky";
  sky = sky_rect;
  world = World::create();
  view->insert(world);
  // The night gradient over the world: transparent by day, the zone's
  // darkness at night.
  darkness = pd::new_rect(view.get(), m.contentWidth / 2, m.contentHeight / 2, m.actualContentWidth,
                          m.actualContentHeight);
  darkness->name = "darkness";
  darkness->tint = {0.05f, 0.03f, 0.2f, 1};
  world->on_darkness = [this](float) { set_darkness(world && world->night); };
  sun_moon = new_sun_moon(m.contentWidth - 50, 50, view.get());
  sun_moon->set_darkness = [this](bool night) { set_darkness(night); };
  sun_moon->shop_mode = [] { return home_lib_interface::flags().shop_mode; };
  sun_moon->on_tap = [this] {
    if (!world || !pet) return;
    world->spin(std::nullopt);
    platform::input::bus().dispatch("stats_update", {{"action", "change_daytime"}});
  };
  const bool at_night = lib_stats::get_game_data("night") == 1;
  sun_moon->change(at_night ? "moon" : "sun");
  set_darkness(at_night);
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

void TownScene::set_darkness(bool night) {
  if (!world) return;
  const bool changed = world->night != night;
  world->paint_hills(night, !changed);
  sky->tint = night ? pd::Color{0.16f, 0.18f, 0.42f, 1} : pd::Color{0.62f, 0.86f, 0.98f, 1};
  darkness->alpha = night ? 0.45f * world->darkness_value : 0.f;
  darkness->isVisible = night;
  if (changed) platform::input::bus().dispatch("change_daytime", {{"mode", night ? "night" : "day"}});
}

void TownScene::open_at(const Json& pos) {
  if (!world || pos.is_null()) return;
  if (!world->set_map_position(pos))
    platform::log::debug("town", "town: opening at the kept position; no place for " + pos.dump());
}

void TownScene::show(const std::string& phase, const Json& params) {
  if (phase != "did") return;
  if (params.is_object() && params.contains("pos")) open_at(params["pos"]);
  home_lib_interface::new_interface({{"current_scene", name}});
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
