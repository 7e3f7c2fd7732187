/*
 * Drives scale, position, alpha and rotation effects on display nodes as chains of short
 * transitions, where the end of one step starts the next. The bounce calls share one keyframe
 * engine that a parameter type specialises, shake is paced by a timer, and the installed wobble is
 * paced by transition completion with its state stored on the node. The running handle sits in a
 * node slot under the effect's name, and a step cancels what it finds there before storing its
 * own. The chain closures hold the node weakly, so a chain ends by itself once the node is gone.
 */
#include "game/display/ui_effects.hpp"

#include <random>

#include "game/display/host.hpp"
#include "game/display/node_slots.hpp"
#include "platform/anim/anim.hpp"
#include "platform/log/log.hpp"
#include "platform/math/random.hpp"

namespace ui_effects {
namespace {

using platform::anim::TransitionParams;
using platform::display::Node;
using WeakNode = std::weak_ptr<Node>;

// This module's lines carry no time stamp in their text.
void dbg(const std::string& message) { display_host::debug("ui effects", message); }

// Hands the callback to a zero-delay timer instead of calling it in place. The timer's handle is
// not kept in a node slot, so a later stop does not cancel a callback that is already waiting.
void later(Callback cb) {
  if (!cb) return;
  platform::anim::timers().perform_with_delay(0, [cb](platform::anim::TimerEvent&) { cb(); });
}

// Keys count from 1. A number without an entry, or with an empty name, gets the default easing.
platform::anim::Easing easing_of(const std::map<int, std::string>& easings, int i) {
  auto it = easings.find(i);
  if (it == easings.end() || it->second.empty()) return {};
  // An unknown name falls back to linear inside the platform, with its line.
  return platform::anim::Easing(it->second);
}

// The handle is a reference into the node's slot, so the final assignment empties the slot itself
// and a second call finds nothing to cancel.
void cancel_named(const Node& obj, const std::string& name) {
  auto& h = node_slots::transition(obj, name);
  if (h) h.cancel();
  h = {};
}

void cancel_timer_named(const Node& obj, const std::string& name) {
  auto& h = node_slots::timer(obj, name);
  if (h) h.cancel();
  h = {};
}

// The members of the keyframe family differ only in what a keyframe
// animates and in what start and stop set.
template <class P>
struct Family;

template <>
struct Family<BounceParams> {
  // The per-axis lists win over the common one, each axis on its own: with scales and scales_y
  // given, x follows scales and y follows scales_y.
  static const std::vector<double>& xs(const BounceParams& p) { return p.scales_x.empty() ? p.scales : p.scales_x; }
  static const std::vector<double>& ys(const BounceParams& p) { return p.scales_y.empty() ? p.scales : p.scales_y; }
  // The comma expressions log the reason and yield false. Both axes need a list as long as times,
  // even an axis that x_fixed or y_fixed later leaves out.
  static bool valid(const BounceParams& p) {
    if (p.times.empty()) return dbg("Times table not provided!"), false;
    if (xs(p).empty()) return dbg("Scales table (x) not provided!"), false;
    if (ys(p).empty()) return dbg("Scales table (y) not provided!"), false;
    if (xs(p).size() != p.times.size() || ys(p).size() != p.times.size())
      return dbg("Lenghts of times and scales tables must match!"), false;
    return true;
  }
  // Runs once per start, not at each loop. An axis without a start scale keeps the scale the node
  // has now.
  static void at_start(Node& obj, const BounceParams& p) {
    obj.xScale = static_cast<float>(p.start_scale_x.value_or(obj.xScale));
    obj.yScale = static_cast<float>(p.start_scale_y.value_or(obj.yScale));
    obj.isVisible = true;
  }
  // An axis without an end scale goes to 1, not back to the scale it had before the effect.
  static void at_stop(Node& obj, const BounceParams& p) {
    obj.xScale = static_cast<float>(p.end_scale_x.value_or(1));
    obj.yScale = static_cast<float>(p.end_scale_y.value_or(1));
  }
  static bool has(const BounceParams& p, std::size_t i) {
    return i < p.times.size() && i < xs(p).size() && i < ys(p).size();
  }
  static void props(Node&, const BounceParams& p, std::size_t i, TransitionParams& tp) {
    // The flip applies to x alone, so a mirrored node stays mirrored: with flipped at -1, a
    // keyframe of 1.2 aims at an xScale of -1.2. A fixed axis gets no property and keeps its
    // scale.
    if (!p.x_fixed) tp.props.emplace_back("xScale", xs(p)[i] * p.flipped);
    if (!p.y_fixed) tp.props.emplace_back("yScale", ys(p)[i]);
  }
};

template <>
struct Family<BounceXYParams> {
  // Both axes are required, so a hop along one axis still needs a list of zeros for the other.
  static bool valid(const BounceXYParams& p) {
    if (p.times.empty()) return dbg("Times table not provided!"), false;
    if (p.offsets_x.empty()) return dbg("Offsets x table not provided!"), false;
    if (p.offsets_y.empty()) return dbg("Offsets y table not provided!"), false;
    if (p.offsets_x.size() != p.times.size()) return dbg("Lenghts of times and x offsets tables must match!"), false;
    if (p.offsets_y.size() != p.times.size()) return dbg("Lenghts of times and y offsets tables must match!"), false;
    return true;
  }
  static void at_start(Node&, const BounceXYParams&) {}
  // Stopping leaves the node wherever the running step had brought it.
  static void at_stop(Node&, const BounceXYParams&) {}
  static bool has(const BounceXYParams& p, std::size_t i) {
    return i < p.times.size() && i < p.offsets_x.size() && i < p.offsets_y.size();
  }
  static void props(Node& obj, const BounceXYParams& p, std::size_t i, TransitionParams& tp) {
    // Unless fixed, an offset counts from where the node stands when the step begins, so offsets
    // add up: from x = 100, offsets 10 and -10 lead to 110 and then back to 100. A loop returns to
    // its start point when its offsets sum to zero.
    tp.props.emplace_back("x", p.fixed ? p.offsets_x[i] : obj.x + p.offsets_x[i]);
    tp.props.emplace_back("y", p.fixed ? p.offsets_y[i] : obj.y + p.offsets_y[i]);
  }
};

template <>
struct Family<BounceAlphaParams> {
  static bool valid(const BounceAlphaParams& p) {
    if (p.times.empty()) return dbg("Times table not provided!"), false;
    if (p.values.empty()) return dbg("Values table not provided!"), false;
    if (p.values.size() != p.times.size()) return dbg("Lenghts of times and values tables must match!"), false;
    return true;
  }
  static void at_start(Node&, const BounceAlphaParams&) {}
  static void at_stop(Node&, const BounceAlphaParams&) {}
  static bool has(const BounceAlphaParams& p, std::size_t i) { return i < p.times.size() && i < p.values.size(); }
  static void props(Node&, const BounceAlphaParams& p, std::size_t i, TransitionParams& tp) {
    // Values are absolute alpha targets, and neither start nor stop sets alpha, so a stop halfway
    // keeps the alpha reached.
    tp.props.emplace_back("alpha", p.values[i]);
  }
};

// Starts the transition towards keyframe i and lets its completion start the following one. The
// index counts from 0 while easings and step callbacks are keyed from 1, so index 0 uses entry 1.
template <class P>
void keyframe(const WeakNode& weak, const std::shared_ptr<P>& p, std::size_t i) {
  auto obj = weak.lock();
  if (!obj) return;
  // On the first step this replaces an effect already running under the same name. It comes before
  // the bounds check, so the slot is also empty when the chain ends there.
  cancel_named(*obj, p->name);
  // Mended: the lists are read at each step, so a caller that shortened one ends the effect, never reads past it.
  if (!Family<P>::has(*p, i)) return;
  TransitionParams tp;
  tp.time = p->times[i];
  tp.easing = easing_of(p->easings, static_cast<int>(i) + 1);
  Family<P>::props(*obj, *p, i, tp);
  tp.on_complete = [weak, p, i](const std::shared_ptr<platform::anim::Animatable>&) {
    // The size is read again at completion. With three keyframes, indexes 0 and 1 go on to the
    // next one, and index 2 loops or ends.
    std::size_t n = p->times.size();
    if (i + 1 < n) {
      // Runs before the next keyframe reads its values, so changes the callback makes to the
      // shared record already apply to that step. The last keyframe has no step callback.
      auto it = p->step_callbacks.find(static_cast<int>(i) + 1);
      if (it != p->step_callbacks.end() && it->second) it->second();
      keyframe(weak, p, i + 1);
      return;
    }
    // A loop goes back to keyframe 0 without setting the start values again and without the final
    // callback. The flag is read at the end of a round, so clearing it in the shared record lets
    // the current round finish normally.
    if (p->loop) {
      keyframe(weak, p, 0);
      return;
    }
    // The transition is already complete, so its handle is dropped without a cancel. The callback
    // is queued even if the node is gone by now.
    if (auto o = weak.lock()) node_slots::transition(*o, p->name) = {};
    later(p->callback);
  };
  node_slots::transition(*obj, p->name) = platform::anim::transitions().to(obj, std::move(tp));
}

template <class P>
void run(const NodePtr& obj, const std::shared_ptr<P>& p) {
  if (!obj) return dbg("No object!");
  if (!p) return dbg("No parameters provided!");
  // The lists are checked before the node is touched, so a rejected record changes nothing and
  // leaves a running effect alone. A stop skips that check: the name, the action and any end
  // values are enough.
  if (p->action == "start") {
    if (!Family<P>::valid(*p)) return;
    Family<P>::at_start(*obj, *p);
    keyframe(WeakNode(obj), p, 0);
  } else if (p->action == "stop") {
    cancel_named(*obj, p->name);
    Family<P>::at_stop(*obj, *p);
    later(p->callback);
  } else {
    dbg("Undefined action specified");
  }
}

std::mt19937& rng() { return platform::math::random_engine(); }

// Draws a whole number with both ends included, after cutting off fractions: 500.7 to 600.9 gives
// 500 to 600. An empty or reversed range returns lo, because the distribution requires its lower
// bound not to exceed the upper.
double draw_time(double lo, double hi) {
  if (hi <= lo) return lo;
  std::uniform_int_distribution<long long> d(static_cast<long long>(lo), static_cast<long long>(hi));
  return static_cast<double>(d(rng()));
}

// State of one shake, shared by its timer closures. The rest pose is taken at the start. An empty
// count means that the pivot has not been shifted yet, and phase 0 lets the first step enter phase
// 1.
struct ShakeRun {
  std::shared_ptr<ShakeParams> p;
  std::string timer_name;
  float rest_rotation = 0, anchor_x = 0.5f, anchor_y = 0.5f;
  int phase = 0;
  std::optional<int> count;
  double amplitude = 10;
  double cycle = 0;
};

// Moves the anchor and the position by the same distance, so an unscaled, unrotated node looks
// unmoved while rotation turns around the new point. With a width of 200 and an offset of 50,
// anchorX goes from 0.5 to 0.75 and x grows by 50. A zero size skips the division for that axis.
void shift_pivot(Node& obj, double ox, double oy, double sign) {
  float w = obj.width(), h = obj.height();
  if (w != 0) obj.anchorX += static_cast<float>(sign * ox / w);
  if (h != 0) obj.anchorY += static_cast<float>(sign * oy / h);
  obj.x += static_cast<float>(sign * ox);
  obj.y += static_cast<float>(sign * oy);
}

// Performs one phase and sets a timer of the same duration for the next: swing one way, swing the
// other way, return to rest. The rotation transition has no completion handler, so the timer alone
// carries the shake on.
void shake_step(const WeakNode& weak, const std::shared_ptr<ShakeRun>& run) {
  auto obj = weak.lock();
  if (!obj) return;
  const ShakeParams& p = *run->p;
  if (!run->count) {
    run->count = 0;
    shift_pivot(*obj, p.xReference_offset, p.yReference_offset, 1);
  }
  // Phases run 1, 2, 3 and back to 1. The count rises at the wrap, so it holds the number of
  // finished cycles.
  if (run->phase < 3) ++run->phase;
  else {
    run->phase = 1;
    ++*run->count;
  }
  if ((run->phase == 2 || run->phase == 3) && p.turn_callback) p.turn_callback();
  // With loops at 2, the shake ends at the step that would have opened the third cycle. With loops
  // at 0 it ends in the very first step.
  if (p.loops && *run->count >= *p.loops) {
    cancel_timer_named(*obj, run->timer_name);
    cancel_named(*obj, p.name);
    // Position is moved back by the offset rather than reset, which keeps any movement made by
    // others during the shake. A node without a parent is left as it is.
    if (obj->parent()) {
      obj->rotation = run->rest_rotation;
      obj->anchorX = run->anchor_x;
      obj->anchorY = run->anchor_y;
      obj->x -= static_cast<float>(p.xReference_offset);
      obj->y -= static_cast<float>(p.yReference_offset);
    }
    run->count.reset();
    // Called directly, whereas a stop action defers it.
    if (p.callback) p.callback();
    return;
  }
  cancel_timer_named(*obj, run->timer_name);
  cancel_named(*obj, p.name);
  double target, duration;
  // The amplitude shrinks after each swing. An angle of 10 with a factor of 0.1 gives swings of
  // 10, -9, then 8.1 in the next cycle.
  double keep = 1 - p.angle_decrease_factor;
  if (run->phase == 1) {
    // One cycle time is drawn in phase 1 and shared by the later phases. A cycle of 400 splits
    // into 100, 200 and 100, or into 200 and 200 for a half shake.
    run->cycle = draw_time(p.time_min, p.time_max.value_or(p.time_min));
    target = run->amplitude;
    run->amplitude *= keep;
    duration = run->cycle * (p.half_shake ? 0.5 : 0.25);
  } else if (run->phase == 2 && !p.half_shake) {
    target = -run->amplitude;
    run->amplitude *= keep;
    duration = run->cycle * 0.5;
  } else {
    target = run->rest_rotation;
    if (p.half_shake) {
      duration = run->cycle * 0.5;
      // Phase 2 is already the return in a half shake. Moving on to 3 makes it use easing entry 3
      // and makes the next step wrap into a new cycle.
      ++run->phase;
    } else {
      duration = run->cycle * 0.25;
    }
  }
  TransitionParams tp;
  tp.time = duration;
  tp.easing = easing_of(p.easings, run->phase);
  tp.props = {{"rotation", target}};
  node_slots::transition(*obj, p.name) = platform::anim::transitions().to(obj, std::move(tp));
  node_slots::timer(*obj, run->timer_name) = platform::anim::timers().perform_with_delay(
      duration, [weak, run](platform::anim::TimerEvent&) { shake_step(weak, run); });
}

// The installed wobble: each phase's completion starts the next.
void installed_done(const WeakNode& weak) {
  auto obj = weak.lock();
  if (!obj) return;
  ShakeEffect* fx = shake_effect(obj);
  if (!fx) return;
  ShakeState& s = fx->shake_params;
  // Three completions make one loop, so with loops at 2 the sixth completion ends the wobble.
  if (s.step < 3) ++s.step;
  else {
    s.step = 1;
    s.loop_cnt = s.loop_cnt.value_or(0) + 1;
  }
  if (s.loops && s.loop_cnt.value_or(0) >= *s.loops) {
    // The stop comes before the callback, so on a node with a parent the pose and loop count are
    // already reset when the callback starts another run.
    stop_shake(obj);
    // A copy runs: the callback may replace the stored one while it runs.
    if (auto done = s.callback) done();
    return;
  }
  start_shake(obj);
}

}  // namespace

void bounce(const NodePtr& obj, std::shared_ptr<BounceParams> params) { run(obj, params); }
void bouncexy(const NodePtr& obj, std::shared_ptr<BounceXYParams> params) { run(obj, params); }
void bounce_alpha(const NodePtr& obj, std::shared_ptr<BounceAlphaParams> params) { run(obj, params); }
void bounce(const NodePtr& obj, BounceParams params) { bounce(obj, std::make_shared<BounceParams>(std::move(params))); }
void bouncexy(const NodePtr& obj, BounceXYParams params) {
  bouncexy(obj, std::make_shared<BounceXYParams>(std::move(params)));
}
void bounce_alpha(const NodePtr& obj, BounceAlphaParams params) {
  bounce_alpha(obj, std::make_shared<BounceAlphaParams>(std::move(params)));
}
void shake(const NodePtr& obj, ShakeParams params) { shake(obj, std::make_shared<ShakeParams>(std::move(params))); }

void shake(const NodePtr& obj, std::shared_ptr<ShakeParams> params) {
  if (!obj) return dbg("No object!");
  if (!params) return dbg("No parameters provided!");
  std::string timer_name = params->loop_timer_name.value_or(params->name + "_timer");
  if (params->action == "start") {
    auto r = std::make_shared<ShakeRun>();
    r->p = params;
    r->timer_name = timer_name;
    r->rest_rotation = obj->rotation;
    r->anchor_x = obj->anchorX;
    r->anchor_y = obj->anchorY;
    r->amplitude = params->angle;
    shake_step(WeakNode(obj), r);
  } else if (params->action == "stop") {
    // Both must go: with the transition alone cancelled, the timer would still start the next
    // phase. The names have to match those used at the start.
    cancel_timer_named(*obj, timer_name);
    cancel_named(*obj, params->name);
    later(params->callback);
  } else {
    dbg("Undefined action specified");
  }
}

// Records the node's present rotation and anchors as the pose stop_shake restores, so install it
// while the node is at rest. The half shake, angle decrease, easings and turn callback are not
// carried over.
void add_shake_effect(const NodePtr& obj, const ShakeParams& params) {
  if (!obj) return dbg("No object!");
  auto fx = std::make_shared<ShakeEffect>();
  fx->shake_effect_name = params.name;
  ShakeState& s = fx->shake_params;
  s.angle = params.angle;
  s.time_min = params.time_min;
  s.time_max = params.time_max.value_or(params.time_min);
  s.loops = params.loops;
  s.orig_angle = obj->rotation;
  s.orig_xReference = obj->anchorX;
  s.orig_yReference = obj->anchorY;
  s.xReference_offset = params.xReference_offset;
  s.yReference_offset = params.yReference_offset;
  s.callback = params.callback;
  node_slots::of(*obj).shake_effect = fx;
}

// The pointer is borrowed from the node's slots; installing another wobble replaces the effect
// behind it.
ShakeEffect* shake_effect(const NodePtr& obj) {
  if (!obj) return nullptr;
  auto* slots = node_slots::find(*obj);
  return slots ? static_cast<ShakeEffect*>(slots->shake_effect.get()) : nullptr;
}

void start_shake(const NodePtr& obj) {
  ShakeEffect* fx = shake_effect(obj);
  if (!fx) return dbg("No object!");
  ShakeState& s = fx->shake_params;
  // An empty loop count marks a wobble whose pivot is unshifted. This function also runs between
  // steps, and the check keeps the shift from being applied again.
  if (!s.loop_cnt) {
    s.loop_cnt = 0;
    shift_pivot(*obj, s.xReference_offset, s.yReference_offset, 1);
  }
  // Keeping means that the old transition is cancelled while step, loop count and pose stay, so
  // the wobble continues from where it is.
  stop_shake(obj, true);
  double target, duration;
  if (s.step == 1) {
    // Drawn at step 1 and kept for the whole cycle: 500 gives steps of 125, 250 and 125.
    s.time = draw_time(s.time_min, s.time_max);
    target = s.angle;
    duration = s.time * 0.25;
  } else if (s.step == 2) {
    target = -s.angle;
    duration = s.time * 0.5;
  } else {
    target = s.orig_angle;
    duration = s.time * 0.25;
  }
  TransitionParams tp;
  tp.time = duration;
  tp.props = {{"rotation", target}};
  WeakNode weak = obj;
  tp.on_complete = [weak](const std::shared_ptr<platform::anim::Animatable>&) { installed_done(weak); };
  node_slots::transition(*obj, fx->shake_effect_name) = platform::anim::transitions().to(obj, std::move(tp));
}

void stop_shake(const NodePtr& obj, bool keep) {
  ShakeEffect* fx = shake_effect(obj);
  if (!fx) return;
  cancel_named(*obj, fx->shake_effect_name);
  // Without a parent nothing is reset, neither the pose nor the step and loop count.
  if (keep || !obj->parent()) return;
  ShakeState& s = fx->shake_params;
  obj->rotation = static_cast<float>(s.orig_angle);
  s.step = 1;
  obj->anchorX = static_cast<float>(s.orig_xReference);
  obj->anchorY = static_cast<float>(s.orig_yReference);
  // The offset is taken back only if start_shake had applied it, so a second stop does not move
  // the node again.
  if (s.loop_cnt) {
    obj->x -= static_cast<float>(s.xReference_offset);
    obj->y -= static_cast<float>(s.yReference_offset);
    s.loop_cnt.reset();
  }
}

}  // namespace ui_effects
