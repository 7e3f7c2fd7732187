// The salon room: a wide room holding every station, prop and tool, wired
// to the pet and to its look.
#include <algorithm>
#include <cmath>

#include "game/character/lib_character.hpp"
#include "game/effects/lib_particles.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"
#include "game/salon/salon_objects.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"

namespace scene_hairdresser {

namespace inv = home_lib_inventory;
namespace pd = platform::display;

namespace {
// The static is created on first use and shares ownership of the room, which therefore lives at
// least until set_current_room() replaces it. current_room() lends a plain pointer, null when no
// room is set; callers must not keep it across a change of room.
SalonRoomPtr& module_room() {
  static SalonRoomPtr r;
  return r;
}
const char* const kLayers[] = {"back",  "middle", "middle_1", "lights",    "character",   "front",
                               "table", "drag",   "darkness", "interface", "edit_buttons"};
}  // namespace

SalonRoom* current_room() { return module_room().get(); }
void set_current_room(SalonRoomPtr room) { module_room() = std::move(room); }

// Lookups return null once destroy() has dropped room, so late callbacks can ask for items without
// checking the room themselves.
NodePtr SalonRoom::item(const std::string& key) const {
  if (!room || !room->items) return nullptr;
  auto it = room->items->find(key);
  return it == room->items->end() ? nullptr : it->second;
}
NodePtr SalonRoom::layer(const std::string& key) const { return room ? room->layer(key) : nullptr; }
// The key is written to the node's fields and, for a Prop, to idx, so a prop can tell which entry
// it is. A name given earlier is kept: the wall stays "wall", while an unnamed node takes its key.
// Putting a second node under the same key replaces the first in the map.
void SalonRoom::put(const std::string& key, const NodePtr& node) {
  if (!node || !room || !room->items) return;
  node->fields["idx"] = key;
  if (node->name.empty()) node->name = key;
  if (auto p = std::dynamic_pointer_cast<Prop>(node)) p->idx = key;
  (*room->items)[key] = node;
}
std::shared_ptr<ShampooFoam> SalonRoom::foam() const { return get<ShampooFoam>("shampoo_attachment"); }
bool SalonRoom::faucet_open() const {
  auto w = get<WashingChair>("washing_chair");
  return w && w->is_opened;
}

SalonRoomPtr new_salon_room() {
  auto s = std::make_shared<SalonRoom>();
  s->c = pd::stage().metrics().contentWidth / 2;
  inv::RoomParams p;
  p.room_name = "scene_hairdresser";
  p.width = kRoomWidth;
  // The pet's range is centred on the content middle and stops 100 units short of each end of the
  // room. With c = 240 and a room 2000 wide, for example, it would run from -660 to 1140.
  p.char_min_x = s->c - (kRoomWidth / 2 - 100);
  p.char_max_x = s->c + (kRoomWidth / 2 - 100);
  p.no_dirt = p.no_rat = true;
  s->room = inv::new_extended_room(p);
  s->room->name = "scene_hairdresser";
  s->room->def_character_y = def_character_y();
  std::weak_ptr<SalonRoom> weak = s;
  // The salon keeps none of the framework's clean-up: its own runs instead.
  s->room->on_destroy = [weak](lib_object::DisplayObject&) {
    if (auto r = weak.lock()) r->on_destroy();
  };
  // This cannot move into the constructor: build_items() and start() call weak_from_this(), which
  // yields a usable pointer only once the shared_ptr exists.
  s->create();
  return s;
}

// Layers come first because build_items() looks them up by name to place the props. The per-frame
// follower starts last, when the items are in place.
void SalonRoom::create() {
  for (const char* l : kLayers) room->add_layer(l);
  build_items();
  ambirent_sound(true);
  start(true);
}

void SalonRoom::build_items() {
  // The room owns the items and the items own their callbacks, so each callback that needs the
  // room holds it weakly and locks it on use. A strong pointer would close the circle and the room
  // would never be freed.
  std::weak_ptr<SalonRoom> weak = weak_from_this();
  auto L = [this](const char* n) { return layer(n).get(); };
  const float left = c - kRoomWidth / 2;
  auto at = [](float x, float y, Node* g) {
    ObjectParams p;
    p.x = x;
    p.y = y;
    p.group = g;
    return p;
  };
  // Only a pet standing on the floor can be seated by a tap; one that is in another chair or
  // "waiting" under the hood stays where it is.
  auto seat = [weak](const std::string& key) {
    return [weak, key](const TouchEvent&) {
      auto r = weak.lock();
      if (r && r->get_character_state() == "floor") r->put_character_on_item(key);
    };
  };
  // The state is read when an item is used, not when the closet is built. Once the room is gone it
  // reads "unknown", which is in none of the lists passed below, so use is refused.
  auto state_is = [weak](std::initializer_list<const char*> states) {
    std::vector<std::string> v(states.begin(), states.end());
    return [weak, v](Node*) {
      auto r = weak.lock();
      const std::string s = r ? r->get_character_state() : "unknown";
      return std::find(v.begin(), v.end(), s) != v.end();
    };
  };
  auto park_home = [weak](const std::string& home) {
    return [weak, home](Prop& p, const Json& info) {
      if (auto r = weak.lock()) r->home_layer_park(p, info, home);
    };
  };
  auto in_range = [weak](Prop& t, bool refused) {
    if (auto r = weak.lock()) r->tool_in_range(t, refused);
  };

  ObjectParams fp = at(left, 340, L("back"));
  fp.width = kRoomWidth;
  fp.height = 128;
  fp.callback = [weak](const TouchEvent& e) {
    if (auto r = weak.lock()) r->floor_tap(e);
  };
  put("floor", new_salon_floor(fp));
  put("wall", new_salon_wall(at(left, -20, L("back"))));
  const float lx[] = {-322, 386, 980};
  // Lamp ids do not follow the positions: the keys light_1 to light_3 run from left to right,
  // while the ids are 1, 3, 2.
  const int lid[] = {1, 3, 2};
  for (int i = 0; i < 3; ++i) {
    ObjectParams p = at(lx[i], -40, L("lights"));
    p.id = lid[i];
    p.sid = std::to_string(i + 1);
    put("light_" + std::to_string(i + 1), new_salon_lamp(p));
  }
  auto table = [&](const char* key, float x, float y, int id, const char* l) {
    ObjectParams p = at(x, y, L(l));
    p.id = id;
    put(key, new_salon_table(p));
  };
  table("perfume_table", 1253, 360, 1, "table");
  table("blush_table", 601, 359, 2, "table");
  table("tools_table", -634, 258, 3, "middle");

  ObjectParams wp = at(-420, 283, L("middle_1"));
  wp.put_character_on = seat("washing_chair");
  // Water and foam react only while the pet sits in this chair; opening or closing it with the pet
  // elsewhere leaves the foam untouched.
  wp.on_open = [weak](bool opened) {
    auto r = weak.lock();
    if (!r || r->get_character_state() != "washing_chair") return;
    if (auto f = r->foam()) {
      f->water_particles(opened);
      f->auto_foam(opened);
    }
  };
  put("washing_chair", new_washing_chair(wp));
  ObjectParams sp = at(-608, 110, L("back"));
  put("shelf", new_salon_shelf(sp));
  put("towel_hanger", new_towel_hanger(at(-735, 50, L("back"))));
  auto towel = new_salon_towel(at(-735, 50, L("back")));
  towel->cb.on_park = park_home("back");
  towel->cb.on_tool_touch = [weak](Prop& p, const TouchEvent& e) {
    if (auto r = weak.lock()) r->towel_touch(p, e);
  };
  put("towel", towel);
  set_draggable(towel, true);
  ObjectParams bp = at(-796, 246, L("middle"));
  bp.particles_group = layer("front");
  auto broom = new_salon_broom(bp);
  broom->cb.on_park = park_home("middle");
  // The broom sweeps only while it is moving and its origin is below content y 270, so carrying it
  // higher up does nothing.
  broom->cb.on_tool_touch = [](Prop& p, const TouchEvent& e) {
    if (e.phase == "moved" && p.local_to_content(0, 0).y > 270) static_cast<SalonBroom&>(p).sweep();
  };
  put("broom", broom);
  set_draggable(broom, true);

  // Shared by the closets and the makeup table. A refused choice bounces a hint; otherwise the
  // choice is applied, and a resulting value of 0 counts as taken off and picks the first sound. A
  // null sound stays silent. The sound pointers are stored as they are, so they must be literals
  // or outlive the closet.
  auto apply_cb = [weak](const std::string& target, const char* sound_off, const char* sound_on) {
    return [weak, target, sound_off, sound_on](const Json& category, const Json& id, bool refused) {
      auto r = weak.lock();
      if (!r) return;
      if (refused) {
        r->hint(target);
        return;
      }
      auto v = apply_selection(category.get<std::string>(), id);
      if (!v) return;
      const bool off = v->is_number() && v->get<double>() == 0;
      if (off && sound_off) play(sound_off);
      if (!off && sound_on) play(sound_on);
    };
  };
  ObjectParams ap = at(-219, 261, L("back"));
  ap.id = 1;
  ap.categories = {"hair_bands", "hair_clips"};
  ap.can_open_always = true;
  ap.can_use_item = state_is({"hairstyle_chair", "floor"});
  ap.on_apply_item = apply_cb("addons_closet", "wardrobe_item_drop", "wardrobe_item_pickup");
  put("addons_closet", new_salon_closet(ap));
  ObjectParams rp = at(-96, 261, L("back"));
  rp.id = 1;
  rp.categories = {"hair_sprays"};
  rp.can_open_always = true;
  // A spray needs hair to work on, so besides the right state the saved hair must be a number
  // other than 0.
  rp.can_use_item = [weak](Node*) {
    auto r = weak.lock();
    const std::string s = r ? r->get_character_state() : "unknown";
    const Json hair = lib_stats::get_character_data("hair");
    return (s == "hairstyle_chair" || s == "floor") && hair.is_number() && hair.get<double>() != 0;
  };
  rp.on_apply_item = apply_cb("sprays_closet", nullptr, nullptr);
  rp.on_create_item = [weak](Prop& item) {
    auto r = weak.lock();
    if (!r) return;
    r->set_draggable(std::static_pointer_cast<Prop>(item.shared_from_this()), true);
    std::weak_ptr<SalonRoom> w2 = r;
    item.get_particles_group = [w2] {
      auto rr = w2.lock();
      return rr ? rr->layer("drag") : nullptr;
    };
  };
  put("sprays_closet", new_salon_closet(rp));
  ObjectParams ep = at(242, 271, L("middle"));
  ep.id = 2;
  ep.categories = {"hair_elastics"};
  ep.can_open_always = true;
  ep.can_use_item = [](Node*) { return takes_elastics(lib_stats::get_character_data("hair")); };
  ep.on_apply_item = apply_cb("elastics_closet", "cabinet_item_use", "cabinet_item_use");
  put("elastics_closet", new_salon_closet(ep));
  // This has to follow the put() calls for the elastics and addons closets, because a closet that
  // is not registered yet is skipped.
  refresh_closets(true);

  ObjectParams hp = at(72, 268, L("middle"));
  hp.put_character_on = seat("hairstyle_chair");
  put("hairstyle_chair", new_hairstyle_chair(hp));
  ObjectParams sc = at(248, 92, L("back"));
  sc.can_use_item = state_is({"hairstyle_chair"});
  sc.on_apply_item = [weak](const Json&, const Json& id, bool refused) {
    auto r = weak.lock();
    if (!r) return;
    if (refused) r->hint("hairstyle_screen");
    else if (r->pet()) r->hood_sequence(id);
  };
  put("hairstyle_screen", new_hairstyle_screen(sc));
  ObjectParams mc = at(704, 278, L("middle"));
  mc.put_character_on = seat("makeup_chair");
  put("makeup_chair", new_makeup_chair(mc));
  ObjectParams mt = at(702, 251, L("back"));
  mt.can_use_item = state_is({"makeup_chair"});
  mt.on_apply_item = apply_cb("makeup_chair", "eyelash_drop", "eyelash_pickup");
  auto makeup = new_makeup_table(mt);
  put("makeup_table", makeup);
  makeup->select_item("eyelashes", lib_stats::get_character_data("eyelashes"), true);
  ObjectParams fm = at(1163, 230, L("middle"));
  fm.put_character_on = seat("fur_machine");
  fm.can_use_item = state_is({"fur_machine"});
  fm.on_apply_item = [](const Json& x, const Json& value, bool refused) {
    if (refused) return;
    post_install_event();
    // A plain timer: the choice is written even when the room goes first.
    platform::anim::timers().perform_with_delay(250, [x, value](platform::anim::TimerEvent&) {
      lib_stats::set_character_data("hue_slider_x", x);
      lib_stats::set_character_data("hue_slider_value", value);
    });
  };
  fm.on_spray = [weak](bool on) {
    if (auto r = weak.lock()) r->fur_spray(on);
  };
  put("fur_machine", new_fur_machine(fm));

  auto shelf = item("shelf");
  const float sx[] = {-47, 2, 49}, sy[] = {-4, -3, -3}, ty[] = {0, -10, -15};
  for (int i = 0; i < 3; ++i) {
    // Shampoos are placed from the shelf's position, so moving the shelf moves them too. A shelf
    // at -608, 110 puts the first at -655, 106. They are not children of the shelf but sit in
    // "middle", the layer their park callback names.
    ObjectParams p = at(shelf->x + sx[i], shelf->y + sy[i], L("middle"));
    p.sid = "shampoo_" + std::to_string(i + 1);
    p.particles_group = layer("front");
    auto t = new_salon_tool(p);
    t->touch_x_offset = 0;
    t->touch_y_offset = ty[i];
    t->cb.on_park = park_home("middle");
    t->cb.on_tool_in_range = in_range;
    put(p.sid, t);
    set_draggable(t, true);
  }
  auto tools = item("tools_table");
  const char* tid[] = {"hairdryer", "scissors", "hairbrush"};
  const float tx[] = {-68, 2, 76}, tyy[] = {-80, -62, -73}, toy[] = {-30, -20, -30};
  for (int i = 0; i < 3; ++i) {
    ObjectParams p = at(tools->x + tx[i], tools->y + tyy[i], L("middle"));
    p.sid = tid[i];
    p.particles_group = layer(i < 2 ? "drag" : "front");
    auto t = new_salon_tool(p);
    t->touch_x_offset = 0;
    t->touch_y_offset = toy[i];
    t->cb.on_park = park_home("middle");
    t->cb.on_tool_in_range = in_range;
    // The room key is hair_tool_1 to hair_tool_3, while sid carries the tool's kind; code that
    // looks up the hairdryer by item() needs "hair_tool_1".
    put("hair_tool_" + std::to_string(i + 1), t);
    set_draggable(t, true);
  }
  auto pt = item("perfume_table");
  put("flowers", new_salon_bouquet(at(pt->x + 42, pt->y - 54, L("table"))));
  ObjectParams pp = at(pt->x - 30, pt->y - 56, L("table"));
  pp.particles_group = layer("drag");
  auto perfume = new_salon_perfume(pp);
  perfume->cb.on_park = park_home("table");
  put("perfume", perfume);
  set_draggable(perfume, true);
  auto bt = item("blush_table");
  auto palette = new_blush_palette(at(bt->x - 40, bt->y - 73, L("table")));
  put("blush", palette);
  ObjectParams brp = at(palette->x + 58, palette->y + 11, L("table"));
  brp.particles_group = layer("drag");
  auto brush = new_blush_brush(brp);
  brush->cb.on_park = [weak](Prop& p, const Json& info) {
    if (auto r = weak.lock()) r->blush_park(p, info);
  };
  brush->cb.on_tool_touch = [weak](Prop& p, const TouchEvent& e) {
    if (auto r = weak.lock()) r->blush_stroke(p, e);
  };
  put("blush_brush", brush);
  // The brush's home is inside the palette's cup, and park_x and park_y are local to that group.
  // They must be set before park_brush() and before dragging is enabled, since Prop::park() glides
  // to them.
  brush->park_group_handle = palette->group("cup_interior");
  brush->park_x = -5;
  brush->park_y = -30;
  palette->park_brush(*brush, true, nullptr);
  set_draggable(brush, true);
  ObjectParams tb = at(bt->x + 85, bt->y - 50, L("table"));
  tb.on_tissue_touch = [weak](const TouchEvent& e) {
    if (auto r = weak.lock()) r->tissue_touch(e);
  };
  put("tissue_box", new_tissue_box(tb));
}

void SalonRoom::ambirent_sound(bool on) {
  if (on) {
    // A channel already held means the sound is running, so a repeated call does not start a
    // second one on top.
    if (!ambient_channel) ambient_channel = play("hairdresser_amb", {.loops = -1});
  } else {
    stop_channel(ambient_channel);
  }
}

void SalonRoom::refresh_closets(bool instant) {
  const Json hair = lib_stats::get_character_data("hair");
  if (auto e = get<SalonCloset>("elastics_closet")) {
    Json worn = lib_stats::get_character_data("hair_elastics");
    if (!worn.is_number()) worn = 1;
    // Hair that takes no elastics shows choice 0 whatever is saved. Hair that takes them shows the
    // saved number, or 1 when nothing usable is saved. This function only reads the saved data and
    // does not change it.
    e->select_item("hair_elastics", takes_elastics(hair) ? worn : Json(0), instant);
  }
  if (auto a = get<SalonCloset>("addons_closet")) {
    for (const char* cat : {"hair_bands", "hair_clips"}) {
      const Json v = lib_stats::get_character_data(cat);
      a->select_item(cat, v.is_number() ? v : Json(0), instant);
    }
  }
}

void SalonRoom::zoom_on_item(const std::string& key) {
  auto it = item(key);
  if (!it) return;
  // The camera is stopped while it is repositioned and the pet is moved, then started again from
  // the new place.
  room->start_camera(false);
  room->position_camera(c - it->x);
  if (auto p = pet()) {
    // The pet stands a quarter of the screen width from the item, to the right when the item's x
    // is negative and to the left otherwise. An item at -420 on a screen 480 wide puts it at -300.
    const float d = it->x < 0 ? 1.0f : -1.0f;
    p->x = it->x + 0.25f * pd::stage().metrics().actualContentWidth * d;
    p->set_char_flip(true, -d);
  }
  room->start_camera(true);
}

// While the hood sequence holds the pet in "waiting", hints are dropped. A refused closet choice
// bounces the hairstyle screen rather than the closet, and a hint for the screen itself is passed
// on to the chair.
void SalonRoom::hint(const std::string& target, const Json& options) {
  if (get_character_state() == "waiting") return;
  NodePtr obj;
  Prop* owner = nullptr;
  if (target == "hairstyle_screen") {
    if (auto chair = get<HairstyleChair>("hairstyle_chair")) chair->hint(options);
    return;
  }
  std::string key;
  if (target == "sprays_closet" || target == "elastics_closet" || target == "addons_closet") key = "hairstyle_screen";
  else if (target == "makeup_chair" || target == "washing_chair" || target == "blush") key = target;
  auto prop = get<Prop>(key);
  if (!prop) return;
  owner = prop.get();
  obj = prop;
  // Any non-empty options object narrows the blush hint to the cup; without options the whole
  // palette bounces.
  if (target == "blush" && options.is_object() && !options.empty()) obj = prop->layer("cup");
  // With finish_bounce set, a hint already running is left to play out and the new one is dropped.
  // Without it, the running hint is cancelled and starts over.
  const bool finish = options.is_object() && options.value("finish_bounce", false);
  const bool running = owner->transitions && owner->transitions->count("hint");
  if (!finish) owner->cancel_transition("hint");
  else if (running) return;
  const double k = options.is_object() ? options.value("bounce_factor", 1.0) : 1.0;
  std::weak_ptr<Node> wo = obj;
  // A bounce_factor of 2 stretches to 1.1 by 0.9 before the elastic return to 1.
  tween(*owner, "hint", obj, 150, {{"xScale", 1 + 0.05 * k}, {"yScale", 1 - 0.05 * k}}, "outSine", [owner, wo] {
    if (auto o = wo.lock()) tween(*owner, "hint", o, 1250, {{"xScale", 1}, {"yScale", 1}}, "outElastic");
  });
}

void SalonRoom::enable(bool on) {
  enabled = on;
  if (!room || !room->items) return;
  for (auto& [k, v] : *room->items)
    if (auto p = std::dynamic_pointer_cast<Prop>(v)) p->enable(on);
}

void SalonRoom::start(bool on) {
  // Removing the old follower first means that repeated start(true) calls leave a single per-frame
  // listener.
  platform::input::bus().remove(follower_);
  follower_ = 0;
  if (!on) return;
  std::weak_ptr<SalonRoom> weak = weak_from_this();
  follower_ = platform::input::bus().add("enterFrame", [weak](const Json&) {
    auto r = weak.lock();
    auto p = r ? r->pet() : nullptr;
    // The pet's height is recalculated only while it stands on the floor, and not during a
    // posy_reset transition, which would otherwise compete with it each frame.
    if (p && p->current_state == "floor" && !(p->transitions && p->transitions->count("posy_reset")))
      r->room->calc_character_y();
    return false;
  });
}

void SalonRoom::on_destroy() {
  start(false);
  ambirent_sound(false);
  // Mended: the framework's clean-up, which stops the camera, does not run here, so its per-frame follower would outlive the room.
  if (room) room->start_camera(false);
  // The brush may be lying in the palette's cup and the pet may be inside a chair's group; both
  // are moved directly under the room here.
  if (auto brush = item("blush_brush")) room->insert(brush);
  if (auto p = pet()) room->insert(p);
  lib_particles::particle_params q;
  q.destroy = true;
  lib_particles::hairdresser_waterdrops_shake_particles(q);
  add_character_shampoo(false);
}

void SalonRoom::destroy() {
  if (room) room->destroy();
  // The pointer is dropped only after destroy() returns, because on_destroy() still works through
  // room. A second call then does nothing.
  room.reset();
}

void SalonRoom::fur_spray(bool on) {
  // Calls with false are ignored: spraying ends by timeout. Each call with true restarts the 750
  // ms timer, so calls at 0, 400 and 800 ms stop at 1550 ms and send the start action once.
  if (!on || get_character_state() != "fur_machine") return;
  room->cancel_timer("fur_machine_stop");
  auto p = pet();
  if (!p->fields.value("spraying_fur", false)) {
    p->fields["spraying_fur"] = true;
    send_salon_action("hairdresser_furspray_start");
  }
  std::weak_ptr<SalonRoom> weak = weak_from_this();
  after(*room, "fur_machine_stop", 750, [weak] {
    auto r = weak.lock();
    auto pp = r ? r->pet() : nullptr;
    if (!pp) return;
    // The flag is cleared even if the pet has left the machine, so the next visit can send the
    // start action again; the stop action and the eye reset need the pet to be still there.
    pp->fields["spraying_fur"] = false;
    if (pp->current_state == "fur_machine") {
      send_salon_action("hairdresser_furspray_stop");
      reset_pet_eyes();
    }
  });
}

// The steps run as a chain: hood on, 500 ms pause, hair applied, hood off, another 500 ms, then
// the closing action. Each link locks the room again and the chain ends quietly if it has gone.
// The "waiting" state blocks hints and seating meanwhile.
void SalonRoom::hood_sequence(const Json& hair_id) {
  set_character_state("waiting");
  send_salon_action("hairdresser_hood_start");
  auto chair = get<HairstyleChair>("hairstyle_chair");
  if (!chair) return;
  std::weak_ptr<SalonRoom> weak = weak_from_this();
  chair->activate_hood(true, [weak, hair_id] {
    auto r = weak.lock();
    if (!r) return;
    after(*r->room, "apply_hair", 500, [weak, hair_id] {
      auto r2 = weak.lock();
      if (!r2) return;
      apply_selection("hair", hair_id);
      auto ch = r2->get<HairstyleChair>("hairstyle_chair");
      if (!ch) return;
      ch->activate_hood(false, [weak] {
        auto r3 = weak.lock();
        if (!r3) return;
        after(*r3->room, "hair_done", 500, [weak] {
          auto r4 = weak.lock();
          if (!r4) return;
          send_salon_action("hairdresser_hair_on");
          // Mended: only the pet still under the hood sits down again; one rebuilt meanwhile (a shop opened over the salon) stands on the floor.
          auto pet = r4->pet();
          auto seat = r4->get<HairstyleChair>("hairstyle_chair");
          if (pet && seat && r4->get_character_state() == "waiting" && pet->parent() == seat->group("character").get())
            r4->set_character_state("hairstyle_chair");
        });
      }, 50, hair_id);
    });
  }, 0, hair_id);
  // The later steps wait for callbacks and timers, so this sound goes with the start of the
  // sequence, not its end.
  play("wig_use");
}

}  // namespace scene_hairdresser
