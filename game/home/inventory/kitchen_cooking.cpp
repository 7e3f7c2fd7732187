// Baking trays, the raw food on the table and the freezer of the fridge.
#include "game/home/inventory/kitchen_cooking.hpp"

#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/display/lib_object_position.hpp"
#include "game/display/utils_screen.hpp"
#include "game/ui/interface_style.hpp"
#include "game/ui/toggle_button.hpp"
#include "game/state/home_lib_inventory_def.hpp"
#include "game/home/inventory/room_particles.hpp"
#include "game/state/lib_stats.hpp"
#include "game/kit/kit.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/touch.hpp"
#include "platform/particles/particles.hpp"

namespace home_lib_inventory {

using kit::tween;

namespace {
namespace pd = platform::display;
using platform::anim::TransitionParams;

using kit::play;


// Runs `steps` of {scale, ms} one after the other on `node`, then `done`.
void scale_steps(DisplayObject& owner, const std::string& name, const NodePtr& node,
                 std::vector<std::pair<float, double>> steps, std::function<void()> done, std::size_t i = 0) {
  // Past the last step the chain ends and `done` runs, if there is one; an empty list therefore
  // calls it at once.
  if (i >= steps.size()) {
    if (done) done();
    return;
  }
  // Only a weak hold on the owner: if it is gone when a step completes, the chain stops there and
  // `done` is not called.
  std::weak_ptr<Node> wo = owner.shared_from_this();
  const auto [s, ms] = steps[i];
  // Each completion starts the next index under the same transition name. With {1.1, 120}, {0.95,
  // 80}, {1.0, 80} the index runs 0, 1, 2, and the call with 3 ends the chain after 280 ms.
  owner.add_transition(name, node, tween(ms, {{"xScale", s}, {"yScale", s}}, "", [wo, name, node, steps, done, i] {
                         if (auto o = std::dynamic_pointer_cast<DisplayObject>(wo.lock()))
                           scale_steps(*o, name, node, steps, done, i + 1);
                       }));
}
// Does nothing for an object that has no "shadow" item.
void show_shadow(DisplayObject& o, bool on) {
  if (auto it = o.items->find("shadow"); it != o.items->end()) it->second->isVisible = on;
}
}  // namespace

// The table is parsed on the first call and kept, so the returned reference stays valid. An
// unknown entry gives a null Json, which callers can tell apart with is_object().
const Json& cooked_food_def(const std::string& entry) {
  static const Json table = Json::parse(R"({
    "baked": {"type": "hidden", "cooked_type": "bread", "img": "bread", "width": 84, "height": 76,
              "effects": [{"name": "food", "value": 10}, {"name": "health", "value": 2}]},
    "unbaked": {"type": "hidden", "cooked_type": "bread", "img": "bread_dough", "width": 84, "height": 76,
                "effects": []},
    "done": {"type": "hidden", "cooked_type": "jelly", "img": "fruit_jelly", "width": 65, "height": 47,
             "effects": [{"name": "food", "value": 5}, {"name": "fun", "value": 5}]},
    "undone": {"type": "hidden", "cooked_type": "jelly", "img": "fruit_jelly_raw", "width": 65, "height": 47,
               "effects": []}
  })");
  static const Json none;
  auto it = table.find(entry);
  return it == table.end() ? none : *it;
}

// --- baking items ------------------------------------------------------------------

