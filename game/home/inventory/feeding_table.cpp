// The feeding table: a small table that slides up at the bottom of a room
// with a carousel of three slots of what the player owns (foods, potions),
// each with its count, and the touch handling by which an item is dragged or
// tapped to the pet's mouth (or, in the kitchen, into the oven).
#include <algorithm>
#include <cmath>
#include <utility>

#include "game/audio/sounds.hpp"
#include "game/character/lib_character.hpp"
#include "game/core/record.hpp"
#include "game/display/host.hpp"
#include "game/display/lib_object_position.hpp"
#include "game/state/home_lib_inventory_def.hpp"
#include "game/ui/toggle_button.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"
#include "game/home/inventory/room_particles.hpp"
#include "game/kit/kit.hpp"
#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_defs.hpp"
#include "game/state/state_env.hpp"
#include "game/state/stats_callbacks.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/bmfont/bitmap_text.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/touch.hpp"
#include "platform/particles/particles.hpp"

namespace home_lib_inventory {

namespace {
namespace pd = platform::display;
using platform::anim::TransitionParams;

// The two zones are radii in the table's coordinates, measured from the item's own position.
// kTapDistance compares the touch's start and end in the event's coordinates.
constexpr float kMouthZone = 50, kOvenZone = 30, kTapDistance = 5;

using kit::play;
void raise(const Json& event) { platform::input::bus().dispatch("stats_update", event); }
// Goes straight to lib_stats and returns whether the action was allowed, while raise puts the
// event on the bus and returns nothing. check_only marks the event as a question.
bool gated(const std::string& action, bool force = false, bool check_only = false) {
  Json e = {{"name", "stats_update"}, {"action", action}};
  if (check_only) e["check_only"] = true;
  return lib_stats::dispatchEvent(e, force).allowed;
}
float distance(float ax, float ay, float bx, float by) { return std::hypot(ax - bx, ay - by); }

struct Step {
  double time;
  std::vector<std::pair<std::string, double>> props;
  const char* easing = nullptr;
};

// Runs the steps one after another as the object's transition `name`.
void run_steps(DisplayObject& owner, const std::string& name, const NodePtr& target, std::vector<Step> steps,
               std::function<void()> done, std::size_t i = 0) {
  // Also the way out for an empty list of steps, which calls done at once.
  if (i >= steps.size()) {
    if (done) done();
    return;
  }
  TransitionParams p;
  p.time = steps[i].time;
  p.props = steps[i].props;
  if (steps[i].easing) p.easing = steps[i].easing;
  std::weak_ptr<DisplayObject> weak = std::static_pointer_cast<DisplayObject>(owner.shared_from_this());
  // The next step starts from the completion of the one before under the same name, so a chain has
  // one transition at a time. The owner is held weakly, and the chain ends if the owner is gone.
  p.on_complete = [weak, name, target, steps, done, i](const auto&) {
    if (auto o = weak.lock()) run_steps(*o, name, target, steps, done, i + 1);
  };
  owner.add_transition(name, target, std::move(p));
}

// Every kind but the kitchen, the hospital included, takes its pictures from the potions folder.
std::string kind_folder(const std::string& kind) {
  return kind == "kitchen" ? "images/shop/food/" : "images/shop/potions/";
}
}  // namespace

const Json& food_def(int food_id) {
  static const Json none;
  const Json& list = state_defs::table("items_def_food");
  // Food ids count from 1, so id 1 is list[0]. An id outside the list yields the shared null
  // value, which is why callers test is_object before they look for a key.
  if (!list.is_array() || food_id < 1 || food_id > static_cast<int>(list.size())) return none;
  return list[static_cast<std::size_t>(food_id - 1)];
}

std::string food_image(const Json& definition, const std::string& folder) {
  std::string img = record::text(definition, "img");
  // A definition without a picture is logged and shown as missing.png in the same folder, rather
  // than giving a path with no file name.
  if (img.empty()) {
    debug("food " + record::text(definition, "name", "?") + " has no img");
    img = "missing";
  }
  return folder + img + ".png";
}

Json meal_effects(const Json& definition) {
  Json out = Json::array();
  // A definition that is no object, or one without effects, gives just the wc entry of 1. Effects
  // that are no list are logged and then treated the same way.
  const Json effects = definition.is_object() ? definition.value("effects", Json()) : Json();
  if (!effects.is_null() && !effects.is_array())
    debug("meal_effects: the effects of " + definition.value("name", std::string("?")) + " are no list");
  // Kept: items_def_food.json counts the meal's wc step in a food's own wc (2 for big meals); only a food without one gets it added.
  bool listed = false;
  if (effects.is_array())
    for (const Json& e : effects) {
      listed = listed || (e.is_object() && e.value("name", "") == "wc");
      out.push_back(e);
    }
  if (!listed) out.push_back({{"name", "wc"}, {"value", 1}});
  return out;
}

std::shared_ptr<KitchenTable> new_kitchen_table(KitchenTableParams p) {
  auto t = std::make_shared<KitchenTable>();
  t->name = "table";
  t->kind = p.kind.empty() ? "kitchen" : p.kind;
  t->def_name = t->kind + "_table";
  // These values feed slot_x: spacing 70 and shift 5 put the bathroom's three slots at -65, 5 and
  // 75.
  if (t->kind == "bathroom") t->spacing = 70, t->shift = 5, t->item_scale = 0.8f;
  else if (t->kind == "hospital") t->spacing = 60, t->shift = 5, t->item_scale = 0.8f;
  if (t->kind == "hospital")
    t->def = Json::array({{{"image", "images/hospital/reception_table.png"}, {"width", 210}, {"height", 73}}});
  else
    t->def = home_lib_inventory_def::catalog(t->def_name);
  // The layers must exist before set is called, because set inserts the picture, arrows and count
  // tags into main.
  t->main = t->add_layer("main");
  t->effects = t->add_group("effects", "main");
  t->set(p.id.is_null() ? Json(1) : p.id);
  if (p.x) t->x = *p.x;
  if (p.y) t->y = *p.y;
  // The table takes its position and its group before oven_point is worked out, since
  // content_to_local depends on where the table stands.
  if (p.group) p.group->insert(t);
  // Cleared before the parameters are kept as options, so the table does not hold on to the group
  // pointer after construction.
  p.group = nullptr;
  t->options = std::move(p);
  if (t->options.oven_ref) {
    auto& o = t->options.oven_ref;
    // The target lies 30 above the oven's own position. It goes from the oven's parent to content
    // coordinates, then into the table's, so that it can be compared with item positions.
    auto c = o->parent() ? o->parent()->local_to_content(o->x, o->y - 30) : pd::Vec2{o->x, o->y - 30};
    t->oven_point = t->content_to_local(c.x, c.y);
  }
  t->decide_rv_item();
  // Lets go of a touch still held by an item, clears the potion particles and stops the video box
  // watch when the table is destroyed.
  lib_object::extend_on_destroy(*t, [](DisplayObject& o) {
    auto& table = static_cast<KitchenTable&>(o);
    table.release_focus();
    init_potions_eat_particles({.destroy = true});
    table.start_rv(false);
  });
  // Leaves the new table hidden with main at y 110, the place from which a later show(true) slides
  // it in.
  t->show(false, {}, true);
  return t;
}

// Builds the table's picture, arrows and count tags, and may run again because each part is
// destroyed before it is remade. The foods are laid out separately by init_food_items.
void KitchenTable::set(const Json& variant) {
  const Json* v = variant_for(variant, "table");
  id = variant;
  destroy_item("table");
  if (v && v->is_object()) {
    auto img = pd::new_image(main.get(), v->value("image", ""), v->value("width", 150.0f), v->value("height", 70.0f));
    img->anchorY = 0;
    // Returning true consumes touches on the picture, so they do not reach what lies behind the
    // table.
    img->add_touch_listener([](const TouchEvent&) { return true; });
    main->insert(0, img);
    (*items)["table"] = img;
  }
  // The picture lies lowest, the effects just above it, under the items.
  if (effects) main->insert(item_of("table") ? 1 : 0, effects);
  const float w = v && v->is_object() ? v->value("width", 150.0f) : 150.0f;
  for (int side : {-1, 1}) {
    const std::string key = side < 0 ? "arrow_left" : "arrow_right";
    destroy_item(key);
    home_lib_interface::ToggleOptions look;
    look.unactive_name = "images/home/kitchen/table_arrow.png";
    look.active_name = "images/home/kitchen/table_arrow_touch.png";
    look.width = look.height = 36;
    std::weak_ptr<KitchenTable> weak = std::static_pointer_cast<KitchenTable>(shared_from_this());
    // The button reports "ended" only for a release inside it.
    auto a = home_lib_interface::new_toggle_button(look, [weak, side](const TouchEvent& e, auto&) {
      if (auto t = weak.lock(); t && e.phase == "ended") t->turn(side);
    });
    main->insert(a);
    a->name = key;
    a->fields["id"] = side < 0 ? "left" : "right";
    // The same arrow picture serves both sides: a negative xScale mirrors it for the left.
    a->xScale = 0.85f * static_cast<float>(side);
    a->yScale = 0.85f;
    // Mended: our table pictures (150, 120 wide) are narrower than the slots; at 0.475 x width the arrows hid the outer items.
    const float clear = spacing + 36 * item_scale + 0.85f * 18 + 1 + static_cast<float>(side) * shift;
    // The larger distance wins. For a 150 wide picture in the bathroom, 0.475 of the width is
    // 71.25, so the arrows stand at -110.1 and 120.1.
    a->x = static_cast<float>(side) * std::max(0.475f * w + (kind == "hospital" ? 6 : 0), clear);
    a->y = kind == "hospital" ? 10 : 5;
    a->isVisible = false;
    (*items)[key] = a;
  }
  for (int slot = 1; slot <= 3; ++slot) {
    const std::string n = std::to_string(slot);
    destroy_item("tag_group_" + n);
    auto g = pd::new_group(main.get());
    g->name = "tag_group_" + n;
    g->x = -spacing * static_cast<float>(2 - slot) - shift + 20;
    g->y = 17;
    auto bg = pd::new_circle(g.get(), 0, 0, 8);
    bg->name = "qty_bg_" + n;
    bg->tint = {0.85f, 0.2f, 0.2f, 1};
    // The count in the language's font.
    const std::string font = display_host::font_name();
    auto num = platform::bmfont::new_bitmap_text(g.get(), "0", 0, 0, font.empty() ? platform::bmfont::kDefaultFont : font, 10);
    num->name = "qty_number_" + n;
    g->isVisible = false;
    (*items)["tag_group_" + n] = g;
    (*items)["qty_number_" + n] = num;
  }
}

void KitchenTable::show(bool on, std::function<void()> callback, bool instant) {
  // Both the slide and its end timer are dropped, so that a hide still under way cannot make the
  // table invisible after a new show has begun.
  cancel_transition("slide");
  cancel_timer("slide_end");
  if (!on) {
    // Mended: the video box stops watching as the slide out begins, not at its end: a box that came
    // while the table slides away would show on a leaving table and count in its list.
    start_rv(false);
    rewarded_item_id = nullptr;
  }
  if (instant) {
    if (on) {
      init_food_items();
      main->y = 0;
    } else {
      main->y = 110;
      hide_food_items();
    }
    isVisible = on;
    if (callback) callback();
  } else if (on) {
    // The foods are laid out before the slide starts, so the table arrives already filled.
    init_food_items();
    isVisible = true;
    // The slide's end is told a frame after its last step.
    run_steps(*this, "slide", main, {{150, {{"y", -8}}}, {50, {{"y", 3}}}, {25, {{"y", 0}}}}, [this, callback] {
      add_timer("slide_end", 0, [this, callback](auto&) {
        isVisible = true;
        if (callback) callback();
      });
    });
  } else {
    // The table dips back to 0, rises a little and then drops to 110. The items and isVisible stay
    // as they are until the timer after the last step, so nothing vanishes in full view.
    run_steps(*this, "slide", main, {{100, {{"y", 0}}}, {100, {{"y", -10}}}, {100, {{"y", 110}}}}, [this, callback] {
      add_timer("slide_end", 0, [this, callback](auto&) {
        isVisible = false;
        hide_food_items();
        if (callback) callback();
      });
    });
  }
  // Set as soon as the slide begins, so shown tells which way the table is going, while isVisible
  // changes at the end of a slide out.
  shown = on;
}

// The kitchen takes what is not a potion and the bathroom takes potions. Any other kind goes by
// is_hospital alone, whatever is_potion says. A disabled item fits nowhere.
bool KitchenTable::fits(const Json& d) const {
  if (!d.is_object() || d.value("disabled", false) == true) return false;
  const bool potion = d.value("is_potion", false), hospital = d.value("is_hospital", false);
  if (kind == "kitchen") return !potion;
  if (kind == "bathroom") return potion;
  return hospital;
}

void KitchenTable::init_food_items() {
  Json list = Json::array();
  const Json& defs = state_defs::table("items_def_food");
  if (defs.is_array()) {
    for (std::size_t i = 0; i < defs.size(); ++i) {
      if (!fits(defs[i])) continue;
      // The list position plus 1 is the food id, matching food_def, and it is stored as the
      // entry's index.
      const int qty = lib_stats::get_food_qty(static_cast<int>(i + 1));
      // Read as raw Json, since asking for a number would throw on a text value. Anything but a
      // number sorts as 0.
      const Json si = defs[i].value("sort_index", Json(0));
      if (qty > 0) list.push_back({{"index", i + 1}, {"count", qty}, {"sort_index", si.is_number() ? si : Json(0)}});
    }
  }
  // The sort is stable, so foods with equal sort_index keep the order of their definitions.
  std::stable_sort(list.begin(), list.end(),
                   [](const Json& a, const Json& b) { return a["sort_index"].get<double>() < b["sort_index"].get<double>(); });
  // start is the position, counted from 1, of the entry shown in slot 1.
  start = 1;
  // The hospital's first layout shows its items in place, without a bounce.
  if (kind == "hospital")
    for (std::size_t slot = 0; slot < 3 && slot < list.size(); ++slot) last_ids[slot] = list[slot].value("index", -1);
  food_table = std::move(list);
  rewarded_item_id = nullptr;
  show_food_items();
  rv_suppressed = false;
  start_rv(true);
}

void KitchenTable::clear_slot(int slot) {
  const std::string n = std::to_string(slot);
  destroy_item("food_item_" + n);
  // The glow's transition is cancelled before its node is destroyed, so nothing goes on animating
  // a removed node.
  cancel_transition("glow_" + n);
  destroy_item("food_glow_" + n);
}

void KitchenTable::show_food_items() {
  // The shine belongs to an item's old place, so it goes before the slots are laid out again.
  start_shine(false);
  // The video box moves to its new slot as it is, rather than built anew.
  if (allow_rv_item)
    for (int slot = 1; slot <= 3 && !rv_aside_; ++slot) {
      const std::string key = "food_item_" + std::to_string(slot);
      if (auto it = item_of(key); it && it->fields.value("is_video", false)) {
        rv_aside_ = it;
        // Taken out of the items without being destroyed, so the clear_slot below does not remove
        // the box. set_food_item picks it up from rv_aside_.
        items->erase(key);
      }
    }
  const int len = static_cast<int>(food_table.size());
  int p = start;
  for (int slot = 1; slot <= 3; ++slot) {
    clear_slot(slot);
    auto tag = item_of("tag_group_" + std::to_string(slot));
    // With fewer entries than slots, the later slots stay empty instead of repeating a food. A
    // start of 0, left by take_unit when the list runs out, also ends here.
    if (len < slot || p < 1) {
      if (tag) tag->isVisible = false;
      continue;
    }
    set_food_item(slot, p);
    if (tag) tag->isVisible = !food_table[static_cast<std::size_t>(p - 1)].value("is_video", false);
    // The position wraps at the end of the list: with 5 entries and start 4, the slots show 4, 5
    // and 1.
    p = p >= len ? 1 : p + 1;
  }
  // No visible slot took the box back, so it returns to the items under a passing name, where
  // destroy_item can find it.
  if (rv_aside_) {
    (*items)["rv_aside"] = std::exchange(rv_aside_, nullptr);
    destroy_item("rv_aside");
  }
  for (const char* a : {"arrow_left", "arrow_right"})
    if (auto n = item_of(a)) {
      // With three entries or fewer everything is in view, and turn does nothing.
      n->isVisible = len > 3;
      n->to_front();
    }
}

float KitchenTable::slot_x(int slot) const { return -spacing + spacing * static_cast<float>(slot - 1) + shift; }

void KitchenTable::set_food_item(int slot, int position, bool bounce, bool shine) {
  clear_slot(slot);
  // A position outside the list leaves the slot cleared.
  if (position < 1 || position > static_cast<int>(food_table.size())) return;
  const std::string n = std::to_string(slot);
  const Json& entry = food_table[static_cast<std::size_t>(position - 1)];
  if (entry.value("is_video", false)) {
    // exchange empties rv_aside_, which tells show_food_items that the box has found its slot.
    NodePtr box = std::exchange(rv_aside_, nullptr);
    if (box) {
      box->name = "food_item_" + n;
      box->x = slot_x(slot);
      box->fields["index"] = slot;
      box->fields["table"] = position;
    } else {
      box = new_rv_item(slot, position);
    }
    box->fields["start_pos"] = {{"x", box->x}, {"y", box->y}};
    // The id -1 marks the video box, both on the item and in last_ids, so it cannot be taken for a
    // food, whose ids start at 1.
    box->fields["stats"] = box->fields["item_id"] = -1;
    box->fields["count"] = 1;
    box->fields["is_potion"] = false;
    (*items)["food_item_" + n] = box;
    if (bounce || last_ids[slot - 1] != -1) bounce_item(slot, box);
    last_ids[slot - 1] = -1;
    if (auto tag = item_of("tag_group_" + n)) tag->isVisible = false;
    return;
  }
  const int food_id = entry.value("index", 0);
  const Json& d = food_def(food_id);
  const float x = slot_x(slot);
  // The glow is made first, so that it lies behind the item.
  NodePtr glow;
  if (d.is_object() && d.contains("food_glow")) {
    glow = new_food_glow(d["food_glow"], main.get());
    glow->name = "food_glow_" + n;
    glow->xScale = glow->yScale = item_scale;
    // show_food_glow needs the resting scale to restore the glow, because its fade out shrinks the
    // node.
    glow->fields["base_scale"] = item_scale;
    (*items)["food_glow_" + n] = glow;
  }
  NodePtr it;
  // A food with an object_def becomes a built object in place of a flat picture, and may bring its
  // own y_offset and scale.
  if (d.is_object() && d.contains("object_def")) {
    it = new_food_object(d, {"table", 0, 0, main.get()});
  } else {
    it = pd::new_image(main.get(), food_image(d, kind_folder(kind)), 72, 65);
  }
  const Json yo = it->fields.value("y_offset", Json(0));
  it->x = x;
  it->y = -3 + (yo.is_number() ? yo.get<float>() : 0);
  if (glow) {
    glow->x = it->x;
    glow->y = it->y;
  }
  // Multiplied rather than assigned, so an object's own scale and a mirrored, negative xScale are
  // kept.
  it->xScale *= item_scale;
  it->yScale *= item_scale;
  it->name = "food_item_" + n;
  it->fields["index"] = slot;
  it->fields["table"] = position;
  // Recorded after the offset is applied, since fly_back returns the item to exactly this point.
  it->fields["start_pos"] = {{"x", it->x}, {"y", it->y}};
  it->fields["stats"] = it->fields["item_id"] = food_id;
  it->fields["count"] = entry.value("count", 0);
  it->fields["is_potion"] = d.is_object() && d.value("is_potion", false);
  std::weak_ptr<KitchenTable> weak = std::static_pointer_cast<KitchenTable>(shared_from_this());
  // The listener sits on the item itself, and a strong pointer there would keep the item alive
  // through its own listener.
  std::weak_ptr<Node> wi = it;
  it->add_touch_listener([weak, wi](const TouchEvent& e) {
    auto t = weak.lock();
    auto i = wi.lock();
    return t && i ? t->item_touch(i, e) : false;
  });
  (*items)["food_item_" + n] = it;
  // The slot remembers its last food, so laying out the same food again does not bounce it unless
  // the caller asks.
  if (bounce || last_ids[slot - 1] != food_id) bounce_item(slot, it);
  if (shine) {
    if (auto* m = sounds::manager()) m->play_sound("spa_finish_particles");
    start_shine(true, it->x, it->y + 5, effects.get(), true);
  }
  last_ids[slot - 1] = food_id;
  // The label stops at 99, while the entry and the item's count field keep the true number.
  if (auto num = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(item_of("qty_number_" + n)))
    num->set_text(std::to_string(std::min(99, entry.value("count", 0))));
  // The item was just inserted above the older nodes, so the count tag is raised over it again.
  if (auto tag = item_of("tag_group_" + n)) tag->to_front();
}

void KitchenTable::bounce_item(int slot, const NodePtr& it) {
  const double s = item_scale;
  // The sign is kept so a mirrored item does not flip. At a scale of 0.8 the size goes through 0.9
  // and 0.75 and back to 0.8.
  const float sx = it->xScale < 0 ? -1.0f : 1.0f;
  // The slot number in the name lets all three slots bounce at once without replacing one
  // another's transition.
  run_steps(*this, "bounce_" + std::to_string(slot), it,
            {{80, {{"xScale", sx * (s + 0.1)}, {"yScale", s + 0.1}}},
             {70, {{"xScale", sx * (s - 0.05)}, {"yScale", s - 0.05}}},
             {70, {{"xScale", sx * s}, {"yScale", s}}}},
            {});
}

void KitchenTable::turn(int direction) {
  const int len = static_cast<int>(food_table.size());
  if (len <= 3) return;
  // Wraps both ways: with 5 entries, turning left from 1 gives 5, and turning right from 5 gives
  // 1.
  start = direction < 0 ? (start <= 1 ? len : start - 1) : (start >= len ? 1 : start + 1);
  play("button_sound");
  // The pressed arrow bounces, keeping its mirroring, and rests at 0.8.
  if (auto arrow = item_of(direction < 0 ? "arrow_left" : "arrow_right")) {
    const double m = direction < 0 ? -1 : 1;
    run_steps(*this, direction < 0 ? "arrow_left" : "arrow_right", arrow,
              {{70, {{"xScale", m * 0.7}, {"yScale", 0.7}}},
               {60, {{"xScale", m * 0.9}, {"yScale", 0.9}}},
               {50, {{"xScale", m * 0.8}, {"yScale", 0.8}}}},
              {});
  }
  show_food_items();
}

void KitchenTable::show_food_glow(int slot, bool on) {
  const std::string n = std::to_string(slot);
  auto g = item_of("food_glow_" + n);
  if (!g) return;
  const double base = g->fields.value("base_scale", 1.0);
  TransitionParams p;
  p.time = on ? 300 : 200;
  p.easing = on ? "outBack" : "inSine";
  // Switched off, the glow fades and shrinks to half its base scale. Switched on, it grows back to
  // the full base.
  p.props = {{"alpha", on ? 1.0 : 0.0}, {"xScale", on ? base : base / 2}, {"yScale", on ? base : base / 2}};
  add_transition("glow_" + n, g, std::move(p));
}

void KitchenTable::hide_food_items() {
  // No video box joins a table whose items are hidden.
  start_rv(false);
  for (int slot = 1; slot <= 3; ++slot) {
    clear_slot(slot);
    if (auto tag = item_of("tag_group_" + std::to_string(slot))) tag->isVisible = false;
  }
  for (const char* a : {"arrow_left", "arrow_right"})
    if (auto n = item_of(a)) n->isVisible = false;
}

void KitchenTable::take_unit(int slot) {
  auto it = item_of("food_item_" + std::to_string(slot));
  if (!it) return;
  const int position = it->fields.value("table", 0);
  if (position < 1 || position > static_cast<int>(food_table.size())) return;
  Json& entry = food_table[static_cast<std::size_t>(position - 1)];
  const int food_id = entry.value("index", 0);
  // The table's entry and the stock in lib_stats go down together, because food_table is a list of
  // its own that init_food_items filled from the stock.
  entry["count"] = it->fields.value("count", 0) - 1;
  lib_stats::inc_food_qty(food_id, -1, true);
  if (entry["count"].get<int>() < 1) {
    // Erasing moves the later entries down by one, so the slots must all be laid out again.
    food_table.erase(static_cast<std::size_t>(position - 1));
    const int len = static_cast<int>(food_table.size());
    // The food in slot 1 was the last of the list and is used up, so the view goes on from the
    // beginning: with 4 entries and start 4, it becomes 1.
    if (slot == 1 && start > len && start == position) start = 1;
    // With 4 entries and start 4, using up position 1 makes start 3, which is the same food after
    // the shift. An emptied list gives 0.
    if (start > len) start = len;
    show_food_items();
  } else {
    // Units remain, so this one slot gets a fresh item, since the old one has flown off and
    // shrunk.
    set_food_item(slot, position, true);
  }
  suppress_rv_event(false);
}

void KitchenTable::release_focus() {
  // held_ is weak, so focus is given back when the item still exists, and held_ is cleared either
  // way. It may be called with nothing held.
  if (auto h = held_.lock()) platform::input::set_focus(nullptr, held_id_);
  held_.reset();
}

std::shared_ptr<lib_character::Character> KitchenTable::pet() const { return char_obj.lock(); }

bool KitchenTable::pet_at_table() const {
  auto p = pet();
  // force_eat_table_state makes the pet count as seated whatever its current_state.
  return p && (p->current_state == "table" || p->force_eat_table_state);
}

pd::Vec2 KitchenTable::mouth_point() {
  // In the hospital the mouth is worked out from the pet's own coordinates at every call, so it
  // follows the pet as it moves. Elsewhere, or without a pet, the stored point is used.
  if (kind == "hospital")
    if (auto p = pet()) {
      auto c = p->local_to_content(p->coords_mouth.value("x", 0.0f), p->coords_mouth.value("y", 0.0f) + 15);
      mouth = content_to_local(c.x, c.y);
    }
  return mouth;
}

void KitchenTable::start_shine(bool on, float x, float y, Node* group, bool auto_stop) {
  // Any earlier shine is removed first for on and off alike, so at most one exists.
  cancel_transition("shine");
  cancel_timer("shine");
  destroy_item("shine");
  if (!on) return;
  UnlockShineParams p;
  p.x = x;
  p.y = y;
  p.group = group ? group : effects.get();
  p.scale_shine = 1.2f;
  p.scale_ring = 0.9f;
  auto shine = new_unlock_shine(p);
  shine->name = "shine";
  (*items)["shine"] = shine;
  shine->start(true);
  shine->xScale = shine->yScale = 0.5f;
  platform::anim::TransitionParams grow;
  grow.time = 250;
  grow.easing = "outSine";
  grow.props = {{"xScale", 1}, {"yScale", 1}};
  add_transition("shine", shine, grow);
  if (!auto_stop) return;
  std::weak_ptr<KitchenTable> weak = std::static_pointer_cast<KitchenTable>(shared_from_this());
  // The shine removes itself through the table's items, and does nothing if the table has gone in
  // the meantime.
  shine->fade_out([weak] {
    if (auto t = weak.lock()) t->destroy_item("shine");
  }, 1500);
}

void KitchenTable::scroll_to_food_item(int food_id, float x, float y, Room& room) {
  int p = 0;
  for (std::size_t i = 0; i < food_table.size(); ++i)
    if (food_table[i].value("index", -1) == food_id && !food_table[i].value("is_video", false)) {
      p = static_cast<int>(i) + 1;
      break;
    }
  // Positions count from 1, so 0 means that the food is not on the table, and nothing changes.
  if (!p) return;
  const int n = static_cast<int>(food_table.size());
  // Starting one entry earlier puts the food in the middle slot. With 5 entries and the food at 1,
  // start wraps to 5 and the slots show 5, 1 and 2. A lone entry lands in slot 1.
  start = p - 1 < 1 ? n + (p - 1) : p - 1;
  int landing = 0;
  for (int slot = 1; slot <= 3; ++slot) {
    if (slot > n) {
      last_ids[slot - 1] = -1;
      continue;
    }
    const int pos = (start - 1 + slot - 1) % n + 1;
    // Filling last_ids beforehand makes set_food_item see no change, so the items appear without a
    // bounce.
    last_ids[slot - 1] = food_table[static_cast<std::size_t>(pos - 1)].value("index", -1);
    if (pos == p) landing = slot;
  }
  show_food_items();
  if (!landing) return;
  const std::string key = std::to_string(landing);
  const int count = food_table[static_cast<std::size_t>(p - 1)].value("count", 0);
  auto item = item_of("food_item_" + key);
  auto tag = item_of("tag_group_" + key);
  auto num = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(item_of("qty_number_" + key));
  // The new unit is still on its way, so the tag shows one less for now. When it is the sole unit,
  // the item, its tag and its glow are hidden until it lands.
  if (count > 1) {
    if (num) num->set_text(std::to_string(std::min(count - 1, 99)));
  } else {
    if (tag) tag->isVisible = false;
    if (item) item->isVisible = false;
    show_food_glow(landing, false);
  }
  const Json& d = food_def(food_id);
  destroy_item("tmp_food");
  auto tmp = pd::new_image(main.get(), food_image(d, kind_folder(kind)), 72, 65);
  tmp->name = "tmp_food";
  tmp->xScale = tmp->yScale = item_scale;
  tmp->x = x + 9.5f * item_scale;
  tmp->y = y;
  (*items)["tmp_food"] = tmp;
  if (tag) tag->to_front();
  std::weak_ptr<KitchenTable> weak = std::static_pointer_cast<KitchenTable>(shared_from_this());
  std::weak_ptr<Room> wr = std::static_pointer_cast<Room>(room.shared_from_this());
  // The flight is left with the room to be started later. It holds the table and the room weakly,
  // and copies the slot and count it will need.
  room.animate_cooked_potion = [weak, wr, landing, count] {
    auto r = wr.lock();
    if (!r) return;
    r->add_timer("delay_by_1_frame", 0, [weak, landing, count](auto&) {
      auto t = weak.lock();
      auto tmp = t ? t->item_of("tmp_food") : nullptr;
      auto it = t ? t->item_of("food_item_" + std::to_string(landing)) : nullptr;
      // The table, the flying picture or the slot's item may have gone since the layout, and the
      // flight is then dropped.
      if (!t || !tmp || !it) return;
      platform::anim::TransitionParams fx;
      fx.time = 500;
      fx.props = {{"x", it->x}};
      t->add_transition("tmp_food_x", tmp, fx);
      platform::anim::TransitionParams fy;
      fy.time = 500;
      fy.easing = "inBack";
      fy.props = {{"y", it->y}};
      // Both flights last 500, so the vertical one alone finishes the landing: it restores the
      // full count and the slot's item, then removes the flying picture.
      fy.on_complete = [weak, landing, count](const auto&) {
        auto t2 = weak.lock();
        if (!t2) return;
        const std::string k = std::to_string(landing);
        if (auto n2 = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(t2->item_of("qty_number_" + k)))
          n2->set_text(std::to_string(std::min(count, 99)));
        if (auto tg = t2->item_of("tag_group_" + k)) tg->isVisible = true;
        if (auto i2 = t2->item_of("food_item_" + k)) i2->isVisible = true;
        t2->show_food_glow(landing, true);
        t2->destroy_item("tmp_food");
      };
      t->add_transition("tmp_food_y", tmp, fy);
    });
  };
}

bool KitchenTable::item_touch(const NodePtr& it, const TouchEvent& e) {
  handle_item_touch(it, e);
  // The birthday cake stops hopping while it is held.
  if (auto food = std::dynamic_pointer_cast<FoodObject>(it)) food->on_touch(e);
  return true;
}

void KitchenTable::handle_item_touch(const NodePtr& it, const TouchEvent& e) {
  auto f = content_to_local(e.x, e.y);
  const pd::Vec2 m = mouth_point();
  const int slot = it->fields.value("index", 0);
  const bool potion = it->fields.value("is_potion", false);
  auto p = pet();
  auto oven = std::dynamic_pointer_cast<Furniture>(options.oven_ref);
  auto in_mouth = [&] { return distance(it->x, it->y, m.x, m.y) < kMouthZone; };
  auto in_oven = [&] { return oven_point && distance(it->x, it->y, oven_point->x, oven_point->y) < kOvenZone; };
  auto oven_cooking = [&] { return oven && oven->fields.value("is_cooking", false); };
  if (e.phase == "began") {
    // No item can be picked up while another is flying, because that flight may rebuild the slots
    // when it lands.
    if (transitions && transitions->count("food_move")) return;
    platform::input::set_focus(it, e.id);
    // The later phases obey the item kept here, so moves and releases of any other item are
    // ignored.
    held_ = it;
    held_id_ = e.id;
    it->to_front();
    // Keeps the distance between item and finger, so the item does not jump under the touch.
    it->fields["move_offset_x"] = it->x - f.x;
    it->fields["move_offset_y"] = it->y - f.y;
    show_food_glow(slot, false);
    if (pet_at_table()) {
      p->set_eyes_target(it);
      p->mouth_opened = false;
      // Settled once per pick-up, so the pet does not change its mind during a drag. Potions are
      // not refused. Other food is refused whenever health_priority is set, or, with no food
      // priority, on a draw below 25.
      p->dont_want_it = !potion && (!lib_stats::health_priority().is_null() ||
                                    (!lib_stats::food_priority() && state_env::random_int(1, 100) < 25));
    }
    it->fields["is_moved"] = false;
    it->fields["sound_played"] = false;
    // Balanced by suppress_rv_event(false) in fly_back or take_unit, where the release paths end.
    suppress_rv_event(true);
    // Remembers an oven that stood open before the drag, so that carrying food past it does not
    // close it.
    if (oven) oven->fields["was_opened"] = oven->opened;
    if (kind == "kitchen") play("fridge_item_pickup");
    else if (kind == "bathroom" && potion) play("potion_pickup");
  } else if (e.phase == "moved" && held_.lock() == it) {
    // The hospital's pick-up sound waits for the first move, so a plain tap does not play it.
    if (kind == "hospital" && !it->fields.value("sound_played", false)) {
      it->fields["sound_played"] = true;
      play("potion_pickup");
    }
    it->x = f.x + it->fields.value("move_offset_x", 0.0f);
    it->y = f.y + it->fields.value("move_offset_y", 0.0f);
    lib_object_position::check_object_position(it.get());
    if (pet_at_table()) {
      // mouth_opened makes the event fire when the item crosses the zone's edge, rather than on
      // each move inside it.
      if (in_mouth() && !p->mouth_opened) {
        p->mouth_opened = true;
        if (p->dont_want_it) gated("eat_no");
        else if (p->current_state == "sofa") gated("hospital_s_eat_wait", true);
        else gated("open_mouth", potion);
      } else if (!in_mouth() && p->mouth_opened) {
        p->mouth_opened = false;
        // A pet on the sofa is seated again there. If that does not apply, it goes back to idle.
        if (!reseat_on_sofa()) gated("idle");
      }
    }
    if (oven && !oven_cooking()) {
      if (in_oven() && !oven->opened) oven->open(true);
      else if (!in_oven() && oven->opened && !oven->fields.value("was_opened", false)) oven->open(false);
    }
  } else if ((e.phase == "ended" || e.phase == "cancelled") && held_.lock() == it) {
    // Focus is released before the outcome is chosen, so every path below starts with nothing
    // held.
    release_focus();
    if (p) {
      p->set_eyes_target(nullptr);
      p->reset_eyes();
    }
    // Exactly 5 still counts as a tap; anything farther is a drag.
    const bool moved = distance(e.x, e.y, e.xStart, e.yStart) > kTapDistance;
    it->fields["is_moved"] = moved;
    // Mended: a touch the system cancels is no tap; the food goes back unless it was carried to the mouth.
    const bool tapped = !moved && e.phase == "ended";
    if ((pet_at_table() && in_mouth()) || tapped) {
      // A question with check_only set, asked before the food flies. The eating event itself is
      // raised in finish_meal.
      if (p && gated("eat", potion, true)) {
        if (p->dont_want_it) {
          fly_back(it, false);
          // A dragged item already raised eat_no when it reached the mouth, so this is for the
          // tap.
          if (!moved) gated("eat_no");
        } else {
          meal(it);
        }
      } else {
        fly_back(it, false);
      }
    } else if (oven) {
      if (!oven_cooking() && in_oven()) {
        into_oven(it);
      } else {
        // Closes the oven if this drag opened it.
        if (oven->opened && !oven->fields.value("was_opened", false)) oven->open(false);
        fly_back(it, false);
      }
    } else {
      fly_back(it, pet_at_table());
    }
  }
}

void KitchenTable::fly(const NodePtr& it, double time, const char* easing,
                       std::vector<std::pair<std::string, double>> props,
                       std::function<void(KitchenTable&, const NodePtr&)> arrived) {
  TransitionParams t;
  t.time = time;
  t.easing = easing;
  t.props = std::move(props);
  std::weak_ptr<KitchenTable> weak = std::static_pointer_cast<KitchenTable>(shared_from_this());
  std::weak_ptr<Node> wi = it;
  // The landing step runs if both the table and the item still exist, so it needs no checks of its
  // own for them.
  t.on_complete = [weak, wi, arrived](const auto&) {
    auto self = weak.lock();
    auto i = wi.lock();
    if (self && i) arrived(*self, i);
  };
  // The name "food_move" is what handle_item_touch looks for to block a new pick-up during the
  // flight.
  add_transition("food_move", it, std::move(t));
}

void KitchenTable::fly_back(const NodePtr& it, bool idle) {
  if (kind == "kitchen") play("fridge_item_letgo");
  else if (kind == "hospital" && it->fields.value("is_potion", false)) play("potion_drop");
  const Json sp = it->fields.value("start_pos", Json::object());
  fly(it, 300, "outSine", {{"x", sp.value("x", 0.0)}, {"y", sp.value("y", 0.0)}},
      [](KitchenTable& self, const NodePtr& i) {
        if (i->fields.value("is_potion", false) && self.kind != "hospital") play("potion_release");
        const int slot = i->fields.value("index", 0);
        if (auto tag = self.item_of("tag_group_" + std::to_string(slot))) tag->to_front();
        self.show_food_glow(slot, true);
      });
  // The pet turns idle as the food leaves, without waiting for it to land.
  if (idle && !reseat_on_sofa()) raise({{"action", "idle"}});
  suppress_rv_event(false);
}

// Returns true when the room really seated the pet, so callers know whether they must raise idle
// themselves.
bool KitchenTable::reseat_on_sofa() {
  auto p = pet();
  if (kind != "hospital" || !p || p->current_state != "sofa") return false;
  auto room = game.lock();
  return room && room->put_on_sofa && room->put_on_sofa(true);
}

void KitchenTable::meal(const NodePtr& it) {
  auto p = pet();
  play("suck_food");
  if (p && p->current_state == "sofa") gated("hospital_s_eat_wait", true);
  else raise({{"action", "open_mouth"}});
  if (p) p->mute();
  const pd::Vec2 m = mouth_point();
  const float sx = it->xScale < 0 ? -1.0f : 1.0f;
  // Effects and stock stay untouched until the food arrives: finish_meal does both.
  fly(it, 250, "inSine", {{"x", m.x}, {"y", m.y - 3}, {"xScale", sx * 0.25}, {"yScale", 0.25}},
      [](KitchenTable& self, const NodePtr& i) { self.finish_meal(i); });
}

void KitchenTable::finish_meal(const NodePtr& it) {
  it->isVisible = false;
  const int food_id = it->fields.value("item_id", 0);
  const int slot = it->fields.value("index", 0);
  const Json& d = food_def(food_id);
  auto p = pet();
  const bool potion = it->fields.value("is_potion", false);
  const bool sofa = kind == "hospital" && p && p->current_state == "sofa";
  Json effects = Json::array();
  std::string action = "eat";
  bool sick = false;
  // Food gets its effects through meal_effects, which adds a wc step where none is listed. A
  // potion has just its own listed effects, or none.
  if (!potion) {
    effects = meal_effects(d);
  } else if (d.is_object() && d.value("effects", Json()).is_array()) {
    effects = d["effects"];
  }
  if (!potion) {
    platform::input::bus().dispatch("mood_override", Json::object());
    const std::string fx = d.is_object() ? d.value("eat_effect", "") : "";
    if (!fx.empty() && p) p->play_food_effect(fx);
  } else {
    action = d.value("type", "") == "potion_big" ? "eat_potion_good" : "eat_potion_bad";
    sick = d.value("is_disease", false);
    auto drink = platform::particles::find_emitter("POTION_EAT_E");
    // The emitter is made at the first potion and found by name after that.
    if (!drink) {
      init_potions_eat_particles();
      drink = platform::particles::find_emitter("POTION_EAT_E");
    }
    if (drink) {
      main->insert(drink);
      const pd::Vec2 m = mouth_point();
      drink->x = m.x;
      drink->y = m.y - 20;
      drink->start();
    }
    play("eat_potion");
    if (lib_gamenetworks::loaded()) lib_gamenetworks::increment_achievement("achievement_magic_potion", 1);
  }
  // The sofa's action replaces whatever was chosen above, so the pet eats in its seated pose.
  if (sofa) action = "hospital_s_eat";
  // Once the eating animation ends, a pet still on the waiting sofa sits
  // down on it again; anywhere else nothing follows.
  auto reseat = [this, sofa]() -> Json {
    if (!sofa) return nullptr;
    std::weak_ptr<KitchenTable> weak = std::static_pointer_cast<KitchenTable>(shared_from_this());
    return stats_callbacks::hold([weak](const Json&) {
      if (auto t = weak.lock()) t->reseat_on_sofa();
    });
  };
  Json ev = {{"action", action}};
  // For a disease potion the first event carries no effects. They travel with the second one, so
  // they are not applied twice.
  if (!sick) ev["effects"] = effects;
  if (action == "eat" && d.is_object() && d.contains("eat_anim"))
    ev["animation"] = {{"anim_name", d["eat_anim"]}, {"to_setup", true}};
  if (Json cb = reseat(); !cb.is_null()) ev["add_anim_callback"] = cb;
  raise(ev);
  if (sick) {
    Json second = {{"action", sofa ? "hospital_s_eat" : "get_sick"}, {"effects", effects}};
    // Each event carries a callback of its own, so reseat is called anew instead of passing the
    // first one on.
    if (Json cb = reseat(); !cb.is_null()) second["add_anim_callback"] = cb;
    raise(second);
  }
  platform::input::bus().dispatch("daily_challenge",
                                  {{"task", (d.is_object() ? d.value("name", "") : std::string()) + "_eat"}});
  // Comes after the events, as it may rebuild every slot. The food id and slot were copied at the
  // top, and the callback below finds the stock already reduced.
  take_unit(slot);
  if (options.eat_callback) options.eat_callback(food_id);
}

void KitchenTable::into_oven(const NodePtr& it) {
  // Without an oven point the item shrinks where it lies.
  const pd::Vec2 o = oven_point.value_or(pd::Vec2{it->x, it->y});
  const float sx = it->xScale < 0 ? -1.0f : 1.0f;
  fly(it, 250, "inSine", {{"x", o.x}, {"y", o.y + 5}, {"xScale", sx * 0.5}, {"yScale", 0.5}},
      [](KitchenTable& self, const NodePtr& i) {
        // Read before take_unit, which replaces the slot's item. The oven's callback runs once the
        // unit has left the stock.
        const int food_id = i->fields.value("item_id", 0);
        self.take_unit(i->fields.value("index", 0));
        if (self.options.oven_callback) self.options.oven_callback(food_id);
      });
}

}  // namespace home_lib_inventory
