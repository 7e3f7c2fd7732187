#include "game/home/rooms/home_room.hpp"

namespace home_rooms {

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
    return r;
  }();
  return d;
}

}  // namespace home_rooms
