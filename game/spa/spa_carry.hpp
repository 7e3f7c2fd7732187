#pragma once
// Carrying the pet over a place it can be seated on (the bath's tub, the
// reception's sofa): the pet's own touch handling lifts, moves and drops it;
// this adds the drop zone, announced once per crossing, the seating through
// the game state's gate once the pet has landed, and the lift back off the
// seat by an upward drag.
#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "game/display/lib_object.hpp"

namespace lib_character {
class Character;
}

namespace spa_carry {

using Json = nlohmann::json;

struct DropZone {
  // Whether the carried pet, brought to this screen point, is over the seat.
  std::function<bool(float x, float y)> over;
  // Seats the pet silently; false when the game state refuses.
  std::function<bool()> seat;
};

// A touch begins on a carried or seated pet: nothing is over the seat yet.
void begin(lib_character::Character& pet);

// One move of the carried pet, which the pet's own handling then brings
// under the finger: the zone is tested where the finger is. Sends
// "hanging_drop_start" on entering the zone and "hanging_drop_end" on
// leaving it, each once per crossing; the pet can be seated while it is over
// the zone.
void move(lib_character::Character& pet, const Json& touch, const DropZone& zone);

// The carried pet is let go. When it was over the zone it is seated once its
// own fall has begun (a 0 ms timer of `owner`). True when a seating is due.
bool release(lib_character::Character& pet, const DropZone& zone, lib_object::DisplayObject& owner);

// An upward drag of more than 10 px from a seat: `reset` puts the pet back on
// the floor, and the pet is then placed where it was on the screen with its
// facing, so that its own handling lifts it from there. True when it did.
bool lift_off(lib_character::Character& pet, const Json& touch, const std::function<void()>& reset);

}  // namespace spa_carry
