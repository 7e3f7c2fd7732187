// A painting on the wall that the player pushes round its nail; it swings
// back to hanging straight.
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/state/home_lib_inventory_def.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"
#include "game/kit/kit.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/input/touch.hpp"

namespace home_lib_inventory {

namespace {
using kit::play;
constexpr float kPi = 3.14159265358979f;
}  // namespace

std::shared_ptr<Painting> new_painting(PaintingParams params) {
  auto p = std::make_shared<Painting>();
  p->def_name = params.def_name;
  p->def = home_lib_inventory_def::catalog(params.def_name);
  p->name = "painting";
  Node* group = params.group;
  params.group = nullptr;
  p->options = std::move(params);
  p->set(p->options.id);
  if (p->options.x) p->x = *p->options.x;
  if (group) group->insert(p);
  p->listen_touch(p);
  return p;
}

void Painting::set(const Json& want) {
  const Json* v = variant_for(want, "painting");
  enabled = false;
  destroy_item("painting");
  if (!v) return;
  is_selfie = v->value("is_selfie", false);
  const float d = v->value("y_offset", 0.0f);
  NodePtr pic;
  if (is_selfie) {
    auto photo = new_selfie_photo();
    insert(photo);
    pic = photo;
  } else {
    pic = new_def_image(*v, this);
  }
  if (pic) {
    pic->name = "painting";
    pic->x = 0;
    pic->y = d;
    (*items)["painting"] = pic;
  }
  y = options.y - d;
  enabled = true;
}

bool Painting::touch(const TouchEvent& e) {
  if (!enabled) return false;
  auto nail = parent() ? parent()->local_to_content(x, y) : platform::display::Vec2{x, y};
  auto angle = [&] {
    float a = std::atan2(e.y - nail.y, e.x - nail.x) * 180 / kPi;
    return a < 0 ? a + 360 : a;
  };
  if (e.phase == "began") {
    cancel_transition("slide_back");
    platform::input::set_focus(shared_from_this(), e.id);
    focused_ = true;
    sounded_ = false;
    angle_ = angle();
  } else if (focused_ && e.phase == "moved") {
    const float a = angle();
    float r = std::fmod(rotation + a - angle_, 360.0f);
    if (r < 0) r += 360;
    if (r > 180 && r < 335) r = 335;
    else if (r > 25 && r < 180) r = 25;
    // Mended: a finger crossing straight over the nail turns it by exactly 180, which neither limit
    // caught, so the picture hung upside down; it stops at the limit of the side it was turned to.
    else if (r == 180) r = rotation < 180 ? 25 : 335;
    rotation = r;
    angle_ = a;
    if (!sounded_ && ((r > 0.5f && r < 180) || (r > 180 && r < 359.5f))) {
      sounded_ = true;
      play("picture_move");
    }
  } else if (focused_ && (e.phase == "ended" || e.phase == "cancelled")) {
    platform::input::set_focus(nullptr, e.id);
    focused_ = false;
    if (sounded_) play("picture_release");
    const float t = rotation > 180 ? 360.0f : 0.0f;
    const bool straight = rotation == 0 || rotation == 360;
    platform::anim::TransitionParams back;
    back.time = 2500;
    back.easing = "outElastic";
    back.props = {{"rotation", t}};
    add_transition("slide_back", shared_from_this(), back);
    if (options.callback) options.callback(t);
    // A platform stand-in: the event bus carries JSON, so the painting travels by name and slot key.
    if (!straight)
      platform::input::bus().dispatch("nosing", {{"target", "painting"}, {"item", fields.value("idx", name)}});
  }
  return true;
}

}  // namespace home_lib_inventory
