#pragma once
// What the brewing scene's parts share among themselves: small builders of
// pictures, tweens and sounds, the flame ring of the burner and the desk, and
// the sheets of the tubes and the pipe.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/hospital/potion.hpp"
#include "game/kit/kit.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/display/shapes.hpp"

namespace hospital_potions {

int rnd(int lo, int hi);
platform::anim::TransitionParams tween(double ms, std::vector<std::pair<std::string, double>> props,
                                       platform::anim::Easing easing = {});
// A picture of the scene's folder at (x, y) of `parent`.
NodePtr picture(Node* parent, const std::string& file, float w, float h, float x = 0, float y = 0);
// The potion scene's sounds play at full volume, whatever their table volume.
using kit::play;
void stop_channel(std::optional<int>& channel);
// The two-colour gradient effect with colours a (top) and b.
void gradient(const NodePtr& node, const Rgb& a, const Rgb& b);
NodePtr item_of(const DisplayObject& o, const std::string& key);

// `count` flames on an ellipse around (cx, cy) with their glows and the
// burner glow, all dark; `s` scales the burner's sizes (the desk's is 0.45).
void create_flame_ring(DisplayObject& owner, Node* layer, float cx, float cy, float s, int count = 16);
void light_flame_ring(DisplayObject& owner, bool on, int count = 16);

// How long a tube takes to empty; without its sheet the pour keeps this time.
inline constexpr double kTubePourMs = 2000;
// The pipe's stream sheets ("pipe.png" plays "start" once, "end.png" "end"),
// laid out by sprite_sheets_def.
std::shared_ptr<platform::display::Sprite> pipe_sprite(Node* parent, const std::string& file,
                                                       const std::string& kind);
// A tube's liquid ("emptying.png") and stream ("pouring.png"), each once.
std::shared_ptr<platform::display::Sprite> tube_sprite(Node* parent, const std::string& file);

// The hall's desk and the pot share the one steam emitter: each owner
// destroys it only while it still hangs inside that owner.
void destroy_smoke_inside(const Node& owner);

std::shared_ptr<StartButton> new_start_button(const std::shared_ptr<CookingDevice>& device);

}  // namespace hospital_potions
