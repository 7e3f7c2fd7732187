#include "game/display/scroll_view.hpp"

#include <algorithm>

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

void ScrollView::scroll_to(float content_y) {
  content->y = std::clamp(content_y, min_y(), max_y());
}

void ScrollView::take_focus(const display::TouchEvent& e) {
  platform::input::set_focus(shared_from_this(), e.id);
  dragging_ = true;
  drag_start_touch_ = e.yStart;
  drag_start_y_ = content->y;
  scroll_to(drag_start_y_ + (e.y - drag_start_touch_));
}

bool ScrollView::touch(const display::TouchEvent& e) {
  if (e.phase == "began") {
    platform::input::set_focus(shared_from_this(), e.id);
    dragging_ = true;
    drag_start_touch_ = e.y;
    drag_start_y_ = content->y;
    return true;
  }
  if (!dragging_) return false;
  if (e.phase == "moved") {
    scroll_to(drag_start_y_ + (e.y - drag_start_touch_));
  } else {
    dragging_ = false;
    platform::input::set_focus(nullptr, e.id);
  }
  return true;
}

std::shared_ptr<ScrollView> new_scroll_view(display::Node* parent, const Options& options) {
  auto v = std::make_shared<ScrollView>(options);
  display::adopt(parent, v);
  return v;
}

}  // namespace scroll_view
