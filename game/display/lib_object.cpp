#include "game/display/lib_object.hpp"

#include <sstream>
#include <vector>

#include "game/display/eyes.hpp"
#include "game/display/host.hpp"
#include "game/display/node_slots.hpp"
#include "game/display/ui_effects.hpp"
#include "platform/anim/anim.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/stage.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/emitter_file.hpp"
#include "platform/particles/particles.hpp"

namespace lib_object {
namespace {

using platform::display::Sprite;

// The log stamps every line with its module tag and time, which the log filters and reports rely on.
void dbg(const std::string& message) { display_host::debug("object", message); }

std::string field_text(const Node& n, const char* key) {
  auto it = n.fields.find(key);
  if (it == n.fields.end() || it->is_null()) return "nil";
  if (it->is_string()) return it->get<std::string>();
  return it->dump();
}

bool field_true(const Node& n, const char* key) {
  auto it = n.fields.find(key);
  return it != n.fields.end() && it->is_boolean() && it->get<bool>();
}

std::string first_label(const Node& n) {
  for (const char* k : {"idx", "id"}) {
    auto it = n.fields.find(k);
    if (it != n.fields.end() && !it->is_null()) return it->is_string() ? it->get<std::string>() : it->dump();
  }
  if (!n.name.empty()) return n.name;
  auto it = n.fields.find("room_name");
  if (it != n.fields.end() && !it->is_null()) return it->is_string() ? it->get<std::string>() : it->dump();
  return "";
}

void cancel_slot_transition(const Node& n) {
  if (auto* s = node_slots::find(n)) {
    if (s->transition) s->transition.cancel();
    s->transition = {};
  }
}

void cancel_slot_timer(const Node& n) {
  if (auto* s = node_slots::find(n)) {
    if (s->timer) s->timer.cancel();
    s->timer = {};
  }
}

void stop_slot_sound(const Node& n) {
  if (auto* s = node_slots::find(n)) {
    if (s->sound_channel && *s->sound_channel > 0) platform::audio::stop(*s->sound_channel);
    s->sound_channel.reset();
  }
}

// Groups, layers and snapshots are released alike.
void release_holder(Node& n) {
  cancel_slot_transition(n);
  cancel_slot_timer(n);
  stop_slot_sound(n);
  if (n.mask()) n.set_mask(nullptr);
  n.remove_self();
}

void pause_transition(TransitionHandle& h, bool flag) {
  if (!h) return;
  if (flag) h.pause();
  else h.resume();
}

void pause_timer(TimerHandle& h, bool flag, const std::string& name, const std::string& owner) {
  if (!h) return;
  if (!flag) {
    h.resume();
    return;
  }
  if (h.is_expired()) {
    if (display_host::debug_on()) platform::log::debug_untagged("timer has already expired\t" + name + "\t" + owner);
    return;
  }
  h.pause();
}

void pause_slots(const Node& n, bool flag, const std::string& key, const char* what, const std::string& owner) {
  auto* s = node_slots::find(n);
  if (!s) return;
  pause_transition(s->transition, flag);
  pause_timer(s->timer, flag, key + "\t" + what, owner);
}

void cancel_slots(const Node& n) {
  auto* s = node_slots::find(n);
  if (!s) return;
  if (s->transition) s->transition.cancel();
  if (s->timer) s->timer.cancel();
}

}  // namespace

DisplayObject::DisplayObject(const Options& options)
    : Container(options.width.value_or(0), options.height.value_or(0)) {
  items.emplace();
  groups.emplace();
  layers.emplace();
  shadow_snapshots.emplace();
  enterFrame_shadow_snapshots.emplace();
  sprites.emplace();
  timers.emplace();
  transitions.emplace();
  if (!(options.is_container && options.width && options.height)) kind_ = Kind::Group;
}

DisplayObject::~DisplayObject() {
  // An object dropped without destroy() must not leave timers behind.
  if (timers)
    for (auto& [k, h] : *timers) h.cancel();
  if (transitions)
    for (auto& [k, h] : *transitions) h.cancel();
  if (resume_listener_) platform::input::bus().remove(resume_listener_);
  if (frame_listener_) platform::input::bus().remove(frame_listener_);
}

TransitionHandle& DisplayObject::transition() { return node_slots::of(*this).transition; }
TimerHandle& DisplayObject::timer() { return node_slots::of(*this).timer; }
std::optional<int> DisplayObject::sound_channel() const {
  auto* s = node_slots::find(*this);
  return s ? s->sound_channel : std::nullopt;
}

std::string DisplayObject::label() const {
  for (const char* k : {"idx", "id"}) {
    auto it = fields.find(k);
    if (it != fields.end() && !it->is_null()) return it->is_string() ? it->get<std::string>() : it->dump();
  }
  return "";
}

float DisplayObject::width() const { return kind() == Kind::Container ? Container::width() : Node::width(); }
float DisplayObject::height() const { return kind() == Kind::Container ? Container::height() : Node::height(); }
bool DisplayObject::own_bounds(platform::display::Bounds& out) const {
  return kind() == Kind::Container ? Container::own_bounds(out) : Node::own_bounds(out);
}

void DisplayObject::cancel_transition(std::optional<std::string> name) {
  if (!name) {
    cancel_slot_transition(*this);
    return;
  }
  if (!transitions) return;
  auto it = transitions->find(*name);
  if (it == transitions->end()) return;
  it->second.cancel();
  transitions->erase(it);
}

void DisplayObject::cancel_timer(std::optional<std::string> name) {
  if (!name) {
    cancel_slot_timer(*this);
    return;
  }
  if (!timers) return;
  auto it = timers->find(*name);
  if (it == timers->end()) return;
  it->second.cancel();
  timers->erase(it);
}

void DisplayObject::cancel_sound() { lib_object::cancel_sound(shared_from_this()); }
void DisplayObject::fade_sound(double time_ms) { lib_object::fade_sound(shared_from_this(), time_ms); }
std::optional<int> DisplayObject::play_sound(const std::string& id, const SoundOptions& options) {
  return lib_object::play_sound(shared_from_this(), id, options);
}

void DisplayObject::destroy_item(const std::string& key) {
  if (!items) return;
  auto it = items->find(key);
  if (it == items->end()) return;
  NodePtr item = it->second;
  if (item) {
    cancel_slot_transition(*item);
    cancel_slot_timer(*item);
    ui_effects::BounceParams stop;
    stop.action = "stop";
    ui_effects::bounce(item, std::move(stop));
    if (auto* child = dynamic_cast<DisplayObject*>(item.get())) {
      child->destroy();
    } else if (auto* eye = dynamic_cast<eyes::Eye*>(item.get())) {
      // An eye goes whole, listeners too; its mask leaves with it, so an
      // eye its owner already took out is no stray mask.
      eye->destroy();
    } else if (auto* pair = dynamic_cast<eyes::EyePair*>(item.get())) {
      pair->destroy();
    } else {
      stop_slot_sound(*item);
      if (item->mask()) {
        if (!item->parent()) {
          auto [message, stack] = mask_report(*item);
          display_host::report_error(message, stack);
        } else {
          item->set_mask(nullptr);
        }
      }
      item->remove_self();
    }
  }
  if (items) items->erase(key);
}

void DisplayObject::destroy() {
  auto self = shared_from_this();  // removal from the tree must not end this call
  if (on_destroy) on_destroy(*this);
  stop_slot_sound(*this);
  cancel_slot_transition(*this);
  cancel_slot_timer(*this);
  if (transitions) {
    for (auto& [k, h] : *transitions) h.cancel();
    transitions.reset();
  }
  if (timers) {
    for (auto& [k, h] : *timers) h.cancel();
    timers.reset();
  }
  if (mask()) set_mask(nullptr);
  if (items) {
    std::vector<std::string> keys;
    for (auto& [k, v] : *items) keys.push_back(k);
    for (auto& k : keys) destroy_item(k);
    items.reset();
  }
  if (groups) {
    for (auto& [k, g] : *groups)
      if (g) release_holder(*g);
    groups.reset();
  }
  if (layers) {
    for (auto& [k, l] : *layers)
      if (l) {
        release_holder(*l);
        l->fields.erase("layer_idx");
      }
    layers.reset();
  }
  sprites.reset();
  if (shadow_snapshots) {
    for (auto& [k, s] : *shadow_snapshots)
      if (s) release_holder(*s);
    shadow_snapshots.reset();
  }
  enterFrame_shadow_snapshots.reset();
  if (textures) {
    for (auto& [file, t] : *textures)
      if (t && !t->file.empty()) platform::display::release_texture(t->file, t->base);
    textures.reset();
  }
  if (resume_listener_) platform::input::bus().remove(resume_listener_);
  if (frame_listener_) platform::input::bus().remove(frame_listener_);
  resume_listener_ = frame_listener_ = 0;
  remove_self();
  data.reset();
  params.reset();
  channels.reset();
  if (after_destroy) after_destroy(*this);
}

void DisplayObject::pause(bool flag) {
  if (flag && is_paused == true) return;
  if (!flag && is_paused != true) return;
  if (on_pause) on_pause(*this, flag);
  const std::string owner = label();
  if (auto* s = node_slots::find(*this)) {
    if (s->sound_channel && *s->sound_channel > 0) {
      int ch = *s->sound_channel;
      if (flag && platform::audio::is_playing(ch)) platform::audio::pause(ch);
      else if (!flag && platform::audio::is_paused(ch)) platform::audio::resume(ch);
    }
    pause_transition(s->transition, flag);
    pause_timer(s->timer, flag, "main timer", owner);
  }
  if (transitions)
    for (auto& [k, h] : *transitions) pause_transition(h, flag);
  if (timers)
    for (auto& [k, h] : *timers) pause_timer(h, flag, k, owner);
  if (items) {
    for (auto& [k, item] : *items) {
      if (!item) continue;
      bool ignore = field_true(*item, "ignore_pause");
      if (auto* sprite = dynamic_cast<Sprite*>(item.get())) {
        if (!ignore) {
          if (field_true(*item, "check_paused")) {
            if (flag && sprite->isPlaying()) {
              sprite->pause();
              item->fields["was_paused"] = true;
            } else if (!flag && field_true(*item, "was_paused")) {
              sprite->play();
              item->fields.erase("was_paused");
            }
          } else if (flag) {
            sprite->pause();
          } else {
            sprite->play();
          }
        }
        pause_slots(*item, flag, k, "item.timer", owner);
      } else if (auto* child = dynamic_cast<DisplayObject*>(item.get())) {
        if (!ignore) child->pause(flag);
      } else if (auto* emitter = dynamic_cast<platform::particles::Emitter*>(item.get())) {
        if (!ignore) emitter->pause(flag);
      } else if (auto* file = dynamic_cast<platform::particles::FileEmitter*>(item.get())) {
        if (!ignore) {
          if (flag) file->pause();
          else file->resume();
        }
      } else {
        pause_slots(*item, flag, k, "item.timer", owner);
      }
    }
  }
  if (groups)
    for (auto& [k, g] : *groups)
      if (g) pause_slots(*g, flag, k, "group.timer", owner);
  if (layers)
    for (auto& [k, l] : *layers)
      if (l) pause_slots(*l, flag, k, "layer.timer", owner);
  is_paused = flag;
}

void DisplayObject::cancel_all() {
  cancel_slots(*this);
  if (transitions)
    for (auto& [k, h] : *transitions) h.cancel();
  if (timers)
    for (auto& [k, h] : *timers) h.cancel();
  if (groups)
    for (auto& [k, g] : *groups)
      if (g) cancel_slots(*g);
  if (layers)
    for (auto& [k, l] : *layers)
      if (l) cancel_slots(*l);
  if (items) {
    for (auto& [k, item] : *items) {
      if (!item) continue;
      if (auto* sprite = dynamic_cast<Sprite*>(item.get())) sprite->pause();
      else if (auto* child = dynamic_cast<DisplayObject*>(item.get())) child->cancel_all();
      else cancel_slots(*item);
    }
  }
}

void DisplayObject::set_scale(float scale) { xScale = yScale = scale; }

NodePtr DisplayObject::add_layer(const std::string& key) {
  if (key.empty()) {
    dbg("ERROR - add_layer: missing parameters");
    return nullptr;
  }
  if (!layers) return nullptr;
  auto it = layers->find(key);
  if (it != layers->end()) {
    dbg("WARNING - layer already exists: " + key);
    return it->second;
  }
  auto layer = platform::display::new_group(this);
  layer->fields["layer_idx"] = key;
  (*layers)[key] = layer;
  return layer;
}

NodePtr DisplayObject::add_group(const std::string& key, std::optional<std::string> layer_key) {
  if (key.empty()) {
    dbg("ERROR - add_group: missing parameters");
    return nullptr;
  }
  if (!groups) return nullptr;
  auto it = groups->find(key);
  if (it != groups->end()) {
    dbg("WARNING - group already exists: " + key);
    if (layer_key && layers) {
      auto l = layers->find(*layer_key);
      if (l != layers->end() && l->second) {
        l->second->insert(it->second);
        dbg("WARNING - group reinserted to new parent: " + *layer_key);
      }
    }
    return it->second;
  }
  Node* parent = this;
  if (layer_key) {
    NodePtr layer;
    if (layers) {
      auto l = layers->find(*layer_key);
      if (l != layers->end()) layer = l->second;
    }
    if (!layer) {
      dbg("WARNING - creating groups parent layer: " + *layer_key);
      layer = add_layer(*layer_key);
    }
    if (layer) parent = layer.get();
  }
  auto group = platform::display::new_group(parent);
  (*groups)[key] = group;
  return group;
}

void DisplayObject::add_transition(const std::string& name, const NodePtr& target,
                                   std::optional<platform::anim::TransitionParams> params) {
  if (name.empty() || !target || !params) {
    std::string missing;
    if (name.empty()) missing += " idx";
    if (!target) missing += " object";
    if (!params) missing += " params";
    // A platform stand-in: no call stack follows the line, as this build has no portable way to take one.
    dbg("Add transition - missing parameters:" + missing);
    return;
  }
  if (!transitions) return;
  std::weak_ptr<DisplayObject> weak = std::static_pointer_cast<DisplayObject>(shared_from_this());
  auto user = std::move(params->on_complete);
  params->on_complete = [weak, name, user](const std::shared_ptr<platform::anim::Animatable>& t) {
    if (auto self = weak.lock(); self && self->transitions) {
      auto it = self->transitions->find(name);
      if (it != self->transitions->end() && !it->second.is_running()) self->transitions->erase(it);
    }
    if (user) user(t);
  };
  cancel_transition(name);
  (*transitions)[name] = platform::anim::transitions().to(target, std::move(*params));
}

void DisplayObject::add_timer(const std::string& name, std::optional<double> delay, platform::anim::TimerFn callback,
                              int iterations) {
  if (name.empty() || !delay || !callback) {
    std::string missing;
    if (name.empty()) missing += " idx";
    if (!delay) missing += " time";
    if (!callback) missing += " callback";
    // A platform stand-in: no call stack follows the line, as this build has no portable way to take one.
    dbg("Add timer - missing parameters:" + missing);
    return;
  }
  if (!timers) {
    // A platform stand-in: no call stack follows the line, as this build has no portable way to take one.
    dbg("WARNING: no timers in object " + label() + " for timer " + name + " " + display_host::num_text(*delay));
    return;
  }
  cancel_timer(name);
  std::weak_ptr<DisplayObject> weak = std::static_pointer_cast<DisplayObject>(shared_from_this());
  (*timers)[name] = platform::anim::timers().perform_with_delay(
      *delay,
      [weak, name, iterations, callback](platform::anim::TimerEvent& e) {
        auto self = weak.lock();
        if (!self) return;
        if ((iterations == 1 || e.count == iterations) && self->timers) {
          auto it = self->timers->find(name);
          if (it != self->timers->end() && it->second == e.handle) self->timers->erase(it);
        }
        callback(e);
      },
      iterations);
}

std::map<std::string, NodePtr>* DisplayObject::registry(const std::string& name) {
  auto pick = [](Registry<NodePtr>& r) { return r ? &*r : nullptr; };
  if (name == "items") return pick(items);
  if (name == "groups") return pick(groups);
  if (name == "layers") return pick(layers);
  if (name == "shadow_snapshots") return pick(shadow_snapshots);
  return nullptr;
}

ObjectPtr new_object(const Options& options) {
  auto obj = std::make_shared<DisplayObject>(options);
  platform::display::adopt(nullptr, obj);
  return obj;
}

void extend_on_destroy(DisplayObject& obj, std::function<void(DisplayObject&)> fn) {
  auto super_on_destroy = std::move(obj.on_destroy);
  obj.on_destroy = [fn = std::move(fn), super_on_destroy](DisplayObject& o) {
    if (fn) fn(o);
    if (super_on_destroy) super_on_destroy(o);
  };
}

void cancel_sound(const NodePtr& node) {
  if (!node) return;
  auto* s = node_slots::find(*node);
  if (!s || !s->sound_channel || *s->sound_channel <= 0) return;
  int ch = *s->sound_channel;
  dbg("stop sound on channel " + std::to_string(ch));
  platform::audio::stop(ch);
  s->sound_channel.reset();
  if (s->sound_fading) s->dont_nil_channel = true;
}

void fade_sound(const NodePtr& node, double time_ms) {
  if (!node) return;
  auto* s = node_slots::find(*node);
  if (!s || !s->sound_channel) return;
  dbg("fade sound on channel " + std::to_string(*s->sound_channel));
  platform::audio::fade_out(*s->sound_channel, time_ms);
  s->sound_fading = true;
}

std::optional<int> play_sound(const NodePtr& node, const std::string& id, const SoundOptions& options) {
  if (!node) return std::nullopt;
  auto& slots = node_slots::of(*node);
  const Json& session = display_host::session();
  bool sound_on = session.is_object() && session.contains("sound") && session["sound"].is_boolean() &&
                  session["sound"].get<bool>();
  if (!sound_on) return slots.sound_channel;
  auto& host = display_host::host();
  platform::audio::SoundHandle sound = host.load_sound ? host.load_sound(id) : nullptr;
  if (!sound) {
    dbg("play_sound: no sound for id " + id);
    return slots.sound_channel;
  }
  // The object's own sound takes the given or the table's volume as it is;
  // the player's sound volume scales only what the sound manager plays.
  double volume = 1;
  if (options.volume) volume = *options.volume;
  else if (host.table_volume) volume = host.table_volume(id).value_or(1);
  // The token is taken before playing: the end report may only clear the
  // slot while it still holds this playback. Mended: an earlier sound left
  // playing ended and cleared the channel of the one stored after it.
  std::uint64_t token = node_slots::store_sound_channel(*node, slots.sound_channel);
  std::weak_ptr<Node> weak = node;
  auto callback = options.callback;
  platform::audio::PlayOptions po;
  po.loops = options.loops;
  po.on_complete = [weak, token, callback](const platform::audio::CompletionEvent& e) {
    dbg("playback finished on channel " + std::to_string(e.channel));
    if (auto n = weak.lock()) {
      if (auto* s = node_slots::find(*n)) {
        s->sound_fading = false;
        if (s->dont_nil_channel) s->dont_nil_channel = false;
        else if (s->sound_token == token) s->sound_channel.reset();
      }
    }
    if (callback) callback();
  };
  int ch = platform::audio::play(sound, po);
  std::string tail = " on channel " + std::to_string(ch) + " at volume " + display_host::num_text(volume);
  if (ch != 0) {
    slots.sound_channel = ch;
    platform::audio::set_volume(ch, volume);
    dbg("play sound " + id + tail);
  } else {
    slots.sound_channel.reset();
    dbg("COULDNT play sound " + id + tail);
  }
  return slots.sound_channel;
}

std::pair<std::string, std::string> mask_report(const Node& node) {
  std::string label = "nil";
  for (const char* k : {"idx", "id"}) {
    auto it = node.fields.find(k);
    if (it != node.fields.end() && !it->is_null()) {
      label = it->is_string() ? it->get<std::string>() : it->dump();
      break;
    }
  }
  std::string parent = "maybe floor?";
  auto p = node.fields.find("parent_idx");
  if (p != node.fields.end() && !p->is_null()) parent = p->is_string() ? p->get<std::string>() : p->dump();
  std::string message = "Set mask to nil: " + label + ", is eaten " + field_text(node, "is_eaten") + ", parent = " + parent;
  std::string stack;
  int n = 0;
  for (const Node* a = node.parent(); a && n < 10; a = a->parent(), ++n) {
    std::ostringstream identity;
    identity << "node@" << static_cast<const void*>(a);
    std::string name = first_label(*a);
    stack += "\n" + identity.str() + " " + name;
    if (name == "wrapper" || a->name == "wrapper") break;
  }
  return {message, stack};
}

}  // namespace lib_object
