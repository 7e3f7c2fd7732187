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

void start_shine(lib_object::DisplayObject& owner, const NodePtr& shine) {
  shine->isVisible = true;
  shine->xScale = shine->yScale = 0.01f;
  std::weak_ptr<display::Node> ws = shine;
  auto* o = &owner;
  std::weak_ptr<display::Node> wo = owner.shared_from_this();
  auto grow = [o, wo, ws](double scale, double ms, std::function<void()> then) {
    anim::TransitionParams p;
    p.time = ms;
    p.props = {{"xScale", scale}, {"yScale", scale}};
    if (then) p.on_complete = [then](const auto&) { then(); };
    if (wo.lock())
      if (auto s = ws.lock()) o->add_transition("shine_bounce", s, p);
  };
  grow(1.1, 800, [grow] { grow(0.95, 550, [grow] { grow(1, 500, {}); }); });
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
  r->isHitTestable = true;
  std::weak_ptr<display::Node> wr = r;
  r->add_touch_listener([wr, on_touch](const display::TouchEvent& e) {
    if (e.phase != "began") return true;
    auto n = wr.lock();
    if (!n || n->fields.value("used", false)) return true;
    n->fields["used"] = true;
    n->remove_self();
    if (on_touch) on_touch();
    return true;
  });
  if (owner.items) (*owner.items)[key] = r;
}

}  // namespace puzzle_effects
