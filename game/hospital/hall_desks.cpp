// The reception desk with its computer, mouse, pen and potted flower, and
// the waiting table with its magazines and the disinfectant spray that the
// player carries over the pet.
#include <algorithm>

#include "game/character/lib_character.hpp"
#include "game/display/object_def.hpp"
#include "game/hospital/hall_props.hpp"
#include "game/state/state_env.hpp"
#include "game/state/stats_callbacks.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/particles/particles.hpp"

namespace hospital_reception {

namespace {

namespace pd = platform::display;
using platform::input::bus;

constexpr const char* kMagazinesSheet = "images.hospital.hospital_reception.magazines";

// Sends touches on one node to an object's touch method. The node may be the object itself or a
// child of it, so the object is held weakly; once it is gone the touch is reported as not handled.
template <class T>
void listen(const std::shared_ptr<T>& object, Node& on) {
  std::weak_ptr<T> weak = object;
  on.add_touch_listener([weak](const TouchEvent& e) {
    auto self = weak.lock();
    return self && self->touch(e);
  });
}

lib_character::CharacterPtr hall_pet() {
  auto room = current_room();
  return room ? room->pet() : nullptr;
}

void stats_action(const std::string& action) { bus().dispatch("stats_update", {{"action", action}}); }

}  // namespace

// --- reception desk -----------------------------------------------------------------------------------

bool DeskComputer::touch(const TouchEvent& e) {
  if (e.phase != "began") return true;
  is_on = !is_on;
  hall_sound(is_on ? "monitor_on" : "monitor_off");
  for (const char* key : {"light_back", "light_front"}) {
    cancel_transition(key);
    add_transition(key, items->at(key), hall_tween(250, {{"alpha", is_on ? 1 : 0}}, "outSine"));
  }
  return true;
}

// Picks the side opposite to where the mouse lies, so that each finished hop is at least 10 points
// long: from 0 it goes to between -12 and -10, and from -11 back to between 0 and 2.
std::pair<int, int> mouse_hop_range(float x) { return x >= 0 ? std::pair{-12, -10} : std::pair{0, 2}; }

bool DeskMouse::touch(const TouchEvent& e) {
  if (e.phase != "began") return true;
  hall_sound("desk_mouse_move");
  cancel_transition("move");
  // Only the inner layer moves, so hops stay relative to the spot the desk gave the mouse, and its
  // shadow goes along.
  auto layer = layers->at("mouse");
  const auto [lo, hi] = mouse_hop_range(layer->x);
  add_transition("move", layer,
                 hall_tween(250, {{"x", state_env::random_int(lo, hi)}, {"y", state_env::random_int(-3, 4)}}));
  return true;
}

bool DeskPen::touch(const TouchEvent& e) {
  if (e.phase == "began" && !is_busy) {
    is_busy = true;
    bounce();
  }
  return true;
}

void DeskPen::bounce() {
  hall_sound("desk_pencil_touch");
  std::weak_ptr<DeskPen> weak = std::static_pointer_cast<DeskPen>(shared_from_this());
  // Picture and shadow squash together under separate keys. The is_busy flag set by touch is
  // cleared when the squash ends, so taps in between are ignored.
  squash(*this, "scale", {items->at("pen"), items->at("shadow")}, [weak] {
    if (auto p = weak.lock()) p->is_busy = false;
  }, {"scale", "scale_shadow"});
}

// Returning false hands the tap on, and this happens only for a first touch outside the pot, with
// the pet in front and no bounce running. While a bounce runs, the tap is consumed before the pet
// is asked.
bool DeskFlower::touch(const TouchEvent& e, bool on_pot) {
  if (e.phase != "began" || is_busy) return true;
  auto pet = hall_pet();
  // The pet standing in front of the blossom takes the tap; the pot is always the flower's.
  if (pet && !on_pot && pet->touch_on_spine(e.x, e.y)) return false;
  is_busy = true;
  bounce();
  auto self = shared_from_this();
  lib_particles::hospital_flower_particles(particles_at(-10, -110, self));
  // The first burst spawns before the emitter moves to the second spot.
  platform::particles::step();
  lib_particles::hospital_flower_particles(particles_at(15, -120, self));
  // The action is reported only with a pet present and off the sofa; the bounce and the bursts
  // happen either way.
  if (pet && pet->current_state != "sofa") stats_action("touch_flower");
  return true;
}

void DeskFlower::bounce() {
  hall_sound("desk_flower_touch");
  std::weak_ptr<DeskFlower> weak = std::static_pointer_cast<DeskFlower>(shared_from_this());
  squash(*this, "scale", {items->at("flower"), items->at("shadow")}, [weak] {
    if (auto f = weak.lock()) f->is_busy = false;
  }, {"scale", "scale_shadow"});
}

std::shared_ptr<ReceptionDesk> new_reception_desk(float x, float y, Node* group) {
  auto d = std::make_shared<ReceptionDesk>();
  d->name = "reception_desk";
  (*d->items)["table"] = hall_image(d.get(), "table.png", 302, 125, 0, 0, 0.5f, 1);

  auto computer = std::make_shared<DeskComputer>();
  computer->name = "computer";
  (*computer->items)["light_back"] = hall_image(computer.get(), "computer_light_back.png", 107, 90);
  auto screen = hall_image(computer.get(), "computer.png", 82, 105);
  (*computer->items)["computer"] = screen;
  auto lit = hall_image(computer.get(), "computer_light_front.png", 30, 26, 10, -22);
  lit->alpha = 0;
  lit->name = "computer_light";
  (*computer->items)["light_front"] = lit;
  // The listener sits on the computer picture, 82 wide, and not on the whole object, so the back
  // glow, 107 wide, doesn't take taps beside it.
  listen(computer, *screen);

  auto mouse = std::make_shared<DeskMouse>();
  mouse->name = "mouse";
  auto ml = mouse->add_layer("mouse");
  (*mouse->items)["shadow"] = hall_shadow(ml.get(), "mouse_shadow.png", 33, 17, 0, 1.5f);
  (*mouse->items)["mouse"] = hall_image(ml.get(), "mouse.png", 30, 17);
  listen(mouse, *mouse);

  auto pen = std::make_shared<DeskPen>();
  pen->name = "pen";
  (*pen->items)["shadow"] = hall_shadow(pen.get(), "flower_shadow.png", 35, 20, 3, -8);
  (*pen->items)["pen"] = hall_image(pen.get(), "pen.png", 42, 65, 0, 0, 0.5f, 1);
  listen(pen, *pen);

  auto flower = std::make_shared<DeskFlower>();
  flower->name = "flower";
  (*flower->items)["shadow"] = hall_shadow(flower.get(), "flower_shadow.png", 35, 20, 1, -8);
  (*flower->items)["flower"] = hall_image(flower.get(), "flower.png", 74, 145, 0, 0, 0.5f, 1);
  auto pot = pd::new_rect(flower.get(), 1, -25, 45, 50);
  pot->name = "pot";
  // An invisible rectangle is normally skipped by hit testing; isHitTestable keeps it reachable so
  // the pot can be told from the blossom.
  pot->isVisible = false;
  pot->isHitTestable = true;
  (*flower->items)["touch"] = pot;
  std::weak_ptr<DeskFlower> wf = flower;
  // With on_pot true, touch can't return false, so a tap on the pot is kept for as long as the
  // flower lives.
  pot->add_touch_listener([wf](const TouchEvent& e) {
    auto f = wf.lock();
    return f && f->touch(e, true);
  });
  flower->add_touch_listener([wf](const TouchEvent& e) {
    auto f = wf.lock();
    return f && f->touch(e, false);
  });
  lib_object::extend_on_destroy(*flower, [](DisplayObject&) { stop_and_destroy(lib_particles::hospital_flower_particles); });

  const struct {
    std::shared_ptr<DisplayObject> node;
    const char* key;
    float x, y;
  } parts[] = {{computer, "computer", 39, -123}, {mouse, "mouse", -18, -91}, {pen, "pen", -130, -96.5f},
               {flower, "flower", 125, -93.5f}};
  for (const auto& p : parts) {
    p.node->x = p.x;
    p.node->y = p.y;
    d->insert(p.node);
    (*d->items)[p.key] = p.node;
  }
  d->computer = computer;
  d->mouse = mouse;
  d->pen = pen;
  d->flower = flower;
  (*d->items)["glass"] = hall_image(d.get(), "table_glass.png", 190, 132, 0, -143);
  place(d, x, y, group);
  return d;
}

// --- waiting desk ----------------------------------------------------------------------------------------

bool DeskMagazines::playing() const {
  // The cast gives null when the magazines are the still picture, which counts as not playing.
  auto s = std::dynamic_pointer_cast<pd::Sprite>(items->at("magazines"));
  return s && s->isPlaying();
}

// The magazines lie on the waiting table in the floor's lower right: a tap
// leafs them, and they keep every phase of the touch (the floor beside the
// table still walks the pet).
bool DeskMagazines::touch(const TouchEvent& e) {
  if (e.phase != "began" || playing()) return true;
  if (auto s = std::dynamic_pointer_cast<pd::Sprite>(items->at("magazines"))) {
    hall_sound("book_touch");
    // Rewinds first, since an earlier run may have left the sprite on a later frame. A still
    // picture never gets here, so taps on it are consumed in silence.
    s->set_frame(1);
    s->play();
  }
  return true;
}

void WaitingDesk::enable(bool on) {
  enabled = on;
  if (spray) spray->enable(on);
}

std::shared_ptr<WaitingDesk> new_waiting_desk(float x, float y, Node* group, ReceptionRoom& room) {
  auto d = std::make_shared<WaitingDesk>();
  d->name = "waiting_desk";
  (*d->items)["table"] = hall_image(d.get(), "waiting_table.png", 172, 90, 0, 0, 0.5f, 1);

  auto mags = std::make_shared<DeskMagazines>();
  mags->name = "magazines";
  (*mags->items)["shadow"] = hall_shadow(mags.get(), "magazines_shadow.png", 92, 47, 1, 3);
  // Two ways lead to the still picture: the sheet's data can't be loaded, or add_image returns
  // nothing. Either way the items entry gets filled, which playing and touch rely on when they
  // read it with at.
  NodePtr leaves;
  if (object_def::data_module(kMagazinesSheet)) {
    auto made = object_def::add_image(
        {{"image", std::string(kFolder) + "magazines.png"}, {"sprite_data", kMagazinesSheet}, {"no_autoplay", true}},
        mags.get());
    leaves = made.first;
  }
  if (!leaves) {
    debug(std::string("waiting desk: the magazines' sheet ") + kMagazinesSheet + " cannot be read; they lie still");
    leaves = hall_image(mags.get(), "magazines.png", 92, 47);
  }
  (*mags->items)["magazines"] = leaves;
  mags->x = -22;
  mags->y = -61;
  d->insert(mags);
  (*d->items)["magazines"] = mags;
  d->magazines = mags;
  listen(mags, *mags);

  auto spray = std::make_shared<DisinfectantSpray>();
  spray->name = "spray";
  spray->fields["idx"] = "spray";
  auto main = spray->add_layer("main");
  (*spray->items)["shadow"] = hall_shadow(main.get(), "disinfectant_shadow.png", 39, 14, 1, -5.5f);
  (*spray->items)["handle"] = hall_image(main.get(), "disinfectant_back.png", 11, 14, -10, -60, 0.5f, 0);
  (*spray->items)["spray"] = hall_image(main.get(), "disinfectant.png", 37, 65, 0, 0, 0.5f, 1);
  spray->x = 44;
  spray->y = -42;
  d->insert(spray);
  (*d->items)["spray"] = spray;
  d->spray = spray;
  spray->own.on_tool_touch = [](Prop& p, const TouchEvent& e) { static_cast<DisinfectantSpray&>(p).on_tool_touch(e); };
  spray->own.on_park = [](Prop& p, const Json& e) { static_cast<DisinfectantSpray&>(p).on_park(e); };
  lib_object::extend_on_destroy(*spray, [](DisplayObject&) { stop_and_destroy(lib_particles::hospital_spray_particles); });
  room.set_draggable(spray, true, "drag");
  place(d, x, y, group);
  return d;
}

// --- the spray --------------------------------------------------------------------------------------------

void DisinfectantSpray::burst() {
  // One puff: handle and bottle pump, a sound plays and particles leave the nozzle. The tweens
  // last 350 ms and bursts come 700 ms apart, so they normally end before the next; the cancels
  // cover the rest.
  cancel_transition("spray");
  cancel_transition("handle");
  add_transition("handle", items->at("handle"), hall_tween(350, {{"rotation", -15}}, "continuousLoop"));
  auto main = layers->at("main");
  // Falls back to the bottle picture's height of 65 if the layer reports none. At 65 the tenth
  // lost to yScale is 6.5, and y shifts by half of that, -3.25.
  const float h = main->height() > 0 ? main->height() : 65;
  add_transition("spray", main, hall_tween(350, {{"yScale", 0.9}, {"y", -0.05 * h}}, "continuousLoop"));
  hall_sound("desinfecter_use");
  auto room = current_room();
  auto p = particles_at(kNozzleX, kNozzleY, shared_from_this());
  // Puts the particles in the room's drag layer; without a room the group from particles_at is
  // kept.
  if (room) p.particles_group = room->layer("drag");
  lib_particles::hospital_spray_particles(p);
}

// Uses nothing of the spray itself, as the stop timer calls it while holding only the pet. On the
// sofa the end action carries a callback that seats the pet, and it looks up the room anew because
// that may have changed by then.
void DisinfectantSpray::end_pet_animation() {
  auto room = current_room();
  auto pet = room ? room->pet() : nullptr;
  if (pet && pet->current_state == "sofa") {
    bus().dispatch("stats_update", {{"action", "disinfectant_end_sit"}, {"anim_callback", stats_callbacks::hold([](const Json&) {
                                       if (auto r = current_room()) r->seat_pet(true);
                                     })}});
  } else {
    stats_action("disinfectant_end");
  }
}

// Runs the spraying from pickup to release. The pet's disinfectant field says that its animation
// is on, and the stop timer shares it. A true disinfecting implies a pet, so the release branch
// uses pet without another check.
void DisinfectantSpray::on_tool_touch(const TouchEvent& e) {
  auto pet = hall_pet();
  const bool disinfecting = pet && pet->fields.value("disinfectant", false);
  if (e.phase == "began") {
    hall_sound("desinfecter_pickup");
    cancel_timer("spray");
    std::weak_ptr<DisinfectantSpray> weak = std::static_pointer_cast<DisinfectantSpray>(shared_from_this());
    // The first burst comes 250 ms after pickup and the rest 700 ms apart: at 250, 950, 1650. Both
    // timers are named spray, so one cancel_timer stops whichever is pending, and a short tap
    // sprays nothing.
    add_timer("spray", 250, [weak](platform::anim::TimerEvent&) {
      auto s = weak.lock();
      if (!s) return;
      s->burst();
      s->add_timer("spray", 700, [weak](platform::anim::TimerEvent&) {
        if (auto s2 = weak.lock()) s2->burst();
      }, 0);
    });
  } else if (e.phase == "moved") {
    if (!pet) return;
    // The nozzle, not the finger, has to be over the pet.
    const auto nozzle = local_to_content(kNozzleX, kNozzleY);
    if (pet->touch_on_spine(nozzle.x, nozzle.y)) {
      // Coming back within the 250 ms grace drops the pending stop, so the animation goes on
      // without a second start.
      cancel_timer("stop_cat_animation");
      if (!disinfecting) {
        pet->fields["disinfectant"] = true;
        stats_action(pet->current_state == "sofa" ? "disinfectant_start_sit" : "disinfectant_start");
      }
    } else if (disinfecting && !(timers && timers->count("stop_cat_animation"))) {
      // Leaving the pet starts one grace timer; further moves off the pet don't restart it while
      // it is pending, so the end comes 250 ms after leaving.
      std::weak_ptr<lib_character::Character> wp = pet;
      add_timer("stop_cat_animation", 250, [wp](platform::anim::TimerEvent&) {
        auto p = wp.lock();
        if (!p) return;
        p->fields["disinfectant"] = false;
        end_pet_animation();
      });
    }
  } else if (e.phase == "ended" || e.phase == "cancelled") {
    cancel_timer("spray");
    if (platform::particles::find_emitter("E_HOSPITAL_SPRAY")) {
      lib_particles::particle_params stop;
      stop.stop = true;
      lib_particles::hospital_spray_particles(stop);
    }
    if (disinfecting) {
      // The release ends the animation at once, so the pending stop must go first or the end
      // action would be sent twice.
      cancel_timer("stop_cat_animation");
      pet->fields["disinfectant"] = false;
      end_pet_animation();
    }
  }
}

void DisinfectantSpray::on_park(const Json& event) {
  if (event.value("phase", "") == "ended") hall_sound("desinfecter_drop");
}

}  // namespace hospital_reception