std::shared_ptr<BakingItem> new_baking_item(BakingItemParams p) {
  // Without an object entry for this index the result is null, so callers must check it before
  // use.
  const Json* def = home_lib_inventory_def::variant("baking_items", p.index);
  if (!def || !def->is_object()) {
    debug("baking item: no entry " + std::to_string(p.index) + " in baking_items");
    return nullptr;
  }
  auto it = std::make_shared<BakingItem>();
  it->name = "baking_item_" + std::to_string(p.index);
  it->baking_type = def->value("baking_type", "bread");
  // The definition's offsets are subtracted to turn a given spot into the item's origin: a closet
  // position of x 200 with org_x 15 puts the origin at 185. The table position works the same way
  // with snap_x and snap_y.
  it->closet = {p.closet_pos.x - def->value("org_x", 0.0f), p.closet_pos.y - def->value("org_y", 0.0f)};
  it->table = {p.table_pos.x - def->value("snap_x", 0.0f), p.table_pos.y - def->value("snap_y", 0.0f)};
  auto shadow = pd::new_image(it.get(), "images/home/kitchen/kit_baking_tray_shadow.png", 46, 5);
  shadow->name = "shadow";
  (*it->items)["shadow"] = shadow;
  auto img = pd::new_image(it.get(), def->value("img", ""), def->value("w", 70.0f), def->value("h", 20.0f));
  img->anchorY = 1;
  img->y = 2;
  img->name = "img";
  (*it->items)["img"] = img;
  // From here on p is moved from; anything still needed has to be read through it->options.
  it->options = std::move(p);
  if (it->options.group) it->options.group->insert(it);
  // The group serves for this one insertion and is not kept in the options.
  it->options.group = nullptr;
  it->x = it->closet.x;
  it->y = it->closet.y;
  it->xScale = it->yScale = BakingItem::kClosetScale;
  // The item stores this listener itself, so a strong pointer in it would keep the item alive for
  // ever.
  std::weak_ptr<BakingItem> weak = it;
  it->add_touch_listener([weak](const TouchEvent& e) {
    auto s = weak.lock();
    return s && s->touch(e);
  });
  // An item destroyed in mid-drag must give its finger back, or the touch focus would stay set for
  // that finger.
  lib_object::extend_on_destroy(*it, [](DisplayObject& o) { static_cast<BakingItem&>(o).release_focus(); });
  return it;
}

// A finger_ of -2 means that no finger is held, so repeated calls do nothing.
void BakingItem::release_focus() {
  if (finger_ != -2) platform::input::set_focus(nullptr, finger_);
  finger_ = -2;
}

// One drag runs from "began" to "ended" or "cancelled" and follows a single finger. is_busy stays
// set after the release: park() clears it when its movement is over, and reset_position() at once.
// Until then a new "began" is swallowed without effect.
bool BakingItem::touch(const TouchEvent& e) {
  if (!enabled) return false;
  auto self = std::static_pointer_cast<BakingItem>(shared_from_this());
  if (e.phase == "began") {
    if (is_busy) return true;
    finger_ = e.id;
    platform::input::set_focus(self, e.id);
    auto l = parent() ? parent()->content_to_local(e.x, e.y) : pd::Vec2{e.x, e.y};
    // Keeps the distance between finger and origin so that the item doesn't jump. Grabbed at 120
    // with x 100, dx_ is 20; a finger moved to 150 then gives x 130.
    dx_ = l.x - x;
    dy_ = l.y - y;
    to_front();
    play("button_sound");
    is_busy = true;
    is_on_table = false;
    show_shadow(*this, false);
    if (options.park_callback) options.park_callback("start", self);
    // Only an item at the smaller closet scale grows; one lifted from the table is already at full
    // size.
    if (xScale < 1) scale_steps(*this, "grow", self, {{1.1f, 120}, {0.95f, 80}, {1.0f, 80}}, {});
  } else if (e.phase == "moved" && finger_ == e.id) {
    auto l = parent() ? parent()->content_to_local(e.x, e.y) : pd::Vec2{e.x, e.y};
    x = l.x - dx_;
    y = l.y - dy_;
    lib_object_position::check_object_position(this);
  } else if ((e.phase == "ended" || e.phase == "cancelled") && finger_ == e.id) {
    release_focus();
    // The owner of the callback decides where the item goes, normally by calling park(); the item
    // does not move by itself on release.
    if (options.ended_callback) options.ended_callback(self);
  }
  return true;
}

