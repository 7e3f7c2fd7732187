// The small wheel of fortune on two legs on the living-room floor: it
// draws, spins, falls apart and reports taps; the living room decides what
// a tap means.
#include "game/audio/sounds.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"

namespace home_lib_inventory {

namespace {
// Builds the toy as a group of four images kept by key in `items`, then moves those images with
// named transitions. A touch counts only while the toy is enabled and whole, and a tap plays its
// sound before the creator's callback runs. spin and break_apart share the "spin" slot, so falling
// apart takes over from a running spin. It also sets `broken`, which shuts out later taps.
constexpr const char* kWheelFolder = "images/wheel/";
}

std::shared_ptr<WofToy> new_wof_toy(WofToyParams p) {
  auto toy = std::make_shared<WofToy>();
  toy->name = "wof_toy";
  toy->enabled = true;
  struct Part {
    const char* key;
    const char* file;
    float w, h, x, y, ax, ay;
  };
  // Array order is insertion order, which puts the wheel between the two legs. An anchor of 0.95
  // on a 44-high leg lies 41.8 from its top, so a falling leg turns about a point near its foot.
  const Part parts[] = {{"shadow", "wf_small_shadow.png", 51, 5, 0, 0, 0.5f, 0.5f},
                        {"leg_back", "wf_small_leg_back.png", 19, 44, -7, 0, 0.5f, 0.95f},
                        {"wheel", "wf_small_circle.png", 51, 51, 0, -39, 0.5f, 0.5f},
                        {"leg_front", "wf_small_leg_front.png", 19, 44, 7, 0, 0.5f, 0.95f}};
  for (const auto& part : parts) {
    auto img = platform::display::new_image(toy.get(), std::string(kWheelFolder) + part.file, part.w, part.h);
    img->name = part.key;
    img->anchorX = part.ax;
    img->anchorY = part.ay;
    img->x = part.x;
    img->y = part.y;
    (*toy->items)[part.key] = img;
  }
  if (p.x) toy->x = *p.x;
  if (p.y) toy->y = *p.y;
  if (p.group) p.group->insert(toy);
  p.group = nullptr;
  if (p.callback) {
    // The toy holds this listener, so a strong pointer captured here would keep the toy alive for
    // good.
    std::weak_ptr<WofToy> weak = toy;
    toy->add_touch_listener([weak](const TouchEvent& e) {
      auto t = weak.lock();
      return t ? t->touch(e) : false;
    });
  }
  toy->options = std::move(p);
  return toy;
}

bool WofToy::touch(const TouchEvent& e) {
  if (!enabled || broken) return false;
  if (e.phase == "began") {
    if (auto* m = sounds::manager()) m->play_sound("wof_touch");
    if (options.callback) options.callback();
  }
  return true;
}

void WofToy::spin(bool flag, std::function<void()> on_done) {
  cancel_transition("spin");
  if (!flag) {
    if (on_done) on_done();
    return;
  }
  auto wheel = item_of("wheel");
  if (!wheel) return;
  platform::anim::TransitionParams t;
  t.time = 1500;
  t.easing = "outSine";
  // Relative to the present angle: from 90 the wheel runs to 810, two full turns, and ends looking
  // as it began.
  t.props = {{"rotation", wheel->rotation + 720}};
  t.on_complete = [on_done](const std::shared_ptr<platform::anim::Animatable>&) {
    if (on_done) on_done();
  };
  add_transition("spin", wheel, t);
}

void WofToy::break_apart(std::function<void()> on_done) {
  broken = true;
  for (const char* n : {"spin", "roll_x", "roll_y", "leg_back", "leg_front"}) cancel_transition(n);
  auto wheel = item_of("wheel");
  if (!wheel) return;
  platform::anim::TransitionParams spin;
  spin.time = 1000;
  spin.props = {{"rotation", wheel->rotation + 720}};
  spin.on_complete = [on_done](const std::shared_ptr<platform::anim::Animatable>&) {
    if (on_done) on_done();
  };
  add_transition("spin", wheel, spin);
  const auto& m = platform::display::stage().metrics();
  // The point 50 past the screen's right edge, turned into the toy's own frame because the wheel's
  // x is local.
  const float off = content_to_local(m.contentWidth - m.screenOriginX + 50, 0).x;
  platform::anim::TransitionParams rx;
  rx.time = 1000;
  rx.props = {{"x", off}};
  add_transition("roll_x", wheel, rx);
  platform::anim::TransitionParams ry;
  ry.time = 1000;
  ry.easing = "outBounce";
  // Half of the 51-high wheel, less 2: the wheel drops from -39 to -23.5, so its rim ends 2 below
  // the toy's zero line.
  ry.props = {{"y", -(51 * 0.5) + 2}};
  add_transition("roll_y", wheel, ry);
  for (auto [key, angle] : {std::pair<const char*, float>{"leg_back", 80}, {"leg_front", -80}}) {
    platform::anim::TransitionParams l;
    l.time = 1000;
    l.easing = "outBounce";
    l.props = {{"rotation", angle}};
    if (auto leg = item_of(key)) add_transition(key, leg, l);
  }
}

}  // namespace home_lib_inventory
