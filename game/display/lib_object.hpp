#pragma once
// The game's display object: a group (or a clipping container) that owns
// what it made and started: child items, layers and groups, image sheets,
// named timers and transitions, its sound, shadow snapshots and textures.
// One destroy() releases all of it; one pause() pauses or resumes all of it.
// Callbacks that the object starts hold it weakly, so none of them can reach
// a destroyed object.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/anim/timers.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"

namespace lib_object {

using Json = nlohmann::json;
using platform::display::ImageSheetPtr;
using platform::display::Node;
using platform::display::NodePtr;
using platform::display::TexturePtr;
using platform::anim::TimerHandle;
using platform::anim::TransitionHandle;

class DisplayObject;
using ObjectPtr = std::shared_ptr<DisplayObject>;

struct Options {
  bool is_container = false;
  std::optional<float> width, height;
};

struct SoundOptions {
  int loops = 0;  // extra repeats; -1 endless
  std::optional<double> volume;
  std::function<void()> callback;  // when this playback ends
};

struct ShadowOptions {
  double outline_size = 0;
  double shadow_size = 2;
  double shadow_offset = 0;
  double ignore_holes = 1;
  double width_offset = 0, height_offset = 0;
  bool dont_make_snapshot = false;
  bool update_on_enterFrame = false;
};

// Registries are ordered maps by text key; whole-number keys are written as
// text by the caller. std::nullopt once destroy() has dropped them.
template <class T>
using Registry = std::optional<std::map<std::string, T>>;

class DisplayObject : public platform::display::Container {
 public:
  explicit DisplayObject(const Options& options = {});
  ~DisplayObject() override;

  Registry<NodePtr> items, groups, layers, shadow_snapshots, enterFrame_shadow_snapshots;
  Registry<ImageSheetPtr> sprites;
  Registry<TimerHandle> timers;
  Registry<TransitionHandle> transitions;
  Registry<TexturePtr> textures;  // made on the first texture request
  std::optional<Json> data = Json::object();
  std::optional<Json> channels = Json::object();
  std::optional<Json> params;  // the owner's options
  std::optional<bool> is_paused;
  bool system_listener_added = false, enterFrame_listener_added = false;

  // Hooks. A specialised object keeps the base's on_destroy as its
  // super_on_destroy and calls it from its own (see extend_on_destroy).
  std::function<void(DisplayObject&)> on_destroy;
  std::function<void(DisplayObject&)> after_destroy;
  std::function<void(DisplayObject&, bool flag)> on_pause;

  // The single slots (kept with every node's slots).
  TransitionHandle& transition();
  TimerHandle& timer();
  std::optional<int> sound_channel() const;

  // `idx`, else `id`, from the object's fields; "" when neither.
  std::string label() const;

  // Methods; owners may specialise them.
  virtual void cancel_transition(std::optional<std::string> name = std::nullopt);
  virtual void cancel_timer(std::optional<std::string> name = std::nullopt);
  virtual void cancel_sound();
  virtual void fade_sound(double time_ms = 1000);
  virtual std::optional<int> play_sound(const std::string& id, const SoundOptions& options = {});
  virtual void destroy_item(const std::string& key);
  virtual void destroy();
  virtual void pause(bool flag);
  virtual void cancel_all();
  void set_scale(float scale = 1);
  NodePtr add_layer(const std::string& key);
  NodePtr add_group(const std::string& key, std::optional<std::string> layer_key = std::nullopt);
  // Definition tables (object_def::add_image makes one node).
  void load_def(const Json& list);
  NodePtr add_shadow_shader(const std::string& key, const std::string& registry, const ShadowOptions& options = {});
  TexturePtr load_texture(const std::string& file);
  TexturePtr get_texture(const std::string& file);
  // Named timers and transitions: starting one under a name cancels the
  // earlier one; the entry leaves the registry before its last callback.
  void add_transition(const std::string& name, const NodePtr& target,
                      std::optional<platform::anim::TransitionParams> params);
  void add_timer(const std::string& name, std::optional<double> delay, platform::anim::TimerFn callback,
                 int iterations = 1);

  float width() const override;
  float height() const override;
  bool own_bounds(platform::display::Bounds& out) const override;

 private:
  platform::input::ListenerId resume_listener_ = 0, frame_listener_ = 0;
  std::map<std::string, NodePtr>* registry(const std::string& name);
};

ObjectPtr new_object(const Options& options = {});

// A readable name of a node for error reports: the path of item, group and
// layer keys through the display objects that own it, led by the scene
// ("scene home_kitchen -> item fridge -> item door"); nullopt when no owner
// or scene can be found.
std::optional<std::string> get_item_name(const platform::display::Node& node);

// Chains a clean-up in front of the object's current on_destroy, which it
// then calls as its super_on_destroy.
void extend_on_destroy(DisplayObject& obj, std::function<void(DisplayObject&)> fn);

// The sound methods of any node, working on its sound slot.
void cancel_sound(const NodePtr& node);
void fade_sound(const NodePtr& node, double time_ms = 1000);
std::optional<int> play_sound(const NodePtr& node, const std::string& id, const SoundOptions& options = {});

// The mask report of a node that records a mask it can no longer take.
std::pair<std::string, std::string> mask_report(const Node& node);

}  // namespace lib_object
