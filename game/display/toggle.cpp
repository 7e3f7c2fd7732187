/*
 * Builds a two-faced switch and, apart from it, a short ripple effect. create() makes both faces,
 * lays them on the same anchor and hooks up one touch listener; afterwards a touch or setState()
 * changes `state`, show_state() shows the matching face, and the callback runs last, so it sees
 * the new state. The ripple shares nothing with the switch: its circles go on the stage root and
 * remove themselves once faded.
 */
#include "game/display/toggle.hpp"

#include "game/display/host.hpp"
#include "platform/anim/anim.hpp"
#include "platform/display/stage.hpp"
#include "platform/log/log.hpp"

namespace toggle {
namespace {

using namespace platform::display;

// Only false and the exact string "false" mean off; null, 0 and "False" all mean on.
bool on_by_rule(const nlohmann::json& s) {
  if (s.is_boolean()) return s.get<bool>();
  if (s.is_string()) return s.get<std::string>() != "false";
  return true;
}

// The start of the name sets y and its end sets x: "TopLeft" gives 0, 0 and "CenterRight" gives 1,
// 0.5. Unknown names stay centred.
Vec2 anchor_of(const std::string& point) {
  float x = 0.5f, y = 0.5f;
  if (point.rfind("Top", 0) == 0) y = 0;
  if (point.rfind("Bottom", 0) == 0) y = 1;
  // The length test keeps size() - 4 from wrapping round on a short name, which would make
  // compare() throw.
  if (point.size() >= 4 && point.compare(point.size() - 4, 4, "Left") == 0) x = 0;
  if (point.size() >= 5 && point.compare(point.size() - 5, 5, "Right") == 0) x = 1;
  return {x, y};
}

// An image size wins over text, but only with both width and height; one alone is ignored.
NodePtr face(const std::string& image, std::optional<float> w, std::optional<float> h,
             const std::optional<std::string>& text, const Params& p, std::array<float, 3> colour) {
  if (w && h) return new_image(nullptr, image, *w, *h);
  if (text) {
    auto t = new_text(nullptr, *text, 0, 0, p.font, p.textSize);
    t->tint = {colour[0], colour[1], colour[2], 1};
    return t;
  }
  return new_image(nullptr, image);
}

}  // namespace

NodePtr Toggle::onFace() const { return on_; }
NodePtr Toggle::offFace() const { return off_; }
NodePtr Toggle::touch_target() const { return hit_ ? hit_ : std::const_pointer_cast<Node>(shared_from_this()); }

void Toggle::show_state() {
  if (on_) on_->isVisible = state;
  if (off_) off_->isVisible = !state;
}

// The switch flips as the finger goes down; later phases are taken without effect. When disabled
// it returns false and changes nothing.
bool Toggle::touch(const TouchEvent& e) {
  if (!enabled_) return false;
  if (e.phase == "began") {
    state = !state;
    show_state();
    if (callback) callback(*this);
  }
  return true;
}

// With `fire` the callback runs even if the state stays the same.
void Toggle::setState(const nlohmann::json& s, bool fire) {
  state = on_by_rule(s);
  show_state();
  if (fire && callback) callback(*this);
}

// Only a JSON true enables; 1, "true" and null disable.
void Toggle::setEnabled(const nlohmann::json& flag) { enabled_ = flag.is_boolean() && flag.get<bool>(); }

std::shared_ptr<Toggle> create(const std::optional<Params>& params) {
  if (!params) {
    display_host::report_error("You must supply parameters to make a new Toggle", "");
    return nullptr;
  }
  const Params& p = *params;
  auto t = std::make_shared<Toggle>();
  adopt(nullptr, t);
  std::array<float, 3> on_colour = p.textColorOn.value_or(std::array<float, 3>{1, 1, 1});
  std::array<float, 3> off_colour = p.textColorOff.value_or(on_colour);
  t->on_ = face(p.on, p.onWidth, p.onHeight, p.onText, p, on_colour);
  t->off_ = face(p.off, p.offWidth, p.offHeight, p.offText, p, off_colour);
  Vec2 a = anchor_of(p.referencePoint);
  for (auto& f : {t->on_, t->off_}) {
    f->anchorX = a.x;
    f->anchorY = a.y;
    t->insert(f);
  }
  // Same test as in face(): true only when the on face really is text.
  bool text_on = !(p.onWidth && p.onHeight) && p.onText.has_value();
  if (text_on) {
    auto hit = new_group(t.get());
    hit->anchorChildren = true;
    hit->anchorX = a.x;
    hit->anchorY = a.y;
    // One rectangle per face, so the touch area stays the same in both states; a text of 80 x 20
    // gets 100 x 12.
    for (auto& f : {t->on_, t->off_}) {
      auto r = new_rect(hit.get(), f->x, f->y, 1.25f * f->width(), 0.6f * f->height());
      r->isVisible = false;
      r->isHitTestable = true;
    }
    hit->y += 0.2f * hit->height();
    t->hit_ = hit;
  }
  t->callback = p.callback;
  // Set directly and not through setState(), so creation never fires the callback.
  t->state = on_by_rule(p.state);
  t->show_state();
  // The toggle owns the listener through its node tree, so a strong pointer here would keep it
  // alive for good.
  std::weak_ptr<Toggle> weak = t;
  t->touch_target()->add_touch_listener([weak](const TouchEvent& e) {
    auto self = weak.lock();
    return self ? self->touch(e) : false;
  });
  return t;
}

}  // namespace toggle

namespace touch_module {

using namespace platform::display;
namespace anim = platform::anim;

namespace {
void fade_out(const NodePtr& n, double ms, double scale) {
  anim::TransitionParams p;
  p.time = ms;
  p.props = {{"xScale", scale}, {"yScale", scale}, {"alpha", 0}};
  p.on_complete = [](const std::shared_ptr<anim::Animatable>& t) {
    if (auto* node = dynamic_cast<Node*>(t.get())) node->remove_self();
  };
  anim::transitions().to(n, std::move(p));
}
}  // namespace

// Each missing coordinate falls back to the middle of the content on its own. For size 40 the dot
// grows to radius 20.
void start(std::optional<float> x, std::optional<float> y, float size, std::array<float, 3> colour) {
  const auto& m = stage().metrics();
  float cx = x.value_or(m.contentWidth / 2), cy = y.value_or(m.contentHeight / 2);
  Color c{colour[0], colour[1], colour[2], 1};
  auto dot = new_circle(&stage().root(), cx, cy, size / 2);
  dot->name = "ripple_dot";
  dot->fill = Paint::solid(c);
  dot->xScale = dot->yScale = 0.3f;
  fade_out(dot, 550, 1);
  for (int n = 1; n <= 2; ++n) {
    anim::timers().perform_with_delay(n == 1 ? 0 : 50, [=](anim::TimerEvent&) {
      auto ring = new_circle(&stage().root(), cx, cy, size);
      ring->name = "ripple_ring_" + std::to_string(n);
      ring->fill = Paint::none();
      ring->strokeWidth = 5;
      ring->strokeColor = c;
      ring->xScale = ring->yScale = 0.3f;
      // The first ring ends at full scale and the second, 50 ms later, at 0.65: radius 40 and 26
      // for size 40.
      fade_out(ring, 300, 1 - 0.35 * (n - 1));
    });
  }
}

}  // namespace touch_module
