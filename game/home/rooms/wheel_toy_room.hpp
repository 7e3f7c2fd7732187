#pragma once
// The living room's wheel toy: placed while the wheel of fortune can be
// spun, a tap spins it and opens the wheel (or breaks it when no spin is
// left), a fall of the pet breaks it, edit mode hides it.
#include "game/home/rooms/home_room.hpp"

namespace home_rooms {

// At build: the toy when the wheel is available, and the room's reaction to
// the wheel closing. Without `wheel_hooks` (the test room) the wheel opens
// with the coin bars as they are and the room does not react to its close.
void setup_wheel_toy(RoomScene& s, bool wheel_hooks = true);
void wheel_toy_edit(RoomScene& s, bool on);
// The pet fell: the toy goes still, and breaks apart 300 ms later.
void break_wheel_toy(RoomScene& s);

}  // namespace home_rooms
