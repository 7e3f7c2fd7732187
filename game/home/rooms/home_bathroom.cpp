#include "game/home/rooms/home_room.hpp"

namespace home_rooms {

const RoomDef& bathroom_def() {
  static const RoomDef d = [] {
    RoomDef r;
    r.scene_name = "home_bathroom";
    r.room_name = "bathroom";
    r.floor_kind = "bathroom";
    r.bin = "hideable";
    r.slots = {{"med_cabinet", "furniture", 410, 120},
               {"mirror", "furniture", 300, 110},
               {"sink", "furniture", 300, 240},
               {"bath", "furniture", 110, 250}};
    return r;
  }();
  return d;
}

}  // namespace home_rooms
