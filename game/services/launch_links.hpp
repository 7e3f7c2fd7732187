#pragma once
// The launch-link routes that start-up hands to lib_deeplink: the scene keys
// a link may open and the actions "shop", "hint" and "on_scene_load", all
// refused while the tutorial runs.
//
// What the routes reach in rooms, the in-room interface and the hint hand
// is given through seams that those modules fill once they exist.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/services/lib_deeplink.hpp"
#include "platform/display/node.hpp"

namespace launch_links {

using Json = nlohmann::json;
using platform::display::NodePtr;
using lib_deeplink::Params;

// The game object of a room-like scene (get_game_handle of the scene).
class GameHandle {
 public:
  virtual ~GameHandle() = default;
  // `items` by name; null when absent.
  virtual NodePtr item(const std::string& name) = 0;
  // The game object's own group (its coordinates).
  virtual NodePtr view() = 0;
  virtual Json params() const { return Json::object(); }  // char_min_x, char_max_x
  virtual bool friend_mode() const { return false; }
  // Wide rooms move a camera.
  virtual bool can_position_camera() const { return false; }
  virtual void position_camera(double x) {}
  virtual void start_camera(bool on, bool touchable) {}
  // The least and the most camera position the room allows.
  virtual std::optional<std::pair<double, double>> camera_range() const { return std::nullopt; }
  virtual bool has_calc_character_y() const { return false; }
  virtual std::optional<double> calc_character_y() { return std::nullopt; }
  virtual void set_char_flip(bool flag, double x_scale) {}
  // The shown pet's `current_state` ("" without a pet).
  virtual std::string pet_state() const { return ""; }
  // The wheel of fortune has closed (spun: it was turned); false when the game object has no such hook.
  virtual bool on_exit_wof(bool spun) { return false; }
  // The town world (its item `world`).
  virtual bool has_world() const { return false; }
  virtual std::optional<double> get_map_position(const std::string& place) { return std::nullopt; }
  virtual NodePtr world_item(const std::string& name) { return nullptr; }
};

// A scene with a game object implements this as well.
class HasGameHandle {
 public:
  virtual ~HasGameHandle() = default;
  virtual GameHandle* get_game_handle() = 0;
};

struct Hooks {
  // main_interface of the in-room interface; empty while none exists.
  std::function<void(const Json& event)> main_interface_button_handler;
  std::function<NodePtr(const std::string& name)> main_interface_item;
  // The hint hand: a new one, its endless clicking, its destroy.
  std::function<NodePtr()> new_hint_hand;
  std::function<void(const NodePtr& hand)> click_hint;
  std::function<void(const NodePtr& hand)> destroy_hint;
  // The tutorial runs (tutorial_mode of the game state is exactly true).
  std::function<bool()> tutorial_mode;
};
Hooks& hooks();
// The names of the hooks still empty (the running game fills every one
// while a main interface exists).
std::vector<std::string> empty_hooks();

// key -> scene name, as the routes give them.
const std::map<std::string, std::string>& scene_keys();
// The options for lib_deeplink::init().
lib_deeplink::InitOptions routes(const Json& launch_args);

// The actions (public for tests).
void shop(const Params& params);
void hint(const Params& params);
void on_scene_load(const Params& params);

// A link value read as a number: 0 when absent, not a number or not finite.
double number_or_zero(const Params& params, const std::string& key);
// The link's parameters as JSON texts that are valid UTF-8 (bad bytes replaced).
Json untrusted_texts(const Params& params);

void reset();

}  // namespace launch_links
