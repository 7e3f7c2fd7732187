#pragma once
// A scroll view: a clipping container whose `content` group moves up and
// down (or, `horizontal`, left and right) under a drag, without bounce and
// without a scroll bar. A child that holds a touch hands it over with
// take_focus() (or hand_over(), once the finger has moved more than 15
// points along the axis); the view then scrolls from where that touch began.
// With a friction a released drag glides on, slowing by that factor every
// frame.
#include <memory>

#include "platform/anim/timers.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/display/shapes.hpp"

namespace scroll_view {

struct Options {
  float x = 0, y = 0;          // top left
  float width = 480, height = 320;
  float top_padding = 0;       // content y at the top of the scroll
  float bottom_padding = 0;    // space kept under the content at the bottom
  float scroll_height = 0;     // height of the content
  float friction = 0;          // 0: stops where the finger leaves it
  bool horizontal = false;     // scrolls along x with the paddings below
  float left_padding = 0;      // content x at the left end of the scroll
  float right_padding = 0;     // space kept right of the content at the right end
  float scroll_width = 0;      // width of the content
};

// How far a finger moves up or down before a row gives its touch to the view.
inline constexpr float kHandOverDistance = 15;

class ScrollView : public platform::display::Container {
 public:
  explicit ScrollView(const Options& options);
  platform::display::NodePtr content;
  Options options;
  void set_scroll_height(float h) { options.scroll_height = h; }
  void set_scroll_width(float w) { options.scroll_width = w; }
  // Content position (y, or x when horizontal) of the two ends of the scroll.
  float min_y() const;
  float max_y() const { return options.horizontal ? options.left_padding : options.top_padding; }
  // At once, or moving there over `time_ms` (a jump); clamped to the range.
  void scroll_to(float content_pos, double time_ms = 0);
  // The content's position along the scroll axis.
  float position() const;
  // Takes over a touch a child began: the view has the focus of that finger.
  void take_focus(const platform::display::TouchEvent& event);
  // take_focus() once the touch has moved more than `distance` along the
  // axis from where it began; true when the view took it.
  bool hand_over(const platform::display::TouchEvent& event, float distance = kHandOverDistance);
  bool dragging() const { return dragging_; }
  bool gliding() const { return static_cast<bool>(glide_); }
  void stop();

 private:
  bool dragging_ = false;
  float drag_start_touch_ = 0, drag_start_y_ = 0;
  float last_y_ = 0, velocity_ = 0;  // points per frame of the drag's last move
  double last_time_ = 0;
  platform::anim::TimerHandle glide_;
  platform::anim::TransitionHandle jump_;
  bool touch(const platform::display::TouchEvent& e);
  void glide();
  float along(const platform::display::TouchEvent& e, bool start = false) const;
  void set_position(float pos);
};

std::shared_ptr<ScrollView> new_scroll_view(platform::display::Node* parent, const Options& options);

}  // namespace scroll_view