// "table" slides to the table spot, and any other word means the closet. Touches are accepted
// again after 350 ms on the table, but after 450 ms in the closet, where a 100 ms shrink follows
// the slide.
void BakingItem::park(const std::string& where) {
  std::weak_ptr<BakingItem> weak = std::static_pointer_cast<BakingItem>(shared_from_this());
  auto self = shared_from_this();
  if (where == "table") {
    // Set before the slide ends, so is_on_table tells where the item is bound and not that it has
    // arrived.
    is_on_table = true;
    add_transition("park", self, tween(350, {{"x", table.x}, {"y", table.y}}, "outSine", [weak] {
                     auto s = weak.lock();
                     if (!s) return;
                     play("on_table");
                     s->is_busy = false;
                     show_shadow(*s, true);
                   }));
    return;
  }
  play("in_cabinet");
  add_transition("park", self, tween(350, {{"x", closet.x}, {"y", closet.y}}, "outSine", [weak] {
                   auto s = weak.lock();
                   if (!s) return;
                   // "end" answers the "start" sent when the item was picked up. It comes after
                   // the slide but before the shrink, and parking on the table does not send it.
                   if (s->options.park_callback) s->options.park_callback("end", s);
                   s->add_transition("grow", s, tween(100, {{"xScale", kClosetScale}, {"yScale", kClosetScale}}, "",
                                                      [weak] {
                                                        auto s2 = weak.lock();
                                                        if (!s2) return;
                                                        s2->is_busy = false;
                                                        show_shadow(*s2, true);
                                                      }));
                 }));
}

// Puts the item back without animation, from any state. The transitions are cancelled first, since
// a running park would go on moving the item and later send its own "end".
void BakingItem::reset_position() {
  cancel_transition("park");
  cancel_transition("grow");
  release_focus();
  x = closet.x;
  y = closet.y;
  xScale = yScale = kClosetScale;
  is_busy = false;
  is_on_table = false;
  // Mended: an item reset while carried would otherwise stay in the cupboard without its shadow.
  show_shadow(*this, true);
  if (options.park_callback) options.park_callback("end", std::static_pointer_cast<BakingItem>(shared_from_this()));
}

// --- the raw food --------------------------------------------------------------------

std::shared_ptr<Dough> new_unbaked_bread(DoughParams p) {
  auto d = std::make_shared<Dough>();
  d->name = "unbaked_bread";
  const Json& def = p.item_def;
  // Worked out now because p, which def refers to, is moved into the options below; the drop point
  // still needs the answer after that.
  const bool bread = def.value("cooked_type", "bread") == "bread";
  if (bread) {
    auto napkin = pd::new_image(d.get(), "images/home/kitchen/kit_napkin.png", 91, 24);
    napkin->name = "napkin";
    (*d->items)["napkin"] = napkin;
  }
  auto pic = pd::new_image(d.get(), food_image(def),
                           def.value("width", 84.0f), def.value("height", 76.0f));
  pic->name = "dough";
  pic->y = -21;
  (*d->items)["dough"] = pic;
  d->picture = pic;
  // The picture's resting place inside the dough object; return_to_table() brings it back here
  // after a failed drop.
  d->home = {pic->x, pic->y};
  d->options = std::move(p);
  d->x = d->options.pos_x;
  d->y = d->options.pos_y;
  if (d->options.group) d->options.group->insert(d);
  d->options.group = nullptr;
  // The drop point: above the target's origin, in the dough's coordinates.
  // Mended: for the jelly that is the fridge's origin; 130 px above the freezer door's own origin lies over the fridge's top.
  if (auto t = d->options.target.lock()) {
    // Needs the dough already placed and in its group, as the conversion into its coordinates
    // depends on both. It is done once, so moving the dough or the target later would leave the
    // drop point behind.
    const auto c = t->local_to_content(0, bread ? -30.0f : -130.0f);
    d->drop = d->content_to_local(c.x, c.y);
  } else {
    // Without a target the point lies so far off that no drag can come near it.
    d->drop = {1e9f, 1e9f};
  }
  std::weak_ptr<Dough> weak = d;
  pic->add_touch_listener([weak](const TouchEvent& e) {
    auto s = weak.lock();
    return s && s->touch(e);
  });
  lib_object::extend_on_destroy(*d, [](DisplayObject& o) { static_cast<Dough&>(o).release_focus(); });
  return d;
}

