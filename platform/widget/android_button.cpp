/*
 * Builds the node tree of a flat labelled button: two rounded rectangles of one size, the second
 * hidden, under the names set_pressed() looks for, then the label, and last the touch listener.
 */
#include "platform/widget/android_button.hpp"

#include "platform/display/shapes.hpp"

namespace platform::widget {

PushButtonPtr new_android_button(display::Node* parent, const std::string& label, float w, float h, float font_size) {
  auto b = std::make_shared<PushButton>();
  auto n = display::new_rounded_rect(b.get(), 0, 0, w, h, 3);
  n->name = "default";
  n->tint = {0.84f, 0.84f, 0.84f, 1};
  auto p = display::new_rounded_rect(b.get(), 0, 0, w, h, 3);
  p->name = "over";
  p->tint = {0.6f, 0.6f, 0.62f, 1};
  p->isVisible = false;
  auto t = display::new_text(b.get(), label, 0, 0, "DejaVuSans", font_size);
  t->name = "label";
  t->tint = {0.1f, 0.1f, 0.1f, 1};
  // Weak, or the button's own listener would keep it alive.
  std::weak_ptr<PushButton> weak = b;
  b->add_touch_listener([weak](const display::TouchEvent& e) {
    auto s = weak.lock();
    return s ? s->touch(e) : false;
  });
  if (parent) parent->insert(b);
  return b;
}

}  // namespace platform::widget
