// The hall's potion desk: a table with a flask over a ring of flickering
// flames and rising smoke. A touch anywhere on it opens the brewing scene.
#include <cmath>

#include "game/effects/lib_particles.hpp"
#include "game/hospital/potion.hpp"
#include "game/hospital/potion_parts.hpp"
#include "game/hospital/reception_room.hpp"
#include "platform/scene/scene.hpp"

namespace hospital_potions {

namespace pd = platform::display;

namespace {

constexpr float kRingX = 17.5f, kRingY = -73, kRingScale = 0.45f;

class PotionDesk : public hospital_reception::Prop {
 public:
  int fire_count = 16;
  bool touch(const TouchEvent& e) {
    if (e.phase != "began") return true;
    const auto local = content_to_local(e.x, e.y);
    // The flask's middle: its x, and its bottom edge less half its height.
    const bool on_flask = std::hypot(local.x - 9, local.y + 92) < 30;
    play(on_flask ? "bottle_tray_touch" : "button_sound", {.volume = 1.0});
    platform::scene::goto_scene("hospital_potions");
    return true;
  }
  void create_fire() {
    if (layers && layers->count("back")) create_flame_ring(*this, (*layers)["back"].get(), kRingX, kRingY, kRingScale, fire_count);
  }
  void start_fire() {
    light_flame_ring(*this, true, fire_count);
    if (!layers) return;
    auto particles = (*layers)["particles"];
    particles->x = 17;
    particles->y = -110;
    particles->xScale = particles->yScale = 0.4f;
    lib_particles::particle_params p;
    p.play = true;
    p.group = particles;
    p.x = 0;
    p.y = 0;
    lib_particles::potion_smoke(p);
  }
};

}  // namespace

std::shared_ptr<hospital_reception::Prop> new_potion_desk(float x, float y, Node* group) {
  auto d = std::make_shared<PotionDesk>();
  d->name = "potion_desk";
  d->fields["idx"] = "potion_desk";
  for (const char* l : {"back", "middle", "particles", "front"}) d->add_layer(l);
  auto back = (*d->layers)["back"], middle = (*d->layers)["middle"], front = (*d->layers)["front"];
  const std::string hall = hospital_reception::kFolder;
  auto table = pd::new_image(back.get(), hall + "potion_table.png", 138, 81);
  table->anchorY = 1;
  table->name = "potion_desk_table";
  (*d->items)["table"] = table;
  d->create_fire();
  auto flask_back = pd::new_image(middle.get(), hall + "potion_back.png", 69, 60);
  flask_back->anchorY = 1;
  flask_back->x = 9;
  flask_back->y = -62;
  (*d->items)["potion_back"] = flask_back;
  auto flask_front = pd::new_image(front.get(), hall + "potion_front.png", 69, 60);
  flask_front->anchorY = 1;
  flask_front->x = 9;
  flask_front->y = -62;
  (*d->items)["potion_front"] = flask_front;
  auto logo = pd::new_image(front.get(), hall + "potion_logo.png", 18, 16);
  logo->x = 18;
  logo->y = -88;
  (*d->items)["potion_logo"] = logo;
  d->start_fire();
  // Mended: the brewing scene's pot plays the same named smoke; the desk destroys it only while it is its own.
  lib_object::extend_on_destroy(*d, [](DisplayObject& o) { destroy_smoke_inside(o); });
  std::weak_ptr<PotionDesk> w = d;
  d->add_touch_listener([w](const TouchEvent& e) {
    auto self = w.lock();
    return self ? self->touch(e) : false;
  });
  hospital_reception::place(d, x, y, group);
  return d;
}

}  // namespace hospital_potions
