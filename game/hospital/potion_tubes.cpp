// The tube rack: five tubes of coloured liquid behind a sliding glass door.
// A tube dragged to the pot's mouth tips over and, fully tipped, pours once;
// let go, it flies back to its slot. Until the first tube is taken the tubes
// hop now and then as a hint.
#include <algorithm>
#include <cmath>

#include "game/display/utils_screen.hpp"
#include "game/hospital/potion.hpp"
#include "game/hospital/potion_parts.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"

namespace hospital_potions {

namespace pd = platform::display;
using platform::anim::TimerEvent;
using platform::input::bus;

// Turns the offset between the tube's mouth and the pot's into a tilt in degrees. Up to 19 on the
// larger axis gives the full -135, and 30 to one side gives -135 * 40 / 51, about -106. The range
// is round but the slope follows the larger axis, so a diagonal approach starts with a step: (49,
// 49) is 69.3 away and already gives about -56.
float aim_rotation(float dx, float dy) {
  const float m = std::max(std::abs(dx), std::abs(dy));
  if (std::hypot(dx, dy) >= 70) return 0;
  return -135 * std::clamp((70 - m) / (70 - 19), 0.f, 1.f);
}

namespace {

// Builds one tube and stores its parts under the names that the Tube methods look up. The id must
// be one that ingredient_color knows, since its result is dereferenced here.
std::shared_ptr<Tube> new_tube(int id, const std::shared_ptr<PotionScene>& scene) {
  auto t = std::make_shared<Tube>();
  t->name = "tube" + std::to_string(id);
  t->id = id;
  t->scene = scene;
  auto back = t->add_layer("back");
  auto front = t->add_layer("front");
  const Rgb colour = *ingredient_color(id);
  const auto u = unit(colour);
  auto liquid = tube_sprite(back.get(), "emptying.png");
  if (liquid) {
    liquid->y = 6.5f;
    liquid->tint = {u[0], u[1], u[2], 1};
    (*t->items)["fill"] = liquid;
  } else {
    debug("ERROR: tube " + std::to_string(id) + " has no liquid sheet; it pours unseen");
  }
  utils::set_thumb_mask(back, std::string(kFolder) + "mg_tube_mask");
  (*t->items)["tube"] = picture(front.get(), "mg_tube.png", 30, 60);
  if (auto pour = tube_sprite(front.get(), "pouring.png")) {
    pour->x = -14;
    pour->y = -52;
    pour->rotation = 135;
    pour->tint = {u[0], u[1], u[2], 1};
    pour->isVisible = false;
    (*t->items)["pour"] = pour;
  }
  auto check = pd::new_rect(t.get(), 0, -30, 10, 10);
  check->isVisible = false;
  (*t->items)["check"] = check;
  // Has to follow the parts above, since it shifts the children the tube has at that moment.
  t->set_anchor();
  // The callbacks below hold the tube weakly; a shared pointer in its own sprite's listener would
  // keep it alive for good.
  std::weak_ptr<Tube> w = t;
  if (liquid)
    liquid->add_listener("sprite", [w](const Json& e) {
      auto tb = w.lock();
      if (tb && e.value("phase", "") == "ended" && tb->is_playing) tb->end_tube();
      return false;
    });
  t->frame_listener = bus().add("enterFrame", [w](const Json&) {
    if (auto tb = w.lock()) tb->frame_step();
    return false;
  });
  lib_object::extend_on_destroy(*t, [](DisplayObject& o) {
    auto& tb = static_cast<Tube&>(o);
    if (tb.frame_listener) bus().remove(tb.frame_listener);
    tb.frame_listener = 0;
    stop_channel(tb.pour_channel);
  });
  return t;
}

}  // namespace

std::shared_ptr<CookingDevice> Tube::device() const {
  auto sc = scene.lock();
  return sc ? sc->device() : nullptr;
}

// The mouth is made at y -30, so the children go down by 30 and it ends at 0, where the tube
// turns. Tilting then leaves the mouth in place and doesn't disturb the distance check_pot
// measures.
void Tube::set_anchor() {
  // The pivot sits on the mouth: the children move down by the mouth's height.
  auto mouth = item_of(*this, "check");
  if (!mouth) return;
  const float dy = -mouth->y;
  for (auto& c : children()) c->y += dy;
}

void Tube::frame_step() {
  if (is_playing || done) return;
  auto dev = device();
  // The exact float comparison can hold because a tip towards the pot copies to_rotation outright.
  // pot is reset before a tube flies home, so it can't start to pour on the way.
  if (rotation == max_rotation && !pot.expired() && dev && !dev->busy) {
    play();
    return;
  }
  if (!to_rotation) return;
  // A deeper tilt makes d negative: from 0 to -106 the tube jumps in one frame. Back from -106 to
  // 0 it first moves by 10.6, then by a tenth of what is left.
  const float d = *to_rotation - rotation;
  // Tipping towards the pot is at once; straightening up is eased.
  if (d < 0.01f) rotation = *to_rotation;
  else rotation += d / 10;
}

void Tube::play() {
  auto target = pot.lock();
  if (!target || in_pot || !target->layers) return;
  in_pot = true;
  // handle_tube aims at the start point plus the finger's travel, so the start must be carried
  // into the new parent's frame. Its screen position is taken before the move, while parent() is
  // still the old layer.
  const auto slot = parent() ? parent()->local_to_content(start_x, start_y) : pd::Vec2{start_x, start_y};
  move_to_group(shared_from_this(), (*target->layers)["middle"]);
  const auto local = (*target->layers)["middle"]->content_to_local(slot.x, slot.y);
  start_x = local.x;
  start_y = local.y;
  is_playing = true;
  if (auto f = std::dynamic_pointer_cast<pd::Sprite>(item_of(*this, "fill"))) {
    f->play();
  } else {
    // A tube without its liquid empties in the time its sheet would take.
    std::weak_ptr<Tube> w = std::static_pointer_cast<Tube>(shared_from_this());
    add_timer("pour_end", kTubePourMs, [w](platform::anim::TimerEvent&) {
      if (auto t = w.lock(); t && t->is_playing) t->end_tube();
    });
  }
  if (auto p = std::dynamic_pointer_cast<pd::Sprite>(item_of(*this, "pour"))) {
    p->isVisible = true;
    p->alpha = 0;
    p->play();
    add_transition("pour", p, tween(250, {{"alpha", 1}}));
  }
  // The scene is told at the start of the pour, so letting go midway doesn't hold the ingredient
  // back.
  if (auto sc = scene.lock()) sc->fill(id);
  pour_channel = hospital_potions::play("vial_use", {.volume = 1.0, .loops = -1});
}

// Ends the pour in two stages. Sound and frame listener stop at once, but is_playing falls only
// after the stream's fade of 150 ms, and until then handle_tube keeps the tube at the pot.
void Tube::end_tube() {
  done = true;
  if (frame_listener) bus().remove(frame_listener);
  frame_listener = 0;
  if (auto f = std::dynamic_pointer_cast<pd::Sprite>(item_of(*this, "fill"))) {
    f->isVisible = false;
    f->pause();
    f->set_frame(1);
  }
  stop_channel(pour_channel);
  std::weak_ptr<Tube> w = std::static_pointer_cast<Tube>(shared_from_this());
  auto p = item_of(*this, "pour");
  auto fade = tween(150, {{"alpha", 0}});
  fade.on_complete = [w](const auto&) {
    auto t = w.lock();
    if (!t) return;
    t->is_playing = false;
    t->add_transition("straighten", t, tween(150, {{"rotation", 0}}));
    if (auto s = std::dynamic_pointer_cast<pd::Sprite>(item_of(*t, "pour"))) {
      s->set_frame(1);
      s->pause();
      s->isVisible = false;
    }
    // Filled if the finger was lifted during the pour. It is emptied explicitly before the call,
    // because a moved-from std::function has no specified content.
    if (auto cb = std::move(t->back_callback)) {
      t->back_callback = nullptr;
      cb();
    }
  };
  // With no stream to fade, the completion runs directly; otherwise the tube would stay in the
  // playing state.
  if (p) add_transition("pour", p, fade);
  else fade.on_complete(nullptr);
}

std::shared_ptr<Tube> TubeHand::tube(int i) const {
  return std::dynamic_pointer_cast<Tube>(item_of(*this, "tube" + std::to_string(i)));
}

void TubeHand::stop_handling() {
  if (handle_listener) bus().remove(handle_listener);
  handle_listener = 0;
}

// Records the finger's travel and the wanted tilt. handle_tube then moves the tube frame by frame,
// while Tube::frame_step turns it and starts the pour.
bool TubeHand::tube_touch(const std::shared_ptr<Tube>& t, const TouchEvent& e) {
  // The hand sits in the holder's "tubes" layer, so the holder is two parents up. With the hand
  // placed elsewhere holder would be null and no tube could be taken.
  auto holder = std::dynamic_pointer_cast<TubeHolder>(parent() && parent()->parent()
                                                          ? parent()->parent()->shared_from_this()
                                                          : nullptr);
  auto sc = scene.lock();
  if (!t || !sc) return false;
  const bool focused = platform::input::focus(e.id) == t;
  if (e.phase == "began") {
    if (!t->enabled || !holder || !holder->is_open) return false;
    set_hint(false);
    // set_hint stops the waiting hops but not one under way, so that one is cancelled here and the
    // tube put back on its slot before the drag starts.
    cancel_transition("hop_" + std::to_string(t->id));
    cancel_timer("hop_" + std::to_string(t->id));
    t->x = t->x_start;
    t->y = t->y_start;
    auto dev = sc->device();
    t->pot = dev ? dev->pot() : nullptr;
    if (sc->layers) move_to_group(t, (*sc->layers)["front"]);
    t->start_x = t->x;
    t->start_y = t->y;
    t->x_diff = t->y_diff = 0;
    t->back_callback = nullptr;
    t->fields["touch_x"] = e.x;
    t->fields["touch_y"] = e.y;
    platform::input::set_focus(t, e.id);
    this->t = t;
    play("vial_pickup", {.volume = 1.0});
    stop_handling();
    std::weak_ptr<TubeHand> w = std::static_pointer_cast<TubeHand>(shared_from_this());
    handle_listener = bus().add("enterFrame", [w](const Json&) {
      if (auto h = w.lock()) h->handle_tube();
      return false;
    });
    return true;
  }
  if (!focused) return false;
  if (e.phase == "moved") {
    t->x_diff = e.x - t->fields.value("touch_x", e.x);
    t->y_diff = e.y - t->fields.value("touch_y", e.y);
    check_pot(*t);
    return true;
  }
  if (e.phase == "ended" || e.phase == "cancelled") {
    auto dev = sc->device();
    const bool full = dev && dev->is_full;
    if (!t->is_playing) {
      stop_handling();
      this->t.reset();
      t->pot.reset();
      back_transition(t);
      if (full && holder) holder->open_closet(false, 500);
    } else {
      std::weak_ptr<TubeHand> w = std::static_pointer_cast<TubeHand>(shared_from_this());
      std::weak_ptr<Tube> wt = t;
      // Released in mid-pour, the tube stays at the pot, still driven by handle_tube, until
      // end_tube has faded the stream and calls this.
      t->back_callback = [w, wt] {
        auto h = w.lock();
        auto tb = wt.lock();
        if (!h || !tb) return;
        tb->pot.reset();
        // Another tube may have been taken during the pour; then t and the frame listener belong
        // to that one and are left alone.
        if (h->t.lock() == tb) {
          h->stop_handling();
          h->t.reset();
        }
        h->back_transition(tb);
      };
      if (full && holder) holder->open_closet(false, 2400);
    }
    // Stays false until back_transition has landed the tube, so a tube in flight can't be caught.
    t->enabled = false;
    platform::input::set_focus(nullptr, e.id);
    return true;
  }
  return true;
}

// Compares the tube's mouth with a point 72 above the pot's origin, in screen coordinates because
// the two have different parents.
void TubeHand::check_pot(Tube& tube) {
  auto pot = tube.pot.lock();
  auto mouth = item_of(tube, "check");
  if (!pot || !mouth) return;
  const auto a = mouth->local_to_content(0, 0);
  const auto b = pot->local_to_content(0, -72);
  const float r = aim_rotation(a.x - b.x, a.y - b.y);
  tube.to_rotation = r;
}

void TubeHand::handle_tube() {
  auto tb = t.lock();
  auto sc = scene.lock();
  if (!tb || !sc) return;
  float tx = tb->start_x + tb->x_diff, ty = tb->start_y + tb->y_diff;
  if (tb->is_playing) {
    auto pot = tb->pot.lock();
    if (pot && tb->parent()) {
      // The finger may wander; the tube stays at the pot's mouth.
      const auto slot_screen = tb->parent()->local_to_content(tb->start_x, tb->start_y);
      const auto mouth = pot->local_to_content(0, -72);
      const auto finger = pd::Vec2{slot_screen.x + tb->x_diff, slot_screen.y + tb->y_diff};
      // The 19 matches the full-tilt zone of aim_rotation. With the pot's mouth at x 400, a finger
      // at 450 holds the tube at 419.
      const pd::Vec2 clamped{std::clamp(finger.x, mouth.x - 19, mouth.x + 19),
                             std::clamp(finger.y, mouth.y - 19, mouth.y + 19)};
      const auto local = tb->parent()->content_to_local(clamped.x, clamped.y);
      tx = local.x;
      ty = local.y;
    }
  } else if (tb->in_pot && sc->layers) {
    // The pour is over with the tube still held, so it returns to the front layer. The start is
    // converted as in play, and the target is worked out again because tx and ty were in the old
    // layer's frame.
    const auto slot = tb->parent()->local_to_content(tb->start_x, tb->start_y);
    move_to_group(tb, (*sc->layers)["front"]);
    const auto local = (*sc->layers)["front"]->content_to_local(slot.x, slot.y);
    tb->start_x = local.x;
    tb->start_y = local.y;
    tb->in_pot = false;
    tx = tb->start_x + tb->x_diff;
    ty = tb->start_y + tb->y_diff;
  }
  // Covers a quarter of the gap per frame: 40 away, the tube moves 10, then 7.5. Under 1 it snaps
  // to the exact point.
  const float dx = tx - tb->x, dy = ty - tb->y;
  if (std::hypot(dx, dy) < 1) {
    tb->x = tx;
    tb->y = ty;
  } else {
    tb->x += dx / 4;
    tb->y += dy / 4;
  }
}

// Flies a tube to its slot from whichever layer it is in. Clearing to_rotation keeps frame_step
// from turning it against the tween's own rotation.
void TubeHand::back_transition(const std::shared_ptr<Tube>& tb) {
  if (!tb) return;
  tb->to_rotation.reset();
  tb->cancel_transition("back");
  auto tubes = layers ? (*layers)["tubes"] : nullptr;
  if (!tubes || !tb->parent()) return;
  // The slot on the screen, in the tube's present frame.
  const auto slot_screen = tubes->local_to_content(tb->x_start, tb->y_start);
  const auto slot = tb->parent()->content_to_local(slot_screen.x, slot_screen.y);
  // The flight takes 1.5 ms per unit, so 200 units last 300 ms; the minimum of 1 covers a tube
  // already in place.
  const double d = std::hypot(slot.x - tb->x, slot.y - tb->y);
  auto t = tween(std::max(1.0, 1.5 * d), {{"x", slot.x}, {"y", slot.y}, {"rotation", 0}}, std::string("inOutSine"));
  std::weak_ptr<TubeHand> w = std::static_pointer_cast<TubeHand>(shared_from_this());
  std::weak_ptr<Tube> wt = tb;
  t.on_complete = [w, wt](const auto&) {
    auto h = w.lock();
    auto tube = wt.lock();
    if (!h || !tube || !h->layers) return;
    auto layer = (*h->layers)["tubes"];
    // x_start and y_start belong to the rack's layer, so the parent must change before they are
    // assigned.
    move_to_group(tube, layer);
    tube->x = tube->x_start;
    tube->y = tube->y_start;
    play("vial_drop", {.volume = 1.0});
    tube->enabled = true;
  };
  tb->add_transition("back", tb, t);
}

void TubeHand::set_hint(bool on) {
  if (on) {
    keep_hinting = true;
    hint(true);
    return;
  }
  cancel_timer("hint");
  keep_hinting = false;
  hint(false);
}

// Arms a single round, which asks keep_hinting on firing whether to arm the next. Switching off
// also drops the hops still waiting.
void TubeHand::hint(bool on) {
  cancel_timer("hint");
  if (!on) {
    for (int i = 1; i <= 5; ++i) cancel_timer("hop_" + std::to_string(i));
    return;
  }
  std::weak_ptr<TubeHand> w = std::static_pointer_cast<TubeHand>(shared_from_this());
  add_timer("hint", 4000, [w](TimerEvent&) {
    auto h = w.lock();
    if (!h) return;
    for (int i = 1; i <= 5; ++i) h->bounce_tube(i);
    h->hint(h->keep_hinting);
  });
}

// Tubes start 130 ms apart: tube 1 at 0, tube 5 at 520. With 200 ms each way the last lands near
// 920, well before the next round. Both tweens aim at heights taken from y_start, so repeated hops
// don't drift.
void TubeHand::bounce_tube(int i) {
  const std::string key = "hop_" + std::to_string(i);
  cancel_timer(key);
  std::weak_ptr<TubeHand> w = std::static_pointer_cast<TubeHand>(shared_from_this());
  add_timer(key, (i - 1) * 130.0, [w, i, key](TimerEvent&) {
    auto h = w.lock();
    auto tb = h ? h->tube(i) : nullptr;
    // Mended: a hop that came due on a tube out of its rack (held, or on its way home) would pull it out of place.
    if (!tb || !tb->enabled || tb->parent() != (*h->layers)["tubes"].get()) return;
    auto up = tween(200, {{"y", tb->y_start - 8}}, std::string("outSine"));
    up.on_complete = [w, i, key](const auto&) {
      auto h2 = w.lock();
      auto tb2 = h2 ? h2->tube(i) : nullptr;
      if (!tb2) return;
      auto down = tween(200, {{"y", tb2->y_start}}, std::string("outBounce"));
      down.on_complete = [](const auto&) { play("bottle_tray_touch", {.volume = 1.0}); };
      h2->add_transition(key, tb2, down);
    };
    h->add_transition(key, tb, up);
  });
}

std::shared_ptr<TubeHand> TubeHolder::hand() const {
  return std::dynamic_pointer_cast<TubeHand>(item_of(*this, "hand"));
}

// is_open changes at once and the glass after the delay, so a closing rack refuses tubes before it
// moves. A later call replaces the waiting timer and tween, and targets taken from rest_y let the
// door end right even from halfway.
void TubeHolder::open_closet(bool open, double delay) {
  is_open = open;
  cancel_transition("door");
  cancel_timer("door");
  auto door = item_of(*this, "closet_front");
  if (!door) return;
  std::weak_ptr<TubeHolder> w = std::static_pointer_cast<TubeHolder>(shared_from_this());
  add_timer("door", delay, [w, open](TimerEvent&) {
    auto h = w.lock();
    auto d = h ? item_of(*h, "closet_front") : nullptr;
    if (!d) return;
    const float rest = d->fields.value("rest_y", 0.f);
    play(open ? "vial_rack_open" : "vial_rack_close", {.volume = 1.0});
    h->add_transition("door", d,
                      tween(700, {{"y", open ? rest - d->height() : rest}}, std::string(open ? "inSine" : "outSine")));
  });
}

std::shared_ptr<TubeHolder> new_tube_holder(const std::shared_ptr<PotionScene>& scene) {
  auto h = std::make_shared<TubeHolder>();
  h->name = "holder";
  auto back = h->add_layer("back");
  auto tubes_layer = h->add_layer("tubes");
  auto front = h->add_layer("front");
  (*h->items)["closet_back"] = picture(back.get(), "mg_closet.png", 240, 117);
  auto door = picture(front.get(), "mg_closet_glass.png", 232, 85);
  door->fields["rest_y"] = door->y;
  // The glass takes every touch on it, so only an uncovered tube can be taken.
  door->add_touch_listener([](const TouchEvent&) { return true; });
  (*h->items)["closet_front"] = door;
  utils::set_thumb_mask(front, std::string(kFolder) + "mg_closet_mask");
  auto hand = new_hand(scene);
  tubes_layer->insert(hand);
  (*h->items)["hand"] = hand;
  // is_open is true from here on; until the glass has slid away it is the glass itself that keeps
  // touches from the tubes.
  h->open_closet(true, 1000);
  return h;
}

// Sets tubes 1 to 5 at x -80, -40, 0, 40 and 80. x_start and y_start keep the slot for hops and
// returns, and the item key is the name that TubeHand::tube builds from the number.
std::shared_ptr<TubeHand> new_hand(const std::shared_ptr<PotionScene>& scene) {
  auto hand = std::make_shared<TubeHand>();
  hand->name = "hand";
  hand->scene = scene;
  hand->add_layer("back");
  auto hand_tubes = hand->add_layer("tubes");
  auto hand_front = hand->add_layer("front");
  for (int i = 1; i <= 5; ++i) {
    auto t = new_tube(i, scene);
    t->x = t->x_start = (i - 3) * 40.f;
    t->y = t->y_start = -32;
    hand_tubes->insert(t);
    (*hand->items)[t->name] = t;
    const std::string n = std::to_string(i);
    auto l = picture(hand_front.get(), "mg_machine_hand_handle.png", 13, 15, t->x - 12, 5);
    auto r = picture(hand_front.get(), "mg_machine_hand_handle.png", 13, 15, t->x + 12, 5);
    r->xScale = -1;
    (*hand->items)["tube_holder_l_" + n] = l;
    (*hand->items)["tube_holder_r_" + n] = r;
    std::weak_ptr<TubeHand> wh = hand;
    std::weak_ptr<Tube> wt = t;
    t->add_touch_listener([wh, wt](const TouchEvent& e) {
      auto hh = wh.lock();
      return hh ? hh->tube_touch(wt.lock(), e) : false;
    });
  }
  lib_object::extend_on_destroy(*hand, [](DisplayObject& o) { static_cast<TubeHand&>(o).stop_handling(); });
  hand->set_hint(true);
  return hand;
}

}  // namespace hospital_potions
