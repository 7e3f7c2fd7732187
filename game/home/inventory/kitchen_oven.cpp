// The oven: furniture that holds one food behind its door and bakes it for
// the length of its timer strip, refusing to open meanwhile.
#include "game/audio/sounds.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"
#include "game/home/inventory/kitchen_cooking.hpp"
#include "game/home/inventory/room_particles.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/particles/particles.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/touch.hpp"

namespace home_lib_inventory {

namespace pd = platform::display;

namespace {
// A locked door lets touches through to the food behind it.
void lock_door(Furniture& oven, bool locked) {
  if (auto door = oven.item_of("door")) door->fields["locked"] = locked;
}
}  // namespace

std::shared_ptr<KitchenOven> new_kitchen_oven(FurnitureParams p) {
  p.def_name = "kitchen_oven";
  auto oven = std::make_shared<KitchenOven>();
  init_furniture(*oven, std::move(p));
  oven->fields["is_cooking"] = false;
  // The timer strip: frame 1 an idle oven, frame 9 a finished food.
  auto sheet = pd::new_image_sheet_grid("images/home/kitchen/kit_oven_timer.png", 26, 9, 9);
  auto strip = pd::new_sprite((*oven->layers)["front"].get(), sheet, {{"pb", {1, 2, 3, 4, 5, 6, 7, 8, 9}, kOvenBakeMs, 1}});
  strip->name = "oven_timer";
  strip->x = -5;
  strip->y = -48;
  strip->set_frame(1);
  (*oven->items)["oven_timer"] = strip;
  // The strip's end is the end of the baking.
  {
    std::weak_ptr<Furniture> w = oven;
    strip->add_listener("sprite", [w](const Json& e) {
      auto o = w.lock();
      if (!o || e.value("phase", "") != "ended" || !o->fields.value("is_cooking", false)) return false;
      o->fields["is_cooking"] = false;
      o->fields["baked"] = true;
      platform::input::bus().dispatch("daily_challenge", {{"task", "food_cooked"}});
      return false;
    });
  }
  lib_object::extend_on_destroy(*oven, [](DisplayObject&) { init_smoke_particles({.destroy = true}); });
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
    // The first opening over a food puffs steam, once for that food.
    if (opened && lib_stats::get_game_data("oven_food_smoked") != 1) {
      lib_stats::set_game_data("oven_food_smoked", 1);
      oven_smoke(*o, true);
    } else if (!opened) {
      oven_smoke(*o, false);
    }
    lock_door(*o, opened);
  };
  return oven;
}

namespace {
void strip_frame(Furniture& oven, int frame) {
  if (auto strip = std::dynamic_pointer_cast<pd::Sprite>(oven.item_of("oven_timer"))) {
    strip->pause();
    strip->set_sequence("pb");
    strip->set_frame(frame);
  }
}
}  // namespace

void oven_smoke(Furniture& oven, bool on) {
  auto e = platform::particles::find_emitter("KIT_E_SMOKE");
  if (!e) {
    init_smoke_particles();
    e = platform::particles::find_emitter("KIT_E_SMOKE");
    if (!e) return;
    (*oven.layers)["front"]->insert(e);
    e->x = 0;
    e->y = -25;
  }
  if (on) {
    if (auto* m = sounds::manager()) m->play_sound("owen_steam");
    e->start();
  } else if (e->is_active()) {
    e->stop();
  }
}

void oven_add_food(Furniture& oven, int food_id, bool cooked, const Json& definition) {
  oven.destroy_item("food");
  oven.fields["food_id"] = nullptr;
  if (food_id < 0) {
    lock_door(oven, false);
    strip_frame(oven, 1);
    return;
  }
  // Kept: the kitchen hands the bread in, fresh and restored from "oven_food_id" 0, by its id alone.
  const Json& d = definition.is_object() ? definition : food_id == 0 ? cooked_food_def("baked") : food_def(food_id);
  if (!d.is_object()) {
    debug("oven_add_food: no food " + std::to_string(food_id));
    // Mended: a food that cannot be shown leaves the oven empty, and an empty oven's strip shows no baking.
    strip_frame(oven, 1);
    return;
  }
  auto middle = (*oven.layers)["middle"];
  auto food = pd::new_image(middle.get(), food_image(d), 72, 65);
  food->xScale = food->yScale = 0.5f;
  food->y = -25;
  food->name = "oven_food";
  food->fields["item_id"] = food_id;
  if (auto* owner = dynamic_cast<KitchenOven*>(&oven); owner && owner->move_food) {
    std::weak_ptr<KitchenOven> wo = std::static_pointer_cast<KitchenOven>(owner->shared_from_this());
    food->add_touch_listener([wo](const TouchEvent& e) {
      auto o = wo.lock();
      return o && o->move_food && o->move_food(e);
    });
  }
  put_food_inside(oven, food);
  (*oven.items)["food"] = food;
  oven.fields["food_id"] = food_id;
  oven.fields["baked"] = cooked;
  if (cooked) strip_frame(oven, 9);
}

// Mended: the food goes just above the cupboard's inside picture, not to the
// very bottom of the middle layer, where that picture would hide it.
void put_food_inside(Furniture& holder, const NodePtr& food) {
  auto middle = (*holder.layers)["middle"];
  if (!middle || !food) return;
  std::size_t at = 0;
  if (auto inside = holder.item_of("inside"); inside && inside->parent() == middle.get() && inside != food)
    at = static_cast<std::size_t>(inside->index_in_parent() + 1);
  if (food->parent() == middle.get() && food->index_in_parent() < static_cast<int>(at)) --at;
  middle->insert(at, food);
}

void oven_cook(Furniture& oven, bool on) {
  oven.fields["is_cooking"] = on;
  strip_frame(oven, 1);
  if (!on) return;
  if (auto strip = std::dynamic_pointer_cast<pd::Sprite>(oven.item_of("oven_timer"))) strip->play();
  if (auto* m = sounds::manager()) m->play_sound("owen_timer");
}

}  // namespace home_lib_inventory
