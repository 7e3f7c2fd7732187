#pragma once
// The living room's wheel toy: placed while the wheel of fortune can be
// spun, a tap spins it and opens the wheel (or breaks it when no spin is
// left), a fall of the pet breaks it, edit mode hides it.
#include "game/home/rooms/home_room.hpp"

namespace home_rooms {

// At build: the toy when the wheel is available, and the room's reaction to the wheel closing.
void setup_wheel_toy(RoomScene& s);
void wheel_toy_edit(RoomScene& s, bool on);
// The pet fell: the toy goes still, and breaks apart 300 ms later.
void break_wheel_toy(RoomScene& s);

}  // namespace home_rooms
