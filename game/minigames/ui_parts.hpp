#pragma once
// Small building blocks shared by the minigame interface, the menu and the
// games: language texts, the run clock, sounds, a dialog box, labels, image
// buttons with a pressed look, and the standard bounce.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/bmfont/bitmap_text.hpp"
#include "platform/display/shapes.hpp"

namespace lib_object {
class DisplayObject;
}

namespace minigame_parts {

using Json = nlohmann::json;
using platform::display::NodePtr;

// The text of a language key, else the key itself.
std::string text(const std::string& key);
// Text number `index` of a language list (an object "1", "2", ...), or
// nothing when it is missing.
std::optional<std::string> list_text(const std::string& list, int index);
// Text size of a language entry when it has one.
float text_size(const std::string& key, float otherwise);
std::string font();
// The outline of the games' floating texts (scores, coins, time): the
// pictures' plum, so that white reads on a light sky as on a dark one.
inline const std::vector<float> kPopupOutline = {0x5b / 255.f, 0x3a / 255.f, 0x55 / 255.f};
double now();
std::optional<int> sound(const std::string& id, std::optional<int> loops = std::nullopt,
                         std::optional<double> volume = std::nullopt);
void button_sound();
// A restart pressed in a game: the main interface's potion gate first (the
// tired or sick pet's offer), with this owner; a round played without the
// interface restarts at once, so the button never does nothing.
void restart_through_gate(std::function<void()> go, const std::shared_ptr<lib_object::DisplayObject>& owner);
void music(const std::string& id, std::optional<double> fade_in = std::nullopt);

inline constexpr const char* kUiFolder = "images/minigames/ui_minigames/";
inline constexpr const char* kInterfaceFolder = "images/interface/";

// A dialog box centred on its origin.
NodePtr new_box(platform::display::Node* parent, float w, float h, const std::string& name);
// The HUD's nine-slice dialog box of the style `def_id` ("round" for
// new_round_box), w x h, centred on its origin; and its re-fit to a new
// height (nothing for another node).
NodePtr new_bg_box(platform::display::Node* parent, const std::string& def_id, float w, float h,
                   const std::string& name);
NodePtr new_round_box(platform::display::Node* parent, float w, float h, const std::string& name);
void set_box_height(const NodePtr& box, float h);
// The HUD's two-image toggle button with its own touches off, for a caller
// that applies its own press rule; set_pressed shows its pressed look.
NodePtr new_toggle(platform::display::Node* parent, const std::string& normal, const std::string& pressed, float w,
                   float h, const std::string& name);
std::shared_ptr<platform::bmfont::BitmapText> new_label(platform::display::Node* parent, const std::string& s, float x,
                                                   float y, float size, const std::string& name = "");
// A group holding the normal image and, hidden, the pressed image.
NodePtr new_image_button(platform::display::Node* parent, const std::string& normal, const std::string& pressed,
                         float w, float h, const std::string& name);
void set_pressed(const NodePtr& button, bool pressed);
// Masks the node with the interface's mask `base` ("-hd.png" at mask scale
// 0.5 where the "-hd" pictures are used, else ".png"); false when the file is
// missing and the node stays unmasked.
bool set_ui_mask(platform::display::Node& node, const std::string& base);
// A scale bounce through `scales` at `times` (ms); mirrored with flip -1.
void bounce(const NodePtr& node, std::vector<double> times, std::vector<double> scales, double flip = 1,
            std::function<void()> done = {});

// The game-over interstitial step: when one will show, the buttons hide,
// the ad shows 1000 ms later (logged), and a 6000 ms fallback brings the
// buttons back; otherwise "interstitialClose" is raised at once. The timers
// live on `owner`.
void game_over_interstitial(lib_object::DisplayObject& owner, const std::string& scene_name,
                            std::function<void(bool show)> show_buttons);

// The balloon burst: particle type "BalloonPop" (three pieces of a blue
// balloon, 6 x 14, from a disc of radius 10, flying out every way) and its
// emitter "BalloonPopEmmiter" in `parent`; each start emits `rate` a second
// for `duration` ms. A game's own pair replaces one an earlier game left.
struct BalloonPop {
  float weight = 0.4f;
  float rate = 80;
  double duration = 100;
  float fade_in = 0;
};
void init_balloon_pop(platform::display::Node* parent, float x, float y, const BalloonPop& options);

}  // namespace minigame_parts
