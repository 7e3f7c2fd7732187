#pragma once
// Scenes by name. A change from A to B runs, in order: A hide "will",
// B create (when B is not loaded), B show "will", the effect, A hide "did",
// B show "did". B is already the current scene during its show events. A
// change asked for while another runs waits for it; a scene may remove
// itself from its own hide "did". All scene views hang from one layer group
// at the bottom of the stage root, so later root children draw above every
// scene and overlay.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/node.hpp"

namespace platform::scene {

using Json = nlohmann::json;

class Scene {
 public:
  virtual ~Scene() = default;
  std::string name;
  display::NodePtr view;  // the scene's group
  Json fields = Json::object();
  // Functions other modules call by name (onBackButtonPressed, ...).
  std::map<std::string, std::function<Json(const Json&)>> functions;
  Json call(const std::string& fn, const Json& args = Json::object());
  bool has_function(const std::string& fn) const { return functions.count(fn) > 0; }
  // The scene under an overlay (null for ordinary scenes).
  Scene* parent = nullptr;

  virtual void create(const Json& params) {}
  virtual void show(const std::string& phase, const Json& params) {}
  virtual void hide(const std::string& phase) {}
  virtual void destroy() {}
};
using ScenePtr = std::shared_ptr<Scene>;
using Factory = std::function<ScenePtr()>;

void register_scene(const std::string& name, Factory factory);
bool has_scene(const std::string& name);
// Every registered name, in name order.
std::vector<std::string> scene_names();

struct Options {
  std::string effect;  // "crossFade", "fade", "zoomInOut", "fromTop", "" (none)
  double time = 0;     // ms
  Json params = Json::object();
  bool isModal = true;  // overlays
};

// False (and a debug line) for an unknown scene: nothing changes.
bool goto_scene(const std::string& name, const Options& options = {});
bool show_overlay(const std::string& name, const Options& options = {});
// Harmless when no overlay is open or it is already hiding.
void hide_overlay(const std::string& effect = "", double time = 0);
// Creates a scene without showing it.
bool load_scene(const std::string& name, const Json& params = Json::object());
// Destroys a loaded scene that is not shown; from its own hide "did" too.
// Its destroy runs at once; the object itself is freed at the next update,
// so a scene may remove itself from inside any of its own handlers.
bool remove_scene(const std::string& name);

std::string current_name();
std::string previous_name();
std::string overlay_name();
Scene* get_scene(const std::string& name);
Scene* current();
bool changing();

// Variables that live for the run, across scenes and overlays.
void set_variable(const std::string& name, Json value);
Json variable(const std::string& name);

// Observers of "create", "goto", "remove", "load", "showOverlay", "hideOverlay",
// and of every "show" and "hide" phase (options {"phase": "will" | "did"}).
using Observer = std::function<void(const std::string& op, const std::string& scene, const Json& options)>;
std::uint64_t add_observer(Observer fn);
void remove_observer(std::uint64_t id);

// Where an error that escapes a scene phase goes (`where` names the phase);
// null restores the default, a debug line.
void set_error_handler(std::function<void(const std::string& message, const std::string& where)> handler);

// Steps running effects (the main loop calls it after the transitions).
void update(double now_ms);
display::Node& layer();
// Destroys every scene and forgets registrations (tests).
void reset(bool keep_registry = false);

}  // namespace platform::scene
