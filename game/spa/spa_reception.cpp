/*
 * Builds the spa reception, puts the pet into it and leads on to the four treatment rooms.
 * ReceptionScene::create makes the room, whose create hook runs build to fill the layers and the
 * shared items map, and then adds the pet. The on_add_scene_char hook decides whether the pet
 * steps out of the door it came back through or walks in from a screen edge, and arrival finishes
 * both paths. Touches on a door, the nail sign or the receptionist end in goto_scene, which
 * changes the scene from a room timer. The music channel lives in the sounds manager, so it
 * outlasts this scene while the player moves between spa rooms.
 */
#include "game/audio/sounds.hpp"
#include "game/spa/spa_reception.hpp"

#include <algorithm>
#include <cmath>

#include "game/character/lib_character.hpp"
#include "game/core/constants.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "game/effects/lib_particles.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/ui/interface_style.hpp"
#include "game/home/inventory/livingroom_objects.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/spa/spa_bath.hpp"
#include "game/spa/spa_common.hpp"
#include "game/spa/spa_dentist.hpp"
#include "game/spa/spa_face.hpp"
#include "game/character/spa_items.hpp"
#include "game/spa/spa_nails.hpp"
#include "game/spa/spa_reception_objects.hpp"
#include "game/spa/spa_reception_pet.hpp"
#include "game/spa/spa_room_frame.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "game/state/stats_callbacks.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"

