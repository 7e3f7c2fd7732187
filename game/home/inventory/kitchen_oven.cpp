// The oven: furniture that holds one food behind its door and bakes it for
// the length of its timer strip, refusing to open meanwhile.
#include "game/audio/sounds.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/touch.hpp"

namespace home_lib_inventory {

namespace pd = platform::display;

std::shared_ptr<Furniture> new_kitchen_oven(FurnitureParams p) {
  p.def_name = "kitchen_oven";
  p.sound_open = "owen_open";
  p.sound_close = "owen_close";
  auto oven = new_furniture(std::move(p));
  oven->fields["is_cooking"] = false;
  std::weak_ptr<Furniture> weak = oven;
  oven->on_before_open = [weak](bool) {
    auto o = weak.lock();
    return !(o && o->fields.value("is_cooking", false));
  };
  // With a food inside, an open door takes no touches, so the food behind
  // it can be taken; closed, it answers again.
  oven->on_open = [weak](bool opened, const NodePtr&) {
    auto o = weak.lock();
    if (!o || !o->item_of("food")) return;
    if (auto door = std::dynamic_pointer_cast<FurniturePart>(o->item_of("door")))
      if (auto closed = (*door->layers)["closed"]) {
        closed->isVisible = !opened;
        closed->isHitTestable = !opened;
      }
  };
  return oven;
}

void oven_add_food(Furniture& oven, int food_id, bool cooked) {
  oven.destroy_item("food");
  oven.fields["food_id"] = nullptr;
  if (food_id < 0) return;
  const Json& d = food_def(food_id);
  if (food_id > 0 && !d.is_object()) {
    debug("oven_add_food: no food " + std::to_string(food_id));
    return;
  }
  const std::string img = food_id == 0 ? "bread" : d.value("img", "");
  auto middle = (*oven.layers)["middle"];
  auto food = pd::new_image(middle.get(), "images/shop/food/" + img + ".png", 72, 65);
  food->xScale = food->yScale = 0.5f;
  food->y = -25;
  food->name = "oven_food";
  food->fields["item_id"] = food_id;
  middle->insert(0, food);
  (*oven.items)["food"] = food;
  oven.fields["food_id"] = food_id;
  oven.fields["baked"] = cooked;
}

void oven_cook(Furniture& oven, bool on) {
  oven.cancel_timer("oven_timer");
  oven.fields["is_cooking"] = on;
  if (!on) return;
  if (auto* m = sounds::manager()) m->play_sound("owen_timer");
  std::weak_ptr<Node> weak = oven.shared_from_this();
  oven.add_timer("oven_timer", kOvenBakeMs, [weak](auto&) {
    auto o = std::dynamic_pointer_cast<Furniture>(weak.lock());
    if (!o) return;
    o->fields["is_cooking"] = false;
    o->fields["baked"] = true;
    platform::input::bus().dispatch("daily_challenge", {{"task", "food_cooked"}});
  });
}

}  // namespace home_lib_inventory
