/*
 * Builds a panel whose root group slides between an open and a closed x, carrying a frame, a
 * handle and a scroll view. When a handle touch ends, handle_release turns its distance into a
 * call of show, which cancels running slides and starts new ones. Button touches go through
 * Button::touch, which runs on_release or offers the drag to the scroll view. The panels share one
 * static list of weak node references, raised again shortly after a scene has been shown;
 * reset_front empties it.
 */
#include "game/_tmp/cf_slide_panel.hpp"

#include <algorithm>
#include <cmath>

#include "game/core/utils_developer.hpp"
#include "platform/anim/timers.hpp"
#include "platform/input/touch.hpp"
#include "platform/scene/scene.hpp"

namespace cf_slide_panel {
namespace {

namespace anim = platform::anim;
namespace input = platform::input;

constexpr const char* kBold = "DejaVuSans-Bold";

anim::TransitionHandle slide(const display::NodePtr& node, const char* key, float from, float to, double speed) {
  anim::TransitionParams p;
  p.time = std::fabs(from - to) / speed;
  p.easing = "outBounce";
  p.props = {{key, to}};
  return anim::transitions().to(node, p);
}

// Nodes are held weakly, so being listed does not keep a discarded panel's nodes alive. An
// observer of 0 means none is registered yet.
struct Front {
  std::vector<std::weak_ptr<display::Node>> nodes;
  std::uint64_t observer = 0;
  anim::TimerHandle timer;
};
Front& front() {
  static Front f;
  return f;
}

}  // namespace

void keep_in_front(const display::NodePtr& node) {
  Front& f = front();
  f.nodes.push_back(node);
  if (f.observer) return;
  f.observer = platform::scene::add_observer([](const std::string& op, const std::string&, const nlohmann::json& o) {
    if (op != "show" || !o.is_object() || o.value("phase", "") != "did") return;
    Front& ff = front();
    // Cancelling the pending timer lets a quick run of shows end in a single raising pass.
    ff.timer.cancel();
    ff.timer = anim::timers().perform_with_delay(1, [](anim::TimerEvent&) {
      auto& nodes = front().nodes;
      std::erase_if(nodes, [](const std::weak_ptr<display::Node>& w) { return w.expired(); });
      // Raising follows the order of registration, so the node registered last ends up on top.
      for (const auto& w : nodes)
        if (auto n = w.lock()) n->to_front();
    });
  });
}

void reset_front() {
  Front& f = front();
  f.timer.cancel();
  // The observer has to be removed before f is overwritten, because that drops its id.
  if (f.observer) platform::scene::remove_observer(f.observer);
  f = Front{};
}

Color rgb(double r, double g, double b, double a) {
  return {static_cast<float>(r / 255), static_cast<float>(g / 255), static_cast<float>(b / 255),
          static_cast<float>(a / 255)};
}

void swallow_touches(display::Node& n) {
  n.add_touch_listener([](const display::TouchEvent&) { return true; });
  n.add_tap_listener([](const display::TouchEvent&) { return true; });
}

// --- Button ---------------------------------------------------------------------------------

Button::Button(float w, float h, float radius, float text_size, const Palette& colors) : colors_(colors) {
  shape = display::new_rounded_rect(this, 0, 0, w, h, radius);
  shape->strokeWidth = 2;
  shape->isHitTestable = true;
  text = display::new_text(this, "", 0, 0, kBold, text_size);
  set_pressed(false);
  // On the button itself: a touch on its label reaches it before the scroll view it sits in.
  add_touch_listener([this](const display::TouchEvent& e) { return touch(e); });
}

void Button::set_label(const std::string& label) {
  text->set_text(label);
  // The scale goes back to 1 first, or a short label set after a long one would stay shrunk. With
  // a fit_width of 95, a text 190 wide gets scale 0.5.
  text->xScale = text->yScale = 1;
  const float tw = text->width();
  if (fit_width > 0 && tw > fit_width) text->xScale = text->yScale = fit_width / tw;
}

void Button::set_pressed(bool pressed) {
  pressed_ = pressed;
  shape->fill = display::Paint::solid(pressed ? colors_.logo : colors_.handle);
  shape->strokeColor = pressed ? colors_.handle : colors_.logo;
  text->tint = pressed ? colors_.handle : colors_.logo;
}

bool Button::touch(const display::TouchEvent& e) {
  // shared_from_this needs the button to be owned by a shared_ptr. The local reference also keeps
  // the button alive while on_release runs.
  auto self = std::static_pointer_cast<Button>(shared_from_this());
  if (e.phase == "began") {
    input::set_focus(self, e.id);
    focused_ = true;
    set_pressed(true);
  } else if (e.phase == "moved" && focused_) {
    // Once hand_over takes the drag, focused_ is false, so the later phases of this touch are
    // ignored and on_release does not run for it.
    if (hand_over && hand_over(e)) {
      focused_ = false;
      set_pressed(false);
      return true;
    }
    set_pressed(shape->content_bounds().contains(e.x, e.y));
  } else if ((e.phase == "ended" || e.phase == "cancelled") && focused_) {
    input::set_focus(nullptr, e.id);
    focused_ = false;
    // pressed_ must be read before set_pressed(false) clears it. It tells whether the last move
    // was inside; a cancelled touch never counts as a press.
    const bool inside = pressed_ && e.phase == "ended";
    set_pressed(false);
    if (inside && on_release) on_release(*self);
  }
  return true;
}

// --- layout and gestures ----------------------------------------------------------------------

std::vector<Slot> layout(const std::vector<Entry>& entries) {
  std::vector<Slot> out;
  int column = 1;
  float top = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const bool brk = entries[i].kind == "break";
    // Four plain entries land at x 0, 110 and 220 with top 0, then at x 0 with top 19. A break
    // right after a full row moves down once, not twice, while a leading or repeated break leaves
    // an empty row.
    if (column > 3 || brk) {
      column = 1;
      top += 19;
    }
    if (brk) continue;
    out.push_back({i, (column - 1) * 110.f, top});
    ++column;
  }
  return out;
}

