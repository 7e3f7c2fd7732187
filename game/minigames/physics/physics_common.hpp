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
#include "platform/anim/transitions.hpp"
#include "platform/physics/physics.hpp"

namespace physics_common {

using UiFn = std::function<minigame_lib_ui::MinigameUI*()>;

// An image named `key` in `parent`, kept among the owner's items.
platform::display::NodePtr put_image(lib_object::DisplayObject& owner, const std::string& key,
                                     const platform::display::NodePtr& parent, const std::string& file, float w,
                                     float h, float x, float y);

// The end of a round: `ms` later (a timer of the owner, so the game's pause
// holds it) the interface's death controller opens the continue or results.
void show_over_after(lib_object::DisplayObject& owner, double ms, UiFn ui);

// Builds a game object of type T (with `ui`, build() and teardown()) named
// like its scene; its teardown runs first when it is destroyed.
template <class T>
std::shared_ptr<T> make_game(const char* name, UiFn ui) {
  auto g = std::make_shared<T>();
  g->name = name;
  g->ui = std::move(ui);
  lib_object::extend_on_destroy(*g, [](lib_object::DisplayObject& o) { static_cast<T&>(o).teardown(); });
  g->build();
  return g;
}

// Gives the scene its constructor: the game built by `make`, hooked to the
// scene's interface object; `extra` adds what a game gives beyond the usual.
template <class T>
void register_game(const char* scene_name, std::function<std::shared_ptr<T>(UiFn)> make,
                   std::function<void(minigame_scene_template::Game&, const std::shared_ptr<T>&)> extra = {}) {
  minigame_scene_template::set_constructor(
      scene_name, [make, extra](minigame_scene_template::MinigameScene& scene, const nlohmann::json&) {
        auto* sc = &scene;
        auto game = make([sc] { return sc->minigame_ui.get(); });
        auto hooks = minigame_scene_template::game_hooks(game);
        if (extra) extra(hooks, game);
        return hooks;
      });
}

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

// The minigames' random source (seeded with the game) as a whole number in
// [lo, hi], for rules that take their draws as a function.
const std::function<int(int, int)>& game_rand();

}  // namespace physics_common
