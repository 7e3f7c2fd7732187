/*
 * Advances and poses the tracks of an animation state. Requests put entries on a track, update
 * moves their clocks and switches to queued entries, and apply poses the skeleton and raises
 * events. The two depend on each other through lastTime: update leaves an entry only once apply
 * has shown it at the switch time, so a caller has to alternate them. Listeners may change tracks_
 * in the middle of a method, so entries are held by shared pointer and a slot is looked up again
 * after onEnd.
 */
#include "platform/skeleton/state.hpp"

#include <cmath>

#include "platform/log/log.hpp"
#include "platform/skeleton/skeleton.hpp"

namespace platform::skeleton {

void AnimationStateData::setMix(const std::string& from, const std::string& to, float duration) {
  mixes_[{from, to}] = duration;
}

float AnimationStateData::getMix(const std::string& from, const std::string& to) const {
  auto it = mixes_.find({from, to});
  return it == mixes_.end() ? defaultMix : it->second;
}

void TrackEntry::setTime(float t) {
  time = t;
  // Just before t, so keys at t itself still count as ahead.
  lastTime = t > 0 ? std::nextafter(t, -1.0f) : -1.0f;
}

AnimationState::AnimationState(AnimationStateDataPtr data) : data_(std::move(data)) {}

TrackEntryPtr& AnimationState::slot(int track) {
  // Grows on demand, so track 3 on an empty state creates slots 0 to 3. Callers reject negative
  // tracks first. A later resize invalidates the returned reference, so it must not be held across
  // a listener call.
  if (track >= static_cast<int>(tracks_.size())) tracks_.resize(track + 1);
  return tracks_[track];
}

TrackEntryPtr AnimationState::getCurrent(int track) const {
  if (track < 0 || track >= static_cast<int>(tracks_.size())) return nullptr;
  return tracks_[track];
}

AnimationPtr AnimationState::find(std::string_view name) {
  const auto& data = data_->skeletonData();
  if (AnimationPtr a = data->findAnimation(name)) return a;
  if (on_missing_animation && on_missing_animation(name))
    if (AnimationPtr a = data->findAnimation(name)) return a;
  log::debug("skeleton", "ERROR: animation not found: " + std::string(name));
  return nullptr;
}

TrackEntryPtr AnimationState::make_entry(int track, const AnimationPtr& animation, bool loop) {
  auto e = std::make_shared<TrackEntry>();
  e->animation = animation;
  e->trackIndex = track;
  e->loop = loop;
  e->endTime = animation->duration();
  return e;
}

bool AnimationState::end_current(int track) {
  TrackEntryPtr cur = slot(track);
  if (!cur || cur->ended) return true;
  // Set before the listener runs, so a clearTrack or setAnimation from inside onEnd does not raise
  // end again for this entry.
  cur->ended = true;
  if (onEnd) onEnd(track);
  return slot(track) == cur;
}

bool AnimationState::set_current(int track, const TrackEntryPtr& entry) {
  TrackEntryPtr cur = slot(track);
  if (cur == entry) return true;
  // A listener that sets or clears this track while it ends makes the
  // newer request: this one then stands down.
  if (!end_current(track)) return false;
  if (cur) {
    float mix = data_->getMix(cur->name(), entry->name());
    if (mix > 0) {
      // Cutting the old entry's own fade keeps a blend to two clips, however quickly requests
      // follow each other.
      cur->previous.reset();
      cur->next.reset();
      entry->previous = cur;
      entry->mixDuration = mix;
      entry->mixTime = 0;
    }
  }
  slot(track) = entry;
  if (onStart) onStart(track);
  return true;
}

TrackEntryPtr AnimationState::setAnimationByName(int track, std::string_view name, bool loop) {
  AnimationPtr a = find(name);
  return a ? setAnimation(track, a, loop) : nullptr;
}

TrackEntryPtr AnimationState::setAnimation(int track, const AnimationPtr& animation, bool loop) {
  if (!animation || track < 0) return nullptr;
  auto e = make_entry(track, animation, loop);
  set_current(track, e);
  return e;
}

TrackEntryPtr AnimationState::addAnimationByName(int track, std::string_view name, bool loop, float delay) {
  AnimationPtr a = find(name);
  return a ? addAnimation(track, a, loop, delay) : nullptr;
}

TrackEntryPtr AnimationState::addAnimation(int track, const AnimationPtr& animation, bool loop, float delay) {
  if (!animation || track < 0) return nullptr;
  auto e = make_entry(track, animation, loop);
  TrackEntryPtr last = slot(track);
  if (!last) {
    set_current(track, e);
    return e;
  }
  while (last->next) last = last->next;
  // Delay counts in the time of the entry before: from its start when
  // positive, back from its end otherwise.
  e->delay = delay > 0 ? delay : last->endTime + delay;
  last->next = e;
  return e;
}

void AnimationState::clearTrack(int track) {
  if (track < 0 || track >= static_cast<int>(tracks_.size()) || !tracks_[track]) return;
  if (!end_current(track)) return;
  tracks_[track].reset();
}

void AnimationState::clearTracks() {
  for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) clearTrack(i);
}

