/*
 * Samples keyframe timelines and writes the results into a Skeleton's bones, slots, IK constraints
 * and draw order. Animation::apply runs its timelines in stored order; each finds its key with
 * key_at, does nothing before its first key and holds its last key afterwards. Alpha of 1 or more
 * overwrites the pose and less blends from the value already there, so the order of apply calls
 * matters. Flips, attachments, bend directions and draw order switch at keys without blending.
 * Events are gathered separately by events_between.
 */
#include "platform/skeleton/animation.hpp"

#include <algorithm>
#include <cmath>

#include "platform/skeleton/skeleton.hpp"

namespace platform::skeleton {

namespace {

// One axis of a cubic Bezier whose ends are fixed at 0 and 1. With p1 = 0.25, p2 = 0.75 and t =
// 0.5 it gives 0.5.
float bezier1d(float t, float p1, float p2) {
  float u = 1 - t;
  return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

// The derivative of bezier1d by t, used for the Newton steps in Curve::apply.
float bezier1d_slope(float t, float p1, float p2) {
  float u = 1 - t;
  return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
}

// Brings an angle difference into -180..180 so rotations take the short way.
float wrap180(float deg) {
  // fmod keeps the sign, so both sides need a correction: 350 becomes -10 and -190 becomes 170.
  deg = std::fmod(deg, 360.0f);
  if (deg > 180) deg -= 360;
  if (deg < -180) deg += 360;
  return deg;
}

// Fraction between key i and key i + 1 at `time`, shaped by key i's curve.
float fraction(const std::vector<float>& times, const std::vector<Curve>& curves, int i, float time) {
  // Key i + 1 must exist. Two keys at the same time give 1, which avoids a division by zero.
  float t0 = times[i], t1 = times[i + 1];
  float p = t1 > t0 ? (time - t0) / (t1 - t0) : 1.0f;
  p = std::clamp(p, 0.0f, 1.0f);
  return curves[i].apply(p);
}

}  // namespace

Curve Curve::bezier(float c1x, float c1y, float c2x, float c2y) {
  Curve c;
  c.type = Type::Bezier;
  c.c1x = c1x;
  c.c1y = c1y;
  c.c2x = c2x;
  c.c2y = c2y;
  return c;
}

float Curve::apply(float p) const {
  switch (type) {
    case Type::Linear:
      return p;
    case Type::Stepped:
      // Holds the key's value until the next key is reached.
      return p >= 1.0f ? 1.0f : 0.0f;
    case Type::Bezier:
      break;
  }
  if (p <= 0) return 0;
  if (p >= 1) return 1;
  // x(t) is monotonic for control x in 0..1 (the reader clamps them), so
  // Newton steps guarded by bisection find t with x(t) = p.
  float lo = 0, hi = 1, t = p;
  for (int i = 0; i < 20; ++i) {
    float x = bezier1d(t, c1x, c2x) - p;
    if (std::fabs(x) < 1e-6f) break;
    // The root stays between lo and hi, whichever kind of step is taken.
    if (x > 0) hi = t; else lo = t;
    float s = bezier1d_slope(t, c1x, c2x);
    // On a nearly flat curve the division would blow up; -1 falls outside the bracket and forces a
    // bisection.
    float nt = s > 1e-6f ? t - x / s : -1;
    t = (nt > lo && nt < hi) ? nt : (lo + hi) / 2;
  }
  return bezier1d(t, c1y, c2y);
}

const std::string& Event::name() const {
  static const std::string none;
  return data ? data->name : none;
}

// Index of the last key at or before `time`, or -1 before the first. For keys 0, 0.5 and 1, time
// 0.4 gives 0, 0.5 gives 1 and 2 gives 2. The times must be sorted.
int key_at(const std::vector<float>& times, float time) {
  auto it = std::upper_bound(times.begin(), times.end(), time);
  return static_cast<int>(it - times.begin()) - 1;
}

void RotateTimeline::apply(Skeleton& s, float time, float alpha) const {
  int i = key_at(times, time);
  if (i < 0) return;
  Bone& bn = s.bones[bone];
  float target;
  if (i + 1 >= static_cast<int>(times.size())) {
    target = angles[i];
  } else {
    float from = angles[i];
    // From 170 to -170 the difference of -340 wraps to 20, so halfway is 180 and not 0.
    target = from + wrap180(angles[i + 1] - from) * fraction(times, curves, i, time);
  }
  // Key angles are offsets from the bone's setup rotation.
  target += bn.data->rotation;
  if (alpha >= 1) bn.rotation = target;
  else bn.rotation += wrap180(target - bn.rotation) * alpha;
}

void VectorTimeline::apply(Skeleton& s, float time, float alpha) const {
  int i = key_at(times, time);
  if (i < 0) return;
  Bone& bn = s.bones[bone];
  float vx = xs[i], vy = ys[i];
  if (i + 1 < static_cast<int>(times.size())) {
    float f = fraction(times, curves, i, time);
    vx += (xs[i + 1] - vx) * f;
    vy += (ys[i + 1] - vy) * f;
  }
  float tx, ty;
  float *px, *py;
  // Translation keys are added to the setup position, while scale keys multiply the setup scale:
  // setup 2 with key 1.5 gives 3.
  if (kind == Kind::Translate) {
    tx = bn.data->x + vx;
    ty = bn.data->y + vy;
    px = &bn.x;
    py = &bn.y;
  } else {
    tx = bn.data->scaleX * vx;
    ty = bn.data->scaleY * vy;
    px = &bn.scaleX;
    py = &bn.scaleY;
  }
  if (alpha >= 1) {
    *px = tx;
    *py = ty;
  } else {
    *px += (tx - *px) * alpha;
    *py += (ty - *py) * alpha;
  }
}

void FlipTimeline::apply(Skeleton& s, float time, float) const {
  int i = key_at(times, time);
  if (i < 0) return;
  (x_axis ? s.bones[bone].flipX : s.bones[bone].flipY) = flips[i];
}

void ColorTimeline::apply(Skeleton& s, float time, float alpha) const {
  int i = key_at(times, time);
  if (i < 0) return;
  // Colours are absolute and replace the slot's colour; they are not combined with a setup colour.
  Color c = colors[i];
  if (i + 1 < static_cast<int>(times.size())) {
    float f = fraction(times, curves, i, time);
    const Color& n = colors[i + 1];
    c = {c.r + (n.r - c.r) * f, c.g + (n.g - c.g) * f, c.b + (n.b - c.b) * f, c.a + (n.a - c.a) * f};
  }
  Color& out = s.slots[slot].color;
  if (alpha >= 1) {
    out = c;
  } else {
    out = {out.r + (c.r - out.r) * alpha, out.g + (c.g - out.g) * alpha, out.b + (c.b - out.b) * alpha,
           out.a + (c.a - out.a) * alpha};
  }
}

void AttachmentTimeline::apply(Skeleton& s, float time, float) const {
  int i = key_at(times, time);
  if (i < 0) return;
  s.setSlotAttachment(s.slots[slot], names[i] ? std::string_view(*names[i]) : std::string_view());
}

void IkTimeline::apply(Skeleton& s, float time, float alpha) const {
  int i = key_at(times, time);
  if (i < 0) return;
  IkConstraint& c = s.ik[ik];
  float m = mixes[i];
  if (i + 1 < static_cast<int>(times.size())) m += (mixes[i + 1] - m) * fraction(times, curves, i, time);
  c.mix = alpha >= 1 ? m : c.mix + (m - c.mix) * alpha;
  c.bendPositive = bends[i];
}

void FfdTimeline::apply(Skeleton& s, float time, float alpha) const {
  int i = key_at(times, time);
  if (i < 0) return;
  Slot& sl = s.slots[slot];
  // The offsets fit one attachment only. An attachment timeline that runs earlier in the same pass
  // therefore decides whether this one applies.
  if (sl.attachment != attachment) return;
  const auto& a = offsets[i];
  std::size_t n = a.size();
  // A size change starts again from zero offsets, so a partial alpha blends from the undeformed
  // shape.
  if (sl.deform.size() != n) sl.deform.assign(n, 0.0f);
  float f = 0;
  const std::vector<float>* b = nullptr;
  if (i + 1 < static_cast<int>(times.size())) {
    f = fraction(times, curves, i, time);
    b = &offsets[i + 1];
  }
  for (std::size_t k = 0; k < n; ++k) {
    float v = b ? a[k] + ((*b)[k] - a[k]) * f : a[k];
    sl.deform[k] = alpha >= 1 ? v : sl.deform[k] + (v - sl.deform[k]) * alpha;
  }
}

void DrawOrderTimeline::apply(Skeleton& s, float time, float) const {
  int i = key_at(times, time);
  if (i < 0) return;
  // A key without an order restores the slots' own order. The entries point into s.slots, so that
  // vector must not reallocate while they are in use.
  if (!orders[i]) {
    for (std::size_t k = 0; k < s.slots.size(); ++k) s.drawOrder[k] = &s.slots[k];
    return;
  }
  const auto& order = *orders[i];
  for (std::size_t k = 0; k < order.size() && k < s.drawOrder.size(); ++k) s.drawOrder[k] = &s.slots[order[k]];
}

// Takes events in lo < time <= hi. Ranges that meet end to end thus neither repeat nor miss an
// event. Events must be sorted by time.
void EventTimeline::collect(float lo, float hi, std::vector<Event>& out) const {
  auto first = std::upper_bound(events.begin(), events.end(), lo, [](float v, const Event& e) { return v < e.time; });
  for (auto it = first; it != events.end() && it->time <= hi; ++it) out.push_back(*it);
}

Animation::Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines, EventTimeline events)
    : name_(std::move(name)), timelines_(std::move(timelines)), events_(std::move(events)) {
  // The parameters have been moved from, so the length is read from the members: the longest
  // timeline, events included.
  duration_ = events_.duration();
  for (const auto& t : timelines_) duration_ = std::max(duration_, t->duration());
}

// `time` is passed on unwrapped, so a looping caller must bring it into one pass itself.
void Animation::apply(Skeleton& skeleton, float time, float alpha) const {
  for (const auto& t : timelines_) t->apply(skeleton, time, alpha);
}

// Appends the events after `last` up to and including `time`. When looping, both are absolute
// playback times, not wrapped ones. With d = 2, going from 1.5 to 2.5 collects 1.5..2 of pass 0,
// then pass 1 up to 0.5 with its event at 0.
void Animation::events_between(float last, float time, bool loop, std::vector<Event>& out) const {
  if (events_.events.empty() || time <= last) return;
  if (!loop || duration_ <= 0) {
    events_.collect(last, std::min(time, duration_), out);
    return;
  }
  // Pass k covers absolute times k*d .. (k+1)*d; an event at the very end of
  // one pass and one at the start of the next both fire when playback
  // reaches that moment.
  const float d = duration_;
  long first = last < 0 ? 0 : static_cast<long>(std::floor(last / d));
  long final = static_cast<long>(std::floor(time / d));
  // A huge step would replay the same events many times over; a frame never
  // covers more passes than this in practice.
  constexpr long kMaxPasses = 64;
  if (final - first > kMaxPasses) first = final - kMaxPasses;
  for (long k = first; k <= final; ++k) {
    float base = static_cast<float>(k) * d;
    float lo = last - base;
    // A negative `last` means playback is just starting, and -1 lets an event at time 0 fire.
    if (k == first && last < 0) lo = -1;
    events_.collect(lo, std::min(time - base, d), out);
  }
}

}  // namespace platform::skeleton
