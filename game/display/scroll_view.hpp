#pragma once
// A vertical scroll view: a clipping container whose `content` group moves
// up and down under a drag, without bounce and without a scroll bar. A
// child that holds a touch hands it over with take_focus() (or hand_over(),
// once the finger has moved more than 15 points up or down); the view then
// scrolls from where that touch began. With a friction a released drag
// glides on, slowing by that factor every frame.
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
};

// How far a finger moves up or down before a row gives its touch to the view.
inline constexpr float kHandOverDistance = 15;

class ScrollView : public platform::display::Container {
 public:
  explicit ScrollView(const Options& options);
  platform::display::NodePtr content;
  Options options;
  void set_scroll_height(float h) { options.scroll_height = h; }
  // Content y of the lowest and highest scroll positions.
  float min_y() const;
  float max_y() const { return options.top_padding; }
  // At once, or moving there over `time_ms` (a jump); clamped to the range.
  void scroll_to(float content_y, double time_ms = 0);
  // Takes over a touch a child began: the view has the focus of that finger.
  void take_focus(const platform::display::TouchEvent& event);
  // take_focus() once the touch has moved more than kHandOverDistance
  // vertically from where it began; true when the view took it.
  bool hand_over(const platform::display::TouchEvent& event);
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
};

std::shared_ptr<ScrollView> new_scroll_view(platform::display::Node* parent, const Options& options);

}  // namespace scroll_view
