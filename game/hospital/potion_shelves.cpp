// The three holders of extras beside the pot: a small tree with an item on
// each branch, a jar with one floating in it and a plate with one lying on
// it. Any item can be dragged; dropped in the pot it splashes, anywhere else
// it falls off the screen, and its holder puts out a new one.
#include <cmath>

#include "game/hospital/potion.hpp"
#include "game/hospital/potion_parts.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"

namespace hospital_potions {

namespace pd = platform::display;
using platform::anim::TimerEvent;
using platform::input::bus;

namespace {

NodePtr item_picture(Node* parent, const std::string& file, float w, float h) {
  return pd::new_image(parent, std::string(kItemsFolder) + file, w, h);
}

// Gives the node's height on screen by converting through its parent; a null node or one without a
// parent yields 0. new_item measures fall lengths with it.
float screen_y(const NodePtr& node) {
  return node && node->parent() ? node->parent()->local_to_content(node->x, node->y).y : 0;
}

// A jar or plate item: an invisible touch circle of radius 40 under its picture.
std::shared_ptr<ShelfItem> new_item_obj(Node* group, const std::string& image, float w, float h) {
  auto item = std::make_shared<ShelfItem>();
  auto hit = pd::new_circle(item.get(), 0, 0, 40);
  hit->isVisible = false;
  // Set explicitly because the circle is hidden, and a hidden object needs this to go on receiving
  // touches.
  hit->isHitTestable = true;
  item->picture = item_picture(item.get(), image, w, h);
  if (group) group->insert(item);
  return item;
}

// One class serves the tree, the jar and the plate; `kind` picks the branch in new_item, touch and
// animate_item. An item passes through new_item, then touch, and after a release drop_bg_item
// calls new_item again for the same side.
class Holder : public Shelf {
 public:
  std::string kind;
  // Number of the latest item per side: "left" and "right" for the tree, the empty string for jar
  // and plate. It goes up with each new item, so names are not reused, and the transitions keyed
  // by name stay apart.
  std::map<std::string, int> counts;
  std::shared_ptr<ShelfItem> current(const std::string& side) const {
    // Looks before reading, because at() throws on a missing side and a const method cannot add
    // one.
    const std::string key = item_key(side, counts.count(side) ? counts.at(side) : 0);
    return std::dynamic_pointer_cast<ShelfItem>(item_of(*this, key));
  }
  std::string item_key(const std::string& side, int n) const {
    // Tree names carry the side, the others the kind: the third left item is "left_item_3", the
    // third jar item "jar_item_3".
    return (kind == "tree" ? side + "_item_" : kind + "_item_") + std::to_string(n);
  }
  // Needs the holder to be owned by a shared_ptr already, which new_holder sees to, so it must not
  // be called from a constructor.
  std::weak_ptr<Holder> weak() { return std::static_pointer_cast<Holder>(shared_from_this()); }

  void listen(const std::shared_ptr<ShelfItem>& item) {
    // The item stores this listener, so a strong pointer to the item here would keep it alive
    // through itself. Once either one is gone, the touch is reported as not handled.
    std::weak_ptr<Holder> w = weak();
    std::weak_ptr<ShelfItem> wi = item;
    item->listener = item->add_touch_listener([w, wi](const TouchEvent& e) {
      auto h = w.lock();
      auto i = wi.lock();
      return h && i ? h->touch(i, e) : false;
    });
  }

