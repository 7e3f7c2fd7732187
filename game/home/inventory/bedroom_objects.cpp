// The bed, the toy, the bedside lamp, the alarm clock and the books.
#include "game/home/inventory/bedroom_objects.hpp"

#include "game/audio/sounds.hpp"
#include "game/core/utils.hpp"
#include "game/display/lib_object_position.hpp"
#include "game/display/ui_effects.hpp"
#include "game/state/home_lib_inventory_def.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "game/kit/kit.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"

namespace home_lib_inventory {

using kit::tween;

namespace {
namespace pd = platform::display;
using platform::anim::TransitionParams;

using kit::play;


// The shared start of the catalogue objects. It loads def, which set() needs for finding the
// variant shown, so it must come before set(). The id is not applied here: each constructor passes
// it to set() once the options are stored.
template <class T>
std::shared_ptr<T> make(const char* name, const char* def_name, const Json& id) {
  auto o = std::make_shared<T>();
  o->name = name;
  o->def_name = def_name;
  o->def = home_lib_inventory_def::catalog(def_name);
  (void)id;
  return o;
}

// The object must already be owned by a shared_ptr, since inserting it uses shared_from_this. A
// missing x or y leaves the object's own value, and the raw group pointer is dropped after its
// single use.
template <class T, class P>
void place(T& o, P& p) {
  if (p.x) o.x = *p.x;
  if (p.y) o.y = *p.y;
  if (p.group) p.group->insert(o.shared_from_this());
  p.group = nullptr;
}

// The id of the variant shown (variant_for falls back to 1 for an id it cannot find).
Json shown_id(const Json& def, const Json* v) {
  // Compares addresses, not contents, so v must point into def itself; a pointer to a copy would
  // yield 1. A pointer to def[2] yields 3, as ids count from 1.
  if (v && def.is_array())
    for (std::size_t i = 0; i < def.size(); ++i)
      if (&def[i] == v) return static_cast<int>(i + 1);
  return 1;
}

// The picture of a variant anchored at its bottom.
NodePtr bottom_image(const Json& var, Node* group) {
  // Works on a copy, because the catalogue record must stay as it is. The record's own x and y are
  // dropped, so the object's position alone places the picture, with its foot at the group's
  // origin.
  Json rec = var;
  rec["anchor_y"] = 1;
  rec.erase("x");
  rec.erase("y");
  return new_def_image(rec, group);
}
}  // namespace

// --- bed -------------------------------------------------------------------------

std::shared_ptr<Bed> new_bedroom_bed(BedParams p) {
  auto b = make<Bed>("bed", "bedroom_bed", p.id);
  // The layers must exist before set() puts pictures into "back" and "front". Later layers are
  // drawn over earlier ones, so the blanket covers both the character and the toy.
  for (const char* l : {"back", "character", "toy", "blanket", "front"}) b->add_layer(l);
  b->options = std::move(p);
  b->set(b->options.id);
  place(*b, b->options);
  return b;
}

void Bed::set(const Json& want) {
  enabled = false;
  const Json* v = variant_for(want, "bed");
  // Mended: an id that names no bed is kept as the 1 it shows, so edit mode steps on from the bed in view.
  id = shown_id(def, v);
  // All three are removed first because a variant may lack any of them, and the old bed's part
  // would otherwise stay.
  for (const char* k : {"bed_back", "bed_front", "shadow"}) destroy_item(k);
  const Json var = v ? *v : Json::object();
  // The shadow goes into the layer before the bed's back, which is then drawn over it.
  if (var.contains("shadow"))
    if (auto img = new_def_image(var["shadow"], (*layers)["back"].get())) (*items)["shadow"] = img;
  if (var.contains("back"))
    if (auto img = new_def_image(var["back"], (*layers)["back"].get())) {
      (*items)["bed_back"] = img;
      std::weak_ptr<Bed> weak = std::static_pointer_cast<Bed>(shared_from_this());
      // Each set() makes a new back picture, so the listener is attached again. It reads
      // bed_callback at the time of the touch, and without one the touch counts as not handled.
      img->add_touch_listener([weak](const TouchEvent& e) {
        auto s = weak.lock();
        return s && s->options.bed_callback ? s->options.bed_callback(e) : false;
      });
    }
  if (var.contains("front"))
    if (auto img = new_def_image(var["front"], (*layers)["front"].get())) (*items)["bed_front"] = img;
  enabled = true;
}

// Moves the toy from wherever it is to its place in the bed. The animated way flies it in its old
// parent to a point 10 px above that place, moves it to the bed's layer and lets it drop.
void Bed::insert_toy(const std::shared_ptr<BedroomToy>& toy, std::function<void()> callback, bool instant) {
  if (!toy) return;
  // BedroomToy::touch refuses touches while this is set, so the toy cannot be grabbed in flight.
  toy->is_parking = true;
  toy->cancel_transition("park");
  auto layer = (*layers)["toy"];
  const float tx = toy->bed_x, ty = toy->bed_y;
  if (instant) {
    // Inserted before it is positioned, since x and y are read in the coordinates of the parent.
    layer->insert(toy);
    toy->x = tx;
    toy->y = ty;
    // The callback runs before is_parking is cleared, here and in the animated way, so the toy
    // still refuses touches while the owner reacts.
    if (callback) callback();
    toy->is_parking = false;
    return;
  }
  auto c = layer->local_to_content(tx, ty - 10);
  // The flight happens in the toy's present parent, so the goal is converted from the bed's layer
  // to the screen and from there to that parent. A toy without a parent uses the screen point as
  // it is.
  auto at = toy->parent() ? toy->parent()->content_to_local(c.x, c.y) : c;
  std::weak_ptr<BedroomToy> wt = toy;
  std::weak_ptr<Node> wl = layer;
  toy->add_transition("park", toy, tween(150, {{"x", at.x}, {"y", at.y}}, "", [wt, wl, tx, ty, callback] {
                        auto t = wt.lock();
                        auto l = wl.lock();
                        // If the toy or the bed is gone by now, the move ends here and the
                        // callback is not called.
                        if (!t || !l) return;
                        // The screen position must be read before insert() changes the parent.
                        // Converted into the new layer afterwards, it keeps the toy where it was
                        // seen.
                        const auto screen = t->parent() ? t->parent()->local_to_content(t->x, t->y)
                                                        : pd::Vec2{t->x, t->y};
                        l->insert(t);
                        const auto kept = l->content_to_local(screen.x, screen.y);
                        t->x = kept.x;
                        t->y = kept.y;
                        // The drop covers the 10 px left over: with the default bed_y of -50 the
                        // toy goes from about -60 to -50 in 50 ms.
                        t->add_transition("park", t, tween(50, {{"x", tx}, {"y", ty}}, "outSine", [wt, callback] {
                                            if (callback) callback();
                                            if (auto t2 = wt.lock()) t2->is_parking = false;
                                          }));
                      }));
}

// --- toy -------------------------------------------------------------------------

std::shared_ptr<BedroomToy> new_bedroom_toy(ToyParams p) {
  auto t = make<BedroomToy>("toy", "bedroom_toy", p.id);
  t->options = std::move(p);
  t->set(t->options.id);
  // options.x and options.y remain the toy's home, to which park() returns it.
  t->x = t->options.x;
  t->y = t->options.y;
  if (t->options.group) t->options.group->insert(t);
  t->options.group = nullptr;
  // The toy itself listens, not its picture, so set() can replace the picture without attaching
  // the listener again.
  t->listen_touch(t);
  return t;
}

void BedroomToy::set(const Json& want) {
  enabled = false;
  const Json* v = variant_for(want, "toy");
  // Mended: an id that names no toy is kept as the 1 it shows, so the shelf and edit mode swap the toy in view.
  id = shown_id(def, v);
  destroy_item("toy");
  const Json var = v ? *v : Json::object();
  if (auto img = bottom_image(var, this)) (*items)["toy"] = img;
  bed_x = var.value("bed_x", -23.0f);
  bed_y = var.value("bed_y", -50.0f);
  sound_id = var.value("sound_id", Json::array());
  // play_sound() relies on an array, so a single "a" becomes ["a"] and anything that is neither a
  // string nor an array becomes an empty one.
  if (sound_id.is_string()) sound_id = Json::array({sound_id});
  if (!sound_id.is_array()) sound_id = Json::array();
  if (sound_id.empty()) debug("toy: variant " + id.dump() + " has no sounds");
  enabled = true;
}

void BedroomToy::play_sound() {
  if (sound_id.empty()) return;
  // With three sounds the draw of 1 to 3 becomes index 0 to 2. The check above keeps an empty list
  // from asking for the range 1 to 0.
  const Json& s = sound_id[static_cast<std::size_t>(state_env::random_int(1, static_cast<int>(sound_id.size())) - 1)];
  if (s.is_string()) play(s.get<std::string>());
}

// Sends the toy back to its home in options. The parent is not changed, so the caller must first
// have put the toy into the group those coordinates belong to.
void BedroomToy::park(std::function<void()> callback, bool instant) {
  cancel_transition("park");
  const pd::Vec2 c{options.x, options.y};
  if (instant) {
    // Mended: a park or bed move cut short here left the toy marked as moving, deaf to touches for good
    is_parking = false;
    x = c.x;
    y = c.y;
    if (callback) callback();
    return;
  }
  is_parking = true;
  std::weak_ptr<BedroomToy> weak = std::static_pointer_cast<BedroomToy>(shared_from_this());
  add_transition("park", shared_from_this(), tween(250, {{"x", c.x}, {"y", c.y}}, "outSine", [weak, callback] {
                   // The callback runs even if the toy has been destroyed by then; only the flag
                   // needs the toy.
                   if (callback) callback();
                   if (auto s = weak.lock()) s->is_parking = false;
                 }));
}

void BedroomToy::lift_done() {
  // Both the end of the lift and the next touch event call this, whichever comes first, and the
  // flag lets one of them through per grab.
  if (lifted_) return;
  lifted_ = true;
  if (options.began_callback) options.began_callback(shared_from_this());
  // Taken where the lift stopped (the callback may have moved the toy to
  // another layer), so the toy does not jump when it starts to follow.
  if (auto* p = parent()) {
    // The grab point, kept in screen coordinates, is converted with the parent the toy has now. If
    // it lies at (100, 200) and the toy at (90, 180), the offset is (10, 20), and a finger at
    // (130, 210) later puts the toy at (120, 190).
    const auto l = p->content_to_local(grab_x_, grab_y_);
    dx_ = l.x - x;
    dy_ = l.y - y;
  }
  can_move = true;
}

bool BedroomToy::touch(const TouchEvent& e) {
  if (!enabled || is_parking) return false;
  auto self = shared_from_this();
  // Cancelling the lift completes it, so the toy follows from the first move.
  cancel_transition("grab");
  lift_done();
  if (e.phase == "began") {
    platform::input::set_focus(self, e.id);
    finger_ = e.id;
    // Reset only after the previous lift has been settled above; the new grab earns both flags in
    // its own lift_done().
    can_move = false;
    lifted_ = false;
    grab_x_ = e.x;
    grab_y_ = e.y;
    std::weak_ptr<BedroomToy> weak = std::static_pointer_cast<BedroomToy>(self);
    // The toy rises 10 px as the sign of being picked up. began_callback waits until this is over
    // or cut short by the next event.
    add_transition("grab", self, tween(50, {{"y", y - 10}}, "", [weak] {
                     if (auto s = weak.lock()) s->lift_done();
                   }));
    play_sound();
    platform::input::bus().dispatch("nosing", {{"target", "toy"}, {"item", "toy"}});
    return true;
  }
  // Events of a finger that does not hold the toy are swallowed without effect, so a second finger
  // cannot move or drop it.
  if (platform::input::focus(e.id) != self) return true;
  // Read after lift_done(), because began_callback may have given the toy another parent.
  auto* par = parent();
  if (e.phase == "moved" && can_move && par) {
    auto l = par->content_to_local(e.x, e.y);
    x = l.x - dx_;
    y = l.y - dy_;
    // Checked before moved_callback, so the owner sees the position that results from the check.
    lib_object_position::check_object_position(this);
    if (options.moved_callback) options.moved_callback(self);
  } else if (e.phase == "ended" || e.phase == "cancelled") {
    // A cancelled touch ends the drag just like a lifted finger. The focus is freed before the
    // owner is told, and the toy stays where it is unless ended_callback parks it.
    platform::input::set_focus(nullptr, e.id);
    if (options.ended_callback) options.ended_callback(self);
  }
  return true;
}

// --- lamp ------------------------------------------------------------------------

std::shared_ptr<BedroomLamp> new_bedroom_lamp(LampParams p) {
  auto l = make<BedroomLamp>("lamp", "bedroom_lamp", p.id);
  l->add_layer("back");
  // Made once and kept through every set(), which only moves it. Added after the "back" layer, it
  // is drawn over the lamp picture.
  auto shine = pd::new_image(l.get(), "images/home/bedroom/bdr_lamp_shine.png", 55, 55);
  shine->name = "lamp_shine";
  (*l->items)["shine"] = shine;
  l->options = std::move(p);
  l->set(l->options.id);
  place(*l, l->options);
  shine->isVisible = false;
  return l;
}

void BedroomLamp::set(const Json& want) {
  enabled = false;
  const Json* v = variant_for(want, "lamp");
  id = v && want.is_number_integer() ? want : Json(1);
  destroy_item("lamp");
  const Json var = v ? *v : Json::object();
  if (auto img = bottom_image(var, (*layers)["back"].get())) {
    img->name = "lamp_image";
    (*items)["lamp"] = img;
    // The picture is new after each set(), so it needs its listener again.
    listen_touch(img);
  }
  if (auto shine = item_of("shine")) {
    // The glow sits at a different spot on each lamp; a variant that names none gets the lamp's
    // origin.
    shine->x = var.value("shine_x", 0.0f);
    shine->y = var.value("shine_y", 0.0f);
  }
  enabled = true;
}

void BedroomLamp::switch_on(bool on, bool quiet) {
  if (auto shine = item_of("shine")) shine->isVisible = on;
  // Stored before the callback, so the owner already reads the new state there. The callback also
  // runs when the state did not change, and quiet is merely passed on to it.
  switched_on = on;
  if (options.callback) options.callback(quiet);
}

bool BedroomLamp::touch(const TouchEvent& e) {
  if (!enabled) return false;
  if (e.phase == "began") {
    // A lamp that was never switched counts as off, so the first tap lights it.
    switch_on(!switched_on.value_or(false), false);
    play("light_switch");
  }
  return true;
}

// --- clock -------------------------------------------------------------------------

std::shared_ptr<BedroomClock> new_bedroom_clock(ClockParams p) {
  auto c = make<BedroomClock>("clock", "bedroom_clock", p.id);
  c->options = std::move(p);
  c->set(c->options.id);
  place(*c, c->options);
  return c;
}

void BedroomClock::set(const Json& want) {
  // Mended: a ringing ends with the picture carrying its shake, else the clock stays ringing and never rings again.
  if (is_ringing) ring(false);
  enabled = false;
  const Json* v = variant_for(want, "clock");
  id = v && want.is_number_integer() ? want : Json(1);
  destroy_item("clock");
  const Json var = v ? *v : Json::object();
  if (auto img = bottom_image(var, this)) {
    img->name = "clock_image";
    (*items)["clock"] = img;
    // One ringing: five wobbles of 100 ms to +10, -10 and back.
    ui_effects::ShakeParams shake;
    shake.name = "transition";
    shake.angle = 10;
    shake.time_min = 100;
    shake.loops = 5;
    // Only prepared here; ring() finds the effect on the picture and starts it.
    ui_effects::add_shake_effect(img, shake);
    listen_touch(img);
  }
  enabled = true;
}

// Each call first stops the shake, drops its callback and cancels the jump. ring(true) is meant
// for a clock at rest, so check is_ringing before it, as touch() does.
void BedroomClock::ring(bool on) {
  auto clock = item_of("clock");
  ui_effects::ShakeEffect* fx = ui_effects::shake_effect(clock);
  if (clock) ui_effects::stop_shake(clock);
  if (fx) fx->shake_params.callback = nullptr;
  cancel_transition("jump");
  if (on && !is_ringing && clock && fx) {
    std::weak_ptr<BedroomClock> weak = std::static_pointer_cast<BedroomClock>(shared_from_this());
    fx->shake_params.callback = [weak] {
      auto s = weak.lock();
      if (!s) return;
      // This clears the very callback that is running, so from here on only the local s may be
      // used, not the captured pointer.
      s->ring(false);
      // The clock stayed 10 px up for the whole ringing and comes down here. When set() ends a
      // ringing, it needs no way down, as the picture is destroyed right after.
      if (auto c = s->item_of("clock")) s->add_transition("jump", c, tween(50, {{"y", 0}}, "outSine"));
      if (s->options.ring_callback) s->options.ring_callback();
    };
    ui_effects::start_shake(clock);
    add_transition("jump", clock, tween(50, {{"y", -10}}, "outSine"));
  }
  is_ringing = on;
}

bool BedroomClock::touch(const TouchEvent& e) {
  if (!enabled) return false;
  // Taps during a ringing are taken but change nothing, so the sound and the callback come once
  // per ringing.
  if (e.phase == "began" && !is_ringing) {
    ring(true);
    play("clock_ring");
    platform::input::bus().dispatch("nosing", {{"target", "clock"}, {"item", "clock"}});
    if (options.callback) options.callback();
  }
  return true;
}

// --- books -------------------------------------------------------------------------

std::shared_ptr<BedroomBooks> new_bedroom_books(BooksParams p) {
  auto b = std::make_shared<BedroomBooks>();
  b->name = "books";
  auto img = pd::new_image(b.get(), "images/home/bedroom/bdr_books.png", 34, 17);
  img->anchorY = 1;
  img->name = "books_image";
  (*b->items)["books"] = img;
  b->options = std::move(p);
  place(*b, b->options);
  // Books without a callback get no touch listener at all and can only be made to jump from
  // outside.
  if (b->options.callback) {
    std::weak_ptr<BedroomBooks> weak = b;
    img->add_touch_listener([weak](const TouchEvent& e) {
      auto s = weak.lock();
      if (!s || !s->enabled) return false;
      if (e.phase == "began") {
        // Turns enabled off until the books have landed, so further taps are refused for the 150
        // ms up and 250 ms down.
        s->jump(s->options.jump_callback);
        play("book_touch");
        platform::input::bus().dispatch("nosing", {{"target", "books"}, {"item", "books"}});
        if (s->options.callback) s->options.callback();
      }
      return true;
    });
  }
  return b;
}

void BedroomBooks::jump(std::function<void()> callback) {
  enabled = false;
  auto img = (*items)["books"];
  cancel_transition("jump");
  std::weak_ptr<BedroomBooks> weak = std::static_pointer_cast<BedroomBooks>(shared_from_this());
  add_transition("jump", img, tween(150, {{"y", -20}}, "outQuart", [weak, img, callback] {
                   auto s = weak.lock();
                   if (!s) return;
                   s->add_transition("jump", img, tween(250, {{"y", 0}}, "outBounce", [weak, callback] {
                                       // Runs before the books accept touches again. If they are
                                       // destroyed during the way up, the second half never starts
                                       // and this callback is not called.
                                       if (callback) callback();
                                       if (auto s2 = weak.lock()) s2->enabled = true;
                                     }));
                 }));
}

// --- toy shelf -------------------------------------------------------------------

std::shared_ptr<Furniture> new_bedroom_toy_shelf(const Json& id, float x, float y, Node* group) {
  FurnitureParams p;
  // The shelf borrows the kitchen shelf's catalogue entry; its own name is set once it has been
  // built.
  p.def_name = "kitchen_shelf";
  p.id = id;
  p.x = x;
  p.y = y;
  p.group = group;
  auto shelf = new_furniture(std::move(p));
  shelf->name = "toy_shelf";
  load_toys(*shelf);
  return shelf;
}

void load_toys(Furniture& shelf) {
  shelf.enabled = false;
  // The toy that is out: the bedroom's `toy` slot (the friend's during a visit), 1 when none is kept.
  const Json saved = saved_slot_id("bedroom", "toy", lib_stats::store().friend_mode);
  const Json& toys = home_lib_inventory_def::catalog("bedroom_toy");
  // Mended: a kept id that names no toy counts as toy 1, the one the toy itself then shows, so it is not on the shelf twice.
  const bool names_toy = saved.is_number_integer() && toys.is_array() && saved.get<long long>() >= 1 &&
                         saved.get<long long>() <= static_cast<long long>(toys.size()) &&
                         toys[saved.get<std::size_t>() - 1].is_object();
  const Json toy_out = names_toy ? saved : Json(1);
  auto front = (*shelf.layers)["front"];
  // Counts only the toys standing on the shelf, so the one that is out leaves no gap.
  int shown = 0;
  for (std::size_t i = 0; toys.is_array() && i < toys.size(); ++i) {
    const std::string key = "toy_" + std::to_string(i + 1);
    // Makes the function repeatable: a second call replaces each toy instead of doubling it.
    shelf.destroy_item(key);
    // A skipped entry keeps its number, since the key comes from the index: a bad second entry
    // still leaves the third as "toy_3".
    if (!toys[i].is_object()) continue;
    auto img = bottom_image(toys[i], front.get());
    if (!img) continue;
    img->name = key;
    img->y = -9.25f;
    img->fields["id"] = static_cast<int>(i + 1);
    Json sounds = toys[i].value("sound_id", Json::array());
    if (sounds.is_string()) sounds = Json::array({sounds});
    if (Json(static_cast<int>(i + 1)) == toy_out) {
      // The toy that is out is built all the same, because swap_toy() must find it by its key; it
      // gets its place on the shelf there.
      img->isVisible = false;
    } else {
      // Places run 23 px apart from the left: -35, -12, 11. With toy 2 out, toys 1 and 3 stand at
      // -35 and -12.
      img->x = -35 + 23.0f * static_cast<float>(shown++);
    }
    std::weak_ptr<Furniture> weak = std::static_pointer_cast<Furniture>(shelf.shared_from_this());
    std::weak_ptr<Node> wi = img;
    img->add_touch_listener([weak, wi, sounds](const TouchEvent& e) {
      auto s = weak.lock();
      auto n = wi.lock();
      if (!s || !n || !s->enabled) return false;
      if (e.phase == "began") {
        n->to_front();
        if (sounds.is_array() && !sounds.empty()) {
          const Json& id = sounds[static_cast<std::size_t>(state_env::random_int(1, static_cast<int>(sounds.size())) - 1)];
          if (id.is_string()) play(id.get<std::string>());
        }
      }
      return true;
    });
    (*shelf.items)[key] = img;
  }
  shelf.enabled = true;
}

// The returning toy takes the place of the one leaving, so the others need not move. Ids must be
// JSON integers: 3 gives the key "toy_3", while the string "3" keeps its quotes and finds nothing.
// If either toy is missing, nothing changes.
void swap_toy(Furniture& shelf, const Json& old_id, const Json& new_id) {
  auto o = shelf.item_of("toy_" + old_id.dump());
  auto n = shelf.item_of("toy_" + new_id.dump());
  if (!o || !n) return;
  o->x = n->x;
  o->isVisible = true;
  n->isVisible = false;
}

// --- shopping bag ------------------------------------------------------------------

int clothes_bag_color() {
  // Drawn once per run of the program and kept, so the bag looks the same on every visit; 0 means
  // not drawn yet. The draw of 1 to 4 gives look 1, 3, 5 or 7.
  static int look = 0;
  if (!look) look = 1 + 2 * (state_env::random_int(1, 4) - 1);
  return look;
}

// Squashes and springs back, one step after the other, then opens the shop.
void BedroomBag::squash(std::size_t step, std::int64_t finger) {
  // Pairs of vertical scale and milliseconds, 615 ms in all. Each call starts one step, and its
  // end calls the next.
  static constexpr double kSteps[][2] = {{0.9, 150}, {1, 125}, {0.95, 100}, {1, 90}, {0.98, 80}, {1, 70}};
  auto node = (*items)["bag"];
  if (step == std::size(kSteps)) {
    focused = false;
    // Released only if the bag still holds the finger, and before on_open, so the shop does not
    // open with the touch captured.
    if (platform::input::focus(finger) == node) platform::input::set_focus(nullptr, finger);
    if (options.on_open) options.on_open();
    return;
  }
  std::weak_ptr<BedroomBag> weak = std::static_pointer_cast<BedroomBag>(shared_from_this());
  add_transition("squash", node, tween(kSteps[step][1], {{"yScale", kSteps[step][0]}}, "", [weak, step, finger] {
                   if (auto self = weak.lock()) self->squash(step + 1, finger);
                 }));
}

std::shared_ptr<BedroomBag> new_bedroom_bag(BagParams p) {
  auto b = std::make_shared<BedroomBag>();
  b->name = "bag";
  const std::string look = std::to_string(clothes_bag_color());
  auto shadow = pd::new_image(b.get(), "images/home/bedroom/bdr_bag_shadow.png", 70, 21);
  shadow->x = 3.5f;
  shadow->y = -9;
  (*b->items)["shadow"] = shadow;
  auto bag = pd::new_image(b.get(), "images/home/bedroom/bdr_bag" + look + ".png", 69, 75);
  // The bag stands on its bottom edge, so squash() presses it down towards the floor and not
  // towards its middle.
  bag->anchorY = 1;
  bag->name = "bag_image";
  (*b->items)["bag"] = bag;
  b->x = p.x;
  b->y = p.y;
  b->xScale = b->yScale = 0.95f;
  if (p.group) p.group->insert(b);
  p.group = nullptr;
  b->options = std::move(p);
  std::weak_ptr<BedroomBag> weak = b;
  bag->add_touch_listener([weak, look](const TouchEvent& e) {
    auto s = weak.lock();
    if (!s) return true;
    // Further taps are swallowed from the first contact until squash() has run its last step, so
    // the shop opens once per tap.
    if (e.phase != "began" || s->focused) return true;
    s->focused = true;
    // The bag holds this finger through the whole animation, even if it is lifted early; squash()
    // gets the id along and frees it at the end.
    platform::input::set_focus((*s->items)["bag"], e.id);
    play("spa_flower_jump", {.volume = 0.5});
    utils::logEvent("bedroom_shopping_bag", {{"shopping_item", {{"value", look}, {"kind", "string"}}}});
    s->squash(0, e.id);
    return true;
  });
  return b;
}

}  // namespace home_lib_inventory
