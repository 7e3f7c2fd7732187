#pragma once
// Pieces the physics minigames share: the screen metrics they lay out by, the
// frame factor, circle fixtures, plain tweens and the drifting clouds.
#include <string>
#include <utility>
#include <vector>

#include "game/display/lib_object.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/physics/physics.hpp"

namespace physics_common {

// Edges of the visible screen in content coordinates, and its centre.
struct Screen {
  float left, right, top, bottom, cx, cy, width, height;
  static Screen now();
};

// 0.5 when the display runs at 60 frames a second, else 1.
float frame_factor();

platform::physics::FixtureDef circle(float radius, float density, float friction, float bounce,
                                     std::uint16_t category = 0x0001, std::uint16_t mask = 0xFFFF);

platform::anim::TransitionParams tween(double ms, const char* easing,
                                       std::vector<std::pair<std::string, double>> props);

// Clouds "cloud1".. "cloudN" of the owner's items in `group`: one of the
// three town clouds, y a whole number in [y_min, y_max], alpha 0.75, a drift
// of 0.06 to 0.09 points a frame, mirrored one time in two. Built at the start
// they spread to the right from index x 150; later ones come in off the right.
void new_cloud(lib_object::DisplayObject& owner, const platform::display::NodePtr& group, int index, bool initial,
               int y_min, int y_max);
// One frame of drift; a cloud past left - 100 is replaced off the right.
void drift_clouds(lib_object::DisplayObject& owner, const platform::display::NodePtr& group, int count, int y_min,
                  int y_max);

float distance(const platform::display::Node& a, const platform::display::Node& b);

}  // namespace physics_common
