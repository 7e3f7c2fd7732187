/*
 * Draws the shine behind a solved picture, the white camera flash, and the invisible catcher that
 * waits for the closing touch. The shine moves by named transitions of an owner object, the flash
 * by a tag that its caller can pause or cancel. Callbacks here hold the nodes weakly, so one that
 * outlives its node does nothing.
 */
#include "game/minigames/puzzle/puzzle_effects.hpp"

#include "game/minigames/ui_parts.hpp"
#include "platform/display/stage.hpp"

namespace puzzle_effects {

namespace display = platform::display;
namespace anim = platform::anim;
using display::NodePtr;

NodePtr new_shine(display::Node* parent, float x, float y) {
  auto g = display::new_group(parent);
  g->name = "shine";
  g->x = x;
  g->y = y;
  for (float rot : {0.f, 90.f}) {
    auto img = display::new_image(g.get(), "images/wheel/wf_bonus_shine.png", 406, 406);
    img->rotation = rot;
    img->alpha = 0.35f;
    img->blend = display::BlendMode::Add;
  }
  g->isVisible = false;
  return g;
}

namespace {
// One step of the shine's growth; the next starts when it ends.
void grow_step(lib_object::DisplayObject* owner, std::weak_ptr<display::Node> wo, std::weak_ptr<display::Node> ws,
               std::vector<std::pair<double, double>> steps, std::size_t k) {
  auto o = wo.lock();
  auto s = ws.lock();
  // Ends the chain after the last step or when a node is gone. wo and owner name the same object,
  // so the raw pointer is used only after this lock has shown it alive.
  if (!o || !s || k >= steps.size()) return;
  anim::TransitionParams p;
  p.props = {{"xScale", steps[k].first}, {"yScale", steps[k].first}};
  p.time = steps[k].second;
  p.on_complete = [owner, wo, ws, steps, k](const auto&) { grow_step(owner, wo, ws, steps, k + 1); };
  owner->add_transition("shine_bounce", s, p);
}
}  // namespace

void start_shine(lib_object::DisplayObject& owner, const NodePtr& shine, std::vector<std::pair<double, double>> bounce) {
  shine->isVisible = true;
  shine->xScale = shine->yScale = 0.01f;
  grow_step(&owner, owner.shared_from_this(), shine, std::move(bounce), 0);
  // A transition name of its own lets the spin run beside the growth; 360 degrees in 35000 ms is
  // about 10 degrees a second.
  anim::TransitionParams spin;
  spin.time = 35000;
  spin.iterations = 0;
  spin.props = {{"rotation", 360}};
  owner.add_transition("shine_spin", shine, spin);
}

void flash(const std::string& tag) {
  const auto& m = display::stage().metrics();
  auto f = display::new_rect(nullptr, m.contentWidth / 2, m.contentHeight / 2, m.actualContentWidth + 2,
                             m.actualContentHeight + 2);
  // puzzle::destroy finds the flash by this name to remove one cut short.
  f->name = "camera_flash";
  f->fill = display::Paint::solid({1, 1, 1, 1});
  f->alpha = 0.85f;
  std::weak_ptr<display::Node> wf = f;
  anim::TransitionParams p;
  p.time = 500;
  p.tag = tag;
  p.props = {{"alpha", 0}};
  p.on_complete = [wf](const auto&) {
    if (auto n = wf.lock()) n->remove_self();
  };
  anim::transitions().to(f, p);
  minigame_parts::sound("camera_flash");
}

void add_end_catcher(lib_object::DisplayObject& owner, const std::string& key, std::function<void()> on_touch) {
  const auto& m = display::stage().metrics();
  auto r = display::new_rect(nullptr, m.contentWidth / 2, m.contentHeight / 2, m.actualContentWidth, 360);
  r->name = key;
  r->isVisible = false;
  // The node is not drawn but still has to take touches, hence the explicit hit test.
  r->isHitTestable = true;
  std::weak_ptr<display::Node> wr = r;
  r->add_touch_listener([wr, on_touch](const display::TouchEvent& e) {
    if (e.phase != "began") return true;
    auto n = wr.lock();
    if (!n || n->fields.value("used", false)) return true;
    // Marked and removed before on_touch, so a second touch cannot fire it again; the local n
    // keeps the node alive while on_touch drops the entry in items.
    n->fields["used"] = true;
    n->remove_self();
    if (on_touch) on_touch();
    return true;
  });
  if (owner.items) (*owner.items)[key] = r;
}

}  // namespace puzzle_effects