namespace {
// Gives null when the target is gone, the item is missing or it is not a FurniturePart; the
// callers treat all three alike.
std::shared_ptr<FurniturePart> part_of(const std::weak_ptr<Furniture>& target, const std::string& key) {
  auto t = target.lock();
  return t ? std::dynamic_pointer_cast<FurniturePart>(t->item_of(key)) : nullptr;
}
}  // namespace

bool Dough::target_open() const {
  auto p = part_of(options.target, options.target_part);
  return p && p->opened;
}
// Acts only on a change of state. Dragging calls this for every move event, and the check keeps
// the door from being opened again each time.
void Dough::open_target(bool on) {
  auto t = options.target.lock();
  auto p = part_of(options.target, options.target_part);
  if (t && p && p->opened != on) t->open(on, p);
}
// The flag lives in the target's fields; for the fridge, fridge_cook() sets it and clears it when
// the freezing ends.
bool Dough::target_cooking() const {
  auto t = options.target.lock();
  return t && t->fields.value("is_cooking", false);
}

void Dough::release_focus() {
  if (finger_ != -2) platform::input::set_focus(nullptr, finger_);
  finger_ = -2;
}

void Dough::return_to_table(const NodePtr& pic) {
  if (!pic) return;
  // Blocks a new grab until the slide home is over, so that finger and transition don't both move
  // the picture.
  is_moving = true;
  std::weak_ptr<Dough> weak = std::static_pointer_cast<Dough>(shared_from_this());
  add_transition("move", pic, tween(300, {{"x", home.x}, {"y", home.y}}, "outSine", [weak] {
                   if (auto s = weak.lock()) s->is_moving = false;
                 }));
}

// Drags the picture, not the dough object, so all positions here are in the dough's own
// coordinates. Near the drop point the target's door opens, and a release there hands the food
// over; a release elsewhere sends it home.
bool Dough::touch(const TouchEvent& e) {
  if (!picture) return true;
  // True only strictly inside kDropZone, and never once the target is gone. An offset of 30 across
  // and 40 down counts as a distance of 50.
  const auto near = [this] {
    return options.target.lock() && std::hypot(picture->x - drop.x, picture->y - drop.y) < kDropZone;
  };
  if (e.phase == "began") {
    if (is_moving) return true;
    finger_ = e.id;
    platform::input::set_focus(picture, e.id);
    auto l = content_to_local(e.x, e.y);
    dx_ = l.x - picture->x;
    dy_ = l.y - picture->y;
    to_front();
    // Remembers the door as it was before the drag, so that the drag shuts only a door that was
    // closed when it began.
    was_opened = target_open();
    if (options.began_callback) options.began_callback(picture);
  } else if (e.phase == "moved" && finger_ == e.id) {
    auto l = content_to_local(e.x, e.y);
    picture->x = l.x - dx_;
    picture->y = l.y - dy_;
    lib_object_position::check_object_position(picture.get());
    // A target at work keeps its door as it is, however near the food comes.
    if (!target_cooking()) {
      if (near()) open_target(true);
      else if (!was_opened) open_target(false);
    }
  } else if ((e.phase == "ended" || e.phase == "cancelled") && finger_ == e.id) {
    release_focus();
    if (options.ended_callback) options.ended_callback(picture);
    if (!target_cooking() && near()) {
      is_moving = true;
      std::weak_ptr<Dough> weak = std::static_pointer_cast<Dough>(shared_from_this());
      // The food shrinks to half size while it slides in, and oven_callback runs only after these
      // 250 ms. This path leaves the door as it stands.
      add_transition("move", picture,
                     tween(250, {{"x", drop.x}, {"y", drop.y + 5}, {"xScale", 0.5}, {"yScale", 0.5}}, "inSine", [weak] {
                       auto s = weak.lock();
                       if (!s) return;
                       s->is_moving = false;
                       if (s->options.oven_callback) s->options.oven_callback();
                     }));
    } else {
      // A missed drop undoes the door's opening, while a door already open before the drag stays
      // open.
      if (!was_opened) open_target(false);
      return_to_table(picture);
    }
  }
  return true;
}

