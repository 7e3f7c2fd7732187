#pragma once
// Clips: timelines of keys that pose a skeleton at a moment. Keys set values
// from the setup pose; before a timeline's first key it leaves its target
// alone and from its last key on the last value holds.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/skeleton/data.hpp"

namespace platform::skeleton {

class Skeleton;

// The change from one key to the next.
struct Curve {
  enum class Type { Linear, Stepped, Bezier };
  Type type = Type::Linear;
  float c1x = 0, c1y = 0, c2x = 1, c2y = 1;
  // Fraction of the change for an elapsed fraction p in 0..1.
  float apply(float p) const;
  static Curve bezier(float c1x, float c1y, float c2x, float c2y);
};

struct Event {
  const EventData* data = nullptr;
  float time = 0;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
  const std::string& name() const;
};

class Timeline {
 public:
  virtual ~Timeline() = default;
  // Poses `skeleton` at `time` (seconds into the clip), blending by `alpha`
  // (1 replaces the value).
  virtual void apply(Skeleton& skeleton, float time, float alpha) const = 0;
  virtual float duration() const = 0;
};

// Index of the key in effect at `time`: the last key whose time is <= time;
// -1 before the first key.
int key_at(const std::vector<float>& times, float time);

class RotateTimeline : public Timeline {
 public:
  int bone = 0;
  std::vector<float> times, angles;
  std::vector<Curve> curves;
  void apply(Skeleton& s, float time, float alpha) const override;
  float duration() const override { return times.empty() ? 0 : times.back(); }
};

// Translate and scale share the key form.
class VectorTimeline : public Timeline {
 public:
  enum class Kind { Translate, Scale };
  Kind kind = Kind::Translate;
  int bone = 0;
  std::vector<float> times, xs, ys;
  std::vector<Curve> curves;
  void apply(Skeleton& s, float time, float alpha) const override;
  float duration() const override { return times.empty() ? 0 : times.back(); }
};

class FlipTimeline : public Timeline {
 public:
  int bone = 0;
  bool x_axis = true;
  std::vector<float> times;
  std::vector<bool> flips;
  void apply(Skeleton& s, float time, float alpha) const override;
  float duration() const override { return times.empty() ? 0 : times.back(); }
};

class ColorTimeline : public Timeline {
 public:
  int slot = 0;
  std::vector<float> times;
  std::vector<Color> colors;
  std::vector<Curve> curves;
  void apply(Skeleton& s, float time, float alpha) const override;
  float duration() const override { return times.empty() ? 0 : times.back(); }
};

class AttachmentTimeline : public Timeline {
 public:
  int slot = 0;
  std::vector<float> times;
  std::vector<std::optional<std::string>> names;  // nullopt empties the slot
  void apply(Skeleton& s, float time, float alpha) const override;
  float duration() const override { return times.empty() ? 0 : times.back(); }
};

class IkTimeline : public Timeline {
 public:
  int ik = 0;
  std::vector<float> times, mixes;
  std::vector<bool> bends;
  std::vector<Curve> curves;
  void apply(Skeleton& s, float time, float alpha) const override;
  float duration() const override { return times.empty() ? 0 : times.back(); }
};

// Vertex offsets of one mesh attachment of one slot.
class FfdTimeline : public Timeline {
 public:
  int slot = 0;
  AttachmentPtr attachment;
  std::vector<float> times;
  std::vector<std::vector<float>> offsets;  // full length of the attachment's vertices
  std::vector<Curve> curves;
  void apply(Skeleton& s, float time, float alpha) const override;
  float duration() const override { return times.empty() ? 0 : times.back(); }
};

class DrawOrderTimeline : public Timeline {
 public:
  std::vector<float> times;
  // Per key: slot indices in draw order; nullopt restores the setup order.
  std::vector<std::optional<std::vector<int>>> orders;
  void apply(Skeleton& s, float time, float alpha) const override;
  float duration() const override { return times.empty() ? 0 : times.back(); }
};

class EventTimeline {
 public:
  std::vector<Event> events;  // ascending time
  // Events with lo < time <= hi.
  void collect(float lo, float hi, std::vector<Event>& out) const;
  float duration() const { return events.empty() ? 0 : events.back().time; }
};

class Animation {
 public:
  Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines, EventTimeline events);
  const std::string& name() const { return name_; }
  float duration() const { return duration_; }
  const std::vector<std::unique_ptr<Timeline>>& timelines() const { return timelines_; }
  const EventTimeline& event_timeline() const { return events_; }
  // Poses the skeleton at `time` seconds into the clip (no wrapping).
  void apply(Skeleton& skeleton, float time, float alpha = 1) const;
  // Events that playback passes going from `last` to `time`, both measured
  // from the start of the first pass (a looping clip counts on across
  // passes; `last` < 0 means nothing has played yet, so keys at 0 count).
  void events_between(float last, float time, bool loop, std::vector<Event>& out) const;

 private:
  std::string name_;
  std::vector<std::unique_ptr<Timeline>> timelines_;
  EventTimeline events_;
  float duration_ = 0;
};

}  // namespace platform::skeleton
