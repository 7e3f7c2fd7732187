// The more-games button: bottom right, shown while `more_mirtal_games` is
// on, a "new" mark while the lists hold games not seen yet; a tap opens the
// list screen.
#include "game/audio/sounds.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/display/ui_effects.hpp"
#include "game/promotions/lib_crosspromo_v3_state.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"
#include "platform/widget/push_button.hpp"

namespace lib_crosspromo_v3 {

using namespace detail;

namespace {

namespace pd = platform::display;
namespace anim = platform::anim;
using pd::NodePtr;

bool games_on() { return record::truthy(settings::get("more_mirtal_games")); }

}  // namespace

// Custom art counts only when both pictures are given; with one of them missing the choice falls
// to micro, then mini, then the 88 by 83 picture. The pressed picture starts hidden, and
// set_active swaps the two. The listeners hold weak pointers, so they do not keep a removed button
// alive.
void Button::create() {
  const auto& m = pd::stage().metrics();
  const bool custom = params.button && params.active;
  NodePtr normal;
  if (custom) {
    normal = pd::new_image(this, params.button->image, params.button->width, params.button->height);
    auto pressed = pd::new_image(this, params.active->image, params.active->width, params.active->height);
    pressed->name = "active";
    pressed->isVisible = false;
    (*items)["active"] = pressed;
  } else if (params.micro) {
    normal = pd::new_image(this, image("more_mirtal_micro.png"), 34, 34);
  } else if (params.mini) {
    normal = pd::new_image(this, image("more_mirtal_mini.png"), 55, 33);
  } else {
    normal = pd::new_image(this, image("more_mirtal_games.png"), 88, 83);
  }
  normal->name = "button";
  (*items)["button"] = normal;
  std::weak_ptr<Button> weak = std::static_pointer_cast<Button>(shared_from_this());
  normal->add_touch_listener([weak](const pd::TouchEvent& e) {
    auto b = weak.lock();
    return b ? b->touch(e) : true;
  });
  const bool portrait = layout().portrait;
  const float right = m.contentWidth - m.screenOriginX, bottom = m.contentHeight - m.screenOriginY;
  // The margin is measured from the visible edge of the screen, not from the content area. The
  // default picture is 88 wide, so in landscape its centre sits 44 + 10 = 54 points in from the
  // right. Taking 12 off the half height lets the picture reach 12 points below the bottom edge.
  x = right - (normal->width() / 2 + (portrait ? 5 : 10));
  y = bottom - (normal->height() / 2 - 12);
  enabled = true;
  auto& bus = platform::input::bus();
  // Old ids are removed before new ones are taken, so a repeated create() leaves one listener per
  // event.
  bus.remove(remote_listener_);
  bus.remove(apps_listener_);
  remote_listener_ = bus.add("remote_config_event", [weak](const Json& e) {
    if (auto b = weak.lock()) b->remote_config_event(&e);
    return false;
  });
  apps_listener_ = bus.add("new_crosspromo_apps", [weak](const Json& e) {
    if (auto b = weak.lock()) b->new_crosspromo_apps(e);
    return false;
  });
  // A null event sets the visibility at once, without the bounce and the background load that a
  // real event brings.
  remote_config_event(nullptr);
}

// Began takes the finger's focus and shows the pressed look, moved follows whether the finger is
// still over the button, and a lift inside starts the bounce whose callback opens the list.
bool Button::touch(const pd::TouchEvent& e) {
  if (!enabled) return true;
  auto node = (*items)["button"];
  if (e.phase == "began") {
    platform::input::set_focus(node, e.id);
    focused_ = true;
    finger_ = e.id;
    set_active(true);
    return true;
  }
  // A move or lift without a began on this button is swallowed and changes nothing.
  if (!focused_) return true;
  const bool inside = platform::widget::is_within_bounds(*node, e.x, e.y);
  if (e.phase == "moved") {
    set_active(inside);
    return true;
  }
  if (e.phase != "ended" && e.phase != "cancelled") return true;
  platform::input::set_focus(nullptr, e.id);
  focused_ = false;
  set_active(false);
  // Mended: a touch the system cancels only lets go; only a finger lifted on the button opens the list.
  if (e.phase == "cancelled" || !inside) return true;
  // The button stays disabled until the bounce's callback, so a second tap during the animation
  // cannot open a second screen.
  enabled = false;
  if (auto* s = sounds::manager()) s->play_sound("button_sound");
  auto p = std::make_shared<ui_effects::BounceParams>();
  if (touch_feedback_enabled) {
    p->times = {100, 50, 50, 50, 50};
    p->scales = {1.2, 0.9, 1.1, 0.95, 1};
  } else {
    p->times = {100, 90, 80, 70, 60};
    p->scales_x = {1.1, 0.91, 1.08, 0.93, 1};
    p->scales_y = {0.9, 1.09, 0.92, 1.07, 1};
  }
  std::weak_ptr<Button> weak = std::static_pointer_cast<Button>(shared_from_this());
  p->callback = [weak] {
    auto b = weak.lock();
    if (!b) return;
    // A list screen that is already open is kept; the params callback runs in both cases.
    if (!crosspromo_obj()) open_for_button();
    b->enabled = true;
    if (b->params.callback) b->params.callback();
  };
  ui_effects::bounce(std::static_pointer_cast<pd::Node>(shared_from_this()), p);
  return true;
}

void Button::set_active(bool active) {
  if (params.button && params.active) {
    (*items)["button"]->alpha = active ? 0.01f : 1;  // hidden, still taking the touch
    (*items)["active"]->isVisible = active;
  }
  touch_feedback(active);
}

void Button::touch_feedback(bool active) {
  // Comparing with the last state lets touch() call this on each move without setting the scale
  // again.
  if (!touch_feedback_enabled || feedback_on_ == active) return;
  feedback_on_ = active;
  xScale = yScale = active ? touch_feedback_scale : 1;
}

// With an event the change is animated and happens only when the setting differs from what is
// shown, so repeated events with the same value do nothing.
void Button::remote_config_event(const Json* event) {
  const bool on = games_on();
  if (!event) {
    isVisible = on;
    return;
  }
  std::weak_ptr<Button> weak = std::static_pointer_cast<Button>(shared_from_this());
  if (on && !isVisible) {
    transition().cancel();
    // The running transition is stopped and the scale set before the button becomes visible, so it
    // grows from almost nothing instead of flashing at full size.
    xScale = yScale = 0.01f;
    isVisible = true;
    auto p = std::make_shared<ui_effects::BounceParams>();
    p->times = {150, 70, 60};
    p->scales = {1.1, 0.9, 1};
    ui_effects::bounce(std::static_pointer_cast<pd::Node>(shared_from_this()), p);
    // The list is fetched in the background, without its icons.
    state().skip_icons = true;
    // skip_icons has to be set by now: store_list reads it when the answer arrives, and clears it
    // again.
    load_games_list({});
    // The load may have started the check timer. No screen waits here, and a timer left running
    // could end by replacing the current list with the shipped one.
    state().check_timer.cancel();
  } else if (!on && isVisible) {
    transition().cancel();
    anim::TransitionParams shrink;
    shrink.time = 150;
    shrink.props = {{"xScale", 0.01}, {"yScale", 0.01}};
    // The button stays visible until the shrink ends, otherwise the animation would not be seen.
    shrink.on_complete = [weak](const std::shared_ptr<anim::Animatable>&) {
      if (auto b = weak.lock()) b->isVisible = false;
    };
    transition() = anim::transitions().to(weak, std::move(shrink));
  }
}

// Any event without a true status takes the mark away; a repeated true one leaves the existing
// mark alone.
void Button::new_crosspromo_apps(const Json& event) {
  if (!record::is_true(event, "status")) {
    destroy_item("new_mark");
    return;
  }
  if (items->count("new_mark")) return;
  // The offsets count from the button's centre to the mark's centre, up and to the right, and go
  // with the picture sizes chosen in create().
  float size = 25, dx = 35, dy = -12;
  if (params.micro) {
    size = 15;
    dx = 11;
    dy = -11;
  } else if (params.mini) {
    size = 15;
    dx = 21;
    dy = -13;
  }
  auto mark = pd::new_image(this, image("new_mini.png"), size, size);
  mark->name = "crosspromo_v3_new";
  mark->x = dx;
  mark->y = dy;
  (*items)["new_mark"] = mark;
}

void Button::on_destroyed() {
  auto& bus = platform::input::bus();
  bus.remove(remote_listener_);
  bus.remove(apps_listener_);
  remote_listener_ = apps_listener_ = 0;
  if (!enabled && finger_) platform::input::set_focus(nullptr, *finger_);
}

// The button must already be owned by a shared pointer when create() runs, because create() calls
// shared_from_this(). The caller places the result on screen.
ButtonPtr new_crosspromo_button(const ButtonParams& params) {
  ensure_init();
  auto b = std::make_shared<Button>();
  b->name = "crosspromo_v3_button";
  b->params = params;
  lib_object::extend_on_destroy(*b, [](lib_object::DisplayObject& o) { static_cast<Button&>(o).on_destroyed(); });
  b->create();
  return b;
}

}  // namespace lib_crosspromo_v3
