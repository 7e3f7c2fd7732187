#include "game/home/rooms/home_room.hpp"

namespace home_rooms {

const RoomDef& bedroom_def() {
  static const RoomDef d = [] {
    RoomDef r;
    r.scene_name = "home_bedroom";
    r.room_name = "bedroom";
    r.floor_kind = "bedroom";
    r.bin = "hideable";
    r.slots = {{"curtain", "furniture", 350, 185},
               {"window", "window", 350, 100, "back", "bedroom_window_cover"},
               {"painting", "painting", 190, 90},
               {"toy_shelf", "furniture", 80, 120},
               {"carpet", "furniture", 240, 305, "middle"},
               {"lamp_drawer", "furniture", 50, 240},
               {"wardrobe", "furniture", 435, 240},
               {"drawer", "furniture", 330, 245},
               {"blanket", "furniture", 190, 280}};
    return r;
  }();
  return d;
}

}  // namespace home_rooms
