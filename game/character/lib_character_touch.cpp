// The pet's touches, facing, eyes and walking.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/character/lib_character.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/stats_callbacks.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"

namespace lib_character {

namespace {

using platform::input::bus;
constexpr float kWalkSpeed = 65;     // points a second
constexpr float kLiftDistance = 10;  // an upward drag this long lifts the pet
constexpr float kMouthReach = 15;
constexpr float kTurnDistance = 48;  // a touch farther than this to the pet's back turns it
constexpr float kPupilTravel = 10;   // skeleton units at scale 1

void idle(const std::string& id) {
  bus().dispatch("stats_update", {{"action", "idle"}, {"to_setup", true}, {"speak", false}, {"event_id", id}});
}

}  // namespace

bool Character::touch_on_spine(float cx, float cy, bool head_only) const {
  if (!skeleton) return false;
  auto p = skeleton->group()->content_to_local(cx, cy);
  if (skeleton->hits_bounding_box("head_box", p.x, p.y)) return true;
  if (head_only) return false;
  for (const char* box : {"body_box", "tail_box1", "tail_box2"})
    if (skeleton->hits_bounding_box(box, p.x, p.y)) return true;
  return false;
}

bool Character::touch_on_mouth(float cx, float cy) const {
  if (!skeleton) return false;
  const sk::Slot* mouth = const_cast<sk::Skeleton&>(*skeleton).findSlot("mouth");
  if (!mouth || !mouth->bone) return false;
  float ax = mouth->attachment ? mouth->attachment->x : 0, ay = mouth->attachment ? mouth->attachment->y : 0;
  auto w = mouth->bone->localToWorld(ax, ay);
  auto c = skeleton->group()->local_to_content(w.x, -w.y);
  return std::hypot(c.x - cx, c.y - cy) <= kMouthReach;
}

bool Character::touch(const Json& e) {
  if (!skeleton) return false;
  const std::string phase = e.value("phase", "");
  const float tx = e.value("x", 0.0f), ty = e.value("y", 0.0f);
  const std::int64_t finger = e.value("id", std::int64_t{-1});
  if (phase == "ended" || phase == "cancelled") {
    if (platform::input::focus(finger).get() == this) platform::input::set_focus(nullptr, finger);
    touch_start_ = nullptr;
    // A carried pet lands whatever else answers the release (an owner's
    // override, touches switched off meanwhile).
    if (carried_) {
      if (touch_override) touch_override(e);
      drop();
      return true;
    }
  }
  if (!touch_on_) return false;
  if (phase == "began" && !touch_on_spine(tx, ty) && !(grip && grip(tx, ty))) return false;
  if (current_state != "bed") mute();
  if (walking_) walk_to(std::nullopt, false, true);
  if (touch_override && touch_override(e)) return true;
  if (phase == "began") {
    touch_start_ = e;
    if (follow_eyes_) eye_point_.reset();
    // The finger stays the pet's while it is down, also once it leaves the pet.
    platform::input::set_focus(shared_from_this(), finger);
    return true;
  }
  if (touch_start_.is_null()) return false;
  if (phase == "moved") {
    float rise = touch_start_.value("y", 0.0f) - ty;
    if (!carried_ && current_state == "floor" && rise > kLiftDistance) {
      // Lifted while still falling from a drop, it lands where that drop was going.
      if (!falling_) original_y = y;
      falling_ = false;
      cancel_transition("posy_reset");
      fix_camera = center_camera = false;
      current_state = "air";
      carried_ = true;
      reset_eyes();
      if (shadow) shadow->isVisible = false;
      bus().dispatch("stats_update", {{"action", "hanging"}, {"event_id", event_id}});
      if (options.pickup_callback) options.pickup_callback();
    }
    // Read after the lift: the pickup may have moved the pet into another group.
    auto* parent = this->parent();
    if (carried_ && parent) {
      auto p = parent->content_to_local(tx, ty);
      const auto& m = platform::display::stage().metrics();
      float top = parent->content_to_local(0, -m.screenOriginY + 150).y;
      float bottom = parent->content_to_local(0, m.contentHeight + m.screenOriginY).y;
      x = std::clamp(p.x, move_min_, move_max_);
      y = std::clamp(p.y, std::min(top, bottom), std::max(top, bottom));
    }
    return true;
  }
  return phase == "ended" || phase == "cancelled";
}

void Character::let_go() {
  if (!carried_) drop();
}

void Character::drop() {
  carried_ = false;
  current_state = "floor";
  fix_camera = true;
  idle(event_id);
  Json answer = options.pickup_callback ? options.pickup_callback() : Json();
  float to = answer.is_object() && answer.value("drop_y", Json()).is_number() ? answer["drop_y"].get<float>() : original_y;
  Json then = answer.is_object() ? answer.value("drop_callback", Json()) : Json();
  falling_ = true;
  float dist = std::abs(to - y);
  platform::anim::TransitionParams t;
  t.time = 5.0 * dist;
  t.easing = dist < 15 ? "outSine" : (to < y ? "outBack" : "outBounce");
  t.props = {{"y", to}};
  auto weak = weak_pet();
  t.on_complete = [weak, then](const auto&) {
    auto s = weak.lock();
    if (!s) return;
    s->falling_ = false;
    if (s->shadow && !s->options.force_no_shadow) s->shadow->isVisible = true;
    bus().dispatch("stats_update", {{"action", "dummy_event"}, {"event_id", s->event_id}});
    stats_callbacks::run(then);
  };
  add_transition("posy_reset", shared_from_this(), t);
}

void Character::on_stage_touch(const platform::display::TouchEvent& t) {
  if (!skeleton || !isVisible || !on_stage()) return;
  if (follow_eyes_) {
    if (t.phase == "ended" || t.phase == "cancelled") {
      eye_point_.reset();
    } else {
      auto l = skeleton->group()->content_to_local(t.x, t.y);
      eye_point_ = std::make_pair(l.x, -l.y);
    }
  }
  if (t.phase != "began" || !flip_on_ || carried_ || walking_ || current_state != "floor") return;
  // A touch well off to the side the pet turns its back on turns it round.
  const float px = local_to_content(0, 0).x;
  const float dx = t.x - px;
  const bool faces_right = xScale > 0;
  if (std::abs(dx) <= kTurnDistance || (dx > 0) == faces_right) return;
  xScale = -xScale;
  if (char_flip_base && char_flip_offset) x = *char_flip_base + *char_flip_offset * (xScale < 0 ? -1 : 1);
  if (on_turn) on_turn();
}

void Character::set_char_touch(bool on) { touch_on_ = on && !options.force_no_touch; }

void Character::set_char_flip(bool flag, std::optional<float> x_scale) {
  flip_on_ = flag;
  if (!x_scale || *x_scale == 0) return;
  // A facing of +1 or -1 keeps the pet's size; another number is the scale itself.
  float size = std::abs(*x_scale) == 1 ? std::abs(xScale) : std::abs(*x_scale);
  xScale = std::copysign(size, *x_scale);
  if (char_flip_base && char_flip_offset) x = *char_flip_base + *char_flip_offset * (xScale < 0 ? -1 : 1);
  if (on_turn) on_turn();
}

void Character::set_char_shadow(const std::string& what, bool visible) {
  if (what == "show" && shadow) shadow->isVisible = visible && !options.force_no_shadow;
}

void Character::set_move_limits(float min_x, float max_x) {
  move_min_ = std::min(min_x, max_x);
  move_max_ = std::max(min_x, max_x);
}

// --- eyes -----------------------------------------------------------------

void Character::set_follow_eyes(bool on) {
  follow_eyes_ = on && !options.force_no_follow_eyes;
  if (!follow_eyes_) reset_eyes();
}

void Character::set_eyes_target(const NodePtr& target) {
  eyes_target_ = target;
  // Without a target the pupils go back to rest as well as stop.
  if (!target) reset_eyes();
}

void Character::reset_eyes() {
  eye_point_.reset();
  eyes_target_.reset();
  if (!skeleton) return;
  for (const char* n : {"pupil_left", "pupil_right"}) {
    if (auto* b = skeleton->findBone(n)) {
      b->x = b->data->x;
      b->y = b->data->y;
    }
  }
}

void Character::move_eyes() {
  if (!skeleton) return;
  if (auto m = skeleton->findSlot("mouth"); m && m->bone) {
    auto w = m->bone->localToWorld(m->attachment ? m->attachment->x : 0, m->attachment ? m->attachment->y : 0);
    coords_mouth = {{"x", w.x}, {"y", -w.y}};
  }
  std::optional<std::pair<float, float>> point = eye_point_;
  if (auto t = eyes_target_.lock()) {
    auto c = t->local_to_content(0, 0);
    auto l = skeleton->group()->content_to_local(c.x, c.y);
    point = std::make_pair(l.x, -l.y);
  }
  if (!point) return;
  auto* eyes = skeleton->findBone("eyes");
  if (!eyes) return;
  float dx = point->first - eyes->worldX, dy = point->second - eyes->worldY;
  float len = std::hypot(dx, dy);
  float reach = std::min(len, kPupilTravel * 0.25f * options.spine_scale);
  for (const char* n : {"pupil_left", "pupil_right"}) {
    auto* b = skeleton->findBone(n);
    if (!b) continue;
    // Bone-local axes of the eyes are the skeleton's while the head stays upright; near enough for a glance.
    b->x = b->data->x + (len > 0 ? dx / len * reach : 0) * (skeleton->flipX ? -1 : 1);
    b->y = b->data->y + (len > 0 ? dy / len * reach : 0);
  }
}

// --- walking ------------------------------------------------------------------

void Character::walk_to(std::optional<float> to, bool no_clamp, bool no_idle, bool forced,
                        std::function<void()> on_complete, std::function<void()> on_cancel) {
  if (!to) {
    if (!walking_) return;
    walking_ = false;
    cancel_transition("walk");
    auto cancel = std::move(walk_cancel_);
    walk_cancel_ = nullptr;
    if (cancel) cancel();
    if (!no_idle) idle(event_id);
    return;
  }
  if (options.cant_walk || (carried_ && !forced)) return;
  float target = no_clamp ? *to : std::clamp(*to, move_min_, move_max_);
  float dist = std::abs(target - x);
  if (dist < 1) {
    if (on_complete) on_complete();
    return;
  }
  if ((target < x) != (xScale < 0)) {
    xScale = -xScale;
    if (on_turn) on_turn();
  }
  const bool sick = !lib_stats::health_priority().is_null();
  bus().dispatch("stats_update", {{"action", sick ? "walk_sick" : "walk"}, {"event_id", event_id}});
  walking_ = true;
  walk_cancel_ = std::move(on_cancel);
  platform::anim::TransitionParams t;
  t.time = dist / kWalkSpeed * 1000.0;
  t.props = {{"x", target}};
  auto weak = weak_pet();
  t.on_complete = [weak, no_idle, on_complete](const auto&) {
    auto s = weak.lock();
    if (!s) return;
    s->walking_ = false;
    s->walk_cancel_ = nullptr;
    if (s->new_position_callback) s->new_position_callback();
    if (!no_idle) idle(s->event_id);
    if (on_complete) on_complete();
  };
  add_transition("walk", shared_from_this(), t);
}

void Character::clean_dirt(bool instant) {
  // A fade still under way ends here: the dirt goes at once, and a fade left
  // running would later wash off dirt the pet got meanwhile.
  cancel_timer("clean_dirt");
  cancel_timer("clean_dirt_fade");
  if (instant || !skeleton) {
    is_dirty = false;
    lib_stats::set_character_dirty(false);
    set_full_skin();
    return;
  }
  // The fade clears only the pet's own mark; its caller writes the game data.
  auto done = [](Character& s) {
    s.is_dirty = false;
    s.set_full_skin();
  };
  auto weak = weak_pet();
  add_timer("clean_dirt", 40, [weak, done](platform::anim::TimerEvent&) {
    auto s = weak.lock();
    if (!s) return;
    // Fades the dirt pictures over 2 s, a step every 40 ms.
    s->add_timer("clean_dirt_fade", 40, [weak, done](platform::anim::TimerEvent& te) {
      auto t = weak.lock();
      if (!t || !t->skeleton) return;
      for (const char* n : {"dirt_body", "dirt_head"})
        if (auto* sl = t->skeleton->findSlot(n)) sl->color.a = std::max(0.0f, 1 - te.count / 50.0f);
      if (te.last) done(*t);
    }, 50);
  });
}

}  // namespace lib_character
