#include "game/home/rooms/home_room.hpp"

namespace home_rooms {

const RoomDef& livingroom_def() {
  static const RoomDef d = [] {
    RoomDef r;
    r.scene_name = "home_livingroom";
    r.room_name = "livingroom";
    r.floor_kind = "livingroom";
    r.bin = "hideable";
    r.slots = {{"curtain", "furniture", 130, 185},
               {"window", "window", 130, 100, "back", "livingroom_window_cover"},
               {"painting", "painting", 300, 95},
               {"carpet", "furniture", 240, 305, "middle"},
               {"tv_shelf", "furniture", 60, 240, "back", "", false, "livingroom_tv_shelf", 1},
               {"bookshelf", "furniture", 415, 240},
               {"sofa", "furniture", 250, 250},
               {"table", "furniture", 240, 300, "front"}};
    return r;
  }();
  return d;
}

}  // namespace home_rooms
