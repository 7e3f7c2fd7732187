// Pictures of foods beyond a single image: a food composed from its
// `object_def`, with per-mode fields, and the glow behind special foods.
#include "game/home/inventory/home_lib_inventory.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/display/shapes.hpp"

namespace home_lib_inventory {

namespace {
namespace pd = platform::display;
using platform::anim::TransitionParams;
}  // namespace

lib_object::ObjectPtr new_food_object(const Json& definition, const FoodObjectParams& p) {
  auto o = lib_object::new_object();
  o->fields["mode"] = p.mode;
  if (!definition.is_object()) {
    debug("ERROR: new_food_object - no data");
    return o;
  }
  const Json od = definition.value("object_def", Json::object());
  if (od.is_object()) {
    if (od.contains("images_def")) o->load_def(od["images_def"]);
    const Json mp = od.value("mode_params", Json::object());
    if (mp.is_object() && mp.contains(p.mode) && mp[p.mode].is_object())
      for (auto& [k, v] : mp[p.mode].items()) o->fields[k] = v;
  }
  o->x = p.x;
  o->y = p.y;
  if (p.group) p.group->insert(o);
  return o;
}

lib_object::ObjectPtr new_food_glow(const Json& def, Node* group) {
  const Json d = def.is_object() ? def : Json::object();
  auto o = lib_object::new_object();
  auto layer = o->add_layer("glow");
  auto img = pd::new_image(layer.get(), "images/shop/food/food_glow.png", 75, 75);
  img->blend = pd::BlendMode::Add;
  img->alpha = 0.35f;
  img->y = d.value("y", 0.0f);
  img->xScale = img->yScale = 1.2f * d.value("scale", 1.0f);
  (*o->items)["glow"] = img;
  TransitionParams fade;
  fade.time = 1000;
  fade.iterations = 0;
  fade.easing = "continuousLoop";
  fade.props = {{"alpha", 0.28}};
  o->add_transition("glow_fade", img, std::move(fade));
  TransitionParams turn;
  turn.time = 15000;
  turn.iterations = 0;
  turn.props = {{"rotation", 360}};
  o->add_transition("glow_rotate", img, std::move(turn));
  if (group) group->insert(o);
  return o;
}

}  // namespace home_lib_inventory
