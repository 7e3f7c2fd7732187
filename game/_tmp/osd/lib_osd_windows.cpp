/*
 * Builds framed windows and runs their dragging, enlarging, pinning, gliding and closing.
 * new_osd_window registers a window, sets its destroy hook and calls create, which makes the
 * layers, shadow and frame and attaches the touch handlers to the shadow. A touch starts the hold
 * and pin timers, drags the window within the screen through fix_coords, and on release may hand a
 * fling to on_swipe, whose frame listener runs slide until the speed dies away. Timers and
 * transitions go by names such as "wait_tap" and "grab", through which one method cancels what
 * another started. Callbacks hold the window weakly.
 */
#include "game/_tmp/osd/lib_osd_windows.hpp"

#include <algorithm>
#include <cmath>

#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"

namespace lib_osd_windows {
namespace {

namespace anim = platform::anim;

// The manager exists only between init and destroy, and its weak pointers do not keep windows
// alive. window_id runs on through destroy and init, and starts again only after reset().
struct Module {
  bool initialized = false;
  bool debug = lib_osd_settings::settings().debug_mode;
  std::optional<std::map<std::string, std::weak_ptr<OsdWindow>>> manager;
  int window_id = 0;
};
Module& mod() {
  static Module m;
  return m;
}
void print(const std::vector<std::string>& parts) { lib_osd_settings::print("LIB_OSD_WINDOWS", mod().debug, parts); }

constexpr float kPi = 3.14159265358979f;

anim::TransitionParams scale_to(float sx, float sy, double ms, const char* easing) {
  anim::TransitionParams p;
  p.time = ms;
  p.easing = easing;
  p.props = {{"xScale", sx}, {"yScale", sy}};
  return p;
}

}  // namespace

// Screen y grows downwards, so straight down is 90. Straight up comes out of atan2 as -90 and is
// returned as 270.
float angle_between(float x0, float y0, float x1, float y1) {
  float a = std::atan2(y1 - y0, x1 - x0) * 180 / kPi;
  while (a < 0) a += 360;
  while (a >= 360) a -= 360;
  return a;
}

// Reaching a limit exactly already counts as fixed. With left 0, right 320 and w2 50, x = 300
// becomes 270. A window 400 wide on that screen has w2 200 and overhang 80, so its centre may move
// between 120 and 200. There is no such allowance vertically.
Placement clamp_point(float x, float y, float w2, float h2, float overhang, float left, float right, float top,
                      float bottom) {
  Placement p{false, false, false, x, y};
  if (x >= right - w2 + overhang) {
    p.x = right - w2 + overhang;
    p.fixed_x = true;
  } else if (x <= left + w2 - overhang) {
    p.x = left + w2 - overhang;
    p.fixed_x = true;
  }
  if (y >= bottom - h2) {
    p.y = bottom - h2;
    p.fixed_y = true;
  } else if (y <= top + h2) {
    p.y = top + h2;
    p.fixed_y = true;
  }
  p.clamped = p.fixed_x || p.fixed_y;
  return p;
}

void OsdWindow::create() {
  // The random id is drawn even when an id is given, because value_or evaluates its argument
  // first; the shared random engine advances either way.
  style_id = options.style_id.value_or(lib_osd_styles::random_style_id());
  style = lib_osd_styles::style(style_id);
  // Mended: an id outside the style set falls back to the first style; without one the window had no colours to draw.
  if (!style) style = lib_osd_styles::style(style_id = 1);
  pinnable = options.pinnable;
  slideable = options.slideable;
  has_menu = options.has_menu;
  auto back = add_layer("back");
  add_layer("main");
  auto front = add_layer("front");
  add_layer("menu");
  shadow = lib_osd_buttons::new_shadow(back.get(), 10, 10, 8, style->bg_color);
  shadow->isHitTestable = true;
  (*items)["shadow"] = shadow;
  frame = display::new_rounded_rect(front.get(), 0, 0, 10, 10, 5);
  frame->name = "frame";
  frame->fill = display::Paint::none();
  frame->strokeColor = style->color;
  frame->strokeWidth = 1;
  (*items)["frame"] = frame;
  x = options.x;
  y = options.y;
  idx = options.idx;
  // Joins the group before sizing, since fix_coords converts through the parent. The window must
  // already be owned by a shared_ptr here.
  if (options.group) options.group->insert(shared_from_this());
  // The button has to exist before fix_frame_size, which sets its width and place and recentres
  // the layers round it.
  if (has_menu) show_menu(true);
  if (!options.no_size) {
    fix_frame_size(options.width, options.height);
    fix_coords();
  }
  std::weak_ptr<OsdWindow> weak = std::static_pointer_cast<OsdWindow>(shared_from_this());
  shadow->add_touch_listener([weak](const display::TouchEvent& e) {
    auto s = weak.lock();
    return s ? s->touch(e) : true;
  });
  // A window with a menu closes by its button, so it gets the double tap only on request.
  if (!has_menu || options.tap_close)
    shadow->add_tap_listener([weak](const display::TouchEvent& e) {
      auto s = weak.lock();
      return s ? s->tap(e) : true;
    });
}

// A size not given is taken from the content. Content of 100 x 50 gets a frame of 110 x 60 and a
// shadow of 114 x 64, so the shadow shows 2 points beyond the frame on each side.
void OsdWindow::fix_frame_size(std::optional<float> width, std::optional<float> height) {
  auto main = lib_osd_buttons::made_layer(*this, "main");
  lib_osd_buttons::centre_content(*this);
  float iw = width.value_or(0), ih = height.value_or(0);
  if (!width || !height) {
    // Mended: measured in the window's own units; sized while enlarged, the frame grew by the zoom twice.
    const auto b = main->num_children() ? main->content_bounds() : display::Bounds{};
    if (!width) iw = b.width() / std::max(0.0001f, xScale);
    if (!height) ih = b.height() / std::max(0.0001f, yScale);
  }
  frame->set_width(iw + 10);
  frame->set_height(ih + 10);
  shadow->set_width(iw + 14);
  shadow->set_height(ih + 14);
  if (has_menu && button_close) {
    button_close->fix_frame_size(iw);
    const float shift = -shadow->height() / 2 - button_close->shadow->height() / 2 - 1 + options.menu_offset_y;
    button_close->x = 0;
    button_close->y = shift;
    // The whole window, button included, centred on its origin: the shadow
    // spans half its height either way, the button half its own about `shift`.
    const float sh2 = shadow->height() / 2, bh2 = button_close->shadow->height() / 2;
    // With a shadow 64 high, a button shadow 20 high and no menu offset, shift is -43. The whole
    // then spans -53 to 32, and every layer moves down by 10.5.
    const float top = std::min(-sh2, shift - bh2), bottom = std::max(sh2, shift + bh2);
    const float dy = -(top + bottom) / 2;
    for (const auto& [name, layer] : *layers) layer->y = dy;
  }
}

// Clamps in screen coordinates and converts the result back to the parent's. With test_only the
// window stays put; px and py count only in that mode and only when both are given.
Placement OsdWindow::fix_coords(bool test_only, std::optional<float> px, std::optional<float> py) {
  const auto b = content_bounds();
  if (!c_h) c_h = b.height() / 2;
  const auto& m = display::stage().metrics();
  const float left = m.screenOriginX, right = m.contentWidth - m.screenOriginX, top = m.screenOriginY,
              bottom = m.contentHeight - m.screenOriginY;
  display::Vec2 point;
  Node* par = parent();
  if (test_only && px && py) point = par ? par->local_to_content(*px, *py) : display::Vec2{*px, *py};
  else point = par ? par->local_to_content(x, y) : display::Vec2{x, y};
  const float w2 = b.width() / 2, h2 = b.height() / 2;
  const float visible = right - left;
  const float overhang = b.width() > visible ? b.width() - visible : 0;
  Placement p = clamp_point(point.x, point.y, w2, h2, overhang, left, right, top, bottom);
  const auto local = par ? par->content_to_local(p.x, p.y) : display::Vec2{p.x, p.y};
  p.x = local.x;
  p.y = local.y;
  if (!test_only) {
    x = p.x;
    y = p.y;
  }
  return p;
}

void OsdWindow::show_menu(bool flag) {
  const bool had = button_close != nullptr;
  // An old button is always removed first, so showing the menu again replaces the button instead
  // of adding a second.
  if (button_close) {
    button_close->destroy();
    button_close.reset();
    if (items) items->erase("button_close");
  }
  if (had || flag) print({"show_menu", flag ? "true" : "false"});
  if (!flag) return;
  lib_osd_buttons::ButtonOptions o;
  o.group = lib_osd_buttons::made_layer(*this, "menu").get();
  // A provisional place; fix_frame_size sets the final one.
  o.y = -shadow->height() / 2 - 15;
  auto main = lib_osd_buttons::made_layer(*this, "main");
  o.width = main->num_children() ? main->content_bounds().width() : 10;
  o.height = 5;
  o.style_id = style_id;
  o.inverted = true;
  o.label = options.close_label.empty() ? "Remove me" : options.close_label;
  std::weak_ptr<OsdWindow> weak = std::static_pointer_cast<OsdWindow>(shared_from_this());
  o.on_ended = [weak](const display::TouchEvent& e) {
    auto s = weak.lock();
    // Mended: a touch the system cancels only lets go; only a finger lifted on the control presses it.
    if (!s || e.phase != "ended" || !s->button_close || !s->button_close->in_bounds) return;
    s->internal_close();
  };
  button_close = lib_osd_buttons::new_osd_button(o);
  button_close->name = "button_close";
  (*items)["button_close"] = button_close;
}

void OsdWindow::pin_timer(bool flag) {
  // Cancelling first restarts the wait on a new touch, and on release before kPinMs it stops the
  // pinning.
  cancel_timer("pin_timer");
  if (!flag || pinned) return;
  std::weak_ptr<OsdWindow> weak = std::static_pointer_cast<OsdWindow>(shared_from_this());
  add_timer("pin_timer", kPinMs, [weak](anim::TimerEvent&) {
    auto s = weak.lock();
    if (!s) return;
    s->pinned = true;
    // Counts the hold as a move, so that the release in touch() keeps the window pinned and
    // enlarged.
    s->moved = true;
    s->cancel_transition("grab");
    // The pulse is relative to the current scale: at 1.5 it swells to 1.65 and bounces back to
    // 1.5.
    const float sx = s->xScale, sy = s->yScale;
    auto p = scale_to(sx * 1.1f, sy * 1.1f, 50, "outSine");
    std::weak_ptr<OsdWindow> w2 = s;
    p.on_complete = [w2, sx, sy](const std::shared_ptr<anim::Animatable>&) {
      if (auto t = w2.lock()) t->add_transition("grab", t, scale_to(sx, sy, 500, "outBounce"));
    };
    s->add_transition("grab", s, p);
  });
}

void OsdWindow::zoom(bool on, float scale) {
  cancel_transition("grab");
  cancel_transition("shadow");
  auto self = std::static_pointer_cast<OsdWindow>(shared_from_this());
  if (on) {
    if (!zoomed) {
      add_transition("grab", self, scale_to(scale, scale, 250, "outSine"));
      // Saved once only. Enlarging again during the fade back would otherwise store a half-faded
      // colour as the resting one.
      if (!bg_fill) bg_fill = shadow->color();
      lib_osd_buttons::tween_color(*this, shadow,
                                   style->zoomed_bg_color.value_or(Color{bg_fill->r, bg_fill->g, bg_fill->b, 0.9f}), 250,
                                   "outSine");
    }
  } else {
    auto p = scale_to(1, 1, 1250, "outElastic");
    std::weak_ptr<OsdWindow> weak = self;
    // Placed again at the end, because the allowed positions depend on the size.
    p.on_complete = [weak](const std::shared_ptr<anim::Animatable>&) {
      if (auto s = weak.lock()) s->fix_coords();
    };
    add_transition("grab", self, p);
    if (bg_fill) lib_osd_buttons::tween_color(*this, shadow, *bg_fill, 250, "outSine");
  }
  zoomed = on;
}

// Keeps the start of the latest straight stretch of a drag. A turn of more than 30 degrees, or a
// measure that has lapsed through the 50 ms timer, restarts it at the current point, so a slow
// drag with a quick flick at its end still counts as a fling.
void OsdWindow::fling_measure(const display::TouchEvent& e) {
  const float a = angle_between(start_x, start_y, e.x, e.y);
  if (std::fabs(a - prev_angle) > 30) {
    can_be_swipe = false;
    prev_angle = a;
  }
  if (!can_be_swipe) {
    can_be_swipe = true;
    start_time = anim::timers().now();
    start_x = e.x;
    start_y = e.y;
  }
  std::weak_ptr<OsdWindow> weak = std::static_pointer_cast<OsdWindow>(shared_from_this());
  add_timer("can_be_swipe", 50, [weak](anim::TimerEvent&) {
    if (auto s = weak.lock()) s->can_be_swipe = false;
  });
}

bool OsdWindow::touch(const display::TouchEvent& e) {
  auto self = std::static_pointer_cast<OsdWindow>(shared_from_this());
  if (e.phase == "began") {
    // The same timer name serves growing and shrinking, so a new touch also calls off the shrink
    // left by the last release.
    cancel_timer("wait_tap");
    if (options.on_began) options.on_began(e);
    platform::input::set_focus(shadow, e.id);
    isFocus = true;
    const auto o = local_to_content(0, 0);
    // Remembers where the window was gripped. With the finger at 110 and the origin at 100 the
    // offset 10 is kept, so the window does not jump under the finger.
    xStart = e.x - o.x;
    yStart = e.y - o.y;
    alpha = 1;
    to_front();
    moved = false;
    std::weak_ptr<OsdWindow> weak = self;
    add_timer("wait_tap", kHoldMs, [weak](anim::TimerEvent&) {
      if (auto s = weak.lock()) s->zoom(true);
    });
    if (pinnable) pin_timer(true);
    if (slideable) {
      can_be_swipe = false;
      start_time = anim::timers().now();
      start_x = e.x;
      start_y = e.y;
      prev_angle = 0;
    }
  } else if (e.phase == "moved" && isFocus) {
    if (slideable) fling_measure(e);
    Node* par = parent();
    const auto p = par ? par->content_to_local(e.x - xStart, e.y - yStart) : display::Vec2{e.x - xStart, e.y - yStart};
    x = p.x;
    y = p.y;
    fix_coords();
    moved = true;
  } else if ((e.phase == "ended" || e.phase == "cancelled") && isFocus) {
    pin_timer(false);
    cancel_timer("wait_tap");
    // A window that was just pinned, or dragged while pinned, stays as it is. A pinned window
    // touched without moving is unpinned, and like an unpinned one it shrinks after kHoldMs, a
    // delay that leaves room for a second tap.
    if (!pinned || !moved) {
      if (pinned) moved = true;
      pinned = false;
      std::weak_ptr<OsdWindow> weak = self;
      add_timer("wait_tap", kHoldMs, [weak](anim::TimerEvent&) {
        if (auto s = weak.lock()) s->zoom(false);
      });
    } else {
      fix_coords();
    }
    if (options.on_ended) options.on_ended(e);
    if (slideable) {
      cancel_timer("can_be_swipe");
      const double duration = anim::timers().now() - start_time;
      const float distance = std::hypot(e.x - start_x, e.y - start_y);
      if (duration < kFlingMs && distance > kFlingPoints) {
        // Turns the angle so that 0 means up: a fling to the right passes 90, one straight up 270
        // + 90 - 360 = 0. on_swipe takes the 90 off again.
        float a = angle_between(start_x, start_y, e.x, e.y) + 90;
        if (a >= 360) a -= 360;
        on_swipe(duration, distance, a);
      }
    }
    platform::input::set_focus(nullptr, e.id);
    isFocus = false;
  }
  return true;
}

bool OsdWindow::tap(const display::TouchEvent& e) {
  if (e.numTaps == 2) {
    // Stops a pending shrink from running against the closing animation.
    cancel_timer("wait_tap");
    internal_close();
  }
  return true;
}

// Turns the fling into points per frame: 60 points in 200 ms are 300 a second, or 5 a frame at
// kFrameRate.
void OsdWindow::on_swipe(double duration, float distance, float angle) {
  if (on_slide) on_slide("began");
  const float dir = (angle - 90) * kPi / 180;
  // Mended: at least 1 ms; a fling measured within one millisecond gave an endless speed.
  const double speed = 1000.0 * distance / std::max(1.0, duration) / kFrameRate;
  speed_x = static_cast<float>(speed * std::cos(dir));
  speed_y = static_cast<float>(speed * std::sin(dir));
  // A fling during a glide replaces the old listener; with two, the window would take two steps a
  // frame.
  if (frame_listener_) platform::input::bus().remove(frame_listener_);
  std::weak_ptr<OsdWindow> weak = std::static_pointer_cast<OsdWindow>(shared_from_this());
  frame_listener_ = platform::input::bus().add("enterFrame", [weak](const nlohmann::json&) {
    if (auto s = weak.lock()) s->slide();
    return false;
  });
}

// One step a frame. The speed loses 5% each time, so a glide of 5 points a frame ends after 77
// steps. At an edge the speed across it drops to zero and the other loses 10% a step.
void OsdWindow::slide() {
  x += speed_x;
  y += speed_y;
  const Placement p = fix_coords();
  float factor = 0.95f;
  if (p.fixed_x) {
    speed_x = 0;
    factor = 0.9f;
  }
  if (p.fixed_y) {
    speed_y = 0;
    factor = 0.9f;
  }
  speed_x *= factor;
  speed_y *= factor;
  if (std::fabs(speed_x) < 0.1f && std::fabs(speed_y) < 0.1f) {
    // Unsubscribes before calling the hook, so the hook may start a new glide without having its
    // listener removed here.
    platform::input::bus().remove(frame_listener_);
    frame_listener_ = 0;
    speed_x = speed_y = 0;
    if (on_slide) on_slide("ended");
  }
}

void OsdWindow::stop_slide() {
  if (frame_listener_) platform::input::bus().remove(frame_listener_);
  frame_listener_ = 0;
  speed_x = speed_y = 0;
}

// Asks with test_only, so the window is not moved. A pinned window never counts as anchored.
bool OsdWindow::is_anchored() { return !pinned && fix_coords(true).clamped; }

// The animated way stretches the height by a tenth in 50 ms, squeezes it to 0.01 in 125 ms and
// only then finishes. The immediate way finishes before returning, which destroy() needs while the
// manager still exists.
void OsdWindow::internal_close(bool immediate) {
  auto self = std::static_pointer_cast<OsdWindow>(shared_from_this());
  // The close hook destroys the window, and the destruction clears the hook:
  // a copy is called, so the hook and what it holds live through the call.
  auto finish = [](const std::shared_ptr<OsdWindow>& s) {
    if (auto close = s->close) close();
    else s->destroy();
  };
  if (immediate) return finish(self);
  cancel_transition("grab");
  cancel_transition("shadow");
  // A second close during the animation starts it over, so the window is not finished twice.
  cancel_transition("close");
  anim::TransitionParams p;
  p.time = 50;
  p.easing = "outSine";
  p.props = {{"yScale", yScale * 1.1f}};
  std::weak_ptr<OsdWindow> weak = self;
  p.on_complete = [weak, finish](const std::shared_ptr<anim::Animatable>&) {
    auto s = weak.lock();
    if (!s) return;
    anim::TransitionParams q;
    q.time = 125;
    q.easing = "inSine";
    q.props = {{"yScale", 0.01}};
    std::weak_ptr<OsdWindow> w2 = s;
    q.on_complete = [w2, finish](const std::shared_ptr<anim::Animatable>&) {
      if (auto t = w2.lock()) finish(t);
    };
    s->add_transition("close", s, q);
  };
  add_transition("close", self, p);
}

OsdWindowPtr new_osd_window(WindowOptions options, bool unmanaged, OsdWindowPtr instance) {
  Module& m = mod();
  if (!m.initialized) {
    print({"not initialized"});
    return nullptr;
  }
  auto w = instance ? instance : std::make_shared<OsdWindow>();
  w->name = options.idx.empty() ? "osd_window" : options.idx;
  w->options = std::move(options);
  if (!unmanaged && m.manager) {
    w->_window_idx = "_window_" + std::to_string(++m.window_id);
    (*m.manager)[w->_window_idx] = w;
  }
  // Takes the window's on_destroy slot, so makers of special windows use ext_on_destroy for their
  // own clean-up.
  w->on_destroy = [](lib_object::DisplayObject& o) {
    auto& self = static_cast<OsdWindow&>(o);
    if (self.ext_on_destroy) {
      // Moved out and cleared before the call, so the hook runs once even if it leads back here.
      auto fn = std::move(self.ext_on_destroy);
      self.ext_on_destroy = nullptr;
      fn();
    }
    if (self.frame_listener_) platform::input::bus().remove(self.frame_listener_);
    self.frame_listener_ = 0;
    // Dropping the maker's callbacks also frees whatever they captured, which could include the
    // window itself.
    self.options.on_began = nullptr;
    self.options.on_ended = nullptr;
    self.close = nullptr;
    // Mended: the style is kept (it points into the shared style set); a call reaching the destroyed window read a null one.
    self.bg_fill.reset();
    if (mod().manager && !self._window_idx.empty()) mod().manager->erase(self._window_idx);
  };
  w->create();
  return w;
}

void init(const lib_osd_buttons::InitOptions& options) {
  Module& m = mod();
  if (m.initialized) {
    print({"already initialized"});
    return;
  }
  m.debug = options.debug_mode;
  m.manager.emplace();
  m.initialized = true;
}

void destroy() {
  Module& m = mod();
  if (m.manager) {
    // Works on a copy, because each window destroyed erases its own entry from the manager during
    // the loop.
    auto copy = *m.manager;
    for (auto& [k, weak] : copy)
      if (auto w = weak.lock()) w->internal_close(true);
  }
  m.manager.reset();
  m.initialized = false;
}

bool initialized() { return mod().initialized; }

// Gives an empty map while there is no manager. A reference to the live map must not be kept past
// destroy().
const std::map<std::string, std::weak_ptr<OsdWindow>>& window_manager() {
  static const std::map<std::string, std::weak_ptr<OsdWindow>> none;
  return mod().manager ? *mod().manager : none;
}
int window_id() { return mod().window_id; }

void reset() {
  // Closing comes first, while the manager still lists the windows. The new Module then numbers
  // them from 1 again.
  destroy();
  mod() = Module{};
}

}  // namespace lib_osd_windows