// A positive d is a drag to the left: 60 opens, -60 closes, 1 counts as a tap and toggles, and 30
// slides back to the state before the touch.
HandleRelease handle_release(float d) {
  if (std::fabs(d) >= 50) return d > 0 ? HandleRelease::Open : HandleRelease::Close;
  if (std::fabs(d) <= 2) return HandleRelease::Toggle;
  return HandleRelease::Back;
}

// --- Panel ------------------------------------------------------------------------------------

Panel::Panel(Options o) : options(std::move(o)) {
  const auto s = utils::screen_edges();
  frame_w_ = options.width.value_or(s.w - 40);
  frame_h_ = s.h - 40;
  root = display::new_group(nullptr);
  root->name = options.name + "_panel";
  auto bg = display::new_group(root.get());
  bg->name = "bg";
  auto layer = display::new_group(root.get());
  layer->name = "menu";
  const Palette& c = options.colors;
  // The frame's centre lies half its width to the right of the root, so the root's x is the
  // frame's left edge; open_x and closed_x rely on this.
  frame = display::new_rounded_rect(bg.get(), frame_w_ / 2, 0, frame_w_, frame_h_, 10);
  frame->name = options.name + "_frame";
  auto* f = static_cast<display::RoundedRect*>(frame.get());
  f->fill = display::Paint::solid(c.bg);
  f->strokeColor = c.stroke;
  f->strokeWidth = 3;
  swallow_touches(*frame);

  handle_group = display::new_group(bg.get());
  handle_group->x = -2;
  handle_group->y = options.handle_y;
  auto h = display::new_rounded_rect(handle_group.get(), -7.5f, 0, 15, 50, 7.5f);
  h->name = options.name + "_handle";
  h->fill = display::Paint::solid(c.handle);
  h->strokeColor = c.stroke;
  h->strokeWidth = 3;
  h->isHitTestable = true;
  h->add_touch_listener([this](const display::TouchEvent& e) { return handle_touch(e); });
  handle = h;
  auto l = display::new_text(handle_group.get(), "<\xC2\xB0)))>{", options.logo_x, 0, kBold, 8);
  l->name = options.name + "_logo";
  l->tint = c.logo;
  l->rotation = 270;
  logo = l;

  scroll_view::Options so;
  so.x = 10;
  so.y = -frame_h_ / 2 + 10;
  so.width = frame_w_ - options.scroll_less;
  so.height = frame_h_ - 40;
  so.scroll_width = 600;
  so.scroll_height = 800;
  so.top_padding = options.top_padding;
  so.bottom_padding = options.bottom_padding;
  scroll = scroll_view::new_scroll_view(layer.get(), so);
  scroll->name = options.name + "_scroll";
  root->y = s.cy;
  // Starts closed without a slide, in step with shown being false.
  root->x = closed_x();
  keep_in_front(root);
}

