#include "game/home/inventory/home_lib_inventory.hpp"
#include "game/home/rooms/home_room.hpp"

namespace home_rooms {

namespace {
namespace inv = home_lib_inventory;

std::shared_ptr<inv::KitchenTable> table_of(const RoomScene& s) {
  return s.room ? std::dynamic_pointer_cast<inv::KitchenTable>(s.room->item("table")) : nullptr;
}

// The fridge's main door is the food place: open, the table slides in and
// the pet sits down at it; closed, both go back.
void open_food_place(RoomScene& s, bool on) {
  auto table = table_of(s);
  if (!table || table->shown == on) return;
  table->char_obj = s.room->pet();
  table->show(on);
  s.room->set_cat_for_eating(on);
}

void build_kitchen(RoomScene& s) {
  auto& room = *s.room;
  inv::KitchenTableParams tp;
  tp.kind = "kitchen";
  tp.id = room.slot_id("table");
  tp.x = room.scr.C;
  tp.y = room.scr.B - 70;
  tp.group = room.layer("table").get();
  tp.oven_ref = room.item("oven");
  auto table = inv::new_kitchen_table(std::move(tp));
  table->fields["idx"] = "table";
  (*room.items)["table"] = table;
  if (auto fridge = std::dynamic_pointer_cast<inv::Furniture>(room.item("fridge"))) {
    fridge->on_open = [&s](bool, const inv::NodePtr& part) {
      auto door = std::dynamic_pointer_cast<inv::FurniturePart>(part);
      if (!part || (door && door->name == "door")) open_food_place(s, door ? door->opened : false);
    };
  }
}
}  // namespace

const RoomDef& kitchen_def() {
  static const RoomDef d = [] {
    RoomDef r;
    r.scene_name = "home_kitchen";
    r.room_name = "kitchen";
    r.floor_kind = "kitchen";
    r.tiles = true;
    r.bin = "standing";
    r.slots = {{"carpet", "furniture", 240, 305, "middle"},
               {"shelf", "furniture", 110, 95},
               {"upper_drawer", "furniture", 300, 130},
               {"drawer_left", "furniture", 45, 240},
               {"fridge", "furniture", 130, 240},
               {"sink", "furniture", 225, 240},
               {"oven", "furniture", 315, 240},
               {"drawer_right", "furniture", 415, 240}};
    r.light_switch = true;
    r.switch_x = 455;
    r.switch_y = 120;
    r.light_key = "kitchen_lamp_on";
    r.light_default_on = true;
    r.on_build = build_kitchen;
    r.on_pet = [](RoomScene& s) {
      if (auto t = table_of(s)) t->char_obj = s.room->pet();
    };
    return r;
  }();
  return d;
}

}  // namespace home_rooms
