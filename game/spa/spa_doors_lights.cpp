// The reception's doors (a leaf that swings open onto the lit room behind)
// and its switchable light glows.
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/display/utils_screen.hpp"
#include "game/spa/spa_common.hpp"
#include "game/spa/spa_reception_objects.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"

namespace spa_reception {

namespace pd = platform::display;
using spa_common::image;
using spa_common::play;
using spa_common::weak_of;

// Time grows with the logarithm of the distance, so ten times the way costs only about 115 ms
// more: 50 units give 50 ln 100, about 230 ms, and 500 give about 345. At 0.5 the formula reaches
// ln 1 = 0 and below that it would turn negative, hence the cut-off.
double park_glide_time(double distance) {
  if (distance <= 0.5) return 0;
  return 50 * std::log(2 * distance);
}

const Json* reception_doors_def(const std::string& kind) {
  // Built on the first call and kept from then on, so the pointer handed out stays valid. An
  // unknown kind gives nullptr.
  static const Json table = [] {
    Json t = Json::object();
    const std::pair<const char*, const char*> kinds[] = {
        {"bath", "spa_door_bath"}, {"face", "spa_door_face"}, {"dentist", "spa_door_oral"}};
    for (auto [k, sound] : kinds) {
      const std::string kk = k;
      t[kk] = {{"closed", {{"image", "door_closed.png"}, {"width", 81}, {"height", 131}, {"anchor_y", 1}, {"x", 1}, {"y", 18}}},
               {"opened", {{"image", "door_opened.png"}, {"width", 41}, {"height", 131}, {"anchor_y", 1}, {"x", 22}, {"y", 18.5}}},
               {"inside", {{"image", "door_inside_" + kk + ".png"}, {"width", 100}, {"height", 120}, {"anchor_y", 1}, {"x", 0}, {"y", 0}}},
               {"shine", {{"image", "door_shine.png"}, {"width", 104}, {"height", 51}, {"anchor_y", 0}, {"x", 0}, {"y", 0}}},
               {"sign_closed", {{"image", "sign_" + kk + ".png"}, {"width", 41}, {"height", 39}, {"x", 0}, {"y", -70}}},
               {"sign_opened", {{"image", "sign_" + kk + "_door.png"}, {"width", 20}, {"height", 33}, {"x", 27}, {"y", -70}}},
               {"sound", sound}};
    }
    return t;
  }();
  auto it = table.find(kind);
  return it == table.end() ? nullptr : &*it;
}

namespace {
// The image, width and height must be in the definition. A missing anchor_y means the middle and a
// missing x or y means 0, which is why the signs can leave their anchor out.
NodePtr def_image(Node* parent, const Json& d) {
  auto img = image(parent, std::string(kDir) + d["image"].get<std::string>(), d["width"].get<float>(),
                   d["height"].get<float>(), 0.5f, d.value("anchor_y", 0.5f));
  img->x = d.value("x", 0.0f);
  img->y = d.value("y", 0.0f);
  return img;
}
}  // namespace

std::shared_ptr<SpaDoor> new_spa_door(DoorParams p) {
  const Json* def = reception_doors_def(p.kind);
  if (!def) {
    platform::log::debug("spa", "no door of kind " + p.kind);
    return nullptr;
  }
  auto d = std::make_shared<SpaDoor>();
  d->name = "door_" + p.kind;
  d->sound = (*def)["sound"];
  for (const char* l : {"inside", "opened_back", "character", "closed", "opened"}) d->add_layer(l);
  auto inside = def_image((*d->layers)["inside"].get(), (*def)["inside"]);
  inside->name = "door_inside_" + p.kind;
  (*d->items)["inside"] = inside;
  (*d->items)["shine"] = def_image((*d->layers)["opened_back"].get(), (*def)["shine"]);
  (*d->items)["closed"] = def_image((*d->layers)["closed"].get(), (*def)["closed"]);
  (*d->items)["sign_closed"] = def_image((*d->layers)["closed"].get(), (*def)["sign_closed"]);
  (*d->items)["sign_closed"]->name = "sign_" + p.kind;
  (*d->items)["opened"] = def_image((*d->layers)["opened"].get(), (*def)["opened"]);
  (*d->items)["sign_opened"] = def_image((*d->layers)["opened"].get(), (*def)["sign_opened"]);
  // Set on the character layer alone, so the leaf and the signs are not cut by it.
  utils::set_thumb_mask((*d->layers)["character"], std::string(kDir) + "door_mask",
                               {.offset_x = -14, .offset_y = -45});
  d->x = p.x;
  d->y = p.y;
  if (p.group) p.group->insert(d);
  p.group = nullptr;
  d->params_ = p;
  // Starts shut, with neither hook nor sound. It reaches the layers by name, so they must all
  // exist by now.
  d->open(false, true, true);
  d->enable(true);
  auto weak = weak_of(*d);
  // The listener sits on the room picture, whose layer open() never hides, so it is there in both
  // states. The door is captured weakly, because a strong reference stored on its own child would
  // keep both alive. Only "began" toggles; the other phases are just taken.
  inside->add_touch_listener([weak](const TouchEvent& e) {
    auto s = weak.lock();
    if (!s || !s->enabled) return false;
    if (e.phase == "began") s->open(!s->opened);
    return true;
  });
  return d;
}

void SpaDoor::open(bool on, bool no_hook, bool silent) {
  // State and pictures change before the hook runs, so on_open finds the door already in its new
  // state.
  opened = on;
  for (const char* l : {"opened_back", "character", "opened"}) (*layers)[l]->isVisible = on;
  (*layers)["closed"]->isVisible = !on;
  if (!silent) play(on ? sound : "door_close");
  if (!no_hook && on_open) on_open(*this, on);
}

std::shared_ptr<SpaLight> new_spa_light(LightParams p) {
  auto l = std::make_shared<SpaLight>();
  l->name = "spa_light";
  auto layer = l->add_layer("light");
  auto glow = image(layer.get(), std::string(kDir) + "lamp_shine_overlay.png", 56, 56);
  glow->alpha = 0.5f;
  glow->blend = pd::BlendMode::Add;
  // A light that is off still takes the touch that switches it on.
  glow->isHitTestable = true;
  (*l->items)["glow"] = glow;
  l->x = p.x;
  l->y = p.y;
  if (p.group) p.group->insert(l);
  p.group = nullptr;
  // The group was cleared just before, so the stored params keep no pointer to the parent.
  l->params_ = std::move(p);
  l->enable(true);
  auto weak = weak_of(*l);
  glow->add_touch_listener([weak](const TouchEvent& e) {
    auto s = weak.lock();
    if (!s || !s->enabled) return false;
    if (e.phase == "began") s->toggle();
    return true;
  });
  return l;
}

void SpaLight::toggle() {
  // Flipped first, so the event, the fade and the callback all speak of the new state. The fade
  // works on the layer and leaves the glow's own alpha of 0.5 alone, so a lit lamp shows at 1.0 *
  // 0.5.
  is_on = !is_on;
  if (type == "lamp" && is_on) platform::input::bus().dispatch("daily_challenge", {{"task", "lamp_touch"}});
  add_transition("switch", (*layers)["light"], spa_common::tween(100, {{"alpha", is_on ? 1.0 : 0.0}}, "outSine"));
  play("spa_bulb");
  if (params_.callback) params_.callback(is_on);
}

}  // namespace spa_reception