Panel::~Panel() {
  // The slides stop before the root is removed, so no transition goes on moving a discarded panel.
  slide_.cancel();
  handle_slide_.cancel();
  if (root) root->remove_self();
}

// The extra 10 pushes the frame's right edge past the screen's: with right at 480 and a frame 440
// wide, the root stands at 50 and the frame ends at 490.
float Panel::open_x() const { return utils::screen_edges().right - frame_w_ + 10; }
float Panel::closed_x() const { return utils::screen_edges().right; }

void Panel::show(bool open, bool instant) {
  // An earlier slide still running would pull against the new one. The new slide starts from
  // wherever the root stands, so reversing midway causes no jump.
  slide_.cancel();
  handle_slide_.cancel();
  root->to_front();
  const float x = open ? open_x() : closed_x();
  // A rising handle in a frame 280 high goes to y -115, which is 25 below the frame's top.
  const float hy = open && options.handle_rises ? -frame_h_ / 2 + 25 : options.handle_y;
  if (instant) {
    root->x = x;
    handle_group->y = hy;
  } else {
    slide_ = slide(root, "x", root->x, x, options.points_per_ms);
    if (handle_group->y != hy) handle_slide_ = slide(handle_group, "y", handle_group->y, hy, options.points_per_ms);
  }
  // Set at once, not when the slide ends, so a tap on the handle during a slide reverses it.
  shown = open;
}

bool Panel::handle_touch(const display::TouchEvent& e) {
  if (e.phase == "began") {
    slide_.cancel();
    handle_slide_.cancel();
    input::set_focus(handle, e.id);
    focus_ = true;
    // Keeps the distance between finger and root, so the panel does not jump when grabbed: grabbed
    // at 470 with the root at 480, a move to 400 puts the root at 410.
    grab_dx_ = e.x - root->x;
  } else if (e.phase == "moved" && focus_) {
    // std::clamp needs its lower bound not above the upper one, so the frame must be at least 10
    // wide.
    root->x = std::clamp(e.x - grab_dx_, open_x(), closed_x());
  } else if ((e.phase == "ended" || e.phase == "cancelled") && focus_) {
    input::set_focus(nullptr, e.id);
    focus_ = false;
    switch (handle_release(e.xStart - e.x)) {
      case HandleRelease::Open: show(true); break;
      case HandleRelease::Close: show(false); break;
      case HandleRelease::Toggle: show(!shown); break;
      case HandleRelease::Back: show(shown); break;
    }
  }
  return true;
}

void Panel::add_buttons(const std::vector<Entry>& entries) {
  // The buttons sit inside this scroll view, so a strong reference in their callbacks would form
  // an ownership cycle.
  std::weak_ptr<scroll_view::ScrollView> view = scroll;
  for (const Slot& slot : layout(entries)) {
    const Entry& e = entries[slot.entry];
    auto b = std::make_shared<Button>(100, 14, 7, 10, options.colors);
    b->name = options.name + "_button_" + e.name;
    // Slots give the left top corner while buttons are placed by their centre, hence half of 100
    // and half of 14.
    b->x = slot.x + 50;
    b->y = slot.y + 7;
    // A platform stand-in: the wider DejaVu Sans Bold draws the system bold face, so long labels shrink to fit.
    b->fit_width = 95;
    // fit_width has to be set before this call, which is where it is applied.
    b->set_label(e.label);
    auto cb = e.callback;
    b->on_release = [cb, print = options.debug](Button& pressed) {
      if (cb) cb(pressed);
      else if (print) print(pressed.label());
    };
    b->hand_over = [view](const display::TouchEvent& ev) {
      auto v = view.lock();
      return v && v->hand_over(ev);
    };
    display::adopt(scroll->content.get(), b);
    // Entry names should be unique: a repeated name replaces the earlier button in the map, though
    // both stay in the scroll view.
    buttons[e.name] = b;
  }
}

ButtonPtr Panel::button(const std::string& entry) const {
  auto it = buttons.find(entry);
  return it == buttons.end() ? nullptr : it->second;
}

void Panel::set_handle_visible(bool on) {
  handle->alpha = logo->alpha = on ? 1.f : 0.f;
}

bool Panel::handle_visible() const { return handle->alpha > 0; }

// Leaves x alone, so an open panel stays open, and reads the screen's edges afresh for y.
void Panel::raise() {
  root->y = utils::screen_edges().cy;
  root->to_front();
}

}  // namespace cf_slide_panel
