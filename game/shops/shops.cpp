/*
 * Registers the shop scenes and lets a run begin at one of them by scene name. start_shop turns
 * the name into a starting room and a buy request; open_on_arrival then waits for a matching room
 * to finish showing and sends that request to the HUD's button handler. The wheel of fortune skips
 * the HUD and is opened directly.
 */
#include "game/shops/shops.hpp"

#include "game/home/interface/interface_module.hpp"
#include "game/shops/shelf_shop.hpp"
#include "game/shops/shop_inapps.hpp"
#include "game/shops/shop_phones.hpp"
#include "game/shops/shop_wardrobe.hpp"
#include "game/shops/wheel_of_fortune.hpp"
#include "game/home/interface/overlay_openers.hpp"
#include "platform/anim/timers.hpp"

namespace shops {

namespace scene = platform::scene;

void register_scenes() {
  scene::register_scene("shop_food", [] {
    return std::make_shared<ShopScene>("food", [](ShopScene&, const Json&) -> lib_object::ObjectPtr {
      return new_shop_food();
    });
  });
  scene::register_scene("shop_potions", [] {
    return std::make_shared<ShopScene>("potions", [](ShopScene&, const Json&) -> lib_object::ObjectPtr {
      return new_shop_potions();
    });
  });
  scene::register_scene("shop_phones", [] {
    return std::make_shared<ShopScene>("phones", [](ShopScene&, const Json&) -> lib_object::ObjectPtr {
      return new_shop_phones();
    });
  });
  register_wardrobe_scene();
  register_store_scene();
  register_wheel_scene();
}

std::optional<StartShop> start_shop(const std::string& scene_name) {
  if (scene_name == "shop_food") return StartShop{"home_kitchen", "food"};
  if (scene_name == "shop_potions") return StartShop{"home_bathroom", "meds"};
  if (scene_name == "shop_inapps") return StartShop{"", "coins"};
  if (scene_name == "shop_phones") return StartShop{"", "phones"};
  if (scene_name == "shop_wardrobe") return StartShop{"home_bedroom", "clothes"};
  if (scene_name == "wheel_of_fortune") return StartShop{"home_livingroom", "", true};
  return std::nullopt;
}

void open_on_arrival(const StartShop& start) {
  // The id sits in shared storage because the observer needs it to remove itself, yet add_observer
  // returns it only after the callback is built.
  auto id = std::make_shared<std::uint64_t>(0);
  const std::string which = start.which, room = start.room;
  *id = scene::add_observer([id, which, room, start](const std::string& op, const std::string& name, const Json& options) {
    if (op != "show" || !options.is_object() || options.value("phase", "") != "did") return;
    // A named room, such as home_kitchen for shop_food, must match exactly. With an empty room,
    // the first shown scene that also has add_scene_char is taken.
    if (!room.empty() && name != room) return;
    auto* s = scene::get_scene(name);
    if (!s || !s->has_function("add_scene_char")) return;
    // Removing the observer makes this a single request, so later visits to a room open nothing.
    scene::remove_observer(*id);
    // The room builds the HUD in its own "did": the request follows a frame later.
    const bool wheel = start.wheel;
    platform::anim::timers().perform_with_delay(1, [which, wheel](platform::anim::TimerEvent&) {
      // The wheel opens as the toy opens it: free when the day's spin is due.
      if (wheel) home_lib_interface::show_wheel_of_fortune(true, home_lib_interface::check_wheel_of_fortune().second);
      else if (auto& hud = home_lib_interface::module().main_interface)
        hud->_button_handler({{"target", {{"name", "button_buy"}, {"which", which}}}});
    });
  });
}

}  // namespace shops
