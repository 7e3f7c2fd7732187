#pragma once
// What the arcade games share: the visible screen's terms, a transition
// shorthand, the game object's making and scene registration (the scene
// template's), the round's end timer, and the side walls that remove what flies off the screen.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/display/lib_object.hpp"
#include "game/kit/kit.hpp"
#include "game/minigames/minigame_lib_ui.hpp"
#include "game/minigames/minigame_scene_template.hpp"

namespace arcade_parts {

using minigame_scene_template::UiFn;

using kit::Screen;
using kit::screen;

platform::anim::TransitionParams to(double ms, std::vector<std::pair<std::string, double>> props,
                                    const char* easing = nullptr);

using minigame_scene_template::make_game;
using minigame_scene_template::register_game;

// The round's end: after `delay` ms (the owner's timer "show_over") `before`
// runs, then the interface's death_controller().
void show_over(lib_object::DisplayObject& owner, double delay, UiFn ui, std::function<void()> before = {});

// Four static walls 20 points thick, 300 points beyond each screen edge, in
// `layer`; `on_contact` hears the other node of each contact that begins,
// one timer tick later (a body cannot be removed inside the step).
void add_side_walls(lib_object::DisplayObject& owner, const lib_object::NodePtr& layer,
                    std::function<void(const lib_object::NodePtr& other)> on_contact);

}  // namespace arcade_parts