  void animate_item(const std::shared_ptr<ShelfItem>& item, bool on);
  bool touch(const std::shared_ptr<ShelfItem>& item, const TouchEvent& e);
  void glide_back(const std::shared_ptr<ShelfItem>& item, float x, float y, double ms);
  void show_shadow(bool show, bool instant);
  void handle_shadow();
  void new_item(const std::string& side, bool instant = false) override;
  platform::input::ListenerId shadow_listener = 0;
};

void Holder::animate_item(const std::shared_ptr<ShelfItem>& item, bool on) {
  const std::string key = "idle_" + item->name;
  // Cancelled before anything else, so a repeated call restarts the idle motion instead of
  // stacking a second one. A plate item has no idle motion, and for it the method ends up doing
  // nothing more.
  cancel_transition(key);
  if (!on) return;
  std::weak_ptr<Holder> w = weak();
  std::weak_ptr<ShelfItem> wi = item;
  if (kind == "tree") {
    // Sway: 4 degrees and back, both halves of one fresh 1400..1600 ms.
    const double t = 1500 + 100 * rnd(-1, 1);
    // The resting angle comes from the stored field, not from the current rotation. A sway stopped
    // halfway by a touch would otherwise make its tilted angle the new rest, and the item would
    // drift.
    const float rest = item->fields.value("rest_rotation", item->rotation);
    auto out = tween(t, {{"rotation", rest + 4}}, std::string("inOutSine"));
    // The way back runs under the same key as the way out, so the cancel at the top stops
    // whichever half is playing. When the second half ends, animate_item is called again and draws
    // a new duration.
    out.on_complete = [w, wi, key, rest, t](const auto&) {
      auto h = w.lock();
      auto i = wi.lock();
      if (!h || !i) return;
      auto back = tween(t, {{"rotation", rest}}, std::string("inOutSine"));
      back.on_complete = [w, wi](const auto&) {
        auto h2 = w.lock();
        if (auto i2 = wi.lock(); h2 && i2) h2->animate_item(i2, true);
      };
      h->add_transition(key, i, back);
    };
    add_transition(key, item, out);
  } else if (kind == "jar") {
    // The same height at which the arrival settles and to which glide_back returns, so the bob
    // starts without a jump. It moves between 12 and 9.
    const float rest = 12;
    auto up = tween(1500, {{"y", rest - 3}}, std::string("inOutSine"));
    up.on_complete = [w, wi, key, rest](const auto&) {
      auto h = w.lock();
      auto i = wi.lock();
      if (!h || !i) return;
      auto down = tween(1500, {{"y", rest}}, std::string("inOutSine"));
      down.on_complete = [w, wi](const auto&) {
        auto h2 = w.lock();
        if (auto i2 = wi.lock(); h2 && i2) h2->animate_item(i2, true);
      };
      h->add_transition(key, i, down);
    };
    add_transition(key, item, up);
  }
}

void Holder::glide_back(const std::shared_ptr<ShelfItem>& item, float x, float y, double ms) {
  // No new touch may begin during the glide, since a drag and this transition would both be moving
  // the item. Touch and idle motion come back together on arrival.
  item->touchable = false;
  std::weak_ptr<Holder> w = weak();
  std::weak_ptr<ShelfItem> wi = item;
  auto t = tween(ms, {{"x", x}, {"y", y}}, std::string("inOutSine"));
  t.on_complete = [w, wi](const auto&) {
    auto h = w.lock();
    auto i = wi.lock();
    if (!h || !i) return;
    i->touchable = true;
    h->animate_item(i, true);
  };
  add_transition("back_" + item->name, item, t);
}

bool Holder::touch(const std::shared_ptr<ShelfItem>& item, const TouchEvent& e) {
  auto sc = scene.lock();
  // A released item is falling or going into the pot and takes no further part in dragging.
  if (!sc || item->released) return false;
  if (e.phase == "began") {
    // Tested at the start of a touch alone; a drag already under way is tracked by isFocus.
    if (!item->touchable) return false;
    platform::input::set_focus(item, e.id);
    item->isFocus = true;
    item->x_offset = item->y_offset = 0;
    item->e_start_x = item->e_x = e.x;
    item->e_start_y = item->e_y = e.y;
    // The idle motion must stop before the start position is read below, or it would go on
    // changing the item under the finger.
    animate_item(item, false);
    if (kind == "tree") {
      // Must come before t_start is read: the move rewrites x and y in the coordinates of the new
      // group, and follow_touch adds the finger's travel to them.
      if (sc->layers) move_to_group(item, (*sc->layers)["front"]);
      item->t_start_x = item->x;
      item->t_start_y = item->y;
      // The lift also takes the picture's anchor from 0.9 to 0.5.
      set_touch_offset(item, true, 0.5f);
      play("tree_item_pickup", {.volume = 1.0});
    } else if (kind == "jar") {
      // An item becomes touchable after its rise, while the settling tween may still be running;
      // left alone, that tween would keep pulling y back to 12.
      cancel_transition("arrive_" + item->name);
      cancel_timer("arrive_" + item->name);
      item->t_start_x = item->x;
      item->t_start_y = item->y;
      item->out_of_jar = false;
      play("jar_item_pickup", {.volume = 1.0});
      std::weak_ptr<Holder> w = weak();
      std::weak_ptr<ShelfItem> wi = item;
      const float sx = e.x, sy = e.y;
      // Until the item is out of the jar, finger moves are kept here and e_x and e_y stay at the
      // start, so the item only lifts and does not slide sideways through the glass.
      item->fields["last_x"] = e.x;
      item->fields["last_y"] = e.y;
      set_touch_offset(item, true, std::nullopt, [w, wi, sx, sy] {
        auto h = w.lock();
        auto i = wi.lock();
        auto s = h ? h->scene.lock() : nullptr;
        // Runs when the lift ends. Without focus the finger has already let go, and the item must
        // stay in the jar's own layer.
        if (!i || !s || !s->layers || !i->isFocus) return;
        move_to_group(i, (*s->layers)["front"]);
        // Taking off the offset keeps follow_touch's target where the item is now. With y at 100
        // and an offset of -70, t_start_y is 170, and 170 + 0 - 70 gives 100 again. The finger's
        // travel during the lift is then added through e_x and e_y.
        i->t_start_x = i->x - i->x_offset;
        i->t_start_y = i->y - i->y_offset;
        i->e_start_x = sx;
        i->e_start_y = sy;
        i->out_of_jar = true;
        i->e_x = i->fields.value("last_x", sx);
        i->e_y = i->fields.value("last_y", sy);
        follow_touch(i);
      });
    } else {
      item->t_start_x = item->x;
      item->t_start_y = item->y;
      item->off_plate = false;
      std::weak_ptr<ShelfItem> wi = item;
      // The flag turns true only if the lift runs to its end, so a short tap counts as never
      // having left the plate.
      set_touch_offset(item, true, std::nullopt, [wi] {
        if (auto i = wi.lock()) i->off_plate = true;
      });
      show_shadow(false, false);
      play("plate_item_pickup", {.volume = 1.0});
    }
    return true;
  }
  // Moves and releases count only for an item whose touch was accepted above.
  if (!item->isFocus) return false;
  if (e.phase == "moved") {
    if (kind == "jar" && !item->out_of_jar) {
      item->fields["last_x"] = e.x;
      item->fields["last_y"] = e.y;
    } else {
      item->e_x = e.x;
      item->e_y = e.y;
    }
    follow_touch(item);
    // With false, this merely notes whether the item is over the pot. It follows follow_touch so
    // that the new position is the one tested.
    drop_bg_item(*this, item, false);
    return true;
  }
  if (e.phase == "ended" || e.phase == "cancelled") {
    // Stops an unfinished lift together with its callback, so out_of_jar and off_plate keep the
    // values they had at release for the choices below.
    set_touch_offset(item, false);
    item->isFocus = false;
    platform::input::set_focus(nullptr, e.id);
    // A tree item has no way back: any release sends it to the pot or off the screen, and its
    // successor grows without a delay.
    if (kind == "tree") {
      drop_bg_item(*this, item, true, 0);
    } else if (kind == "jar") {
      // Still inside the jar, the item has not changed group, so 10, 12 is its resting place in
      // the middle layer.
      if (!item->out_of_jar) glide_back(item, 10, 12, 800);
      else drop_bg_item(*this, item, true, 500);
    } else if (item->off_plate) {
      drop_bg_item(*this, item, true, 500);
    } else {
      // The fallbacks are the current coordinates, so without stored ones the item would stay
      // where it is.
      glide_back(item, item->fields.value("rest_x", item->x), item->fields.value("rest_y", item->y), 300);
      show_shadow(true, false);
    }
  }
  return true;
}

void Holder::show_shadow(bool show, bool instant) {
  auto shadow = item_of(*this, "shadow");
  if (!shadow) return;
  // Scales are relative to the shadow's own resting size: hiding one of width scale 1.05 shrinks
  // it to 0.735 while it fades out.
  const float sx = shadow->fields.value("start_sx", 1.f), sy = shadow->fields.value("start_sy", 1.f);
  // The shadow may have been created hidden, and fading alpha alone would not bring it into view.
  shadow->isVisible = true;
  add_transition("shadow", shadow,
                 tween(instant ? 0 : 150, {{"alpha", show ? 1 : 0}, {"xScale", show ? sx : 0.7 * sx},
                                           {"yScale", show ? sy : 0.7 * sy}}));
}

void Holder::handle_shadow() {
  auto shadow = item_of(*this, "shadow");
  auto item = current("");
  if (!shadow || !item) return;
  // Height above the plate, as y grows downward. Beyond 80 the shadow is left as it was; nearer,
  // it grows with the approach: at 20 above, k is 0.75, so a resting scale of 1.05 becomes 0.7875.
  const float h = item->fields.value("rest_y", item->y) - item->y;
  if (h > 80) return;
  const float k = std::max(0.f, 1 - h / 80);
  shadow->isVisible = true;
  shadow->alpha = k;
  shadow->xScale = k * shadow->fields.value("start_sx", 1.f);
  shadow->yScale = k * shadow->fields.value("start_sy", 1.f);
}

// Takes away the side's current item and puts out the next. `instant` is for building the scene,
// with no arrival sound and no visible entry. The layers for the kind must exist already, since
// they are used unchecked.
void Holder::new_item(const std::string& side, bool instant) {
  auto middle = layers && layers->count("middle") ? (*layers)["middle"] : nullptr;
  auto front = layers && layers->count("front") ? (*layers)["front"] : nullptr;
  std::weak_ptr<Holder> w = weak();
  const float top = pd::stage().metrics().screenOriginY;
  if (kind == "tree") {
    if (side != "left" && side != "right") return;
    destroy_item(item_key(side, counts[side]));
    const int n = ++counts[side];
    // The table's first four rows sit at the left branch and the last four at the right, so the
    // two ranges must follow its order.
    const int row = side == "left" ? rnd(1, 4) : rnd(5, 8);
    const auto& def = tree_items_def()[row - 1];
    auto item = std::make_shared<ShelfItem>();
    item->picture = item_picture(item.get(), def.image, def.w, def.h);
    // The item turns about its own origin, so this anchor decides which point of the picture stays
    // still in the sway.
    item->picture->anchorY = 0.9f;
    item->name = item_key(side, n);
    item->type = "tree";
    item->side = side;
    item->row = row;
    item->touch_offset_x = side == "left" ? -15.f : 7.f;
    item->touch_offset_y = -40;
    item->x = def.x;
    item->y = def.y;
    item->rotation = def.rotation;
    item->fields["rest_rotation"] = def.rotation;
    front->insert(item);
    (*items)[item->name] = item;
    listen(item);
    if (!instant) play("tree_item_grow", {.volume = 1.0});
    item->xScale = item->yScale = 0.01f;
    item->alpha = 0.8f;
    std::weak_ptr<ShelfItem> wi = item;
    auto grow = tween(instant ? 0 : 500, {{"xScale", 1}, {"yScale", 1}, {"alpha", 1}}, std::string("outSine"));
    grow.on_complete = [wi](const auto&) {
      if (auto i = wi.lock()) i->touchable = true;
    };
    add_transition("grow_" + item->name, item, grow);
    // Can run alongside the growth, because that changes scale and alpha while the sway changes
    // rotation.
    animate_item(item, true);
    return;
  }
  // The old name has to be worked out before the counter goes up, or the wrong item would be
  // removed.
  const std::string old = item_key("", counts[""]);
  cancel_transition("arrive_" + old);
  destroy_item(old);
  const int n = ++counts[""];
  if (kind == "jar") {
    const int row = rnd(1, 6);
    const auto& def = jar_items_def()[row - 1];
    auto item = new_item_obj(middle.get(), def.image, def.w, def.h);
    item->name = item_key("", n);
    item->type = "jar";
    item->row = row;
    item->particle_count = def.particle_count;
    item->touch_offset_y = -70;
    item->rotation = def.rotation;
    item->x = 10;
    item->y = 2;
    (*items)[item->name] = item;
    listen(item);
    // Measured while the item still stands at its landing height of 2, before it is moved above
    // the screen. A landing at 200 gives d = 230, a fall of 690 ms and a splash sound after 290
    // ms.
    const float d = screen_y(item) + 30;
    // Mended: from above the visible top, so on a taller screen it does not appear in mid-air.
    item->y = middle->content_to_local(0, top - 30).y;
    const std::string key = "arrive_" + item->name;
    std::weak_ptr<ShelfItem> wi = item;
    if (!instant) {
      play("jar_item_reset", {.volume = 1.0});
      add_timer("delay_splash_sound", std::max(0.f, 3 * d - 400), [](TimerEvent&) { play("jar_item_use", {.volume = 1.0}); });
    }
    // The stages are built last to first, because each callback copies the one that follows. They
    // play as fall to 2, rise to -2, settle at 12, then the idle bob; an instant arrival runs the
    // same chain with zero times.
    auto settle = tween(instant ? 0 : 1600, {{"y", 12}}, std::string("inOutSine"));
    settle.delay = instant ? 0 : 20;
    settle.on_complete = [w, wi](const auto&) {
      auto h = w.lock();
      if (auto i = wi.lock(); h && i) h->animate_item(i, true);
    };
    auto rise = tween(instant ? 0 : 200, {{"y", 2 - 4}}, std::string("outSine"));
    rise.on_complete = [w, wi, key, settle](const auto&) {
      auto h = w.lock();
      auto i = wi.lock();
      if (!h || !i) return;
      // The item can be taken from here on, before it has settled.
      i->touchable = true;
      h->add_transition(key, i, settle);
    };
    auto fall = tween(instant ? 0 : 3 * d, {{"y", 2}}, std::string("myOutBack"));
    fall.on_complete = [w, wi, key, rise](const auto&) {
      auto h = w.lock();
      if (auto i = wi.lock(); h && i) h->add_transition(key, i, rise);
    };
    add_transition(key, item, fall);
    return;
  }
  // The plate.
  const int row = rnd(1, 6);
  const auto& def = plate_items_def()[row - 1];
  // The old listener goes before the old shadow and item are replaced, so a holder has at most one
  // at a time.
  if (shadow_listener) bus().remove(shadow_listener);
  shadow_listener = 0;
  destroy_item("shadow");
  auto item = new_item_obj(middle.get(), def.image, def.w, def.h);
  item->name = item_key("", n);
  item->type = "plate";
  item->row = row;
  item->particle_count = def.particle_count;
  item->touch_offset_y = -40;
  item->x = 18 + def.x_offset;
  item->y = -23 + def.y_offset;
  // Kept for glide_back and for handle_shadow, which measures the height from here once y has
  // changed.
  item->fields["rest_x"] = item->x;
  item->fields["rest_y"] = item->y;
  (*items)[item->name] = item;
  listen(item);
  auto shadow = item_picture(middle.get(), def.shadow, def.shadow_w, def.shadow_h);
  shadow->x = item->x + def.shadow_x;
  shadow->y = item->y + def.shadow_y;
  shadow->rotation = def.shadow_r;
  shadow->xScale = def.shadow_sx;
  shadow->yScale = def.shadow_sy;
  shadow->fields["start_sx"] = def.shadow_sx;
  shadow->fields["start_sy"] = def.shadow_sy;
  // For a falling item the shadow stays hidden until handle_shadow finds it within 80 of the
  // plate.
  shadow->isVisible = instant;
  // Inserted after the item in the same layer, the shadow would otherwise be drawn over it.
  shadow->to_back();
  (*items)["shadow"] = shadow;
  std::weak_ptr<ShelfItem> wi = item;
  if (instant) {
    item->touchable = true;
    return;
  }
  shadow_listener = bus().add("enterFrame", [w](const Json&) {
    if (auto h = w.lock()) h->handle_shadow();
    return false;
  });
  // Taken at the resting place, before y changes: a rest at 260 on screen gives d = 300 and a fall
  // of 900 ms.
  const float d = screen_y(item) + 40;
  play("plate_item_reset", {.volume = 1.0});
  const float rest = item->y;
  // Mended: from above the visible top, as the jar's item.
  item->y = middle->content_to_local(0, top - 40).y;
  auto fall = tween(3 * d, {{"y", rest}}, std::string("outBounce"));
  fall.on_complete = [w, wi](const auto&) {
    auto h = w.lock();
    auto i = wi.lock();
    if (!h || !i) return;
    // The listener must end with the landing. Later, it would reset the shadow every frame from
    // the dragged item's height and undo the fade of show_shadow.
    if (h->shadow_listener) bus().remove(h->shadow_listener);
    h->shadow_listener = 0;
    // Mended: one last step, so the shadow ends full size even when the final frame came before the landing.
    h->handle_shadow();
    i->touchable = true;
  };
  add_transition("arrive_" + item->name, item, fall);
}

std::shared_ptr<Holder> new_holder(const std::string& kind, const std::shared_ptr<PotionScene>& scene, float x,
                                   float y) {
  auto h = std::make_shared<Holder>();
  h->name = kind;
  h->kind = kind;
  h->scene = scene;
  h->x = x;
  h->y = y;
  // The listener is registered with the bus, not with the holder, so it has to be removed here
  // when the holder goes in the middle of a fall.
  lib_object::extend_on_destroy(*h, [](DisplayObject& o) {
    auto& hd = static_cast<Holder&>(o);
    if (hd.shadow_listener) bus().remove(hd.shadow_listener);
    hd.shadow_listener = 0;
  });
  return h;
}

}  // namespace

std::shared_ptr<Shelf> new_bg_tree(const std::shared_ptr<PotionScene>& scene, float x, float y) {
  auto h = new_holder("tree", scene, x, y);
  auto back = h->add_layer("back");
  h->add_layer("front");
  auto shadow = item_picture(back.get(), "mg_tree_shadow.png", 55, 23);
  shadow->x = 3.75f;
  shadow->y = 37.5f;
  (*h->items)["tree_shadow"] = shadow;
  (*h->items)["tree"] = item_picture(back.get(), "mg_tree.png", 61, 85);
  // Both layers must exist first, as new_item inserts into "front".
  h->new_item("left", true);
  h->new_item("right", true);
  return h;
}

std::shared_ptr<Shelf> new_bg_jar(const std::shared_ptr<PotionScene>& scene, float x, float y) {
  auto h = new_holder("jar", scene, x, y);
  auto back = h->add_layer("back");
  // The item lives between the back and front pictures, which makes it appear inside the jar until
  // touch moves it to the scene's front group.
  h->add_layer("middle");
  auto front = h->add_layer("front");
  (*h->items)["jar_back"] = item_picture(back.get(), "mg_jar_bg.png", 103, 98);
  (*h->items)["jar_front"] = item_picture(front.get(), "mg_jar_fg.png", 103, 98);
  h->new_item("", true);
  return h;
}

std::shared_ptr<Shelf> new_bg_plate(const std::shared_ptr<PotionScene>& scene, float x, float y) {
  auto h = new_holder("plate", scene, x, y);
  auto back = h->add_layer("back");
  h->add_layer("middle");
  h->add_layer("front");
  auto shadow = item_picture(back.get(), "mg_plate_shadow.png", 133, 45);
  shadow->y = 12;
  (*h->items)["plate_shadow"] = shadow;
  (*h->items)["plate"] = item_picture(back.get(), "mg_plate.png", 133, 66);
  h->xScale = h->yScale = 0.95f;
  // Comes after the layers are added, because new_item puts both the item and its shadow into
  // "middle".
  h->new_item("", true);
  return h;
}

}  // namespace hospital_potions
