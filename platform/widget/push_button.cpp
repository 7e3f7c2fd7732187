/*
 * Turns touches on a group of child nodes into one release call. A touch that begins takes the
 * finger's focus, later phases act only while that focus is held, and the look follows by
 * switching the children named "default" and "over". Builders must give the children those names
 * and own the button through a shared_ptr, which touch() needs for shared_from_this().
 */
#include "platform/widget/push_button.hpp"

#include "platform/display/shapes.hpp"
#include "platform/input/touch.hpp"

namespace platform::widget {

bool is_within_bounds(const display::Node& node, float x, float y) {
  const display::Bounds b = node.content_bounds();
  // Inverted bounds mean there is nothing to measure; without this a release on such a button
  // would never count as inside.
  if (b.xMax < b.xMin || b.yMax < b.yMin) return true;
  return x >= b.xMin && x <= b.xMax && y >= b.yMin && y <= b.yMax;
}

void PushButton::set_enabled(bool on) {
  enabled_ = on;
  // Disabling in mid-press gives up the focus and the pressed look here, since touch() ignores the
  // later phases.
  if (!on && focused_) {
    input::set_focus(nullptr);
    focused_ = false;
    set_pressed(false);
  }
}

void PushButton::set_pressed(bool p) {
  pressed_ = p;
  for (const auto& c : children()) {
    if (c->name == "default") c->isVisible = !p;
    else if (c->name == "over") c->isVisible = p;
  }
}

Json PushButton::target() const {
  Json t = fields.is_object() ? fields : Json::object();
  // `t` is a copy, so `fields` keeps what the owner wrote.
  if (!t.contains("name") || !t["name"].is_string()) t["name"] = name;
  return t;
}

bool PushButton::press(const Json& record) {
  if (!on_release) return false;
  return on_release(Json{{"target", record}}, nullptr);
}

bool PushButton::touch(const display::TouchEvent& e) {
  if (!enabled_) return false;
  auto self = shared_from_this();
  if (e.phase == "began") {
    input::set_focus(self, e.id);
    focused_ = true;
    set_pressed(true);
  } else if (focused_ && e.phase == "moved") {
    set_pressed(is_within_bounds(*this, e.x, e.y));
  } else if (focused_ && (e.phase == "ended" || e.phase == "cancelled")) {
    // Focus and look are reset before the listener runs, so it finds the button at rest;
    // "cancelled" resets them too but calls nothing.
    input::set_focus(nullptr, e.id);
    focused_ = false;
    set_pressed(false);
    if (e.phase == "ended" && is_within_bounds(*this, e.x, e.y) && on_release) on_release(Json{{"target", target()}}, self);
  }
  // The touch counts as taken even when the release fell outside or no focus was held.
  return true;
}

namespace {

// Hands the button its touches and puts it under `parent`.
PushButtonPtr finish(const PushButtonPtr& b, display::Node* parent) {
  // A strong pointer here would form a cycle from button to listener and back.
  std::weak_ptr<PushButton> weak = b;
  b->add_touch_listener([weak](const display::TouchEvent& e) {
    auto s = weak.lock();
    return s ? s->touch(e) : false;
  });
  if (parent) parent->insert(b);
  return b;
}

}  // namespace

PushButtonPtr new_push_button(display::Node* parent, const std::string& normal, const std::string& pressed, float w,
                              float h) {
  auto b = std::make_shared<PushButton>();
  auto n = display::new_image(b.get(), normal, w, h);
  n->name = "default";
  auto p = display::new_image(b.get(), pressed, w, h);
  p->name = "over";
  p->isVisible = false;
  return finish(b, parent);
}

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
  return finish(b, parent);
}

}  // namespace platform::widget
