/*
 * Builds a skeleton figure inside a display object and advances it from the frame event. The
 * factory makes the object first and create() second, because the hooks that create() installs
 * need a shared pointer to already exist. Every frame goes from the bus listener through
 * enterFrame to update, which turns clock time into a step, poses the skeleton and then calls the
 * frame hook. The runtime's callbacks come back through weak pointers and are passed on as
 * "spine_event" records, as sounds or to the sequences mode. A figure whose data failed to load
 * keeps null runtime pointers, so the methods that use them test for null first.
 */
#include "game/display/lib_object_spine.hpp"

#include <algorithm>

#include "game/core/record.hpp"
#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "game/display/osd.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/skeleton/module.hpp"
#include "platform/skeleton/reader.hpp"

namespace lib_object_spine {

std::function<void(const std::string&)> play_event_sound;

namespace {

namespace display = platform::display;
namespace anim = platform::anim;

constexpr const char* kTag = "SPINE_OBJECT";

// The module reads the setting `debug` once, when its first figure is made.
bool debug_on() {
  static const bool on = display_host::debug_on();
  return on;
}
void debug(const std::string& m) {
  if (debug_on()) platform::log::debug(kTag, m);
}
// What went wrong is reported whatever the debug setting.
void fault(const std::string& m) { platform::log::debug(kTag, m); }

// Turns a resource path into a module name: "a/b/c" becomes "a.b.c". The argument is a copy, so
// the caller's string keeps its slashes.
std::string dotted(std::string s) {
  std::replace(s.begin(), s.end(), '/', '.');
  return s;
}

}  // namespace

// Gives the sequences code the same once-read debug setting, so both halves of the module print or
// stay silent together.
void debug_line(const std::string& message) { debug(message); }

SpineObject::SpineObject(Params p) : params(std::move(p)) {
  animation_mode = params.animation_mode;
  offscreen_check_ = !params.skip_off_screen_check;
  // Set here, not by the maker, so that figures built on this one (which
  // chain their own clean-up in front) stop and drop the runtime too.
  on_destroy = [](lib_object::DisplayObject& self) {
    // The cast holds because this hook is only set here, on a SpineObject. Listeners go first, so
    // no frame or action can reach the object while its runtime is being dropped. The animation
    // listener is removed explicitly because start() handles it only while the mode is still
    // "sequences".
    auto& s = static_cast<SpineObject&>(self);
    s.start(false);
    s.start_animation_listener(false);
    s.skeleton.reset();
    s.state.reset();
    s.state_data.reset();
    s.animations_table = s.sequences_table = s.events_table = nullptr;
  };
}

// Needs an object already owned by a shared pointer, so it cannot be used from the constructor.
std::weak_ptr<SpineObject> SpineObject::weak_self() {
  return std::static_pointer_cast<SpineObject>(shared_from_this());
}

void SpineObject::spine_event(const char* phase, int track, const Json& extra) {
  // Without a listener the record is not even built. The three common fields are written after the
  // copy of extra, so they win over equal keys in it.
  if (!on_spine_event) return;
  Json e = extra;
  e["name"] = "spine_event";
  e["phase"] = phase;
  e["trackIndex"] = track;
  on_spine_event(e);
}

bool SpineObject::load_animation(const std::string& name) {
  if (!skeleton) return false;
  auto& data = *skeleton->data();
  // Room is made before the read: with three clips held, the first in the list goes and two remain
  // when the new one is read.
  if (data.animations.size() >= kMaxLoadedClips) {
    // Track entries hold their clip, so one that still plays keeps playing.
    data.animations.erase(data.animations.begin());
  }
  sk::SkeletonJson reader(params.spine_scale);
  sk::AnimationPtr clip;
  if (params.use_spine_table_for_anim) {
    // Directory, prefix and name are joined as they stand, so the directory must bring its own
    // closing slash: "a/b/" + "c_" + "run" gives "a.b.c_run". A leading slash would leave a
    // leading dot, which the loop strips.
    std::string module = dotted(params.animations_dir + params.animations_prefix + name);
    while (!module.empty() && module.front() == '.') module.erase(0, 1);
    clip = reader.readAnimationModule(data, module, name);
  } else {
    auto record = utils::loadTable(params.animations_dir + params.animations_prefix + name + ".json",
                                   platform::fs::Folder::Resource);
    if (record) clip = reader.readAnimation(data, *record, name);
  }
  if (!clip) {
    fault("ERROR: clip not found or unreadable: " + name);
    // An empty reader error is reported as a missing file, which covers the case where loadTable
    // returned nothing and the reader never ran.
    display_host::report_error("clip " + name + " cannot be loaded: " +
                                   (reader.error.empty() ? std::string("file not found") : reader.error),
                               "");
    return false;
  }
  // This result is also the answer to the state's on_missing_animation hook, so true has to mean
  // that the clip was read.
  return true;
}

bool SpineObject::create() {
  sk::SkeletonJson reader(params.spine_scale);
  sk::SkeletonDataPtr data;
  std::string source;
  if (params.use_spine_table) {
    // A record given in spine_data wins over json_filename. It may be JSON text or an already
    // decoded table, and each form has its own reader call. The variable source only names the
    // input for messages.
    if (!params.spine_data.is_null()) {
      source = "spine_data";
      debug("load spine_data");
      if (params.spine_data.is_string()) {
        debug("load json string");
        data = reader.readSkeletonDataText(params.spine_data.get<std::string>());
      } else {
        debug("load json table");
        data = reader.readSkeletonData(params.spine_data);
      }
    } else {
      source = dotted(params.json_filename);
      debug("load module " + source);
      // A data module is a decoded record.
      debug("load json table");
      data = reader.readSkeletonDataModule(source);
    }
  } else {
    source = params.json_filename;
    debug("load json file " + source);
    if (auto record = utils::loadTable(source, platform::fs::Folder::Resource)) data = reader.readSkeletonData(*record);
  }
  // Leaving here means that skeleton and state were never set and that neither on_create nor start
  // has run.
  if (!data) {
    fault("ERROR: skeleton data could not be read: " + source);
    return false;
  }

  skeleton = std::make_shared<sk::Skeleton>(data);
  skeleton->images_dir = params.images_dir;
  if (params.create_image) skeleton->set_image_factory(params.create_image);
  skeleton->group()->x = 0;
  skeleton->group()->y = 0;
  insert(skeleton->group());
  skeleton->set_debug(params.spine_debug);
  // The skeleton and the state belong to this object and store these lambdas. A strong pointer in
  // them would close an ownership cycle, and the figure would never be freed.
  std::weak_ptr<SpineObject> weak = weak_self();
  skeleton->before_updateWorldTransform = [weak](sk::Skeleton&) {
    if (auto s = weak.lock(); s && s->before_updateWorldTransform) s->before_updateWorldTransform();
  };

  // State and skeleton are made from the same data pointer, since load_animation adds clips
  // through skeleton->data() while the state is what asks for them by name.
  state_data = std::make_shared<sk::AnimationStateData>(data);
  state = std::make_shared<sk::AnimationState>(state_data);
  state->onStart = [weak](int track) {
    if (auto s = weak.lock()) s->spine_event("onStart", track);
  };
  state->onEnd = [weak](int track) {
    auto s = weak.lock();
    if (!s) return;
    // The sequence follow-up runs before the "onEnd" record goes out, so a listener of that record
    // already sees must_finish_animation cleared if the ending clip closed its sequence.
    if (s->animation_mode == "sequences") s->on_sequence_end(track);
    s->spine_event("onEnd", track);
  };
  state->onComplete = [weak](int track, int loops) {
    if (auto s = weak.lock()) s->spine_event("onComplete", track, {{"loopCount", loops}});
  };
  state->onEvent = [weak](int track, const sk::Event& ev) {
    auto s = weak.lock();
    if (!s) return;
    const std::string& name = ev.name();
    s->display_event({{"name", name}}, "name", 0, "", 400.0f);
    // A sound needs all of these: the parameter switched on, a named event, a condition hook that
    // is absent or answers true, and a player installed in play_event_sound. The "onEvent" record
    // below is sent whether or not a sound plays.
    if (s->params.play_event_sounds && !name.empty() &&
        (!s->play_spine_event_sound_condition || s->play_spine_event_sound_condition()) && play_event_sound)
      play_event_sound(name);
    s->spine_event("onEvent", track,
                   {{"raw_event", {{"name", name}, {"time", ev.time}}},
                    {"event_name", name},
                    {"intValue", ev.intValue},
                    {"floatValue", ev.floatValue},
                    {"stringValue", ev.stringValue}});
  };
  state->on_missing_animation = [weak](std::string_view name) {
    auto s = weak.lock();
    return s && s->load_animation(std::string(name));
  };

  set_skin(params.skin);
  x = params.x;
  y = params.y;
  // The origin is taken before the properties hook runs, so it keeps the position from the
  // parameters even if that hook moves the object.
  orig_x = x;
  orig_y = y;
  if (params.group) {
    params.group->insert(shared_from_this());
    // Drops the object's own hold on its group, which would otherwise last as long as the object.
    params.group.reset();
  }
  // Runs before the mode is tested and the first frame is made, so the hook can still switch
  // animation_mode, change file names or install hooks that the steps below use.
  if (params.properties) params.properties(*this);
  if (animation_mode == "sequences") load_sequences();
  if (params.initital_frame_refresh_delay == 0) {
    refresh_frame();
  } else if (params.initital_frame_refresh_delay > 0) {
    add_timer("refresh_frame", params.initital_frame_refresh_delay, [weak](anim::TimerEvent&) {
      if (auto s = weak.lock()) s->refresh_frame();
    });
  }
  if (on_create) on_create();
  if (params.autostart) start(true);
  return true;
}

void SpineObject::start(bool on) {
  auto& bus = platform::input::bus();
  // Removing the old listener first keeps a repeated start(true) from updating the figure twice
  // per frame.
  if (frame_listener_) bus.remove(frame_listener_);
  frame_listener_ = 0;
  if (on) {
    std::weak_ptr<SpineObject> weak = weak_self();
    frame_listener_ = bus.add("enterFrame", [weak](const Json& e) {
      if (auto s = weak.lock()) s->enterFrame(e);
      return false;
    });
  }
  if (animation_mode == "sequences") start_animation_listener(on);
  if (on_start) on_start(on);
}

bool SpineObject::wholly_off_screen() const {
  const auto& m = display::stage().metrics();
  auto b = content_bounds();
  float sx = m.screenOriginX, sy = m.screenOriginY;
  // The visible area runs from the screen origin to the content size minus that origin. With an
  // origin of -20 and a width of 320 that is -20 to 340. The comparisons are strict, so a figure
  // that just touches an edge still counts as visible.
  return b.xMax < sx || b.yMax < sy || b.xMin > m.contentWidth - sx || b.yMin > m.contentHeight - sy;
}

void SpineObject::update(double time_ms, bool check_offscreen, const Json& event) {
  // An off-screen frame also skips on_enterFrame and leaves clock_ untouched. The first visible
  // update therefore steps over the whole gap, as if the figure had kept playing.
  if (check_offscreen && wholly_off_screen()) return;
  if (state && skeleton) {
    // Mended: a speed of 0 or less would divide the clock away, so it plays at the usual speed.
    double t = time_ms / (params.spine_speed > 0 ? params.spine_speed : 1000);
    // The first update only seeds the clock and steps by 0. At the usual speed of 1000, frame
    // times 2000 and 2016 give 2.0 and 2.016, a step of 0.016 s; a spine_speed of 2000 would halve
    // that step.
    if (!clock_) clock_ = t;
    double step = t - *clock_;
    clock_ = t;
    // The state's listeners may drop the figure (destroy from a callback).
    auto keep_state = state;
    auto keep_skeleton = skeleton;
    // The order matters: time advances, the clips write their pose into the skeleton, and only
    // then are world transforms computed from that pose.
    keep_state->update(static_cast<float>(step));
    keep_state->apply(*keep_skeleton);
    keep_skeleton->updateWorldTransform();
  }
  // Runs even when there is no figure. The frame listener holds a locked pointer during the call,
  // so the object outlives a callback that drops it.
  if (on_enterFrame) on_enterFrame(event);
}

void SpineObject::enterFrame(const Json& event) {
  if (skip_frame && skip_frame()) {
    // An empty clock makes the next update seed itself again, so the paused time never becomes a
    // step.
    clock_.reset();
    return;
  }
  update(record::number(event, "time", 0), offscreen_check_, event);
}

void SpineObject::refresh_frame() {
  // Drops a delayed first refresh that is still waiting, since this call does its work. The
  // off-screen check is passed as false so that a figure placed outside the screen gets its pose
  // too. The time taken here enters clock_, so it must be on the same time base as the frame
  // event's "time".
  cancel_timer("refresh_frame");
  double now = anim::timers().now();
  update(now, false, {{"name", "enterFrame"}, {"time", now}});
}

void SpineObject::refresh_skin(std::optional<double> time_ms) {
  double t = time_ms.value_or(anim::timers().now());
  update(t, offscreen_check_, {{"name", "enterFrame"}, {"time", t}});
}

// Called without a value, this switches the check off.
void SpineObject::set_offscreen_check(std::optional<bool> on) { offscreen_check_ = on.value_or(false); }

void SpineObject::setAnimationByName(int track, const std::string& name, bool loop) {
  if (state) state->setAnimationByName(track, name, loop);
}

void SpineObject::addAnimationByName(int track, const std::string& name, bool loop, float delay) {
  if (state) state->addAnimationByName(track, name, loop, delay);
}

void SpineObject::setToSetupPose() {
  if (skeleton) skeleton->setToSetupPose();
}

std::optional<AnimationData> SpineObject::get_animation_data(int track) const {
  if (!state) return std::nullopt;
  auto e = state->getCurrent(track);
  if (!e || !e->animation) return std::nullopt;
  return AnimationData{e->name(), e->endTime, e->time};
}

void SpineObject::set_animation_timescale(double scale, std::optional<int> track) {
  if (!state) return;
  // With a track, only the entry now playing there is changed and later entries keep their own
  // scale; without one, the scale is set on the whole state.
  if (track) {
    if (auto e = state->getCurrent(*track)) e->timeScale = static_cast<float>(scale);
  } else {
    state->timeScale = static_cast<float>(scale);
  }
}

// --- skins --------------------------------------------------------------------

sk::SkinPtr SpineObject::attach_skin(const Json& name, sk::SkinPtr target) {
  // Always returns a skin: the target, or a new empty one. A name that is not text or not found
  // adds nothing. The result is not put on the skeleton here; that is left to the caller.
  if (!target) target = std::make_shared<sk::Skin>("combined_skin");
  if (!name.is_string() || !skeleton) return target;
  auto skin = skeleton->data()->findSkin(name.get<std::string>());
  if (!skin) return target;
  target->addSkin(*skin);
  return target;
}

void SpineObject::set_skin(const Json& skin) {
  if (skin.is_array()) {
    if (skeleton) {
      // Names are merged in list order into a fresh skin, so the data's own skins stay unchanged
      // and unknown names are passed over.
      auto combined = std::make_shared<sk::Skin>("combined_skin");
      for (const Json& n : skin) attach_skin(n, combined);
      skeleton->setSkin(combined);
      skeleton->setToSetupPose();
      skin_name = "combined_skin";
    }
  } else if (skin.is_string()) {
    if (skeleton) {
      if (!skeleton->setSkin(skin.get<std::string>()))
        fault("WARNING: skin not found - " + skin.get<std::string>());
      skeleton->setToSetupPose();
      skin_name = skin.get<std::string>();
    }
  } else {
    // Null or any other type only records the name; the skeleton's skin is left as it is. The hook
    // below fires in every case, even without a skeleton.
    skin_name = "default";
  }
  if (on_set_skin) on_set_skin();
}

sk::SkinPtr SpineObject::own_current_skin() {
  if (!skeleton || !skeleton->skin()) return nullptr;
  const auto& current = skeleton->skin();
  const auto& data = *skeleton->data();
  // A combined skin or an earlier copy is not among the data's skins, so it is returned as it is
  // and at most one copy is made per skin set. The contents are copied before setSkin, because
  // current is a reference to the skin being replaced.
  bool shared = current == data.defaultSkin ||
                std::find(data.skins.begin(), data.skins.end(), current) != data.skins.end();
  if (!shared) return current;
  auto copy = std::make_shared<sk::Skin>(current->name());
  copy->addSkin(*current);
  skeleton->setSkin(copy);
  return copy;
}

void SpineObject::add_skin(const std::string& name) {
  if (!skeleton || !skeleton->skin()) return;
  if (skeleton->data()->findSkin(name)) attach_skin(name, own_current_skin());
  skeleton->setToSetupPose();
}

void SpineObject::remove_skin(const std::string& name) {
  if (!skeleton || !skeleton->skin()) return;
  auto skin = skeleton->data()->findSkin(name);
  if (!skin) return;
  // The result cannot be null here, since the skeleton and its current skin were tested above.
  own_current_skin()->removeSkin(*skin);
}

void SpineObject::remove_attachment(const std::string& skin_name_, const std::string& attachment) {
  if (!skeleton || !skeleton->skin()) return;
  auto skin = skeleton->data()->findSkin(skin_name_);
  if (!skin) return;
  // The named skin serves only to find which slot holds the attachment; the removal is made in the
  // figure's own skin. That is never the list being walked, and the loop ends at the first match.
  for (const auto& e : skin->entries()) {
    if (e.name != attachment) continue;
    own_current_skin()->removeAttachment(e.slot, e.name);
    return;
  }
}

void SpineObject::add_attachment(const std::string& slot, const std::string& attachment) {
  if (!skeleton) return;
  if (!skeleton->findSlot(slot)) {
    debug("WARNING: slot not found - " + slot);
    return;
  }
  // Kept: the spa clears a slot with the attachment "0", which our skeleton
  // data need not hold, so "0" always empties the slot.
  if (!skeleton->getAttachment(slot, attachment) && attachment != "0") {
    debug("WARNING: attachment not found - " + attachment);
    return;
  }
  skeleton->setAttachment(slot, attachment);
}

// --- debug texts ------------------------------------------------------------------

void SpineObject::display_event(const Json& record, const std::string& key, double delay, const std::string& suffix,
                                std::optional<float> x_pos) {
  if (!(debug_mode || display_host::flag("debug_osd")) || !record.is_object()) return;
  osd::Params p;
  // Mixing an element with a temporary makes this a copy, and binding it to the reference keeps it
  // alive to the end of the function.
  const Json& v = record.contains(key) ? record[key] : Json();
  p.text = record::to_text(v);
  if (!suffix.empty()) p.text += " " + suffix;
  p.font = "SourceSans";
  p.size = 10;
  p.fadeout_delay = 3000;
  p.distance = 160;
  p.delay = delay;
  p.x = x_pos.value_or(240);
  p.color = {0, 0, 1};
  if (key == "anim_name") {
    p.color = {1, 0, 1};
    p.x = 350;
  }
  // Finds a free row below the texts already shown: with items at 160 and 180, the row moves to
  // 180 and then to 200. Items above 160 do not count.
  float y_pos = 160;
  for (const auto& item : osd::items())
    if (item && item->node && item->node->y >= y_pos) y_pos = item->node->y + 20;
  p.y = y_pos;
  osd::show(p);
}

SpinePtr new_spine_object(Params params) {
  // Called for its side effect: it fixes the debug setting at the first figure, even if nothing is
  // printed. The autocreate flag is read before params is moved away. The object is returned even
  // when create() fails.
  debug_on();
  bool autocreate = params.autocreate;
  auto obj = std::make_shared<SpineObject>(std::move(params));
  // Like every new display object it starts on top of the stage's root.
  platform::display::adopt(nullptr, obj);
  if (autocreate) obj->create();
  return obj;
}

}  // namespace lib_object_spine
