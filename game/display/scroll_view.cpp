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
  content->y = o.top_padding;
  add_touch_listener([this](const display::TouchEvent& e) { return touch(e); });
}

float ScrollView::min_y() const {
  return std::min(max_y(), options.height - options.scroll_height - options.bottom_padding);
}

void ScrollView::stop() {
  glide_.cancel();
  glide_ = {};
  jump_.cancel();
  jump_ = {};
  velocity_ = 0;
}

void ScrollView::scroll_to(float content_y, double time_ms) {
  stop();
  const float target = std::clamp(content_y, min_y(), max_y());
  if (time_ms <= 0) {
    content->y = target;
    return;
  }
  platform::anim::TransitionParams p;
  p.time = time_ms;
  p.props = {{"y", target}};
  jump_ = platform::anim::transitions().to(content, p);
}

void ScrollView::take_focus(const display::TouchEvent& e) {
  stop();
  platform::input::set_focus(shared_from_this(), e.id);
  dragging_ = true;
  drag_start_touch_ = e.yStart;
  drag_start_y_ = content->y;
  last_y_ = e.y;
  last_time_ = e.time;
  content->y = std::clamp(drag_start_y_ + (e.y - drag_start_touch_), min_y(), max_y());
}

bool ScrollView::hand_over(const display::TouchEvent& e) {
  if (e.phase != "moved" || std::abs(e.y - e.yStart) <= kHandOverDistance) return false;
  take_focus(e);
  return true;
}

namespace {
constexpr double kFrameMs = 1000.0 / 60;
}

void ScrollView::glide() {
  std::weak_ptr<display::Node> weak = shared_from_this();
  glide_ = platform::anim::timers().perform_with_delay(
      kFrameMs,
      [weak](platform::anim::TimerEvent&) {
        auto self = std::static_pointer_cast<ScrollView>(weak.lock());
        if (!self) return;
        self->velocity_ *= self->options.friction;
        const float before = self->content->y;
        self->content->y = std::clamp(before + self->velocity_, self->min_y(), self->max_y());
        if (std::abs(self->velocity_) < 0.5f || self->content->y == before) {
          self->glide_.cancel();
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
    drag_start_touch_ = e.y;
    drag_start_y_ = content->y;
    last_y_ = e.y;
    last_time_ = e.time;
    return true;
  }
  if (!dragging_) return false;
  if (e.phase == "moved") {
    const double dt = e.time - last_time_;
    if (dt > 0) velocity_ = static_cast<float>((e.y - last_y_) * kFrameMs / dt);
    last_y_ = e.y;
    last_time_ = e.time;
    content->y = std::clamp(drag_start_y_ + (e.y - drag_start_touch_), min_y(), max_y());
  } else {
    dragging_ = false;
    platform::input::set_focus(nullptr, e.id);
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
