#pragma once
// What the spa's objects share beyond the kit: a sound kept in a channel
// field while it plays, opacities in fine steps and the carry of a shelf
// item under a finger.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/display/lib_object.hpp"
#include "game/kit/kit.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/touch.hpp"

namespace spa_common {

using kit::image;
using kit::play;
using kit::weak_of;

// Plays `id` unless the owner's channel field already holds a sound, and
// keeps the channel there until that sound ends by itself (`ended` runs
// then). False when nothing was played.
template <class T>
bool play_once(T& owner, std::optional<int> T::*channel, const std::string& id, std::function<void(T&)> ended = {}) {
  if (owner.*channel) return false;
  std::weak_ptr<T> weak = weak_of(owner);
  auto token = std::make_shared<int>(0);
  auto ch = play(id, {.done = [weak, token, channel, ended] {
                       auto s = weak.lock();
                       if (!s || !*token || (*s).*channel != *token) return;
                       ((*s).*channel).reset();
                       if (ended) ended(*s);
                     }});
  if (!ch) return false;
  *token = *ch;
  owner.*channel = ch;
  return true;
}

using kit::tween;

// Where a tool's moving group goes so that its point `grip` (in the group's
// own coordinates) lies under the finger at `finger` (in the group's parent's
// coordinates) once the group is turned to `rotation` degrees clockwise: a
// held tool hangs from the finger by its handle, its working end a short
// reach away, wherever on the picture the touch began. Mended: lifted where
// it was taken, a tool held by its working end hid that end under the finger.
inline platform::display::Vec2 held_at(platform::display::Vec2 finger, float rotation, platform::display::Vec2 grip) {
  const double a = rotation * 3.14159265358979323846 / 180;
  const double c = std::cos(a), s = std::sin(a);
  return {static_cast<float>(finger.x - (grip.x * c - grip.y * s)), static_cast<float>(finger.y - (grip.x * s + grip.y * c))};
}

// Opacities that change in many small steps count in doubles kept in the
// node's fields (its alpha follows), so a fade takes the same number of
// steps on every machine.
inline double opacity(const platform::display::Node& n) { return n.fields.value("opacity", static_cast<double>(n.alpha)); }
inline void set_opacity(platform::display::Node& n, double a) {
  n.fields["opacity"] = a;
  n.alpha = static_cast<float>(a);
}

// A node carried under the finger rises 5 points every 10 ms (50 ticks at
// most) until it sits 50 points above the finger. `offset` is how far above
// the finger it is (finger y minus node y) and `finger_y` the finger's last
// y, both in the node's parent's coordinates and kept by the caller while
// the owner lives.
inline void lift_above_finger(lib_object::DisplayObject& owner, const std::string& timer, const platform::display::NodePtr& n,
                              float* offset, const float* finger_y) {
  std::weak_ptr<platform::display::Node> wo = owner.shared_from_this(), wn = n;
  owner.add_timer(timer, 10, [wo, wn, offset, finger_y](platform::anim::TimerEvent& te) {
    auto o = wo.lock();
    auto node = wn.lock();
    if (!o || !node) return;
    *offset = std::min(50.0f, *offset + 5);
    node->y = *finger_y - *offset;
    if (*offset >= 50) te.handle.cancel();
  }, 50);
}

// A copy of a shelf item carried under one finger (the face care's fruit
// slices, the dentist's diamonds): it takes that finger's touches, keeps its
// offset from the finger and rises clear of it from the first move. The
// owner keeps the carry while it lives.
struct FingerCarry {
  std::string timer;  // of the rise
  float dx = 0, dy = 0, last_y = 0;
  bool rising = false;

  // The touch `e` that began on the shelf item goes on with `copy`, which lies
  // in `layer`: `handler` gets the finger's touches, the first of them a
  // move to where the finger is now.
  void begin(const platform::display::NodePtr& copy, platform::display::Node& layer, const platform::display::TouchEvent& e,
             std::function<bool(const platform::display::TouchEvent&, const platform::display::NodePtr&)> handler) {
    std::weak_ptr<platform::display::Node> wc = copy;
    copy->fields["listener"] = copy->add_touch_listener([wc, handler](const platform::display::TouchEvent& ev) {
      auto n = wc.lock();
      return n && handler(ev, n);
    });
    platform::input::set_focus(copy, e.id);
    const auto f = layer.content_to_local(e.x, e.y);
    dx = copy->x - f.x;
    dy = f.y - copy->y;
    last_y = f.y;
    rising = false;
    platform::display::TouchEvent moved = e;
    moved.phase = "moved";
    handler(moved, copy);
  }
  // A move of the finger: the copy follows it.
  void move(lib_object::DisplayObject& owner, const platform::display::NodePtr& copy, platform::display::Node& layer,
            const platform::display::TouchEvent& e) {
    if (!rising) {
      rising = true;
      lift_above_finger(owner, timer, copy, &dy, &last_y);
    }
    const auto f = layer.content_to_local(e.x, e.y);
    last_y = f.y;
    copy->x = f.x + dx;
    copy->y = f.y - dy;
  }
  // The finger is lifted: the copy lets go of its touches.
  void end(lib_object::DisplayObject& owner, const platform::display::NodePtr& copy, const platform::display::TouchEvent& e) {
    platform::input::set_focus(nullptr, e.id);
    owner.cancel_timer(timer);
    rising = false;
    if (copy->fields.contains("listener")) copy->remove_listener(copy->fields["listener"].get<std::uint64_t>());
  }
};

}  // namespace spa_common