namespace spa_reception {

namespace inv = home_lib_inventory;
namespace pd = platform::display;
namespace sc = platform::scene;
using platform::display::NodePtr;
using spa_common::image;
using spa_common::play;

namespace {

constexpr float kWidth = 945;
// build adds the layers in this order and then looks them up by name, so a name changed here must
// change in the layer lookups too.
const char* const kLayers[] = {"back",  "receptionist", "middle",   "character", "box",          "trash",
                               "front", "table",        "darkness", "interface", "edit_buttons"};

void debug(const std::string& line) { platform::log::debug("spa", line); }

void stats_update(Json event) { platform::input::bus().dispatch("stats_update", event); }

// The scene the player came from: while the reception is being built the
// scene being left is still the current one.
std::string came_from() {
  const std::string cur = sc::current_name();
  return cur != "spa_reception" ? cur : sc::previous_name();
}

// Falls back to "main_character" when the constant is missing or is not a string, so events sent
// with this id always name someone.
std::string main_event_id() {
  const Json* id = constants::get("default_character_event_id");
  return id && id->is_string() ? id->get<std::string>() : "main_character";
}

}  // namespace

bool is_spa_room(const std::string& n) {
  return std::any_of(std::begin(kRooms), std::end(kRooms), [&](const char* r) { return n == r; });
}

// Gives the items key of the thing the pet comes back out of. The nail studio has no door, so its
// sign stands in. These pairs mirror the scenes table in build and must be changed together with
// it. An unknown name gives an empty key, which on_add_scene_char takes as a walk in from the
// side.
std::string return_door(const std::string& n) {
  if (n == "spa_dentist") return "door_dentist";
  if (n == "spa_bath") return "door_bath";
  if (n == "spa_nails") return "nails_sign";
  if (n == "spa_facecare") return "door_face";
  return "";
}

// Looks are chosen by character name; another name gets null, meaning no custom skin data is
// passed on.
Json extra_character_look(const std::string& name) {
  if (name == "receptionist") return {{"color", 5}, {"eyes_color", 6}, {"clothes", 87}, {"hat", 61}, {"phone", 6}};
  return nullptr;
}

// Yields a volume that is always within 0..1, whatever the session holds. A missing or null entry
// quietly counts as 1, a value that is not a number is logged and also counts as 1, and a number
// out of range is logged and clamped: 1.4 becomes 1 and -0.2 becomes 0.
double music_volume() {
  const Json& s = display_host::session();
  auto it = s.find("music_volume");
  if (it == s.end() || it->is_null()) return 1;
  if (!it->is_number()) {
    debug("music_volume " + it->dump() + " is not a number; the spa music plays at full volume");
    return 1;
  }
  const double v = it->get<double>();
  if (v < 0 || v > 1) {
    debug("music_volume " + it->dump() + " is outside 0..1; it is kept in that range");
    return std::clamp(v, 0.0, 1.0);
  }
  return v;
}

// The interface gets a callback to add_scene_char, so the pet can be taken out and put back while
// the room stays built.
ReceptionScene::ReceptionScene() {
  home_lib_interface::add_place_scene_calls(*this, [this](bool show) { add_scene_char(show); });
  home_lib_interface::add_place_back_key(*this, is_loaded);
}

std::shared_ptr<lib_character::Character> ReceptionScene::pet() const { return room ? room->pet() : nullptr; }

// Returns null while there is no room, so callers need just one null test for both a missing room
// and a missing item.
NodePtr ReceptionScene::item(const std::string& key) const { return room ? room->item(key) : nullptr; }

void ReceptionScene::create(const Json&) {
  const std::string prev = came_from();
  // A player coming back from a treatment room is still on the same visit, so the visit is logged
  // only when the previous scene's name does not contain "spa_".
  if (prev.find("spa_") == std::string::npos) utils::logEvent("spa_visited", {{"spa_room", "Reception"}});
  // An earlier room is destroyed before the pointer is replaced, so its destroy hook still runs
  // and drops the event listener that belongs to it.
  if (room) room->destroy();
  inv::RoomParams p;
  p.room_name = "spa_reception";
  p.width = kWidth;
  const float c = pd::stage().metrics().contentWidth / 2;
  // The pet may walk to within 100 of either end of the room. With a content width of 480, c is
  // 240 and the range is 240 - 472.5 + 100 = -132.5 up to 612.5.
  p.char_min_x = c - kWidth / 2 + 100;
  p.char_max_x = c + kWidth / 2 - 100;
  p.no_dirt = p.no_rat = true;
  room = inv::new_extended_room(p);
  room->name = "spa_reception";
  // The hooks have to be in place before room->create() below, because that call runs build, which
  // fills the room through them.
  room->create = [this] { build(); };
  room->on_add_scene_char_hook = [this](bool added) { on_add_scene_char(added); };
  room->on_set_dirty = [](const Json&) {};
  // The base clean-up runs first, then the flower particles go, and start(false) takes the
  // listener off the bus, since its callback points at this scene.
  room->on_destroy = [this](lib_object::DisplayObject& o) {
    static_cast<inv::Room&>(o).super_on_destroy();
    lib_particles::plant_particles({.destroy = true, .particle_id = "flower"});
    start(false);
  };
  room->create();
  view->insert(room);
  // Comes after room->create(), since the pet needs the layers and the items map. In shop mode no
  // pet is added, but the call still reaches the room's hook and starts the camera.
  add_scene_char(!home_lib_interface::flags().shop_mode);
  // A pet that was asleep elsewhere arrives awake, so the sleeping and in-bed marks are cleared
  // together.
  if (lib_stats::get_game_data("cat_sleeping") == 1) {
    lib_stats::set_game_data("cat_sleeping", 0);
    lib_stats::set_game_data("in_bed", 0);
  }
  lib_stats::set_update_timer_data("default");
}

// Fills the room in a fixed order: layers, then objects, then the receptionist, who takes her
// place from the chair. After that come the passes over the finished items map, which would miss
// anything added later. Many objects are stored under a key, and that key is how the other methods
// find them.
void ReceptionScene::build() {
  const inv::RoomScreen& s = room->scr;
  const auto& m = pd::stage().metrics();
  const float c = s.cx;
  for (const char* l : kLayers) room->add_layer(l);
  auto layer = [this](const char* k) { return room->layer(k); };
  auto& items = *room->items;
  auto back = layer("back");
  // Callbacks kept by objects inside the room hold it weakly; a strong pointer would make the room
  // own itself through its own items and never be freed.
  std::weak_ptr<inv::ExtendedRoom> weak = room;

  inv::FloorParams fp;
  fp.kind = "spa_reception";
  fp.id = 1;
  fp.width = kWidth;
  fp.height = 140;
  // A tap sends the pet walking only if it is standing on the floor, the room is not in friend
  // mode and the tap is at y 215 or lower on the screen. Tap positions are turned into room
  // coordinates first, as the camera may have moved the room.
  fp.callback = [this](const pd::TouchEvent& e) {
    if (!room || room->friend_mode) return;
    auto cat = pet();
    if (!cat || cat->current_state != "floor") return;
    auto local = room->content_to_local(e.x, e.y);
    if (local.y >= 215) cat->walk_to(local.x);
  };
  auto floor = inv::new_floor(fp);
  floor->name = "floor";
  floor->x = c;
  floor->y = 340;
  back->insert(floor);
  items["floor"] = floor;

  inv::FloorParams wp;
  wp.kind = "spa_reception";
  const Json stored = room->room_data();
  // The wall the player has stored for this room wins; without stored data, or without a "wall"
  // entry in it, wall 1 is used.
  wp.id = stored.is_object() && stored.contains("wall") ? stored["wall"] : Json(1);
  wp.width = kWidth;
  // The wall grows by as much as the visible area reaches above 0: with a top of -20 the height is
  // 220.
  wp.height = 200 - s.top;
  auto wall = inv::new_wall(wp);
  wall->name = "wall";
  wall->x = c;
  wall->y = s.top;
  back->insert(wall);
  items["wall"] = wall;

  const float visible_h = m.actualContentHeight;
  for (const char* side : {"overlay_left", "overlay_right"}) {
    auto o = image(back.get(), std::string(kDir) + "bg_gr_side_multiply.png", 175, visible_h);
    o->blend = pd::BlendMode::Multiply;
    const bool left = std::string(side) == "overlay_left";
    // 87.5 is half the overlay's width of 175, which sets its centre half a width in from the
    // room's end. Both sides share one picture, and the left one is mirrored.
    o->x = left ? c - kWidth / 2 + 87.5f : c + kWidth / 2 - 87.5f;
    o->y = m.contentHeight / 2;
    if (left) o->xScale = -1;
    o->name = side;
    items[side] = o;
  }
  auto top = image(back.get(), std::string(kDir) + "bg_gr_upper_multiply.png", kWidth, 85, 0.5f, 0);
  top->blend = pd::BlendMode::Multiply;
  top->x = c;
  top->y = s.top;
  items["overlay_top"] = top;

  const std::pair<const char*, float> doors[] = {{"bath", c - 270}, {"face", c + 270}, {"dentist", c}};
  for (auto [kind, x] : doors) {
    auto d = new_spa_door({.kind = kind, .x = x, .y = 215, .group = back.get()});
    // A door that could not be made gets no entry, and the later lookups by key skip it.
    if (d) items[std::string("door_") + kind] = d;
  }
  auto heart = image(back.get(), std::string(kDir) + "wall_ornament_heart.png", 42, 50, 0.5f, 0);
  heart->x = c;
  heart->y = 10;
  items["ornament_middle"] = heart;
  for (const char* side : {"ornament_left", "ornament_right"}) {
    const bool left = std::string(side) == "ornament_left";
    // Anchored at its inner end, so it runs outwards from the heart.
    auto o = image(back.get(), std::string(kDir) + "wall_ornament_spirals.png", 397, 52, 0, 0);
    o->x = left ? c - 40 : c + 40;
    o->y = 10;
    if (left) o->xScale = -1;
    items[side] = o;
  }
  inv::PaintingParams pp;
  pp.def_name = "spa_reception_furniture";
  pp.kind = "spa_reception";
  pp.id = 8;
  pp.x = -160;
  pp.y = 120;
  pp.group = back.get();
  pp.callback = [weak](float) {
    if (auto r = weak.lock())
      if (auto cat = r->pet()) cat->reset_eyes();
  };
  items["painting"] = inv::new_painting(pp);

  // Creates one piece of furniture, files it under its key and returns it for further changes.
  // Keys must be unique, since a second object with the same key would replace the first in the
  // map.
  auto furniture = [&](const char* key, int id, float x, float y, const char* lay) {
    inv::FurnitureParams f;
    f.def_name = "spa_reception_furniture";
    f.id = id;
    f.x = x;
    f.y = y;
    f.group = layer(lay).get();
    auto obj = inv::new_furniture(f);
    items[key] = obj;
    return obj;
  };
  furniture("desk_left", 1, -170, 238, "middle");
  furniture("flower", 9, -194, 200, "middle");
  furniture("desk_lamp", 10, -135, 200, "middle");
  furniture("shelf", 2, 105, 120, "back");
  spa_items::CandleParams cdl;
  cdl.id = "reception";
  cdl.x = 70;
  cdl.y = 126;
  cdl.group = back;
  if (auto candle = spa_items::new_candle(cdl)) items["candle"] = candle;
  items["baby_powder"] = new_baby_powder({.x = 100, .y = 127, .group = back.get(), .particles_group = layer("table")});
  auto box = new_handkerchief_box({.x = 132, .y = 126, .group = back.get()});
  // The pet is looked up when it is needed, not now: it does not exist yet while the room is being
  // built, and add_scene_char can replace it later.
  box->pet = [weak] {
    auto r = weak.lock();
    return r ? r->pet() : nullptr;
  };
  items["handkerchief_box"] = box;
  furniture("sofa", 3, 105, 206, "back")->name = "sofa";  // named for scripts
  const struct {
    const char* key;
    int id;
    float x, y;
  } pillows[] = {{"pillow_left", 11, 65, 196}, {"pillow_green", 13, 115, 198}, {"pillow_pink", 12, 102, 202},
                 {"pillow_right", 11, 155, 196}};
  for (const auto& pl : pillows) {
    inv::PillowParams pp2;
    pp2.def_name = "spa_reception_furniture";
    pp2.id = pl.id;
    pp2.x = pl.x;
    pp2.y = pl.y;
    pp2.group = layer("middle").get();
    pp2.particles_id = pl.key;
    auto pillow = inv::new_livingroom_pillow(pp2);
    // Both outer pillows use picture 11, and the right one is tilted by 10. The tilt is also
    // stored as orig_rotation, so the recorded rest angle agrees with the one shown.
    if (std::string(pl.key) == "pillow_right")
      if (auto pic = pillow->item_of("pillow")) {
        pic->rotation = 10;
        pic->fields["orig_rotation"] = 10;
      }
    items[pl.key] = pillow;
  }
  furniture("mirror", 6, 375, 110, "back");
  furniture("wall_light_left", 7, 315, 130, "back");
  furniture("wall_light_right", 7, 435, 130, "back");
  furniture("chair", 5, 375, 246, "back");
  furniture("desk_nails", 4, 375, 246, "middle");
  auto middle = layer("middle");
  auto polish = image(middle.get(), std::string(kDir) + "nails_polish.png", 34, 28, 0.5f, 1);
  polish->x = 327;
  polish->y = 200;
  items["nails_polish"] = polish;
  auto surface = image(middle.get(), std::string(kDir) + "nails_surface.png", 57, 22, 0.5f, 1);
  surface->x = 374;
  surface->y = 200;
  items["nails_surface"] = surface;
  items["laptop"] = new_nails_laptop({.x = 421, .y = 200, .group = middle.get()});
  auto sign = image(middle.get(), std::string(kDir) + "sign_nails.png", 41, 39);
  sign->x = 375;
  sign->y = 213;
  sign->name = "nails_sign";
  // While the scene is disabled the touch is reported as not handled. Otherwise each phase is
  // taken, but just "began" counts as a press, so one tap makes one choice.
  sign->add_touch_listener([this](const pd::TouchEvent& e) {
    if (!enabled) return false;
    if (e.phase == "began") sign_touch();
    return true;
  });
  items["nails_sign"] = sign;
  items["trash_can"] = new_trash_can({.x = 573, .y = 238, .group = middle.get()});
  furniture("desk_right", 1, 645, 238, "middle");
  items["bamboo"] = new_bamboo({.x = 645, .y = 200, .group = middle.get()});
  auto table = layer("table");
  furniture("desk_front_big", 14, -85, 355, "table");
  FishTankParams ft;
  ft.x = -95;
  ft.y = 295;
  ft.group = table.get();
  items["fish_tank"] = new_fish_tank(std::move(ft));
  furniture("desk_front_small", 15, 290, 355, "table");
  const std::pair<float, float> perfumes[] = {{255, 289}, {285, 297}, {325, 289}};
  for (int i = 0; i < 3; ++i) {
    auto b = new_perfume_bottle({.x = perfumes[i].first, .y = perfumes[i].second, .group = table.get(), .id = i + 1});
    items["perfume_" + std::to_string(i + 1)] = b;
  }
  // The first bottle, once home, stands behind the second again.
  if (auto b1 = std::dynamic_pointer_cast<SprayBottle>(items["perfume_1"]))
    b1->on_park = [weak](SprayBottle&, const std::string& phase) {
      auto r = weak.lock();
      if (!r || phase != "ended") return;
      if (auto b2 = r->item("perfume_2")) b2->to_front();
    };
  const std::pair<float, float> lights[] = {{240, 49}, {100, 40},  {-15, 40},  {-106, 40},  {380, 40},
                                            {495, 40}, {586, 40}, {315, 138}, {435, 138}, {-114, 182}};
  // The loop count must match the table above. The last entry, light_10, differs from the rest: it
  // is a lamp and sits on the middle layer.
  for (int i = 0; i < 10; ++i) {
    auto l = new_spa_light({.x = lights[i].first, .y = lights[i].second, .group = layer(i == 9 ? "middle" : "back").get()});
    if (i == 9) l->type = "lamp";
    items["light_" + std::to_string(i + 1)] = l;
  }
  ExtraCharacterParams rp;
  rp.name = "receptionist";
  rp.cant_walk = true;
  rp.layer = "receptionist";
  rp.scale = 0.85f;
  auto chair = room->item("chair");
  // She sits 20 above the chair's position. The fallback gives the same spot by number: the chair
  // is placed at 375, 246, and 246 - 20 is 226.
  rp.x = chair ? chair->x : 375;
  rp.y = chair ? chair->y - 20 : 226;
  rp.events_sound_channel = 31;
  rp.events_sound_pitch = 1.2;
  rp.events_sound_volume = 0.9;
  rp.ringtone_id = 1;
  add_extra_character(rp);
  // Spans the whole room and the visible height. It is hidden again at the end of build, and its
  // opacity is 0.6 unless the constant holds a number.
  auto dark = pd::new_rect(layer("darkness").get(), c, m.contentHeight / 2, kWidth, visible_h);
  dark->name = "darkness";
  dark->tint = {0, 0, 0, 1};
  const Json* da = constants::get("darkness_alpha");
  dark->alpha = da && da->is_number() ? da->get<float>() : 0.6f;
  items["darkness"] = dark;

  // Stores each item's own key on the item, so code that holds just the node can tell which one it
  // is. The pet is added after this pass and sets its own idx in add_scene_char.
  for (auto& [key, node] : items)
    if (node) node->fields["idx"] = key;
  // goto_scene reads its target from the scene_name field written here. Doors also get an on_open
  // callback that starts the change; the sign is no SpaDoor and gets there through sign_touch
  // instead.
  const std::pair<const char*, const char*> scenes[] = {
      {"door_dentist", "spa_dentist"}, {"door_face", "spa_facecare"}, {"door_bath", "spa_bath"}, {"nails_sign", "spa_nails"}};
  for (auto [key, scene_name] : scenes) {
    auto n = room->item(key);
    if (!n) continue;
    n->fields["scene_name"] = scene_name;
    if (auto d = std::dynamic_pointer_cast<SpaDoor>(n)) {
      d->scene_name = scene_name;
      d->on_open = [this](SpaDoor& door, bool opened) {
        if (opened) goto_scene(door.shared_from_this());
      };
    }
  }
  wire_props(*this);
  room->on_create();
  // The game never starts in the spa.
  lib_stats::set_game_data("room", nullptr);
  dark->isVisible = false;
  receptionist("idle");
  start(true);
  enable(true);
}

// Stores the flag, which the touch handlers of the sign and the receptionist read, and passes it
// on to the items. The chain stops at the first type that fits, so a type derived from another in
// the list would have to stand before it. Null entries and types not listed here are passed over.
void ReceptionScene::enable(bool on) {
  enabled = on;
  if (!room || !room->items) return;
  for (auto& [key, node] : *room->items) {
    if (auto d = std::dynamic_pointer_cast<SpaDoor>(node)) d->enable(on);
    else if (auto l = std::dynamic_pointer_cast<SpaLight>(node)) l->enable(on);
    else if (auto b = std::dynamic_pointer_cast<SprayBottle>(node)) b->enable(on);
    else if (auto h = std::dynamic_pointer_cast<HandkerchiefBox>(node)) h->enable(on);
    else if (auto bb = std::dynamic_pointer_cast<Bamboo>(node)) bb->enable(on);
    else if (auto t = std::dynamic_pointer_cast<ToggleProp>(node)) t->enable(on);
    else if (auto f = std::dynamic_pointer_cast<FishTank>(node)) f->enable(on);
    else if (auto cd = std::dynamic_pointer_cast<spa_items::Candle>(node)) cd->enable(on);
    else if (auto fo = std::dynamic_pointer_cast<inv::FurnitureObject>(node)) fo->enable(on);
  }
}

// Takes the old listener off before adding a new one, so calling it twice with true still leaves
// one listener. With false it just removes. The listener opens the laptop when the "spa_typing"
// particles start.
void ReceptionScene::start(bool on) {
  platform::input::bus().remove(particles_listener_);
  particles_listener_ = 0;
  if (!on) return;
  particles_listener_ = platform::input::bus().add("start_particles", [this](const Json& e) {
    if (e.value("which", "") == "spa_typing")
      if (auto l = std::dynamic_pointer_cast<ToggleProp>(item("laptop"))) l->open(true);
    return false;
  });
}

// Shared by the sign and the receptionist's figure. The interface is switched off at once, while
// the greeting and the scene change wait for the end of the bounce.
void ReceptionScene::sign_touch() {
  auto sign = item("nails_sign");
  // Mended: taps during the bounce make one choice, not a greeting and an "enter_" each.
  if (!sign || sign_pressed_) return;
  sign_pressed_ = true;
  home_lib_interface::enable_interface(false);
  play("spa_button_hand");
  std::weak_ptr<pd::Node> ws = sign;
  home_lib_interface::bounce(sign, [this, ws] {
    // Cleared before the checks below, so an early return cannot leave the sign deaf to later
    // taps.
    sign_pressed_ = false;
    auto s = ws.lock();
    if (!s || !room) return;
    receptionist("hello");
    goto_scene(s);
  });
}

// Starts the change to the room named in the door's scene_name field and does nothing if that is
// empty. For "spa_bath", the event "enter_spa_bath" goes out right away, and the scene changes
// when the timer fires.
void ReceptionScene::goto_scene(const NodePtr& door) {
  if (!door || !room || !room->timers) return;
  const std::string target = door->fields.value("scene_name", "");
  if (target.empty()) return;
  home_lib_interface::enable_interface(false);
  // Only the HUD's own buttons are off: the room's doors keep their touches
  // while the change waits, so a later door wins and an open one can be shut.
  if (auto& hud = home_lib_interface::module().main_interface) hud->block_touch(true);
  // The timer belongs to the room and copies the target name, so it does not depend on the door
  // object still being there.
  room->add_timer("change_scene", 500, [target](platform::anim::TimerEvent&) {
    lib_interstitial_placements::show("hospital_reception", {{"to_scene", target}});
    sc::goto_scene(target);
  });
  stats_update({{"action", "enter_" + target}});
  if (target == "spa_dentist") play("spa_open_mouth");
}

// Adds a figure that is not the player's pet. Its name serves as event id, as key for its look and
// as key in the items map, so two figures must not share one. Returns null without a room or when
// the character cannot be made.
std::shared_ptr<lib_character::Character> ReceptionScene::add_extra_character(const ExtraCharacterParams& p) {
  if (!room) return nullptr;
  lib_character::Params cp;
  // An unnamed figure is named after the clock: at a time of 12.5 it becomes "char_125000".
  const std::string name = p.name.empty() ? "char_" + std::to_string(static_cast<long long>(
                                                          10000 * platform::anim::timers().now()))
                                          : p.name;
  cp.event_id = name;
  cp.force_no_follow_eyes = true;
  cp.cant_walk = p.cant_walk;
  cp.cant_talk = true;
  cp.custom_skin_data = extra_character_look(name);
  cp.char_touch = false;
  cp.force_no_touch = true;
  cp.no_autoplay = p.no_autoplay;
  cp.force_no_update = p.force_no_update;
  cp.skip_off_screen_check = p.skip_off_screen_check;
  auto ch = lib_character::new_character(cp);
  if (!ch) return nullptr;
  ch->name = name;
  ch->fields["idx"] = name;
  ch->x = ch->original_x = p.x;
  ch->y = ch->original_y = p.y;
  // A negative scale mirrors the figure without turning it upside down: -0.85 gives an xScale of
  // -0.85 and a yScale of 0.85.
  ch->xScale = p.scale;
  ch->yScale = std::abs(p.scale);
  if (auto l = room->layer(p.layer)) l->insert(ch);
  ch->events_sound_channel = p.events_sound_channel;
  ch->events_sound_volume = p.events_sound_volume;
  ch->ringtone_id = p.ringtone_id;
  if (!p.original_sound_event_id.is_null()) ch->fields["original_sound_event_id"] = p.original_sound_event_id;
  ch->set_char_shadow("show", false);
  (*room->items)[name] = ch;
  // A pitch is set only if one was given, and it is then put back to 1 when the character is
  // destroyed.
  if (p.events_sound_pitch) {
    ch->set_pitch(*p.events_sound_pitch);
    lib_object::extend_on_destroy(*ch, [](lib_object::DisplayObject& o) { static_cast<lib_character::Character&>(o).set_pitch(1); });
  }
  // A touch on her figure counts as a touch on the nail studio's sign.
  std::weak_ptr<lib_character::Character> wc = ch;
  // Touches beside the drawn figure are not taken. One that hits it is taken even while the scene
  // is disabled; it just has no effect then.
  ch->add_touch_listener([this, wc](const pd::TouchEvent& e) {
    auto c = wc.lock();
    if (!c || e.phase != "began" || !c->touch_on_spine(e.x, e.y)) return false;
    if (enabled) sign_touch();
    return true;
  });
  return ch;
}

// Plays a clip by sending an event, and returns to the idle clip when it ends; any kind other than
// "hello" means idle. The callback runs after the clip, or at once if there is no receptionist, so
// a caller waiting for it is not left hanging.
void ReceptionScene::receptionist(const std::string& kind, std::function<void()> callback) {
  if (!item("receptionist")) {
    if (callback) callback();
    return;
  }
  const std::string clip = kind == "hello" ? "spa_receptionist_hello" : "spa_receptionist_idle";
  Json ev = {{"action", "extra_character_animation"},
             {"event_id", "receptionist"},
             {"animation", {{"anim_name", clip}, {"to_setup", true}}}};
  // The event is Json and cannot carry a function, so hold gives a value that stands for it. The
  // idle event sent from inside has no callback of its own, which ends the chain.
  ev["anim_callback"] = stats_callbacks::hold([callback](const Json&) {
    stats_update({{"action", "extra_character_animation"},
                  {"event_id", "receptionist"},
                  {"animation", {{"anim_name", "spa_receptionist_idle"}, {"to_setup", true}}}});
    if (callback) callback();
  });
  stats_update(ev);
}

// Replaces or removes the pet. An existing pet is destroyed first, so there is never a second one
// under "cat", and show = false leaves the room without one.
void ReceptionScene::add_scene_char(bool show) {
  if (!room) return;
  if (room->item("cat")) room->destroy_item("cat");
  if (show) {
    // Lifted off the sofa, the pet still lands on the floor.
    std::weak_ptr<inv::ExtendedRoom> weak = room;
    // The state is read after carry has run. A pet that is not in the "air" state gets kPetY as
    // its drop height; one in the air, or no longer there, gets null.
    auto cat = spa_items::new_towel_pet(room->layer("interface"), [weak, carry = inv::carry_pet_over_room(room)] {
      carry();
      auto r = weak.lock();
      auto p = r ? r->pet() : nullptr;
      return p && p->current_state != "air" ? Json{{"drop_y", kPetY}} : Json();
    });
    if (cat) {
      cat->name = "cat";
      room->layer("character")->insert(cat);
      cat->x = cat->original_x = kPetX;
      cat->y = cat->original_y = kPetY;
      cat->current_state = "floor";
      // A scene direction of 0 counts as forward and gives 1. In friend mode the side is swapped.
      int dir = home_lib_interface::flags().scene_direction >= 0 ? 1 : -1;
      if (room->friend_mode) dir = -dir;
      cat->set_char_flip(true, static_cast<float>(dir));
      cat->set_move_limits(*room->options.char_min_x, *room->options.char_max_x);
      cat->fields["idx"] = "cat";
      (*room->items)["cat"] = cat;
      wire_pet(*this);
    }
  }
  room->on_add_scene_char(show);
}

// Without a pet only the camera is started. Otherwise the scene the player came from decides: from
// "spa_bath" the key is "door_bath" and the pet appears there, while an empty key or a missing
// item makes it walk in.
void ReceptionScene::on_add_scene_char(bool added) {
  room->start_camera(true);
  auto cat = pet();
  if (!added || !cat) return;
  const inv::RoomScreen& s = room->scr;
  const std::string prev = came_from();
  const std::string door_key = prev.find("spa_") != std::string::npos && is_spa_room(prev) ? return_door(prev) : "";
  auto door = door_key.empty() ? nullptr : room->item(door_key);
  if (!door_key.empty() && !door) debug("reception: no " + door_key + " to come back out of; the pet walks in");
  if (door) {
    // The nail sign is not a SpaDoor, so on the way back from the nail studio nothing opens or
    // closes and the pet is just placed at the sign.
    if (auto d = std::dynamic_pointer_cast<SpaDoor>(door)) {
      d->open(true, true, true);
      std::weak_ptr<SpaDoor> wd = d;
      room->add_timer("close_" + door_key, 500, [wd](platform::anim::TimerEvent&) {
        if (auto dd = wd.lock()) dd->open(false, true);
      });
    }
    cat->x = door->x;
    // Centres the view on the pet: at the face door, 270 right of the centre, the camera goes to
    // -270.
    room->position_camera(-(cat->x - s.cx));
    auto rec = item("receptionist");
    // The pet faces the receptionist, and arrival uses this same direction for its first steps. A
    // pet level with her, or right of her, gets -1.
    cat->set_char_flip(true, rec && rec->x > cat->x ? 1.0f : -1.0f);
  }
  lib_stats::set_character_dirty(false);
  if (door) {
    arrival(prev);
    return;
  }
  auto desk = item("desk_nails");
  // Without the nail desk the walk ends at the room's centre itself.
  auto beside_desk = [&](float side) { return desk ? desk->x + side : s.cx; };
  // Mended: a pet not drawn yet has no bounds, and 40 still starts it off screen.
  const float w = std::max(40.0f, cat->content_bounds().xMax - cat->content_bounds().xMin);
  std::weak_ptr<ReceptionScene> none;
  auto done = [this] { arrival(""); };
  // An even chance between the two sides. The camera is placed first, because the screen edge is
  // then converted into room coordinates; the pet starts w outside that edge. With the desk at 375
  // it stops at 275 coming from the left and at 475 from the right.
  if (state_env::random_int(1, 100) <= 50) {
    room->position_camera(0);
    cat->x = room->content_to_local(s.left, 0).x - w;
    cat->walk_to(beside_desk(-100), false, false, false, done, done);
  } else {
    room->position_camera(-200);
    cat->x = room->content_to_local(s.right, 0).x + w;
    cat->walk_to(beside_desk(100), false, false, false, done, done);
  }
}

// Ends both ways in. After a treatment room the pet takes a few steps and the matching "exit_"
// event follows; with an empty name the receptionist greets it first.
void ReceptionScene::arrival(const std::string& scene_name) {
  auto cat = pet();
  if (!cat) return;
  cat->fix_camera = true;
  if (is_spa_room(scene_name)) {
    // A pet that is already off the floor is left where it is, and no exit event is sent.
    if (cat->current_state != "floor") return;
    // Gives a distance of 50 to 100 in steps of 10; a draw of 7 makes 70.
    const float d = 10.0f * static_cast<float>(state_env::random_int(5, 10));
    const float dir = cat->xScale >= 0 ? 1.0f : -1.0f;
    const std::string action = "exit_" + scene_name;
    cat->walk_to(cat->x + dir * d, false, false, false,
                 [action] { stats_update({{"action", action}, {"event_id", main_event_id()}}); });
    return;
  }
  std::weak_ptr<inv::ExtendedRoom> weak = room;
  receptionist("hello", [weak] {
    // The greeting takes time, so the pet is looked up again afterwards. It may have been removed,
    // lifted or be in the middle of perfuming, and then the visit event is not sent.
    auto r = weak.lock();
    auto c = r ? r->pet() : nullptr;
    if (c && c->current_state == "floor" && !c->fields.value("is_perfuming", false))
      stats_update({{"action", "friend_visit_start"}, {"event_id", main_event_id()}});
  });
}

// An empty channel means the spa music is not running yet, so it is started. Coming back from a
// treatment room it is still playing at reduced volume and is only faded up.
void ReceptionScene::music_on_show() {
  auto* m = sounds::manager();
  if (!m) return;
  if (!m->spa_music_channel) {
    m->spa_music_channel = m->bgMusic("amb_spa_reception_music");
  } else {
    platform::audio::fade_volume(*m->spa_music_channel, music_volume(), 750);
  }
}

// Relies on the next scene already being the current one. If its name starts with "spa_", the
// music goes on at half the set volume, so 0.8 fades to 0.4. Otherwise the radio takes over and
// the channel is forgotten, which makes the next music_on_show start afresh.
void ReceptionScene::music_on_hide() {
  auto* m = sounds::manager();
  if (!m) return;
  if (sc::current_name().rfind("spa_", 0) == 0) {
    if (m->spa_music_channel) platform::audio::fade_volume(*m->spa_music_channel, 0.5 * music_volume(), 750);
    return;
  }
  m->startRadioMusic(true);
  m->spa_music_channel.reset();
}

// Music starts in the "will" phase; the interface and is_loaded wait for "did", when the scene is
// on screen.
void ReceptionScene::show(const std::string& phase, const Json&) {
  if (phase == "will") {
    music_on_show();
    return;
  }
  if (phase != "did") return;
  home_lib_interface::new_interface({{"current_scene", "spa_reception"}});
  if (auto& hud = home_lib_interface::module().main_interface) hud->set_menu("spa");
  is_loaded = true;
  utils::logScreen("spa_reception");
}

void ReceptionScene::hide(const std::string& phase) {
  if (room) room->on_scene_hide(phase);
  if (phase == "will") {
    // The pet is stopped and is_loaded cleared before the scene leaves, and the menu goes back to
    // the house version that show replaced.
    if (auto cat = pet()) cat->stop_runtime();
    is_loaded = false;
    if (auto& hud = home_lib_interface::module().main_interface) hud->set_menu("house");
    platform::input::bus().dispatch("mood_override", Json::object());
  } else if (phase == "did") {
    sc::remove_scene(name);
    // Runs after the scene has been removed and reads no member of it; keep it that way.
    music_on_hide();
  }
}

void ReceptionScene::destroy() {
  // The room's destroy hook calls back into this scene, so it has to run while the scene still
  // exists, before the pointer is dropped.
  if (room) room->destroy();
  room.reset();
}

}  // namespace spa_reception

namespace spa_reception {

// The reception is registered directly, the four treatment rooms through their game factories,
// which are set before register_rooms is called. The names must match those in build's scenes
// table, since goto_scene hands them on unchanged.
void register_scenes() {
  platform::scene::register_scene("spa_reception", [] { return std::make_shared<ReceptionScene>(); });
  spa_rooms::set_game_factory("spa_dentist", [] { return spa_dentist::new_spa_dentist(); });
  spa_rooms::set_game_factory("spa_bath", [] { return spa_bath::new_spa_bath(); });
  spa_rooms::set_game_factory("spa_facecare", [] { return spa_face::new_spa_facecare(); });
  spa_rooms::set_game_factory("spa_nails", [] { return spa_nail::new_spa_nails(); });
  spa_rooms::register_rooms();
}

}  // namespace spa_reception
