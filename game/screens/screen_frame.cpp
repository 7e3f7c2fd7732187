/*
 * Supplies the shared pieces of an overlay screen: the tap-to-close dim, the framed box with its
 * title, and the opening and closing animations. The dim and the frame each take the touch focus
 * when a touch begins on them, and that is how a release is credited to where the touch started.
 * pop_in and bounce_then report their end through a callback, which callers use to order their
 * steps.
 */
#include "game/screens/screen_frame.hpp"

#include <memory>

#include "game/audio/sounds.hpp"
#include "game/display/host.hpp"
#include "game/display/ui_effects.hpp"
#include "game/ui/generic_widgets.hpp"
#include "game/ui/interface_style.hpp"
#include "platform/bmfont/bitmap_text.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/touch.hpp"

namespace screen_frame {

namespace pd = platform::display;
namespace hli = home_lib_interface;

void close_on_tap(const NodePtr& dim, std::function<void()> on_tap) {
  // The listener is stored on the node itself, so a shared_ptr here would keep the node alive for
  // good.
  std::weak_ptr<pd::Node> weak = dim;
  dim->add_touch_listener([weak, on_tap = std::move(on_tap)](const pd::TouchEvent& e) {
    auto d = weak.lock();
    if (!d) return true;
    if (e.phase == "began") platform::input::set_focus(d, e.id);
    // Only a touch begun here closes: one let go here after it began on the panel is the panel's.
    else if ((e.phase == "ended" || e.phase == "cancelled") && platform::input::focus(e.id) == d) {
      // The focus is given back before on_tap, which may tear the screen down. A cancelled touch
      // gives it back too but does not close.
      platform::input::set_focus(nullptr, e.id);
      if (e.phase == "ended") on_tap();
    }
    return true;
  });
}

NodePtr new_frame(pd::Node* parent, const std::string& name, float w, float h) {
  auto frame = hli::new_ui_bg_box({.def_id = "round", .width = w, .height = h});
  frame->name = name;
  frame->isHitTestable = true;
  // It keeps a touch begun on it to its end, so the dim around it never takes that touch's release.
  std::weak_ptr<pd::Node> weak = frame;
  frame->add_touch_listener([weak](const pd::TouchEvent& e) {
    auto f = weak.lock();
    if (!f) return true;
    if (e.phase == "began") platform::input::set_focus(f, e.id);
    else if ((e.phase == "ended" || e.phase == "cancelled") && platform::input::focus(e.id) == f)
      platform::input::set_focus(nullptr, e.id);
    return true;
  });
  parent->insert(frame);
  return frame;
}

void add_title(pd::Node* parent, const std::string& prefix, const std::string& text, float title_y, float line_w,
               float line_y) {
  auto title = platform::bmfont::new_bitmap_text(parent, text, 0, title_y, display_host::font_name(),
                                                 hli::text_sizes().title);
  title->name = prefix + "_title";
  const auto& c = hli::colours().title;
  title->tint = {c[0], c[1], c[2], 1};
  auto line = pd::new_image(parent, std::string(hli::kMinigameUiFolder) + "ui_mg_line.png", line_w, 3);
  line->name = prefix + "_line";
  line->y = line_y;
}

// The dim fades in over 150 ms while the box grows from nothing past full size and settles, in 120
// + 80 + 50 = 250 ms. done may be empty.
void pop_in(lib_object::DisplayObject& owner, const NodePtr& dim, const NodePtr& box, std::function<void()> done) {
  dim->alpha = 0;
  owner.add_transition("dim", dim, platform::anim::TransitionParams{.time = 150, .props = {{"alpha", 0.5}}});
  box->xScale = box->yScale = 0;
  auto params = std::make_shared<ui_effects::BounceParams>();
  params->times = {120, 80, 50};
  params->scales = {1.1, 0.95, 1};
  if (done) params->callback = std::move(done);
  ui_effects::bounce(box, params);
}

// done runs after the 200 ms bounce, or at once without a button, so it must not be empty.
void bounce_then(const NodePtr& button, std::function<void()> done) {
  if (!button) return done();
  auto params = std::make_shared<ui_effects::BounceParams>();
  params->times = {50, 50, 50, 50};
  params->scales = {0.9, 1.1, 0.95, 1};
  params->callback = std::move(done);
  ui_effects::bounce(button, params);
}

// Without a button, finish runs before this returns; with one, it waits for the bounce.
void close(bool with_button, const NodePtr& button, std::function<void()> finish) {
  if (!with_button) return finish();
  if (auto* m = sounds::manager()) m->play_sound("button_sound");
  bounce_then(button, std::move(finish));
}

}  // namespace screen_frame