// --- the freezer -----------------------------------------------------------------------

namespace {
std::shared_ptr<FurniturePart> freezer_door(Furniture& fridge) {
  return std::dynamic_pointer_cast<FurniturePart>(fridge.item_of("second_door"));
}
void lock_freezer(Furniture& fridge, bool locked) {
  if (auto d = freezer_door(fridge)) d->fields["locked"] = locked;
}
// The food gets the kitchen's drag handler at most once.
void give_move_food(KitchenFridge& fridge) {
  auto food = fridge.item_of("food");
  // The mark sits on the food picture, so a replacement starts without it and can get a handler of
  // its own. Without a food or without move_food nothing is marked, and a later call can still
  // succeed.
  if (!food || food->fields.value("has_mover", false) || !fridge.move_food) return;
  food->fields["has_mover"] = true;
  std::weak_ptr<KitchenFridge> wf = std::static_pointer_cast<KitchenFridge>(fridge.shared_from_this());
  // Mended: a jelly that replaced a stored one got the handler at once; it freezes too before it can be taken.
  food->add_touch_listener([wf](const TouchEvent& e) {
    auto f = wf.lock();
    return f && !f->fields.value("is_cooking", false) && f->move_food && f->move_food(e);
  });
}
}  // namespace

// Brings sticker, freezer lock and smoke in line with the doors. A null part refreshes all of
// them; "door" touches only the sticker, and "second_door" only the lock and the smoke.
void fridge_parts_moved(KitchenFridge& fridge, const NodePtr& part) {
  auto door = std::dynamic_pointer_cast<FurniturePart>(part);
  // The sticker shows exactly while the main door is shut.
  if (!part || (door && door->name == "door")) {
    // Looked up again instead of using `door`, which is null when no part was given.
    auto main = std::dynamic_pointer_cast<FurniturePart>(fridge.item_of("door"));
    if (auto n = fridge.item_of("note")) {
      n->to_front();
      n->isVisible = !(main && main->opened);
    }
  }
  // The freezer over a food: icy smoke while open; its door answers again
  // once shut (not while the food freezes).
  if ((!part || (door && door->name == "second_door")) && fridge.item_of("food")) {
    auto freezer = freezer_door(fridge);
    // Mended: the freezer's own door, not the whole fridge, which counts as open by its main door alone
    // (the freezer would then puff again on closing and its door would no longer open).
    const bool open = freezer && freezer->opened;
    // Mended: a freezer shut while its food freezes stays locked; the end of the freezing unlocks it.
    if (freezer && !fridge.fields.value("is_cooking", false)) freezer->fields["locked"] = open;
    // Called on shutting as well, with false, which stops the smoke and ice still running.
    fridge_smoke(fridge, open);
  }
}

std::shared_ptr<KitchenFridge> new_kitchen_fridge(FurnitureParams p) {
  // Overrides whatever def_name the caller passed in.
  p.def_name = "kitchen_fridge";
  auto f = std::make_shared<KitchenFridge>();
  init_furniture(*f, std::move(p));
  auto note = pd::new_image((*f->layers)["front"].get(), "images/home/kitchen/kit_fridge_note.png", 24, 24);
  note->name = "fridge_note";
  note->x = 10;
  note->y = -110;
  (*f->items)["note"] = note;
  std::weak_ptr<KitchenFridge> weak = f;
  // The fridge owns this callback, so it holds the fridge weakly to avoid a cycle.
  f->on_open = [weak](bool, const NodePtr& part) {
    if (auto s = weak.lock()) fridge_parts_moved(*s, part);
  };
  // A new variant's doors are built over the sticker: it comes back on top, as after the main door closed.
  // The fridge's own answer only: an owner's wider on_open (the kitchen's table) stays out of a variant change.
  f->on_set = [weak] {
    // Passing the main door limits the refresh to the sticker; a null part would also run the
    // freezer branch and its smoke.
    if (auto s = weak.lock()) fridge_parts_moved(*s, s->item_of("door"));
  };
  // The emitters are looked up by name and not held as items of the fridge, so they have to be
  // ended here.
  lib_object::extend_on_destroy(*f, [](DisplayObject&) {
    init_ice_smoke_particles({.destroy = true});
    init_ice_particles({.destroy = true});
  });
  return f;
}

