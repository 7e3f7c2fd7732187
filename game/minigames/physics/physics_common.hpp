#pragma once
// Pieces the physics minigames share: the screen metrics they lay out by, the
// frame factor, circle fixtures, plain tweens and the drifting clouds.
#include <string>
#include <utility>
#include <vector>

#include <functional>
#include <memory>

#include "game/display/lib_object.hpp"
#include "game/minigames/minigame_lib_ui.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "game/kit/kit.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/physics/physics.hpp"

namespace physics_common {

using minigame_scene_template::UiFn;

// An image named `key` in `parent`, kept among the owner's items.
platform::display::NodePtr put_image(lib_object::DisplayObject& owner, const std::string& key,
                                     const platform::display::NodePtr& parent, const std::string& file, float w,
                                     float h, float x, float y);

// The end of a round: `ms` later (a timer of the owner, so the game's pause
// holds it) the interface's death controller opens the continue or results.
void show_over_after(lib_object::DisplayObject& owner, double ms, UiFn ui);

// The game object's making and scene registration are the scene template's.
using minigame_scene_template::make_game;
using minigame_scene_template::register_game;

// Edges of the visible screen in content coordinates, and its centre.
using kit::Screen;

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

// The minigames' random source (seeded with the game) as a whole number in
// [lo, hi], for rules that take their draws as a function.
const std::function<int(int, int)>& game_rand();

}  // namespace physics_common
