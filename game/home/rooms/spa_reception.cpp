#include "game/home/rooms/home_room.hpp"

namespace home_rooms {

// A wide room to walk the camera through until the spa has its own reception.
const RoomDef& spa_reception_def() {
  static const RoomDef d = [] {
    RoomDef r;
    r.scene_name = "spa_reception";
    r.room_name = "spa_reception";
    r.floor_kind = "spa_reception";
    r.fixed_floor = true;
    r.width = 945;
    r.home_room = false;
    r.slots = {{"painting", "painting", 240, 100, "back", "", false, "spa_reception_furniture", 8},
               {"desk", "furniture", 240, 245, "back", "", false, "spa_reception_furniture", 1},
               {"sofa", "furniture", 560, 245, "back", "", false, "spa_reception_furniture", 3},
               {"shelf", "furniture", -60, 150, "back", "", false, "spa_reception_furniture", 5}};
    return r;
  }();
  return d;
}

}  // namespace home_rooms
