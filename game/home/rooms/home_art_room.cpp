#include "game/home/rooms/home_room.hpp"

namespace home_rooms {

const RoomDef& art_room_def() {
  static const RoomDef d = [] {
    RoomDef r;
    r.scene_name = "home_art_room";
    r.room_name = "art_room";
    r.floor_kind = "art_room";
    r.slots = {{"curtain_left", "furniture", 110, 185},
               {"curtain_right", "furniture", 370, 185},
               {"window_left", "window", 110, 100, "back", "art_room_window_cover_left"},
               {"window_right", "window", 370, 100, "back", "art_room_window_cover_right", true},
               {"shelf_top", "furniture", 240, 80},
               {"shelf_bottom", "furniture", 240, 140},
               {"carpet", "furniture", 240, 305, "middle"}};
    return r;
  }();
  return d;
}

}  // namespace home_rooms
