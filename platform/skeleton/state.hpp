#pragma once
// Animation state: numbered tracks, each playing one clip with a queue of
// clips behind it. Time is the caller's: update(dt) advances, apply(skeleton)
// poses. Listeners run inside update and apply and may set, queue or clear
// clips on the same state.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/skeleton/animation.hpp"
#include "platform/skeleton/data.hpp"

namespace platform::skeleton {

// Mix durations between two clips by name; 0 (no blending) unless set.
class AnimationStateData {
 public:
  explicit AnimationStateData(SkeletonDataPtr data) : data_(std::move(data)) {}
  const SkeletonDataPtr& skeletonData() const { return data_; }
  void setMix(const std::string& from, const std::string& to, float duration);
  float getMix(const std::string& from, const std::string& to) const;
  float defaultMix = 0;

 private:
  SkeletonDataPtr data_;
  std::map<std::pair<std::string, std::string>, float> mixes_;
};
using AnimationStateDataPtr = std::shared_ptr<AnimationStateData>;

struct TrackEntry {
  AnimationPtr animation;  // keeps a clip alive after it left the data's list
  int trackIndex = 0;
  bool loop = false;
  float delay = 0;       // queued: starts when the entry before reaches it
  float time = 0;        // seconds into the clip, counting on across passes
  float lastTime = -1;   // time at the last apply; < 0 before the first
  float endTime = 0;     // the clip's duration
  float timeScale = 1;
  float mixTime = 0, mixDuration = 0;
  std::shared_ptr<TrackEntry> next;      // queued behind this one
  std::shared_ptr<TrackEntry> previous;  // mixed out while this one mixes in
  // The caller's own fields and callables (e.g. an end callback).
  nlohmann::json fields = nlohmann::json::object();
  std::map<std::string, std::function<void()>> hooks;

  const std::string& name() const { return animation->name(); }
  // Jumps to `t`: keys from `t` on count as not yet passed.
  void setTime(float t);
  bool ended = false;  // end was raised for it
};
using TrackEntryPtr = std::shared_ptr<TrackEntry>;

class AnimationState {
 public:
  explicit AnimationState(AnimationStateDataPtr data);
  const AnimationStateDataPtr& data() const { return data_; }
  float timeScale = 1;

  void update(float dt_seconds);
  void apply(Skeleton& skeleton);

  // Plays a clip now, replacing the track's entry and its queue. A name the
  // data lacks (after `on_missing_animation` had its chance) plays nothing:
  // null and a debug line.
  TrackEntryPtr setAnimationByName(int track, std::string_view name, bool loop);
  TrackEntryPtr setAnimation(int track, const AnimationPtr& animation, bool loop);
  // Queues behind the track's last entry. delay <= 0: starts when the entry
  // before reaches its duration, that much earlier when negative; > 0: that
  // long after the entry before started. On an empty track it plays now.
  TrackEntryPtr addAnimationByName(int track, std::string_view name, bool loop, float delay = 0);
  TrackEntryPtr addAnimation(int track, const AnimationPtr& animation, bool loop, float delay = 0);
  void clearTrack(int track);
  void clearTracks();
  TrackEntryPtr getCurrent(int track) const;
  int trackCount() const { return static_cast<int>(tracks_.size()); }

  // Asked when a clip is not in the data; may load it into the data (true
  // when it did). The state then looks the name up again.
  std::function<bool(std::string_view name)> on_missing_animation;

  // Listeners. `end` runs while the ending entry is still the track's
  // current entry: when it is replaced or cleared, and when a clip played
  // once reaches its end with nothing queued (the track then empties).
  std::function<void(int track)> onStart;
  std::function<void(int track)> onEnd;
  std::function<void(int track, int loopCount)> onComplete;
  std::function<void(int track, const Event& event)> onEvent;

 private:
  AnimationStateDataPtr data_;
  std::vector<TrackEntryPtr> tracks_;
  AnimationPtr find(std::string_view name);
  TrackEntryPtr make_entry(int track, const AnimationPtr& animation, bool loop);
  // Makes `entry` current unless a listener changed the track meanwhile;
  // false then.
  bool set_current(int track, const TrackEntryPtr& entry);
  // Raises end for the track's current entry once; false when a listener
  // put something else on the track.
  bool end_current(int track);
  TrackEntryPtr& slot(int track);
};

}  // namespace platform::skeleton
