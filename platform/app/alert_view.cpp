/*
 * Draws the first pending native alert and the activity indicator as nodes on the stage.
 * sync_alert_view() compares the front alert's handle with the one last shown and replaces the
 * view when they differ. A button tap only reports through native::answer(); the view goes at a
 * later sync that finds another front alert or none.
 */
#include "platform/app/alert_view.hpp"

#include <algorithm>
#include <memory>

#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/native/native.hpp"

namespace platform::app {
namespace {
display::NodePtr g_view, g_indicator;
// The alert that g_view was built for; 0 means none.
native::AlertHandle g_shown = 0;

display::NodePtr build(const native::Alert& a) {
  using namespace display;
  const auto& m = stage().metrics();
  auto root = std::make_shared<Node>(Node::Kind::Group);
  root->name = "native_alert";
  auto dim = new_rect(root.get(), m.contentWidth / 2, m.contentHeight / 2, m.actualContentWidth, m.actualContentHeight);
  dim->fill = Paint::solid({0, 0, 0, 0.45f});
  dim->add_touch_listener([](const TouchEvent&) { return true; });  // modal
  dim->add_tap_listener([](const TouchEvent&) { return true; });
  const float w = 300, h = 150, cx = m.contentWidth / 2, cy = m.contentHeight / 2;
  auto box = new_rounded_rect(root.get(), cx, cy, w, h, 12);
  box->fill = Paint::solid({0.97f, 0.97f, 0.97f, 1});
  auto title = new_text(root.get(), a.title, cx, cy - h / 2 + 22, "DejaVuSans-Bold", 16);
  title->name = "native_alert_title";
  title->tint = {0.1f, 0.1f, 0.1f, 1};
  auto msg = new_text(root.get(), a.message, cx, cy - 8, "", 12);
  msg->name = "native_alert_message";
  msg->set_wrap_width(w - 30);
  msg->align = "center";
  msg->tint = {0.2f, 0.2f, 0.2f, 1};
  std::vector<std::string> labels = a.buttons.empty() ? std::vector<std::string>{"OK"} : a.buttons;
  // Two labels give (300 - 30 - 10) / 2 = 130 each, centred at cx - 70 and cx + 70. There is at
  // least one label, so size() - 1 cannot wrap.
  float bw = (w - 30 - 10 * (labels.size() - 1)) / labels.size();
  for (std::size_t i = 0; i < labels.size(); ++i) {
    float bx = cx - w / 2 + 15 + bw / 2 + i * (bw + 10);
    auto b = new_rounded_rect(root.get(), bx, cy + h / 2 - 25, bw, 32, 8);
    b->name = "native_alert_button_" + std::to_string(i + 1);
    b->fill = Paint::solid({0.25f, 0.55f, 0.95f, 1});
    // Copied because `a` refers into the caller's local list, which is gone by the time a button
    // is tapped.
    auto handle = a.handle;
    int index = static_cast<int>(i) + 1;
    // Only a finger that went down on the button answers: one lifted from
    // the press that raised the alert must not dismiss it.
    auto pressed = std::make_shared<std::int64_t>(-1);
    b->add_tap_listener([handle, index, pressed](const TouchEvent& e) {
      if (*pressed != e.id) return true;
      *pressed = -1;
      native::answer(handle, index);
      return true;
    });
    // Both listeners share this button's pressed: the id stored here is the one the tap must
    // match, and answering resets it.
    b->add_touch_listener([pressed](const TouchEvent& e) {
      if (e.phase == "began") *pressed = e.id;
      return true;
    });
    auto label = new_text(root.get(), labels[i], bx, cy + h / 2 - 25, "DejaVuSans-Bold", 13);
    label->tint = {1, 1, 1, 1};
  }
  return root;
}

// A dim spinner-like badge while the activity indicator is on.
void sync_indicator() {
  const bool on = native::activity_indicator_shown();
  if (!on) {
    if (g_indicator) g_indicator->remove_self();
    g_indicator.reset();
    return;
  }
  // Built again when something else has taken the badge off the stage.
  if (!g_indicator || !g_indicator->on_stage()) {
    using namespace display;
    const auto& m = stage().metrics();
    g_indicator = std::make_shared<Node>(Node::Kind::Group);
    g_indicator->name = "activity_indicator";
    auto badge = new_rounded_rect(g_indicator.get(), m.contentWidth / 2, m.contentHeight / 2, 56, 56, 10);
    badge->fill = Paint::solid({0, 0, 0, 0.6f});
    auto ring = new_circle(g_indicator.get(), m.contentWidth / 2, m.contentHeight / 2, 14);
    ring->fill = Paint::solid({1, 1, 1, 0.8f});
    stage().root().insert(g_indicator);
  }
  g_indicator->to_front();
}

}  // namespace

void sync_alert_view() {
  // Done before the alert, so that an open alert is the last to be brought to the front.
  sync_indicator();
  auto open = native::pending_alerts();
  native::AlertHandle front = open.empty() ? 0 : open.front().handle;
  // A view that has left the stage while its alert is still pending falls through and is rebuilt.
  if (front == g_shown && (!g_view || g_view->on_stage())) {
    if (g_view) g_view->to_front();
    return;
  }
  if (g_view) g_view->remove_self();
  g_view.reset();
  g_shown = front;
  if (!front) return;
  g_view = build(open.front());
  display::stage().root().insert(g_view);
}

// Null while no alert is shown.
display::NodePtr alert_view() { return g_view; }

}  // namespace platform::app
