#pragma once
// What the arcade games share: the visible screen's terms, a transition
// shorthand, the game object's making and scene registration, the round's
// end timer, and the side walls that remove what flies off the screen.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/display/lib_object.hpp"
#include "game/minigames/minigame_lib_ui.hpp"
#include "game/minigames/minigame_scene_template.hpp"

namespace arcade_parts {

using UiFn = std::function<minigame_lib_ui::MinigameUI*()>;

// L, R, T, B: the visible screen's edges in content points; W, H its size;
// cx, cy the content's centre.
struct Screen {
  float L, R, T, B, W, H, cx, cy;
};
Screen screen();

platform::anim::TransitionParams to(double ms, std::vector<std::pair<std::string, double>> props,
                                    const char* easing = nullptr);

// A game object of type T (with `ui`, build() and teardown()): named, given
// the interface getter, its teardown run on destroy, and built.
template <class T>
std::shared_ptr<T> make_game(const std::string& name, UiFn ui) {
  auto g = std::make_shared<T>();
  g->name = name;
  g->ui = std::move(ui);
  lib_object::extend_on_destroy(*g, [](lib_object::DisplayObject& o) { static_cast<T&>(o).teardown(); });
  g->build();
  return g;
}

// Gives the scene its constructor: the game from `make`, the usual hooks,
// then any the game adds.
template <class T>
void register_game(const std::string& scene_name, std::function<std::shared_ptr<T>(UiFn)> make,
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

// The round's end: after `delay` ms (the owner's timer "show_over") `before`
// runs, then the interface's death_controller().
void show_over(lib_object::DisplayObject& owner, double delay, UiFn ui, std::function<void()> before = {});

// Four static walls 20 points thick, 300 points beyond each screen edge, in
// `layer`; `on_contact` hears the other node of each contact that begins,
// one timer tick later (a body cannot be removed inside the step).
void add_side_walls(lib_object::DisplayObject& owner, const lib_object::NodePtr& layer,
                    std::function<void(const lib_object::NodePtr& other)> on_contact);

}  // namespace arcade_parts
