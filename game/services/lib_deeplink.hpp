#pragma once
// Launch links: a URL whose query names a scene to open and an action to run
// there. The link that launched the game (cold start) leaves its scene to the
// start-up's first-scene rule and runs its action once the first scene made
// afterwards has shown; a link that opens the running game (warm start)
// changes to its scene and runs the action after that scene has shown.
//
// Link texts come from outside the game: keys and values stay plain text,
// they only ever select entries of the tables given to init().
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/display/node.hpp"

namespace lib_deeplink {

using Json = nlohmann::json;
// Query key -> value, both as written in the link.
using Params = std::map<std::string, std::string>;

struct SceneRoute {
  std::string scene_name;
  // Answering false refuses the scene; empty allows it.
  std::function<bool(const std::string& scene_name)> condition{};
};

struct Action {
  std::function<void(const Params&)> callback;
  // Asked when the action is about to run; empty counts as true.
  std::function<bool(const Params&)> condition{};
  std::string name{};  // the link name when left empty
};

struct InitOptions {
  Json launch_args = Json::object();  // {url} of the link that launched the game
  // Made safe: any app or web page can send a link, so links from outside the game (the launch URL,
  // application-open events) are taken only with this scheme ("pomsi" takes "pomsi://..."); empty takes none.
  // Links the game hands over itself are not checked.
  std::string own_scheme{};
  std::map<std::string, SceneRoute> allowed_scenes;
  std::map<std::string, Action> allowed_actions;
  std::function<void(const Params&)> on_cold_start, on_warm_start;
  // Replaces the scene manager's change (effect_next for effect_time ms).
  std::function<void(const std::string& scene_name)> goto_scene_function;
  // {scene_name, phase "will" | "did"} around a warm start's scene change.
  std::function<void(const Json&)> on_goto_scene;
  // Asked at each show phase of a scene carrying the action; false waits.
  std::function<bool()> scene_event_condition;
};

// The hint hand that the "hint" route showed, and how it is destroyed.
struct HintHand {
  std::weak_ptr<platform::display::Node> node;
  std::function<void()> destroy;
};

struct Module {
  bool initialized = false;
  InitOptions params;
  Params deeplink_data;  // the last link's parameters
  std::optional<HintHand> hint_hand;
};
Module& module();

// Stores the options, handles the launch URL as a cold start and starts
// listening to application-open events and the "deeplink" event.
void init(InitOptions options);
// One link. False (and a debug line) before init().
bool handle_deeplink_url(std::string_view url, bool cold_start = false);
// Whether a link from outside has the game's own scheme.
bool has_own_scheme(std::string_view url);
// The scene of the last link through the allowed scenes; nullopt when it had
// none, a name not in the table, or a refused condition.
std::optional<std::string> get_goto_scene();
// The allowed action named by the last link, or nullptr.
const Action* get_action();
Params parse_url_query(std::string_view url);
// "+" to a space and "%XY" to that byte; the parser does not apply it.
std::optional<std::string> url_decode(std::optional<std::string_view> text);
// Destroys the held hint hand, when there is one, and forgets it.
void destroy_hint_hand();
void start(bool on);
void destroy();
// Forgets everything: listeners, pending action, options (tests).
void reset();

}  // namespace lib_deeplink
