/*
 * Moves one `content` group inside a clipping container, along x or y as the options say. A drag
 * starts in touch() or is taken from a child by take_focus(); both record the same starting
 * values, from which later moves set the position. Releases may start glide(), and scroll_to() may
 * start a timed jump; stop() ends both, and runs before a new drag or jump so that two movers
 * never fight over the content.
 */
#include "game/display/scroll_view.hpp"

#include <algorithm>
#include <cmath>

#include "platform/input/touch.hpp"

namespace scroll_view {

namespace display = platform::display;

ScrollView::ScrollView(const Options& o) : Container(o.width, o.height), options(o) {
  // Anchored at the top left, so that clipping and hit testing agree.
  anchorX = anchorY = 0;
  x = o.x;
  y = o.y;
  // Touches on the empty parts of the view scroll it too.
  auto catcher = display::new_rect(this, o.width / 2, o.height / 2, o.width, o.height);
  catcher->alpha = 0;
  catcher->isHitTestable = true;
  content = display::new_group(this);
  if (o.horizontal) content->x = o.left_padding;
  else content->y = o.top_padding;
  add_touch_listener([this](const display::TouchEvent& e) { return touch(e); });
}

// The far end is zero or negative as a rule: height 320, scroll_height 800 and bottom padding 20
// give -500. Content shorter than the view would give a value above max_y(), so the smaller is
// taken; the range then has one point, and std::clamp gets its bounds in order.
float ScrollView::min_y() const {
  if (options.horizontal) return std::min(max_y(), options.width - options.scroll_width - options.right_padding);
  return std::min(max_y(), options.height - options.scroll_height - options.bottom_padding);
}

float ScrollView::position() const { return options.horizontal ? content->x : content->y; }

void ScrollView::set_position(float pos) {
  if (options.horizontal) content->x = pos;
  else content->y = pos;
}

float ScrollView::along(const display::TouchEvent& e, bool start) const {
  if (options.horizontal) return start ? e.xStart : e.x;
  return start ? e.yStart : e.y;
}

void ScrollView::stop() {
  glide_.cancel();
  glide_ = {};
  jump_.cancel();
  jump_ = {};
  velocity_ = 0;
}

void ScrollView::scroll_to(float content_pos, double time_ms) {
  stop();
  const float target = std::clamp(content_pos, min_y(), max_y());
  if (time_ms <= 0) {
    set_position(target);
    return;
  }
  platform::anim::TransitionParams p;
  p.time = time_ms;
  p.props = {{options.horizontal ? "x" : "y", target}};
  jump_ = platform::anim::transitions().to(content, p);
}

void ScrollView::take_focus(const display::TouchEvent& e) {
  stop();
  platform::input::set_focus(shared_from_this(), e.id);
  dragging_ = true;
  drag_start_touch_ = along(e, true);
  drag_start_y_ = position();
  last_y_ = along(e);
  last_time_ = e.time;
  // Catches up with the way already gone: a touch that began at 200 and is now at 180 moves the
  // content by -20 at once.
  set_position(std::clamp(drag_start_y_ + (along(e) - drag_start_touch_), min_y(), max_y()));
}

bool ScrollView::hand_over(const display::TouchEvent& e, float distance) {
  if (e.phase != "moved" || std::abs(along(e) - along(e, true)) <= distance) return false;
  take_focus(e);
  return true;
}

namespace {
constexpr double kFrameMs = 1000.0 / 60;
}

void ScrollView::glide() {
  std::weak_ptr<display::Node> weak = shared_from_this();
  // The timer holds a weak pointer, so a running glide does not keep the view alive.
  glide_ = platform::anim::timers().perform_with_delay(
      kFrameMs,
      [weak](platform::anim::TimerEvent&) {
        auto self = std::static_pointer_cast<ScrollView>(weak.lock());
        if (!self) return;
        self->velocity_ *= self->options.friction;
        const float before = self->position();
        self->set_position(std::clamp(before + self->velocity_, self->min_y(), self->max_y()));
        // An unchanged position means the content has reached an end, so the glide stops there
        // even at high speed.
        if (std::abs(self->velocity_) < 0.5f || self->position() == before) {
          self->glide_.cancel();
          // gliding() tests the handle itself, so it is emptied as well as cancelled.
          self->glide_ = {};
          self->velocity_ = 0;
        }
      },
      0);
}

bool ScrollView::touch(const display::TouchEvent& e) {
  if (e.phase == "began") {
    stop();
    platform::input::set_focus(shared_from_this(), e.id);
    dragging_ = true;
    drag_start_touch_ = along(e);
    drag_start_y_ = position();
    last_y_ = along(e);
    last_time_ = e.time;
    return true;
  }
  if (!dragging_) return false;
  if (e.phase == "moved") {
    const double dt = e.time - last_time_;
    // Scaled to one frame: 20 points in 33.3 ms give about 10. Two events with the same time keep
    // the earlier velocity and avoid a division by zero.
    if (dt > 0) velocity_ = static_cast<float>((along(e) - last_y_) * kFrameMs / dt);
    last_y_ = along(e);
    last_time_ = e.time;
    set_position(std::clamp(drag_start_y_ + (along(e) - drag_start_touch_), min_y(), max_y()));
  } else {
    dragging_ = false;
    platform::input::set_focus(nullptr, e.id);
    // Any other closing phase than "ended" drops the velocity, so only a real release glides.
    if (options.friction > 0 && e.phase == "ended" && std::abs(velocity_) >= 0.5f) glide();
    else velocity_ = 0;
  }
  return true;
}

std::shared_ptr<ScrollView> new_scroll_view(display::Node* parent, const Options& options) {
  auto v = std::make_shared<ScrollView>(options);
  display::adopt(parent, v);
  return v;
}

}  // namespace scroll_view
