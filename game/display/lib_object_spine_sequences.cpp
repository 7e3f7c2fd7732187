// "sequences" mode of the skeleton object: actions on a global event become
// named sequences of clips on track 0, followed by "idle" (every third idle
// in a row becomes "random") or by the sequence the variant names.
#include <map>
#include <random>

#include "game/core/globals.hpp"
#include "game/core/record.hpp"
#include "game/display/lib_object_spine.hpp"
#include "game/display/object_def.hpp"
#include "platform/anim/timers.hpp"
#include "platform/math/geometry.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"

namespace lib_object_spine {

std::function<int(int, int)> random_int = [](int lo, int hi) {
  // An empty or single-value range returns lo without drawing, so a list with one entry does not
  // advance the shared random generator.
  if (hi <= lo) return lo;
  return platform::math::random_int(globals().random, lo, hi);
};

namespace {

constexpr const char* kSequencesTag = "SPINE_OBJECT";
// From is the count at which an idle may turn into "random", Always the count at which it must. As
// both are 3, the dice are never reached; with Always at 5, counts 3 and 4 would roll against the
// chance.
constexpr int kIdleSwitchFrom = 3, kIdleSwitchAlways = 3, kIdleSwitchChance = 100;
constexpr double kIdleRetryMs = 250;
constexpr double kSequenceDelayMs = 50;
constexpr const char* kCallbackKey = "_callbacks";

void sequences_debug(const std::string& m) { debug_line(m); }

std::string module_name(std::string path, bool drop_extension) {
  if (drop_extension) {
    // Only a dot after the last slash starts an extension: "data/events.json" becomes
    // "data.events", while "a.b/events" keeps its folder dot and becomes "a.b.events".
    auto slash = path.find_last_of('/');
    auto dot = path.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.erase(dot);
  }
  for (char& c : path)
    if (c == '/') c = '.';
  return path;
}

// A missing table comes back as null JSON, which the callers catch with their is_object and
// is_array tests.
Json module_or_null(const std::string& name) {
  auto m = object_def::data_module(name);
  if (!m) {
    platform::log::debug(kSequencesTag, "ERROR: table not found: " + name);
    return nullptr;
  }
  return *m;
}

// Callbacks of animation events being dispatched, by token.
std::map<std::uint64_t, EventCallbacks>& pending_callbacks() {
  // A listener may raise another event while it still holds a reference to its own callbacks.
  // Inserting into or erasing other keys from a std::map leaves that reference valid; a container
  // that moves its elements would not.
  static std::map<std::uint64_t, EventCallbacks> m;
  return m;
}

// The reference is good only while the event is being dispatched. Events put on the bus without a
// token, such as those from raise_idle, get the shared empty set.
const EventCallbacks& callbacks_of(const Json& event) {
  static const EventCallbacks none;
  if (!event.is_object() || !event.contains(kCallbackKey) || !event[kCallbackKey].is_number_unsigned()) return none;
  auto it = pending_callbacks().find(event[kCallbackKey].get<std::uint64_t>());
  return it == pending_callbacks().end() ? none : it->second;
}

// Only a missing key, null and false count as false; 0 and an empty string count as true.
bool truthy(const Json& rec, const char* key) {
  if (!rec.is_object() || !rec.contains(key)) return false;
  const Json& v = rec[key];
  return !v.is_null() && !(v.is_boolean() && !v.get<bool>());
}

// Accepts the number 1 or 1.0, but not the boolean true.
bool is_one(const Json& rec, const char* key) {
  return rec.is_object() && rec.contains(key) && rec[key].is_number() && rec[key].get<double>() == 1;
}

// Raised by timers and follow-ups: they hold the event name only, never the object.
void raise_idle(const std::string& event_name, const std::string& action) {
  platform::input::bus().dispatch(event_name, {{"action", action}, {"to_setup", true}});
}

}  // namespace

void dispatch_animation_event(const std::string& name, Json event, EventCallbacks callbacks) {
  static std::uint64_t next = 1;
  std::uint64_t token = next++;
  // Functions cannot travel in JSON, so they wait here under a token that the event carries. They
  // are stored before the dispatch and erased after it, so a listener must fetch them during the
  // call. Each call has a fresh token, which keeps nested events apart.
  pending_callbacks()[token] = std::move(callbacks);
  if (!event.is_object()) event = Json::object();
  event[kCallbackKey] = token;
  platform::input::bus().dispatch(name, event);
  pending_callbacks().erase(token);
}

void SpineObject::load_sequences() {
  // Both names are needed to load this pair; otherwise the tables keep what the properties hook
  // may have put there. The events table is always rebuilt.
  if (!params.animations_filename.empty() && !params.sequences_filename.empty()) {
    animations_table = module_or_null(module_name(params.animations_filename, false));
    sequences_table = module_or_null(module_name(params.sequences_filename, false));
  }
  events_table = Json::object();
  if (!params.events_filename.empty()) {
    Json t = module_or_null(module_name(params.events_filename, true));
    if (t.is_object()) events_table = t;
  }
  // Laid over the file's entries, so a definition from the parameters replaces one with the same
  // action.
  if (params.events_def.is_object())
    for (auto& [k, v] : params.events_def.items()) events_table[k] = v;
}

void SpineObject::start_animation_listener(bool on) {
  if (params.animations_event_name.empty()) return;
  auto& bus = platform::input::bus();
  // Removed before adding, so a repeated start does not answer each action twice.
  if (animation_listener_) bus.remove(animation_listener_);
  animation_listener_ = 0;
  if (!on) return;
  std::weak_ptr<SpineObject> weak = weak_self();
  animation_listener_ = bus.add(params.animations_event_name, [weak](const Json& e) {
    if (auto s = weak.lock()) s->on_animation_event(e, callbacks_of(e));
    return false;
  });
}

void SpineObject::on_animation_event(const Json& event, const EventCallbacks& cbs) {
  // A refused event returns before everything else, so its plain callback is not called either.
  if (must_finish_animation && !truthy(event, "force_animation")) {
    sequences_debug("must finish animation");
    return;
  }
  if (!event.is_object() || !event.contains("action") || event["action"].is_null()) {
    sequences_debug("ERROR: no event action passed !!!");
    return;
  }
  display_event(event, "action", 0, object_name);
  // An action that is not text is looked up by its JSON form, so the number 5 finds the key "5".
  std::string action = event["action"].is_string() ? event["action"].get<std::string>() : event["action"].dump();
  // An animation object carried by the event itself wins over the events table. If neither gives
  // an object, only the callback at the end runs.
  Json entry = event.contains("animation") && event["animation"].is_object() ? event["animation"] : Json();
  if (entry.is_null() && events_table.is_object() && events_table.contains(action) &&
      events_table[action].is_object() && events_table[action].contains("animation"))
    entry = events_table[action]["animation"];
  if (entry.is_object()) {
    // Marks a change in progress. Until the new clips are installed, the end callback that
    // find_animation builds for the old sequence returns without choosing a follow-up.
    loading_animation = true;
    SequenceRequest req;
    const Json* anim_name = record::find(entry, "anim_name");
    if (anim_name && !anim_name->is_string())
      platform::log::debug(kSequencesTag, "ERROR: the animation of " + action + " names no sequence: anim_name " +
                                     record::dump(*anim_name) + " is not text; idle follows");
    req.name = record::text(entry, "anim_name");
    req.id = entry.value("id", Json());
    const Json& next_src = event.contains("next_sequence") ? event : entry;
    if (next_src.contains("next_sequence") && next_src["next_sequence"].is_string())
      req.next_sequence = next_src["next_sequence"].get<std::string>();
    // If the event has the key, its value decides, even when it is false; the entry is asked only
    // when the key is absent.
    req.next_is_action = event.contains("next_is_action") ? truthy(event, "next_is_action") : truthy(entry, "next_is_action");
    req.next_id = entry.value("next_id", Json());
    req.add_callback = cbs.add_anim_callback;
    req.is_loop = truthy(entry, "is_loop");
    req.forced_sequences = event.value("forced_sequences", Json());
    if (req.name == "idle") {
      ++idle_count;
      // Two idles in a row stay idle, with the count at 1 and 2. The third becomes "random" and
      // resets the count; any other name resets it as well.
      if (idle_count >= kIdleSwitchFrom &&
          (idle_count >= kIdleSwitchAlways || random_int(1, 100) <= kIdleSwitchChance)) {
        req.name = "random";
        idle_count = 0;
      }
    } else {
      idle_count = 0;
    }
    if (auto record = find_animation(req)) {
      record->anim_name = req.name;
      record->to_setup = event.contains("to_setup") ? truthy(event, "to_setup") : truthy(entry, "to_setup");
      record->is_loop = truthy(entry, "is_loop");
      if (event.contains("animation_start_time") && event["animation_start_time"].is_number())
        record->animation_start_time = event["animation_start_time"].get<double>();
      // The caller's callback replaces the built follow-up, so what plays next is then up to the
      // caller.
      if (cbs.anim_callback) record->anim_callback = cbs.anim_callback;
      run_sequence(*record);
    } else {
      // The name is copied because the timer may outlive this object. After 250 ms the idle action
      // goes out on the event like any other, and the flag is cleared so that end callbacks work
      // meanwhile.
      std::string name = params.animations_event_name;
      platform::anim::timers().perform_with_delay(kIdleRetryMs, [name](platform::anim::TimerEvent&) {
        raise_idle(name, "idle");
      });
      loading_animation = false;
    }
  }
  // Runs once the request is handled, before the clips start, as those are set by a later timer.
  if (cbs.callback) cbs.callback(Json::object());
}

std::optional<SequenceRecord> SpineObject::find_animation(const SequenceRequest& request) {
  Json list;
  if (request.forced_sequences.is_array()) list = request.forced_sequences;
  else if (sequences_table.is_object() && sequences_table.contains(request.name) &&
           sequences_table[request.name].is_array())
    list = sequences_table[request.name];  // a copy: the table stays as it is
  if (!list.is_array()) return std::nullopt;
  if (list.empty()) {
    loading_animation = false;
    return std::nullopt;
  }
  int n = static_cast<int>(list.size());
  int pick = request.id.is_number_integer() ? request.id.get<int>() : 0;
  // Positions count from 1. In a list of 4, id 2 takes the second variant, while 0, 7 or a text
  // draws from 1 to 4.
  if (pick < 1 || pick > n) pick = random_int(1, n);
  const Json& variant = list[pick - 1];

  SequenceRecord rec;
  auto add_ids = [&](const char* key) {
    if (!variant.is_object() || !variant.contains(key) || !variant[key].is_array()) return;
    for (const Json& id : variant[key]) {
      // Ids also count from 1 into the animations table. Those that are not whole numbers, are out
      // of range or lead to no name are passed over, so the sequence can end up shorter than the
      // id list.
      if (!id.is_number_integer()) continue;
      int i = id.get<int>();
      if (!animations_table.is_array() || i < 1 || i > static_cast<int>(animations_table.size())) continue;
      const Json& a = animations_table[i - 1];
      if (a.is_object() && a.contains("name") && a["name"].is_string()) rec.sequence.push_back(a["name"]);
    }
  };
  add_ids("id_animation_start");
  // A missing count means one pass, a negative one none.
  int loops = variant.is_object() && variant.contains("loops") && variant["loops"].is_number()
                  ? std::max(0, variant["loops"].get<int>())
                  : 1;
  if (is_one(variant, "random_loops") && loops >= 1) loops = random_int(1, loops);
  // With start [1], loop [2, 3], end [4] and two loops, the clips are 1, 2, 3, 2, 3, 4. With
  // "random_loops" the count is first drawn from 1 up to the given number.
  for (int i = 0; i < loops; ++i) add_ids("id_animation_loop");
  add_ids("id_animation_end");
  rec.must_finish = is_one(variant, "must_finish");
  std::weak_ptr<SpineObject> weak = weak_self();
  rec.event_callback = [weak] {
    if (auto s = weak.lock()) s->loading_animation = false;
  };
  // The request's follower comes first, then a random one from the variant's list, then "idle",
  // which also stands in for a chosen entry that is not text.
  if (request.next_sequence) {
    rec.next_sequence = *request.next_sequence;
  } else if (variant.is_object() && variant.contains("next_animations") && variant["next_animations"].is_array() &&
             !variant["next_animations"].empty()) {
    const Json& next = variant["next_animations"];
    const Json& chosen = next[random_int(1, static_cast<int>(next.size())) - 1];
    rec.next_sequence = chosen.is_string() ? chosen.get<std::string>() : "idle";
  } else {
    rec.next_sequence = "idle";
  }
  if (!request.is_loop) {
    std::string follow = rec.next_sequence;
    std::string event_name = params.animations_event_name;
    SequenceRequest req = request;
    rec.anim_callback = [weak, follow, event_name, req](const std::string&, const Json&) {
      auto s = weak.lock();
      if (!s || s->loading_animation) return;
      // Idle and actions go back through the event, so the events table applies and other
      // listeners hear them. Any other follower is a sequence name and is run directly on this
      // object.
      if (follow == "idle" || req.next_is_action) {
        raise_idle(event_name, follow);
      } else {
        SequenceRequest next;
        next.name = follow;
        next.id = req.next_id;
        if (auto r = s->find_animation(next)) {
          r->anim_name = follow;
          r->animation_start_time = req.animation_start_time;
          s->run_sequence(*r);
        }
      }
      if (req.add_callback) req.add_callback();
    };
  }
  return rec;
}

void SpineObject::run_sequence(const SequenceRecord& record) {
  if (current_state == "busy") {
    sequences_debug("CHARACTER BUSY");
    return;
  }
  if (record.anim_name.empty()) return;
  display_event({{"anim_name", record.anim_name}}, "anim_name", 0, object_name);
  // Takes effect at once, so actions arriving during the 50 ms before the clips are set are
  // already refused. The timer holds a copy of the record, as the caller's own may be gone by
  // then.
  must_finish_animation = record.must_finish;
  std::weak_ptr<SpineObject> weak = weak_self();
  add_timer("set_sequence", kSequenceDelayMs, [weak, record](platform::anim::TimerEvent&) {
    if (auto s = weak.lock()) s->set_animation_sequence(record);
  });
}

void SpineObject::set_animation_sequence(const SequenceRecord& record) {
  if (!state || !skeleton) return;
  if (record.to_setup) skeleton->setToSetupPose();
  // Must come before clearTrack: if clearing ends the old clip, on_sequence_end then finds no
  // hook, and the interrupted sequence does not start its follower.
  if (auto cur = state->getCurrent(0)) cur->hooks.erase("anim_callback");
  // Callbacks fired while the track changes may destroy the figure, so the state is held locally
  // until the clips are queued.
  auto keep_state = state;
  std::weak_ptr<SpineObject> weak = weak_self();
  auto attach = [weak, cb = record.anim_callback](const sk::TrackEntryPtr& entry) {
    if (!entry || !cb) return;
    // The state name and idx are read when the clip ends, not when the hook is attached.
    entry->hooks["anim_callback"] = [weak, cb] {
      auto s = weak.lock();
      if (s) cb(s->current_state, s->idx);
    };
  };
  keep_state->clearTrack(0);
  if (!record.sequence.empty()) {
    // A looping record plays only its first clip. Otherwise the rest queue behind it, and the
    // start time applies to the first one alone.
    auto first = keep_state->setAnimationByName(0, record.sequence[0], record.is_loop);
    if (first && record.animation_start_time) first->setTime(static_cast<float>(*record.animation_start_time));
    if (record.is_loop) {
      attach(first);
    } else {
      sk::TrackEntryPtr last = first;
      for (std::size_t i = 1; i < record.sequence.size(); ++i)
        if (auto e = keep_state->addAnimationByName(0, record.sequence[i], false, 0)) last = e;
      // The hook goes on the last clip that was really queued, so ends of earlier clips pass
      // without a follow-up and a clip that could not be added does not lose it.
      attach(last);
    }
  }
  // Clears loading_animation only now, with the new clips in place, even if the sequence was
  // empty.
  if (record.event_callback) record.event_callback();
}

void SpineObject::on_sequence_end(int track) {
  if (!state) return;
  auto entry = state->getCurrent(track);
  if (!entry) return;
  auto it = entry->hooks.find("anim_callback");
  if (it == entry->hooks.end()) return;
  // Copied because the erase below destroys the stored function. When a must-finish sequence ends
  // and its hook is set, that hook runs instead of the sequence's own callback.
  std::function<void()> cb = it->second;
  if (must_finish_animation && on_must_finish_animation) {
    std::weak_ptr<SpineObject> weak = weak_self();
    cb = [weak, hook = on_must_finish_animation] {
      if (auto s = weak.lock()) hook(s->current_state, s->idx);
    };
  }
  // Cleared before the callback runs, because the callback may raise the next action straight away
  // and on_animation_event would refuse it while the flag is set. Erasing the hook first makes it
  // fire once.
  must_finish_animation = false;
  entry->hooks.erase("anim_callback");
  cb();
}

}  // namespace lib_object_spine