// Replaces the stored food. The old picture and its id go first, so a negative id simply empties
// and unlocks the freezer, and an id with no definition leaves no food behind. A definition that
// is an object takes precedence over the lookup by id.
void fridge_add_food(KitchenFridge& fridge, int food_id, const Json& definition) {
  fridge.destroy_item("food");
  fridge.fields["food_id"] = nullptr;
  if (food_id < 0) {
    lock_freezer(fridge, false);
    return;
  }
  const Json& d = definition.is_object() ? definition : food_def(food_id);
  if (!d.is_object()) {
    debug("fridge_add_food: no food " + std::to_string(food_id));
    return;
  }
  auto middle = (*fridge.layers)["middle"];
  auto food = pd::new_image(middle.get(), food_image(d),
                            d.value("width", 65.0f), d.value("height", 47.0f));
  food->xScale = food->yScale = 0.5f;
  food->y = -123;
  food->name = "fridge_food";
  food->fields["item_id"] = food_id;
  put_food_inside(fridge, food);
  (*fridge.items)["food"] = food;
  fridge.fields["food_id"] = food_id;
  // In the other case the food gets its drag handler only when fridge_cook() has finished.
  if (lib_stats::get_game_data("fridge_food_id") == 0) give_move_food(fridge);
}

namespace {
// Returns the first direct child of that name, or null; the group itself must not be null.
NodePtr child(const NodePtr& group, const std::string& name) {
  for (const auto& c : group->children())
    if (c->name == name) return c;
  return nullptr;
}

// The freezing clock: a round back, a left and a right half fill each shown
// through its own turning mask, and a pointer standing on the centre.
NodePtr new_freezer_clock(Node& parent) {
  auto clock = pd::new_group(&parent);
  clock->name = "clock_group";
  clock->y = -165;
  auto back = pd::new_circle(clock.get(), 0, 0, 29.5f);
  back->name = "clock_back";
  back->tint = {1, 1, 1, 1};
  const std::string mask = std::string(home_lib_interface::kMinigameUiFolder) + "ui_mg_clock_mask";
  for (int side : {-1, 1})
    home_lib_interface::new_clock_half(clock.get(), side, 17.5f, 35, mask)->name = side < 0 ? "fill_left" : "fill_right";
  auto pointer = pd::new_rect(clock.get(), 0, 0, 5, 18);
  // With its lower end on the clock's centre, the pointer turns about that end like a hand.
  pointer->anchorY = 1;
  pointer->tint = {0.2f, 0.3f, 0.6f, 1};
  pointer->name = "pointer";
  return clock;
}

// Skips a missing node and one without a mask.
void set_mask_rotation(const NodePtr& node, float degrees) {
  if (auto* m = node ? node->mask_props() : nullptr) m->rotation = degrees;
}
}  // namespace

