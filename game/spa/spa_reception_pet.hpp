#pragma once
// What ties the reception's props to its pet: the game actions a prop sends
// while the pet stands on the floor, where the pet looks, the perfume and
// powder it enjoys, the tissues thrown away, the flower's jump, and the sofa
// the pet is carried to and lifted from.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/display/lib_object.hpp"

namespace spa_reception {

class ReceptionScene;
using Json = nlohmann::json;

// Sets the props' hooks and callbacks (while the room is built).
void wire_props(ReceptionScene& scene);
// Sets the pet's touch override (once the pet is built).
void wire_pet(ReceptionScene& scene);

// The pet exists and stands on the floor.
bool pet_on_floor(const ReceptionScene& scene);
void check_perfuming(ReceptionScene& scene);
void character_look_at(ReceptionScene& scene, const platform::display::NodePtr& target);

struct BounceParams {
  std::string sound, image = "image", shadow = "shadow";
  std::function<void()> jump_callback;
};
void bounce_item(const std::shared_ptr<lib_object::DisplayObject>& prop, const BounceParams& params);

bool character_touch(ReceptionScene& scene, const Json& event);
bool put_on_sofa(ReceptionScene& scene, bool silent);
void reset_character(ReceptionScene& scene);
// Whether the carried pet, at (x, y) of the room, lies over the sofa.
bool over_sofa(const ReceptionScene& scene, float x, float y);

// A used tissue let go at (x, y) of the room's "table" layer; `dragged`
// when it was moved. It goes into the can when dropped near its mouth, else
// it falls off the screen.
void drop_tissue(ReceptionScene& scene, float x, float y, bool dragged);

}  // namespace spa_reception
