#pragma once
// A vertical scroll view: a clipping container whose `content` group moves
// up and down under a drag, without bounce and without a scroll bar. A
// child that holds a touch hands it over with take_focus() once the touch
// turns into a drag; the view then scrolls from where that touch began.
#include <memory>

#include "platform/display/shapes.hpp"

namespace scroll_view {

struct Options {
  float x = 0, y = 0;          // top left
  float width = 480, height = 320;
  float top_padding = 0;       // content y at the top of the scroll
  float bottom_padding = 0;    // space kept under the content at the bottom
  float scroll_height = 0;     // height of the content
};

class ScrollView : public platform::display::Container {
 public:
  explicit ScrollView(const Options& options);
  platform::display::NodePtr content;
  Options options;
  void set_scroll_height(float h) { options.scroll_height = h; }
  // Content y of the lowest and highest scroll positions.
  float min_y() const;
  float max_y() const { return options.top_padding; }
  void scroll_to(float content_y);
  // Takes over a touch a child began: the view has the focus of that finger.
  void take_focus(const platform::display::TouchEvent& event);

 private:
  bool dragging_ = false;
  float drag_start_touch_ = 0, drag_start_y_ = 0;
  bool touch(const platform::display::TouchEvent& e);
};

std::shared_ptr<ScrollView> new_scroll_view(platform::display::Node* parent, const Options& options);

}  // namespace scroll_view
