#pragma once
// The big close-up pet of the treatments: a skeleton object dressed by the
// treatment's skin list, whose pupils can follow a finger or an object.
#include <string>
#include <vector>

#include "game/display/lib_object_spine.hpp"

namespace lib_big_spine {

using Json = nlohmann::json;

// The close-up's skins for a treatment ("fever", "stomach", "eye", "head"):
// fur, pupils, doctor's hat, eyelashes, the treatment's own, "c_no_tint" last.
std::vector<std::string> get_character_skin(const std::string& treatment);

class BigSpine : public lib_object_spine::SpineObject {
 public:
  using SpineObject::SpineObject;
  void set_follow_eyes(bool on);
  void set_eyes_target(const platform::display::NodePtr& target);
  // Points the pupils at a content point (a finger on the eyes' touch area).
  void look_at(float cx, float cy);
  // The pupils follow a finger anywhere in a band across the whole screen,
  // 360 high, centred on the content; touches pass on to what they hit.
  void init_eyes();

 private:
  bool follow_ = false;
  std::weak_ptr<platform::display::Node> target_;
  std::optional<std::pair<float, float>> point_;
  std::uint64_t eyes_listener_ = 0;
  void move_pupils();
  friend std::shared_ptr<BigSpine> new_spine_object(lib_object_spine::Params params);
};

// Pupils move at most this far from rest, in points.
inline constexpr float kPupilReach = 12;

std::shared_ptr<BigSpine> new_spine_object(lib_object_spine::Params params);

}  // namespace lib_big_spine
