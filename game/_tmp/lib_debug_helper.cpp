/*
 * Draws a box over an object's bounds, and builds a draggable horizontal ruler labelled with its
 * y. The ruler is assembled first and placed last; from then on a touch on its hidden strip
 * changes y, and update() brings the label into line with it.
 */
#include "game/core/utils_developer.hpp"
#include "game/_tmp/lib_debug_helper.hpp"

#include <algorithm>
#include <cstdio>

#include "game/display/utils_screen.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"

namespace lib_debug_helper {
namespace {

// The left and right safe-area inset, taken once.
float safe_inset() {
  static const float inset = static_cast<float>(utils::get_safe_offset(""));
  return inset;
}

}  // namespace

std::shared_ptr<display::Quad> display_bounds(const display::NodePtr& object, bool in_parent) {
  if (!object) return nullptr;
  const display::Bounds b = object->content_bounds();
  // An object without a parent falls back to the top level, where the content bounds are used
  // unconverted.
  display::Node* parent = in_parent ? object->parent() : nullptr;
  float x0 = b.xMin, y0 = b.yMin, x1 = b.xMax, y1 = b.yMax;
  if (parent) {
    const auto p0 = parent->content_to_local(x0, y0), p1 = parent->content_to_local(x1, y1);
    // A mirrored parent swaps the corners: at xScale -1, content 10 to 30 becomes -10 to -30.
    // Sorting them gives -30 to -10 and keeps the width positive.
    x0 = std::min(p0.x, p1.x);
    x1 = std::max(p0.x, p1.x);
    y0 = std::min(p0.y, p1.y);
    y1 = std::max(p0.y, p1.y);
  }
  auto box = display::new_rect(parent, (x0 + x1) / 2, (y0 + y1) / 2, x1 - x0, y1 - y0);
  box->name = "debug_bounds";
  box->fill = display::Paint::solid({1, 0, 0, 0.25f});
  box->strokeColor = {1, 0, 0, 1};
  box->strokeWidth = 1;
  return box;
}

void Ruler::update() {
  const auto e = utils::screen_edges();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", y);
  info->set_text(buf);
  info_s->set_text(buf);
  info_group->x = content_to_local(e.right - safe_inset(), 0).x;
  // Shifts the label to the inner side of the line. With edges at 0 and 400 and the centre at 200,
  // it sits 10 below the line at the top, level with it in the middle and 10 above it at the
  // bottom.
  info_group->y = (y - e.cy) * -20 / (e.bottom - e.top);
}

bool Ruler::touch(const display::TouchEvent& ev) {
  auto self = shared_from_this();
  if (ev.phase == "began") {
    // The focus keeps the drag coming once the finger has left the strip, which is only 10 high.
    platform::input::set_focus(items->at("touch"), ev.id);
    focus_ = true;
  } else if (ev.phase == "moved" && focus_) {
    const auto e = utils::screen_edges();
    y = std::clamp(ev.y, e.top, e.bottom);
    update();
  } else if (ev.phase == "ended" || ev.phase == "cancelled") {
    platform::input::set_focus(nullptr, ev.id);
    focus_ = false;
  }
  return true;
}

RulerPtr new_ruller(const RulerOptions& options) {
  const auto e = utils::screen_edges();
  auto r = std::make_shared<Ruler>();
  r->name = "ruller";
  display::adopt(nullptr, r);
  auto strip = display::new_rect(r.get(), 0, 0, e.w, 10);
  strip->isVisible = false;
  // An invisible object gets touches only when it is marked hit-testable.
  strip->isHitTestable = true;
  (*r->items)["touch"] = strip;
  std::weak_ptr<Ruler> weak = r;
  strip->add_touch_listener([weak](const display::TouchEvent& ev) {
    auto s = weak.lock();
    return s ? s->touch(ev) : true;
  });
  auto line = display::new_line(r.get(), -e.w / 2, 0, e.w / 2, 0);
  line->strokeColor = options.color.value_or(display::Color{1, 0, 0, 1});
  (*r->items)["line"] = line;
  r->info_group = r->add_group("info");
  // The shadow is made before the label so that it is drawn beneath it, one point right and down.
  r->info_s = display::new_text(r->info_group.get(), "", 1, 1, "DejaVuSans-Bold", 10);
  r->info_s->anchorX = 1;
  r->info_s->tint = options.color_shadow.value_or(display::Color{0, 0, 0, 0.5f});
  r->info = display::new_text(r->info_group.get(), "", 0, 0, "DejaVuSans-Bold", 10);
  r->info->anchorX = 1;
  r->info->tint = options.color_info.value_or(display::Color{1, 1, 0, 1});
  r->x = options.x.value_or(e.cx);
  r->y = options.y.value_or(e.cy);
  // Must come last: it reads y and writes to both texts and their group.
  r->update();
  return r;
}

}  // namespace lib_debug_helper
