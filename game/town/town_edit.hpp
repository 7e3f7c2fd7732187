#pragma once
// The pet's own places in furniture edit mode: the house, the car and the
// pot plant. Each restylable part gets a stick with arrows that step
// through its catalog's variants, a price button buys or uses the variant
// shown, and the choice is kept in the room data of "zorarerar" under the
// place's name and the part's name.
#include <optional>
#include <string>

#include "game/town/town_world.hpp"

namespace home_zorarerar {

// The next variant id from `current` stepping by `dir` (+1 / -1) through a
// catalog list, wrapping at both ends and skipping variants whose
// `exclude_rooms` names "zorarerar"; when none other fits, `current`.
int next_variant(const Json& catalog, int current, int dir);

// The slot of a part in the room data: "pomsi_mobile_body".
std::string part_slot(const std::string& place, const std::string& part);
// The variant a part shows: its saved choice, else the layout's `def_id`.
int chosen_variant(const std::string& place, const Json& layout_part);
// Shows variant `id` of a part (a picture from its catalog, or a tint).
void set_variant(MapObject& place, const std::string& part, int id);

// Where the sticks go: place -> part -> {x, y, linked}.
const Json& edit_positions();

// Starts (true) or ends edit mode on the editable places the world has built.
void edit_places(World& world, bool on);

// The pending preview of edit mode: restored when another stick is pressed
// or edit mode ends without a confirmed choice.
void reset_item();

}  // namespace home_zorarerar