void AnimationState::update(float dt) {
  dt *= timeScale;
  for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) {
    TrackEntryPtr cur = tracks_[i];
    if (!cur) continue;
    float step = dt * cur->timeScale;
    cur->time += step;
    if (cur->previous) {
      cur->previous->time += dt * cur->previous->timeScale;
      // The fade runs on the state's clock, unaffected by either entry's timeScale.
      cur->mixTime += dt;
    }
    // Switches wait until the entry was applied at the switch moment, so its
    // last frame, its events there and its completion are never skipped.
    if (TrackEntryPtr next = cur->next) {
      if (cur->lastTime >= next->delay) {
        float over = cur->time - next->delay;
        // Converts the overshoot from the old entry's clock to the new one's: 0.5 s over at speed
        // 2 is 0.25 s of state time, so a successor at speed 1 starts at 0.25.
        if (cur->timeScale != 0) over = over / cur->timeScale * next->timeScale;
        next->time = std::max(0.0f, over);
        cur->next.reset();
        set_current(i, next);
      }
    } else if (!cur->loop && cur->lastTime >= cur->endTime) {
      clearTrack(i);
    }
  }
}

void AnimationState::apply(Skeleton& skeleton) {
  std::vector<Event> events;
  for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) {
    TrackEntryPtr e = tracks_[i];
    if (!e) continue;
    const Animation& anim = *e->animation;
    const float dur = e->endTime;
    // An entry with a successor plays up to the successor's start.
    float time = e->time;
    bool held = e->next && time > e->next->delay;
    if (held) time = e->next->delay;
    auto pose_time = [](const TrackEntry& t, float abs, bool at_end) {
      float d = t.endTime;
      if (!t.loop || d <= 0) return std::min(abs, d);
      // A held loop shows its last frame, not its first: abs 4 with d 2 gives 4 - (2 - 1) * 2 = 2,
      // where fmod would give 0.
      if (at_end && abs > 0) return abs - (std::ceil(abs / d) - 1) * d;  // (0, d]
      return std::fmod(abs, d);
    };
    float alpha = 1;
    if (TrackEntryPtr prev = e->previous) {
      if (e->mixDuration > 0 && e->mixTime < e->mixDuration) {
        // The outgoing clip is posed first at full weight and the new one goes over it with alpha,
        // for example 0.1 / 0.4 = 0.25. The outgoing clip raises no events here.
        prev->animation->apply(skeleton, pose_time(*prev, prev->time, false), 1);
        alpha = e->mixTime / e->mixDuration;
      } else {
        e->previous.reset();
      }
    }
    anim.apply(skeleton, pose_time(*e, time, held), alpha);

    events.clear();
    float last = e->lastTime;
    anim.events_between(last, time, e->loop, events);
    int completed = 0;
    if (dur > 0 && e->loop) {
      int before = last < 0 ? 0 : static_cast<int>(std::floor(last / dur));
      int now = static_cast<int>(std::floor(time / dur));
      // Reports the total of finished passes: with dur 2, last 1.5 and time 4.1, before is 0 and
      // now is 2, so a single onComplete call carries 2.
      if (now > before) completed = now;
    } else if (!e->loop && last < dur && time >= dur) {
      completed = 1;
    }
    // Stored before the listeners run, so a setTime made by one of them is not overwritten.
    e->lastTime = time;
    // Listeners may change this track; the entry stays alive through `e`.
    for (const Event& ev : events)
      if (onEvent) onEvent(i, ev);
    if (completed && onComplete) onComplete(i, completed);
  }
}

}  // namespace platform::skeleton
