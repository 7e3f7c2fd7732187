/*
 * Turns a room's layout table into a playable scene. The constructor publishes the calls made by
 * name, create makes the room object with build as its create hook, and build fills the layers
 * from floor and wall up to darkness and switch. What is built goes into the room's item map under
 * its slot name; later steps look it up there and cast it, so a missing or different item is
 * passed over. Saved blinds, switch and time of day are put back near the end of build, because
 * the darkness depends on all three. The pet comes after the room and can be replaced later
 * without rebuilding it.
 */
#include "game/home/rooms/home_room.hpp"

#include <algorithm>
#include <cmath>

#include "game/character/lib_character.hpp"
#include "game/core/constants.hpp"
#include "game/core/utils.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/state/home_lib_inventory_def.hpp"
#include "game/home/inventory/bathroom_objects.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"
#include "game/home/inventory/kitchen_cooking.hpp"
#include "game/home/inventory/kitchen_props.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"

namespace home_rooms {

namespace {
namespace inv = home_lib_inventory;
namespace pd = platform::display;

// Drawing order, first at the bottom: "darkness" dims the furniture and the pet but leaves
// "interface" bright. Build leaves out "wof" unless the room name is exactly "livingroom", so a
// copy under another name goes without it.
const char* const kLayers[] = {"back",  "middle", "character",  "box",      "wof",      "front",
                               "goodies", "trash", "table", "spiderwebs", "darkness", "interface"};
}  // namespace

float drop_offset_y() { return static_cast<float>(constants::number("drop_offset_y", -10)); }
float sleep_darkness() { return static_cast<float>(constants::number("sleep_darkness", 0.75)); }

RoomScene::RoomScene(RoomDef d) : def(std::move(d)) {
  // What the in-room interface calls by name.
  functions["add_scene_char"] = [this](const Json& a) {
    // Takes a bare boolean or an object; the JSON library's value() throws on other types, null
    // included. An object without "show" brings the pet in, while "edit" below defaults to off.
    add_scene_char(a.is_boolean() ? a.get<bool>() : a.value("show", true));
    return Json();
  };
  functions["edit"] = [this](const Json& a) {
    if (!room) return Json();
    const bool on = a.is_boolean() ? a.get<bool>() : a.value("on", false);
    // The room's hook runs first, both on entering and on leaving edit mode, while open furniture
    // is still open.
    if (def.on_edit) def.on_edit(*this, on);
    if (on && room->items) {
      // Whatever stands open (doors, drawers, the bubbles bottle) closes before the sticks come.
      std::vector<inv::NodePtr> all;
      // The pointers are copied first, so closing a piece may change the item map without
      // upsetting the loop, and each object stays alive until its turn.
      for (auto& [k, v] : *room->items) all.push_back(v);
      for (const auto& v : all) {
        if (auto f = std::dynamic_pointer_cast<inv::Furniture>(v); f && f->check_opened()) f->open(false);
        else if (auto b = std::dynamic_pointer_cast<inv::BubblesBottle>(v); b && b->opened) b->open(false);
      }
    }
    room->edit(on, edit_positions(def));
    return Json();
  };
  // {slot, id}: the slot shows that variant now (a seasonal popup sets one).
  functions["set_slot"] = [this](const Json& a) {
    // The answer is false when nothing was changed: no room yet, an argument that is no object, a
    // slot holding no furniture object, or no "id".
    if (!room || !a.is_object()) return Json(false);
    auto f = std::dynamic_pointer_cast<inv::FurnitureObject>(room->item(a.value("slot", "")));
    if (!f || !a.contains("id")) return Json(false);
    f->set(a["id"]);
    return Json(true);
  };
  // Runs before the back key's function is set below, so a room cannot replace that one from here;
  // it uses `back_key` in its table.
  if (def.scene_functions) def.scene_functions(*this);
  // The key does nothing before the scene is shown or while a press is
  // still being handled.
  functions["onBackButtonPressed"] = [this](const Json&) {
    // Mended: an unhandled press does not clear `is_loaded`, which would leave the key dead for later dialogs.
    if (!is_loaded || handling_back_) return Json(false);
    // Guards against re-entry: if handling the press sends the same key again, the inner call
    // returns false at once instead of recursing.
    handling_back_ = true;
    const Json handled = def.back_key ? def.back_key(*this) : Json(home_lib_interface::onBackButtonPressed());
    handling_back_ = false;
    return handled;
  };
}

void RoomScene::create(const Json& params) {
  // Creating again on a scene that still has a room tears the old one down before it is replaced.
  if (room) room->destroy();
  inv::RoomParams p;
  p.room_name = def.room_name;
  // Mended: a copy of a room (the developers' wide living room) sounds like its original; its own name
  // names no ambience, and the missing sound would be flagged on its screen at every visit.
  p.ambience = "amb_" + def.kind_room();
  p.width = def.width;
  if (def.width) {
    // The walking limits keep the pet 100 points inside each end of the wide room, which is
    // centred on the content. With a content width of 480 and a room of 1500, cx is 240 and the
    // limits are -410 and 890.
    const float cx = pd::stage().metrics().contentWidth / 2;
    p.char_min_x = cx - *def.width / 2 + 100;
    p.char_max_x = cx + *def.width / 2 - 100;
  }
  room = def.width ? inv::RoomPtr(inv::new_extended_room(p)) : inv::new_room(p);
  room->name = def.room_name;
  // The hooks hold a plain pointer to this scene, so the room must not be used after the scene is
  // gone. Build reads `room`, which is why it runs through this hook only once the member is set.
  room->create = [this] { build(); };
  room->reset_character = [this](const Json& opts) {
    auto pet = room ? room->pet() : nullptr;
    if (!pet) return;
    if (def.on_reset) def.on_reset(*this, opts, false);
    // Only a numeric "x" moves the pet elsewhere; otherwise it returns to the place stored when it
    // was made. The height is always the stored one, which the pickup callback may have changed.
    pet->x = opts.contains("x") && opts["x"].is_number() ? opts["x"].get<float>() : pet->original_x;
    pet->y = pet->original_y;
    // Seated somewhere the pet was drawn smaller; it stands at full size.
    pet->yScale = 1;
    // Keeps the facing and drops the scale: -0.8 becomes -1, 0.8 becomes 1.
    pet->xScale = pet->xScale < 0 ? -1.0f : 1.0f;
    // Takes the pet out of whatever group a piece of furniture had put it in, so that its x and y
    // count in the character layer again.
    if (auto l = room->layer("character")) l->insert(pet);
    pet->set_char_flip(true);
    pet->set_follow_eyes(true);
    pet->set_char_touch(true);
    pet->set_char_shadow("show", true);
    // Floor taps, the light switch's event and end_lift_off all test for this state; without it
    // the pet would not walk when the floor is touched.
    pet->current_state = "floor";
    if (def.on_reset) def.on_reset(*this, opts, true);
  };
  fields["allow_gift_box"] = def.home_room && def.gift_box;
  room->create();
  view->insert(room);
  // The bedroom shows its sleeping pet; elsewhere a sleeping pet is in bed.
  const bool sleeping = def.room_name != "bedroom" && lib_stats::get_game_data("cat_sleeping") == 1;
  // Called even when no pet is to appear: with false it still clears an old pet, runs the hook for
  // its leaving and tells the room.
  add_scene_char(!home_lib_interface::flags().shop_mode && !sleeping);
  room->friend_walk_in();
  // Entered from a speech bubble: the room acts on what it asked for.
  if (has_function("on_bbl_speech")) call("on_bbl_speech", params);
}

void RoomScene::build() {
  const inv::RoomScreen& s = room->scr;
  if (!def.layers.empty()) {
    for (const auto& l : def.layers) room->add_layer(l);
  } else {
    for (const char* l : kLayers)
      if (std::string(l) != "wof" || def.room_name == "livingroom") room->add_layer(l);
  }
  room->gift_box_params = {{"x", def.gift_box_x}, {"y", def.gift_box_y}};
  // A room without its own width spans the visible screen, which can be wider than the nominal
  // content area.
  const float width = def.width.value_or(pd::stage().metrics().actualContentWidth);
  auto back = room->layer("back");
  inv::FloorParams fp;
  fp.kind = def.floor_kind;
  fp.id = def.fixed_floor ? Json(1) : room->slot_id("floor");
  fp.width = width;
  // The room owns the floor and the floor owns this callback, so a strong pointer here would form
  // a cycle and the room would never be freed.
  std::weak_ptr<inv::Room> weak = room;
  fp.callback = [this, weak](const pd::TouchEvent& e) {
    auto r = weak.lock();
    if (!r) return;
    if (def.floor_tap && def.floor_tap(*this, e)) return;
    if (r->friend_mode) return;  // a friend's pet is not walked about
    if (auto pet = r->pet(); pet && pet->current_state == "floor") {
      // The touch arrives in content coordinates and is converted to the room's own. Only x is
      // used, since the pet walks along one line.
      auto local = r->content_to_local(e.x, e.y);
      pet->walk_to(local.x);
    }
  };
  auto floor = inv::new_floor(fp);
  floor->name = "floor";
  floor->x = s.cx;
  floor->y = s.bottom;
  back->insert(floor);
  (*room->items)["floor"] = floor;
  inv::FloorParams wp;
  wp.kind = def.floor_kind;
  wp.id = room->slot_id("wall");
  wp.width = width;
  wp.callback = [this](const pd::TouchEvent& e) {
    // Unlike the floor's hook, the result is ignored: nothing else happens on a wall tap.
    if (def.wall_tap) def.wall_tap(*this, e);
  };
  auto wall = inv::new_wall(wp);
  wall->name = "wall";
  wall->x = s.cx;
  wall->y = s.top;
  back->insert(wall);
  (*room->items)["wall"] = wall;
  if (def.tiles) {
    auto tiles = inv::new_kitchen_tiles(room->slot_id("tiles"));
    tiles->name = "tiles";
    tiles->x = s.cx;
    tiles->y = s.top;
    back->insert(tiles);
    (*room->items)["tiles"] = tiles;
  }
  // Table order matters: within one layer a later slot is drawn over an earlier one.
  for (const auto& slot : def.slots) build_slot(slot);
  // The room's own objects come before the bin and the darkness, so a room may supply its own
  // "darkness" item here and the common one is then not made.
  if (def.on_build) def.on_build(*this);
  if (!def.bin.empty()) {
    inv::BinParams b;
    b.hideable = def.bin == "hideable";
    b.x = b.hideable ? s.left + 100 : def.bin_x;
    // A hideable bin sits at the screen's bottom left on the "table" layer, in front of the pet; a
    // standing one is on the floor line (245) in "middle", behind it.
    b.y = b.hideable ? s.bottom + 10 : 245;
    b.group = room->layer(b.hideable ? "table" : "middle").get();
    b.fish = b.banana = !b.hideable && !room->friend_mode;
    (*room->items)["bin"] = inv::new_kitchen_bin(b);
  }
  if (def.room_name == "kitchen") {
    // New dirt in the kitchen comes with a few pieces of trash.
    room->on_set_dirty = [weak](const Json&) {
      // The upper bound is a whole division with a floor of one: level 7 gives exactly 1 piece,
      // level 35 gives 1 to 3.
      if (auto r = weak.lock()) r->add_trash(state_env::random_int(1, std::max(1, lib_stats::level() / 10)));
    };
  }
  auto dark = room->item("darkness");
  if (!dark) {
    dark = pd::new_rect(room->layer("darkness").get(), s.cx, pd::stage().metrics().contentHeight / 2, width,
                        pd::stage().metrics().actualContentHeight);
    dark->name = "darkness";
    dark->tint = {0, 0, 0, 1};
    dark->alpha = 0;
    (*room->items)["darkness"] = dark;
  }
  if (def.light_switch) {
    inv::LightSwitchParams lp;
    lp.x = def.switch_x;
    lp.y = def.switch_y;
    lp.group = back.get();
    lp.callback = [this](bool silent) { on_light(silent); };
    auto sw = inv::new_light_switch(std::move(lp));
    (*room->items)["switch"] = sw;
    // With a switch the overlay's own alpha stays fixed and the light only shows or hides it; the
    // blinds act on the alpha of the layer around it.
    dark->alpha = static_cast<float>(constants::number("darkness_alpha", 0.6));
    dark->isVisible = false;
  }
  room->on_create();
  if (!def.home_room) lib_stats::set_game_data("room", nullptr);
  restore_covers();
  if (auto sw = std::dynamic_pointer_cast<inv::LightSwitch>(room->item("switch"))) {
    const Json saved = lib_stats::get_game_data(def.light_key);
    // A saved 1 is on and any other number is off. A missing key takes the room's default, while a
    // value of another type is reported and counts as off.
    const bool on = saved.is_number() ? saved.get<double>() == 1 : (saved.is_null() && def.light_default_on);
    if (!saved.is_null() && !saved.is_number()) inv::debug("light: " + def.light_key + " is " + saved.dump());
    sw->switch_on(on, true);
  }
  read_daytime();
  refresh_darkness();
  if (def.after_create) def.after_create(*this);
}

void RoomScene::read_daytime() {
  const Json saved = lib_stats::get_game_data("daytime");
  // Only a saved 2 means night. A missing value is quietly day; anything other than 1 or 2 is day
  // too, but reported.
  daytime = saved == 2 ? 2 : 1;
  if (!saved.is_null() && saved != 1 && saved != 2) inv::debug("room: daytime is " + saved.dump() + "; taken as day");
  // The views outside follow the time of day.
  for (const auto& sd : def.slots)
    if (auto w = sd.kind == "window" ? std::dynamic_pointer_cast<inv::Window>(room->item(sd.slot)) : nullptr) {
      // The kind, not the room's name, decides here, so a copy of the art room gets the art room's
      // views.
      if (def.kind_room() == "art_room") w->set_art_room_view(daytime, sd.mirrored);
      else w->set_view(daytime);
    }
}

bool RoomScene::has_windows() const {
  // Asks the layout table, not the built items, so the answer is the same before the windows
  // exist.
  return std::any_of(def.slots.begin(), def.slots.end(), [](const SlotDef& s) { return s.kind == "window"; });
}

bool RoomScene::light_on() const {
  auto sw = room ? std::dynamic_pointer_cast<inv::LightSwitch>(room->item("switch")) : nullptr;
  // False also without a switch, or while the switch has not been set either way.
  return sw && sw->switched_on.value_or(false);
}

void RoomScene::on_light(bool silent) {
  const bool on = light_on();
  if (auto d = room->item("darkness")) d->isVisible = !on;
  if (!silent) {
    auto pet = room->pet();
    // The pet reacts only when standing and when the room could be dark: with the default
    // threshold of 0.75, windows at 0.8 count and at 0.6 do not. The daily challenge below is sent
    // regardless of both.
    if (pet && pet->current_state == "floor" && (!has_windows() || light() > sleep_darkness()))
      platform::input::bus().dispatch("stats_update", {{"action", on ? "turn_light_on" : "turn_light_off"}});
    platform::input::bus().dispatch("daily_challenge",
                                    {{"task", def.light_task.empty() ? def.room_name + "_light" : def.light_task}});
  }
  // Saved for silent calls as well, always as 1 or 0.
  lib_stats::set_game_data(def.light_key, on ? 1 : 0);
  if (def.on_light) def.on_light(*this, silent);
}

void RoomScene::build_slot(const SlotDef& sd) {
  const std::string cat =
      sd.catalog.empty() ? home_lib_inventory_def::slot_catalog(def.kind_room(), sd.slot) : sd.catalog;
  // A slot without a catalog builds nothing and leaves no item, so lookups of it later must allow
  // for null.
  if (cat.empty()) return;
  const Json id = sd.fixed_id ? Json(sd.fixed_id) : room->slot_id(sd.slot);
  auto group = room->layer(sd.layer);
  pd::NodePtr obj;
  if (sd.kind == "window") {
    inv::WindowParams wp;
    wp.kind = def.kind_room();
    wp.id = id;
    wp.x = sd.x;
    wp.y = sd.y;
    wp.group = group.get();
    // Copied because the callback below outlives this call and must not hold a reference to the
    // slot's table entry.
    const std::string key = sd.cover_key;
    wp.moved_callback = [this] { refresh_darkness(); };
    wp.ended_callback = [this, key](float y) {
      // The blind's place is stored only when it is let go, while the darkness follows every move.
      // A window without a key forgets its place on the next visit.
      if (!key.empty()) lib_stats::set_game_data(key, y);
      // The eyes followed the blind while it moved.
      if (auto pet = room ? room->pet() : nullptr) {
        pet->set_eyes_target(nullptr);
        pet->reset_eyes();
      }
      if (def.on_cover_end) def.on_cover_end(*this);
      refresh_darkness();
    };
    obj = inv::new_window(wp);
  } else if (sd.kind == "painting") {
    inv::PaintingParams pp;
    pp.def_name = cat;
    pp.kind = def.kind_room();
    pp.id = id;
    pp.x = sd.x;
    pp.y = sd.y;
    pp.group = group.get();
    obj = inv::new_painting(pp);
  } else {
    inv::FurnitureParams fp;
    fp.def_name = cat;
    fp.id = id;
    fp.x = sd.x;
    fp.y = sd.y;
    fp.group = group.get();
    // An unknown kind falls through to plain furniture at the end of this chain, so a misspelt one
    // shows up as missing behaviour and not as an error.
    if (sd.kind == "oven") {
      fp.sound_open = "owen_open";
      fp.sound_close = "owen_close";
      obj = inv::new_kitchen_oven(fp);
    }
    else if (sd.kind == "fridge") obj = inv::new_kitchen_fridge(fp);
    else if (sd.kind == "sink") obj = inv::new_kitchen_sink(fp);
    else obj = inv::new_furniture(fp);
  }
  obj->name = sd.slot;
  obj->fields["idx"] = sd.slot;
  (*room->items)[sd.slot] = obj;
}

void RoomScene::restore_covers() {
  for (const auto& sd : def.slots) {
    if (sd.kind != "window") continue;
    auto w = std::dynamic_pointer_cast<inv::Window>(room->item(sd.slot));
    const Json saved = sd.cover_key.empty() ? Json() : lib_stats::get_game_data(sd.cover_key);
    // This only reports; the raw number still goes to set_cover below. A saved 60 or -60 is
    // logged, 54 is not.
    if (saved.is_number() && std::abs(saved.get<double>()) > 54)
      inv::debug("room: " + sd.cover_key + " " + saved.dump() + " is beyond the blind's travel; it stops at its end");
    else if (!saved.is_null() && !saved.is_number())
      inv::debug("room: " + sd.cover_key + " is " + saved.dump() + "; the blind is up");
    if (w) w->set_cover(saved.is_number() ? saved.get<float>() : 0);
  }
}

float RoomScene::light() const {
  float l = 0, sum = 0;
  int n = 0;
  if (!room) return l;
  for (const auto& sd : def.slots)
    if (auto w = std::dynamic_pointer_cast<inv::Window>(room->item(sd.slot))) {
      l = std::max(l, w->get_light());
      sum += w->get_light();
      ++n;
    }
  // Windows at 0.2 and 0.8 give 0.5 as the mean and 0.8 otherwise. Without windows the result is
  // 0, and testing n avoids a division by zero.
  return def.light_mean && n ? sum / static_cast<float>(n) : l;
}

void RoomScene::refresh_darkness() {
  if (!room) return;
  if (def.set_darkness) {
    def.set_darkness(*this);
    return;
  }
  if (!def.light_switch) {
    // Without a switch the overlay is always visible and its own alpha carries the blinds' level.
    if (auto d = room->item("darkness")) d->alpha = light();
    return;
  }
  // With a switch the overlay shows while the light is off, and by day the
  // layer lets it through only as far as the blinds are down; a room
  // without windows, or the night, keeps it whole.
  auto layer = room->layer("darkness");
  if (!layer || !has_windows() || daytime == 2) return;
  // The two alphas multiply: an overlay at 0.6 under a layer at 0.5 darkens the room by 0.3. With
  // the blinds fully up the layer is at 0, and switching the light off by day shows nothing.
  layer->alpha = light();
}

void RoomScene::add_scene_char(bool show) {
  // In the tutorial the call changes nothing, not even an existing pet.
  if (lib_stats::store().tutorial_mode || !room) return;
  if (room->item("cat")) room->destroy_item("cat");
  if (def.on_pet_gone) def.on_pet_gone(*this);
  // The flag belongs to the pet just removed; left set, it would make the new one count as lifted
  // off furniture.
  lifted_off_ = false;
  if (show) {
    // The room being left still shows its pet while this one is built; the
    // new pet is the player's, so the old one gives up the player's id.
    if (auto* old = dynamic_cast<RoomScene*>(platform::scene::current()); old && old != this && old->room)
      if (auto old_pet = old->room->pet()) old_pet->is_main = false;
    lib_character::Params pp;
    // The dirt in the game data is the player's pet's, so a friend's pet is never shown with it.
    pp.is_dirty = !room->friend_mode && lib_stats::get_game_data("is_dirty") == true;
    pp.char_flip = !def.pet_no_flip;
    pp.no_autoplay = def.pet_no_autoplay;
    pp.animation_file = def.animation_file.empty() ? def.room_name : def.animation_file;
    pp.speech_group = room->layer("interface");
    // Carried, the pet passes over everything in the room but its bubbles.
    pp.pickup_callback = [this, carry = inv::carry_pet_over_room(room)] {
      // Carried on from a piece of furniture, it falls back to the floor.
      if (auto p = room ? room->pet() : nullptr; p && lifted_off_ && p->current_state == "air") p->original_y = def.pet_y;
      return carry();
    };
    auto pet = lib_character::new_character(pp);
    if (pet) {
      pet->name = "cat";
      room->layer("character")->insert(pet);
      pet->x = def.pet_x;
      pet->y = def.pet_y;
      // The pet's home place, to which reset_character returns it.
      pet->original_x = pet->x;
      pet->original_y = pet->y;
      pet->current_state = "floor";
      // A direction of 0 counts as forward. A friend's pet faces against it, so with direction 1
      // the player's pet gets 1 and the friend's -1.
      int dir = home_lib_interface::flags().scene_direction >= 0 ? 1 : -1;
      if (room->friend_mode) dir = -dir;
      pet->set_char_flip(true, static_cast<float>(dir));
      const auto& sc = room->scr;
      // A wide room brings its own limits from create; otherwise the pet stops 70 points short of
      // the screen's edges.
      pet->set_move_limits(room->options.char_min_x.value_or(sc.left + 70), room->options.char_max_x.value_or(sc.right - 70));
      (*room->items)["cat"] = pet;
      // Runs once the pet is in the item map, so the hook can find it through the room.
      if (def.on_pet) def.on_pet(*this);
    }
  }
  room->on_add_scene_char(show);
}

void RoomScene::lift_off_furniture() {
  auto pet = room ? room->pet() : nullptr;
  if (!pet) return;
  const auto* parent = pet->parent();
  // The place and the facing must be read before the reset, which moves the pet to another parent
  // and may turn it. A pet without a parent is taken to be in content coordinates already.
  const auto at = parent ? parent->local_to_content(pet->x, pet->y) : pd::Vec2{pet->x, pet->y};
  const bool facing_left = pet->xScale < 0;
  room->reset_character(Json::object());
  if (const auto* now = pet->parent()) {
    // The same screen point, now expressed in the new parent's coordinates, so the pet does not
    // jump under the finger.
    const auto local = now->content_to_local(at.x, at.y);
    pet->x = local.x;
    pet->y = local.y;
  }
  pet->xScale = facing_left ? -std::abs(pet->xScale) : std::abs(pet->xScale);
  lifted_off_ = true;
}

bool RoomScene::end_lift_off(const Json& touch) {
  const std::string phase = touch.value("phase", "");
  // Other phases such as "moved" leave the flag set, so the touch's end is still recognised.
  if (!lifted_off_ || (phase != "ended" && phase != "cancelled")) return false;
  lifted_off_ = false;
  auto pet = room ? room->pet() : nullptr;
  // Still in the floor state means the carrying never began, and nothing else would drop the pet
  // from the height it was lifted to.
  if (pet && pet->current_state == "floor") pet->let_go();
  return true;
}

void RoomScene::show(const std::string& phase, const Json&) {
  if (phase != "did") return;
  home_lib_interface::new_interface({{"current_scene", name}});
  // From here the back key answers; hide clears this at its first phase, so the key is dead while
  // the scene is leaving.
  is_loaded = true;
  if (auto wide = std::dynamic_pointer_cast<inv::ExtendedRoom>(room)) wide->on_scene_show();
  utils::logScreen((room && room->friend_mode ? "friend_" : "") + def.scene_name);
}

void RoomScene::hide(const std::string& phase) {
  if (phase == "will") {
    if (auto wide = std::dynamic_pointer_cast<inv::ExtendedRoom>(room)) wide->on_scene_hide(phase);
    if (auto pet = room ? room->pet() : nullptr) pet->stop_runtime();
    is_loaded = false;
    if (def.on_hide) def.on_hide(*this);
  } else if (phase == "did") {
    // Edit mode is left while the scene still exists; the next call removes it.
    home_lib_interface::leave_edit_mode_with_scene();
    platform::scene::remove_scene(name);
  }
}

void RoomScene::destroy() {
  // The room's hook comes first, while the room, its items and `extra` can still be used. `extra`
  // is dropped last, after the room, and a second call finds no room and does nothing to it.
  if (room && def.on_destroy) def.on_destroy(*this);
  if (room) room->destroy();
  room.reset();
  extra.reset();
}

Json edit_positions(const RoomDef& def) {
  // A full table replaces the defaults entirely, and the room's exceptions are then not read.
  if (def.edit_positions.is_object()) return def.edit_positions;
  const auto& m = pd::stage().metrics();
  // The visible edges: the origin is negative when the screen is wider than the content. With a
  // content width of 480 and an origin of -44, r is 524 and the floor's stick stands at 444.
  const float r = m.contentWidth - m.screenOriginX, b = m.contentHeight - m.screenOriginY, t = m.screenOriginY;
  Json out = {{"floor", {{"x", r - 80}, {"y", b - 40}, {"fixed", true}}},
              {"wall", {{"x", r - 75}, {"y", t + 110}, {"fixed", true}}}};
  for (const auto& s : def.slots)
    if (!s.fixed_id) out[s.slot] = {{"x", 0}, {"y", -30}};
  if (def.tiles) out["tiles"] = {{"x", r - 75}, {"y", t + 160}, {"fixed", true}};
  // Applied last, so an entry replaces the default whole, "fixed" included, and may add a stick
  // for a slot that had none.
  if (def.edit_exceptions.is_object())
    for (const auto& [slot, at] : def.edit_exceptions.items()) out[slot] = at;
  return out;
}

void register_rooms() {
  for (const RoomDef* d :
       {&bathroom_def(), &kitchen_def(), &livingroom_def(), &bedroom_def(), &art_room_def()}) {
    // The factory keeps its own copy of the table, and each scene gets another, so a change a
    // scene makes to its `def` does not reach the next visit.
    const RoomDef copy = *d;
    platform::scene::register_scene(copy.scene_name, [copy] { return std::make_shared<RoomScene>(copy); });
  }
  register_visit_friend();
  register_sink_scene();
}

std::string RoomState::state() const {
  auto p = pet();
  return p ? p->current_state : "";
}

}  // namespace home_rooms