// Starts the freezing and returns at once; the rest happens in transitions. While is_cooking is
// set, the door stays locked, the food cannot be dragged, and a dragged jelly does not move the
// door.
void fridge_cook(KitchenFridge& fridge) {
  lock_freezer(fridge, true);
  fridge.fields["is_cooking"] = true;
  play("owen_timer");
  auto clock = fridge.item_of("clock_group");
  // The clock is built on the first run and reused later, since the end of a run only hides it.
  if (!clock) {
    clock = new_freezer_clock(*(*fridge.layers)["front"]);
    (*fridge.items)["clock_group"] = clock;
  }
  clock->to_front();
  clock->isVisible = true;
  clock->xScale = clock->yScale = 0.001f;
  scale_steps(fridge, "clock_pop", clock, {{0.6f, 80}, {0.45f, 80}, {0.5f, 80}}, {});
  auto left = child(clock, "fill_left"), right = child(clock, "fill_right"), pointer = child(clock, "pointer");
  if (!pointer) return;
  // The right half fills, then the left, while the pointer turns once.
  set_mask_rotation(right, -180);
  // A reused clock still has the end values of its last run, right mask at 0 and left at 180, so
  // masks and pointer are reset before they turn again.
  set_mask_rotation(left, 0);
  pointer->rotation = 0;
  std::weak_ptr<Node> wf = fridge.shared_from_this();
  // Each half of the clock takes half the time: the right mask goes from -180 to 0, then the left
  // from 0 to 180, while the pointer covers 0 to 360 over the whole kFreezeMs.
  const double half = kFreezeMs / 2;
  if (right && left)
    fridge.add_transition("clock_fill", right, tween(half, {{"maskRotation", 0}}, "", [wf, left, half] {
                            if (auto f = std::dynamic_pointer_cast<KitchenFridge>(wf.lock()))
                              f->add_transition("clock_fill", left, tween(half, {{"maskRotation", 180}}));
                          }));
  // The pointer's completion, not the fill's, ends the freezing: it clears the flag, unlocks the
  // door and makes the food draggable. The clock pops for another 320 ms meanwhile and is then
  // hidden.
  fridge.add_transition("clock_pointer", pointer, tween(kFreezeMs, {{"rotation", 360}}, "", [wf, clock] {
                          auto f = std::dynamic_pointer_cast<KitchenFridge>(wf.lock());
                          if (!f) return;
                          scale_steps(*f, "clock_pop", clock, {{0.6f, 80}, {0.5f, 80}, {0.6f, 80}, {0.001f, 80}},
                                      [clock] { clock->isVisible = false; });
                          f->fields["is_cooking"] = false;
                          lock_freezer(*f, false);
                          give_move_food(*f);
                        }));
}

void fridge_set_food_bag(KitchenFridge& fridge, const std::string& kind) {
  // The same kind again keeps the present bag instead of rebuilding it.
  if (fridge.fields.value("bag_kind", std::string()) == kind) return;
  fridge.destroy_item("food_bag");
  fridge.fields["bag_kind"] = kind;
  // Any other kind just leaves the fridge without a bag, since the old one is already destroyed.
  if (kind != "full" && kind != "empty") return;
  auto bag = pd::new_image((*fridge.layers)["middle"].get(), "images/home/kitchen/kit_food_bag_" + kind + ".png", 64, 66);
  bag->anchorY = 1;
  bag->y = -15;
  bag->name = "food_bag";
  (*fridge.items)["food_bag"] = bag;
}

// Finds the two emitters by name, or creates them and puts them into the front layer, then starts
// or stops both. One that still cannot be found after its creation is left out.
void fridge_smoke(KitchenFridge& fridge, bool on) {
  auto smoke = platform::particles::find_emitter("KIT_FE_SMOKE");
  auto ice = platform::particles::find_emitter("KIT_FE_ICE");
  auto front = (*fridge.layers)["front"];
  if (!smoke) {
    init_ice_smoke_particles();
    if ((smoke = platform::particles::find_emitter("KIT_FE_SMOKE"))) front->insert(smoke);
  }
  if (!ice) {
    init_ice_particles();
    if ((ice = platform::particles::find_emitter("KIT_FE_ICE"))) front->insert(ice);
  }
  if (smoke) {
    // The place is set on every call, so emitters that already existed are also moved to the
    // freezer.
    smoke->x = 0;
    smoke->y = -113;
  }
  if (ice) {
    ice->x = 0;
    ice->y = -123;
  }
  if (on) {
    play("owen_steam");
    if (smoke) smoke->start();
    if (ice) ice->start();
  } else {
    if (smoke && smoke->is_active()) smoke->stop();
    if (ice && ice->is_active()) ice->stop();
  }
}

}  // namespace home_lib_inventory
