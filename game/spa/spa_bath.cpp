// The bath room's game object: the room and its items, the pet on the floor,
// in the air and in the tub, the handling of the tools, the pet's reactions
// to what the player does, and the room's light and candle glow.
#include "game/spa/spa_bath.hpp"

#include <algorithm>
#include <cmath>

#include "game/character/lib_character.hpp"
#include "game/core/constants.hpp"
#include "game/effects/lib_particles.hpp"
#include "game/spa/spa_carry.hpp"
#include "game/spa/spa_common.hpp"
#include "game/character/spa_items.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "game/state/stats_callbacks.hpp"
#include "platform/display/stage.hpp"
#include "platform/effects/effects.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"
#include "platform/skeleton/skeleton.hpp"

namespace spa_bath {

namespace pd = platform::display;
namespace lp = lib_particles;
namespace inv = home_lib_inventory;
using lib_character::Character;
using platform::input::bus;
using spa_common::image;
using spa_common::play;
using spa_common::tween;

namespace {

constexpr float kPetX = 255, kPetY = 272;  // on the carpet

void debug(const std::string& line) { platform::log::debug("spa", "bath: " + line); }

// Both extras are added only when asked for, so a plain update carries just the action. A callback
// can't travel in JSON itself: stats_callbacks::hold keeps it and the event carries what hold
// returns. What the callback is given is dropped.
void stats_update(const std::string& action, bool to_setup = false, std::function<void()> callback = {}) {
  Json ev = {{"action", action}};
  if (to_setup) ev["to_setup"] = true;
  if (callback) ev["anim_callback"] = stats_callbacks::hold([callback](const Json&) { callback(); });
  bus().dispatch("stats_update", ev);
}

void challenge(const std::string& task, const std::string& mode = "") {
  Json ev = {{"task", task}};
  if (!mode.empty()) ev["mode"] = mode;
  bus().dispatch("daily_challenge", ev);
}

// A flag that was never set reads as false. The flags live in the pet's own fields, where the tub,
// tool and temperature handling of this room all find them.
bool flag(const Character& p, const char* key) { return p.fields.value(key, false); }
void set_flag(Character& p, const char* key, bool on) { p.fields[key] = on; }

// Gives a node's position in content coordinates, so that nodes in different groups can be
// compared. A node without a parent is taken to be in those coordinates already.
Vec2 screen_of(const Node& n) {
  auto* parent = n.parent();
  return parent ? parent->local_to_content(n.x, n.y) : Vec2{n.x, n.y};
}

// The splash of the water's drops at a point of the game's character layer.
void splash(SpaBath& game, float x, float y, float radius, float rate) {
  // The drops take the pictures of the tub's present water, so they follow its colour; without a
  // tub the plain "shampoo_0" set is used.
  auto b = game.bath();
  lp::particle_params pp;
  pp.group = game.layer("character");
  pp.x = x;
  pp.y = y;
  pp.emissionRadius = radius;
  pp.emission_rate = rate;
  pp.play = true;
  pp.properties = {{"images", b ? b->get_water_particle() : water_particles("shampoo_0")}, {"emissionRadius", radius}};
  lp::water_splash(pp);
}

void inbath_sound() { play(state_env::random_int(1, 2) == 1 ? "spa_pomsi_inbath_1" : "spa_pomsi_inbath_2"); }

}  // namespace

// The order matters. init_frame makes the layers that load_scene fills, and load_character reads
// the carpet that load_scene placed. Only then does the room listen to the bus and take touches.
// The room must be held by a shared pointer before these calls, since they use shared_from_this.
std::shared_ptr<SpaBath> new_spa_bath() {
  auto g = std::make_shared<SpaBath>();
  g->init_frame("spa_bath", {"background", "middle_1", "character", "front", "drag", "darkness"}, false);
  g->load_scene();
  g->start_ambient();
  g->load_character();
  g->start(true);
  g->enable(true);
  return g;
}

// Null when the map is gone or the key is unknown, so callers test the result instead of relying
// on a full room.
NodePtr SpaBath::item(const std::string& key) const {
  if (!items) return nullptr;
  auto it = items->find(key);
  return it == items->end() ? nullptr : it->second;
}
NodePtr SpaBath::layer(const std::string& key) const {
  if (!layers) return nullptr;
  auto it = layers->find(key);
  return it == layers->end() ? nullptr : it->second;
}
// The items are stored as plain nodes. This cast and the ones below give null both for a missing
// item and for one of another kind.
std::shared_ptr<Bathtub> SpaBath::bath() const { return std::dynamic_pointer_cast<Bathtub>(item("bath")); }
std::shared_ptr<inv::Window> SpaBath::window() const { return std::dynamic_pointer_cast<inv::Window>(item("window")); }
std::shared_ptr<WindowSteam> SpaBath::steam() const { return std::dynamic_pointer_cast<WindowSteam>(item("window_steam")); }
std::shared_ptr<inv::LightSwitch> SpaBath::light_switch() const { return std::dynamic_pointer_cast<inv::LightSwitch>(item("switch")); }
std::shared_ptr<pd::Snapshot> SpaBath::darkness() const {
  if (!groups) return nullptr;
  auto it = groups->find("darkness");
  return it == groups->end() ? nullptr : std::dynamic_pointer_cast<pd::Snapshot>(it->second);
}
ToolPtr SpaBath::tool(const std::string& key) const { return std::dynamic_pointer_cast<BathTool>(item(key)); }

// A "pleased" pet counts as being on the floor, so it can be dried and reacts to decorations. The
// floor's tap listener looks at current_state itself, so a tap does not send a pleased pet
// walking. Without a pet the state is empty and matches none of the tested ones.
std::string SpaBath::pet_state() const {
  if (!character) return "";
  return character->current_state == "pleased" ? "floor" : character->current_state;
}

bool SpaBath::bad_water() const { return character && flag(*character, "bad_water"); }

// Wetness is not stored: the pet is wet exactly while its drops emitter is active. Stopping the
// emitter is therefore what dries it.
bool SpaBath::pet_wet() const {
  if (!character) return false;
  auto e = platform::particles::find_emitter(character->emitter_name("DropsEmitter"));
  return e && e->is_active();
}

// --- building ---------------------------------------------------------------------------

void SpaBath::load_scene() {
  const auto& m = pd::stage().metrics();
  const float c = m.contentWidth / 2;
  auto bg = layer("background"), mid = layer("middle_1"), front = layer("front");
  auto& it = *items;
  // The callbacks below are kept by nodes that the room itself holds. A shared pointer in them
  // would close a ring of owners and the room would never be freed, so each takes a weak one and
  // does nothing once the room is gone.
  auto weak = std::weak_ptr<SpaBath>(std::static_pointer_cast<SpaBath>(shared_from_this()));

  // The floor in perspective: its bottom corners pushed outwards.
  auto floor = pd::new_rect(bg.get(), c, 360 - 163.0f / 2, 376, 163);
  floor->name = "floor";
  floor->fill = pd::Paint{};
  floor->fill.type = pd::Paint::Type::Image;
  floor->fill.texture = pd::load_texture(std::string(kDir) + "floor.png");
  floor->fill.scaleX = 0.2f;
  floor->fill.scaleY = 1;
  // Each bottom corner moves out by 142, so the 376 points at the top widen to 376 + 284 = 660 at
  // the bottom.
  floor->path[1].x = -142;
  floor->path[2].x = 142;
  floor->add_touch_listener([weak](const TouchEvent& e) {
    auto s = weak.lock();
    if (!s || e.phase != "began" || !s->character || s->character->current_state != "floor") return false;
    // The floor's picture begins at about y 197, but a tap above 240 does not call the pet; false
    // leaves that touch to others.
    if (e.y < 240) return false;
    auto* parent = s->character->parent();
    // The touch is in content coordinates while walk_to works in those of the pet's parent, hence
    // the conversion.
    s->character->walk_to(parent ? parent->content_to_local(e.x, e.y).x : e.x);
    return true;
  });
  it["floor"] = floor;
  auto wall = image(bg.get(), std::string(kDir) + "wall_full.png", 374, 218.25f, 0.5f, 0);
  wall->x = c;
  wall->y = -20;
  it["wall"] = wall;
  for (const char* side : {"wall_left", "wall_right"}) {
    const bool left = std::string(side) == "wall_left";
    auto s = image(bg.get(), std::string(kDir) + "side.png", 165, 360);
    // The wall is 374 wide, from c - 187 to c + 187. A side picture is 165 wide, so the left one
    // covers c - 352 to c - 187 and the right one c + 187 to c + 352, and the edges meet. The
    // right side is the same picture mirrored.
    s->x = left ? c - 352 + 82.5f : c + 187 + 82.5f;
    s->y = m.contentHeight / 2;
    if (!left) s->xScale = -1;
    it[side] = s;
  }

  inv::WindowParams wp;
  wp.kind = "livingroom";
  wp.id = 1;
  wp.x = 142;
  wp.y = 58;
  wp.group = bg.get();
  // The darkness follows the blind while it moves; the cover is saved only when the blind is let
  // go, so a drag does not write game data at every step.
  wp.moved_callback = [weak] {
    if (auto s = weak.lock()) s->set_darkness();
  };
  wp.ended_callback = [weak](float y) {
    auto s = weak.lock();
    if (!s) return;
    lib_stats::set_game_data("spa_bath_window_cover", y);
    s->reset_eyes();
    s->set_darkness();
  };
  auto win = inv::new_window(wp);
  it["window"] = win;
  // The steam may be missing; the item is then left out and temperature_event skips it.
  if (auto st = add_window_steam(win)) it["window_steam"] = st;
  inv::FurnitureParams cp;
  cp.def_name = "curtain";
  cp.id = 6;
  cp.x = 142;
  cp.y = 143;
  cp.group = bg.get();
  it["curtain"] = inv::new_furniture(cp);

  it["hanger"] = new_sponge_hanger(276, 50, bg.get());
  auto hanger = std::static_pointer_cast<SpongeHanger>(it["hanger"]);
  for (int i = 1; i <= 3; ++i) {
    auto s = new_spa_sponge({.id = i, .particles_group = layer("character")});
    hanger->park(s, true);
    it["sponge_" + std::to_string(i)] = s;
  }
  inv::LightSwitchParams lp_;
  lp_.x = 380;
  lp_.y = 65;
  lp_.group = bg.get();
  lp_.callback = [weak](bool silent) {
    if (auto s = weak.lock()) s->switch_callback(silent);
  };
  auto sw = inv::new_light_switch(lp_);
  sw->switched_on = true;
  it["switch"] = sw;

  BathtubParams bp;
  bp.x = 125;
  bp.y = 273;
  bp.group = mid.get();
  bp.ended_callback = [weak](const TouchEvent&) {
    if (auto s = weak.lock()) s->reset_eyes();
  };
  bp.particles_listener = [weak](const Json& e) {
    if (auto s = weak.lock()) s->check_water_color(e);
  };
  // The tub asks for the pet each time it needs it, because the pet is built only after the scene
  // and may be missing altogether.
  bp.pet = [weak] {
    auto s = weak.lock();
    return s ? s->character : nullptr;
  };
  auto tub = new_bathtub(bp);
  it["bath"] = tub;

  auto drawer = new_toy_drawer(372, 229, bg.get());
  it["drawer"] = drawer;
  for (int i = 1; i <= 3; ++i) {
    auto t = new_spa_toy({.id = i, .particles_group = layer("drag")});
    drawer->park(t, true);
    it["toy_" + std::to_string(i)] = t;
  }
  drawer->open_drawer(state_env::random_int(1, 100) <= 50);

  // Where the shampoo may fall: for a tub at 125, 273 this is x 25 to 225, from the top of the
  // screen down to y 223.
  const pd::Bounds pour{tub->x - 100, m.screenOriginY, tub->x + 100, tub->y - 50};
  const float offs[][2] = {{-45, -68}, {-5, -64}, {35, -68}};
  for (int i = 1; i <= 3; ++i) {
    ToolParams sp;
    // The bottles are placed from the drawer, so they move along if it is moved. With the drawer
    // at 372, 229 they stand at x 327, 367 and 407.
    sp.x = drawer->x + offs[i - 1][0];
    sp.y = drawer->y + offs[i - 1][1];
    sp.group = bg.get();
    sp.id = i;
    sp.particles_group = tub->layer("character");
    sp.particles_area = pour;
    sp.particles_listener = bp.particles_listener;
    auto b = new_shampoo_bottle(sp);
    // park_tool takes a bottle or towel back to the layer named here, so it has to name the same
    // layer as the group the tool was built in.
    b->parent_idx = "background";
    it["shampoo_" + std::to_string(i)] = b;
  }
  it["towels_base"] = new_towel_base(375, 298, front.get());
  for (int i = 1; i <= 3; ++i) {
    // The towels stand 33 points apart around the base: x is 342, 375 and 408 for 1, 2 and 3.
    auto t = new_spa_towel({.x = 375 + 33.0f * (i - 2), .y = 288, .group = front.get(), .id = i});
    t->parent_idx = "front";
    it["towel_" + std::to_string(i)] = t;
  }
  auto carpet = image(bg.get(), std::string(kDir) + "carpet.png", 140, 58);
  carpet->x = 255;
  carpet->y = 278;
  it["carpet"] = carpet;
  it["stones"] = new_spa_stones(33, 326, front.get(), [weak] {
    if (auto s = weak.lock()) s->character_action("touch_decoration");
  });
  auto plant = image(front.get(), std::string(kDir) + "decoration2.png", 100, 175, 0.5f, 1);
  plant->x = 489;
  plant->y = 329;
  plant->fields["tool_kind"] = "bounce";
  // bounce_item reads this field and plays the sound; an item without it bounces silently.
  plant->fields["sound_id"] = "spa_bamboo_flower";
  it["plant"] = plant;
  const std::pair<const char*, std::pair<float, float>> candles[] = {{"bath_2", {142, 300}}, {"bath_1", {115, 311}}};
  for (int i = 0; i < 2; ++i) {
    spa_items::CandleParams cdl;
    cdl.id = candles[i].first;
    cdl.x = candles[i].second.first;
    cdl.y = candles[i].second.second;
    cdl.group = front;
    auto candle = spa_items::new_candle(cdl);
    // A candle that can't be built is skipped but its number is used up, so "candle_2" can exist
    // without "candle_1". Code that looks for the candles has to test each one.
    if (!candle) continue;
    // The callback is stored inside the candle, so a shared pointer to the candle there would make
    // it keep itself alive.
    std::weak_ptr<spa_items::Candle> wc = candle;
    candle->params.callback = [weak, wc] {
      if (auto s = weak.lock()) s->candle_callback(wc.lock());
    };
    // The item key follows the order in the table, not the id: "candle_1" is the one with the id
    // "bath_2".
    candle->name = "candle_" + std::to_string(i + 1);
    it[candle->name] = candle;
  }
  // The darkness: a black rectangle drawn into a snapshot of its size.
  const float dw = m.actualContentWidth + 40, dh = m.actualContentHeight + 40;
  // The 40 extra points leave a margin of 20 on each side of the screen. on_switch_light measures
  // the glow's centre from this larger rectangle, so its size and that sum belong together.
  auto snap = pd::new_snapshot(layer("darkness").get(), dw, dh);
  snap->name = "darkness_snapshot";
  snap->x = c;
  snap->y = m.contentHeight / 2;
  auto dark = pd::new_rect(snap->group.get(), 0, 0, dw, dh);
  dark->name = "darkness";
  dark->tint = {0, 0, 0, 1};
  dark->alpha = static_cast<float>(constants::number("darkness_alpha", 0.6));
  (*groups)["darkness"] = snap;
  // The same key stands for two things: in the groups it is the snapshot, which darkness()
  // returns, and in the items it is the black rectangle inside, which item("darkness") returns.
  // The light code needs both, the rectangle for the hole and the snapshot for redrawing.
  it["darkness"] = dark;
  // Each item learns its own key; bounce_item builds its transition name from it. Items added
  // after this loop must set the field themselves, as load_character does for the pet.
  for (auto& [key, node] : it)
    if (node) node->fields["idx"] = key;

  const Json dt = lib_stats::get_game_data("daytime");
  // Only a saved 2 makes it night. Anything else, a missing value included, is treated as day, and
  // what is neither 1 nor 2 also leaves a debug line.
  daytime = dt == 2 ? 2 : 1;
  if (dt != 1 && dt != 2) debug("daytime is " + dt.dump() + "; the room is lit as by day");
  win->set_view(daytime);
  // The snapshot and the rectangle have to be in place before the switch is set, as
  // on_switch_light returns at once without them.
  sw->switch_on(state_env::random_int(1, 100) <= 50, true);
  // The blind starts in steps of 10.8, so a draw of 0 leaves the cover at 0 and a draw of 5 puts
  // it at 54. The darkness is worked out after this, since it reads the window's light.
  win->set_cover(10.8f * state_env::random_int(0, 5));
  set_darkness();

  for (const char* prefix : {"shampoo_", "sponge_", "towel_", "toy_"})
    for (int i = 1; i <= 3; ++i) {
      auto t = tool(prefix + std::to_string(i));
      if (!t) continue;
      // The listener belongs to the tool it watches, so it must not own that tool; a weak pointer
      // avoids the ring.
      std::weak_ptr<BathTool> wt = t;
      t->add_touch_listener([weak, wt](const TouchEvent& e) {
        auto s = weak.lock();
        auto tl = wt.lock();
        return s && tl && s->touch(tl, e);
      });
    }
  // While the room is disabled the touch is passed on. Otherwise the plant swallows every phase
  // but answers only the first, so holding a finger on it gives one bounce.
  plant->add_touch_listener([weak](const TouchEvent& e) {
    auto s = weak.lock();
    if (!s || !s->enabled) return false;
    if (e.phase == "began") {
      s->bounce_item(s->item("plant"));
      s->character_action("touch_decoration");
    }
    return true;
  });
}

void SpaBath::load_character() {
  auto weak = std::weak_ptr<SpaBath>(std::static_pointer_cast<SpaBath>(shared_from_this()));
  // Moves the pet to the layer for its state, "drag" in the air and "character" otherwise, without
  // a jump on the screen: its content position is taken before the insert, while the old parent
  // still holds, and converted into the new layer afterwards. The answer is empty in the air and
  // otherwise gives the floor line as the height to fall to.
  auto pickup = [weak]() -> Json {
    auto s = weak.lock();
    if (!s || !s->character) return Json();
    const bool air = s->character->current_state == "air";
    {
      auto l = s->layer(air ? "drag" : "character");
      auto* parent = s->character->parent();
      const Vec2 c = parent ? parent->local_to_content(s->character->x, s->character->y) : Vec2{s->character->x, s->character->y};
      if (l) {
        l->insert(s->character);
        const Vec2 p = l->content_to_local(c.x, c.y);
        s->character->x = p.x;
        s->character->y = p.y;
      }
    }
    // A pet lifted out of the tub still lands on the floor line.
    return air ? Json() : Json{{"drop_y", kPetY}};
  };
  auto p = spa_items::new_towel_pet(layer("interface"), pickup);
  // The room goes on without a pet, so code that uses `character` has to expect null.
  if (!p) {
    debug("the pet cannot be built; the room has no pet");
    return;
  }
  character = p;
  p->name = "cat";
  auto carpet = item("carpet");
  // original_x is where reset_character puts the pet when it is given no x, so the start position
  // is noted in both.
  p->x = p->original_x = carpet ? carpet->x : kPetX;
  p->y = p->original_y = carpet ? carpet->y - 6 : kPetY;
  p->current_state = "floor";
  p->set_char_flip(true, -1.0f);
  layer("character")->insert(p);
  (*items)["character"] = p;
  p->fields["idx"] = "character";
  p->set_move_limits(50, 430);
  // The pet's own walks stay 20 points inside the move limits at either end: 70 to 410 within 50
  // to 430.
  p->get_random_walk_borders = [] { return Json{{"min", 70}, {"max", 410}}; };
  p->touch_override = [weak](const Json& e) {
    auto s = weak.lock();
    return s && s->character_touch(e);
  };
  // In the tub its ears and cap stand above the water outside its bone boxes:
  // a touch there takes the pet rather than the blind behind it.
  p->grip = [weak](float x, float y) {
    auto s = weak.lock();
    return s && s->pet_shows_at(x, y);
  };
}

// True when a visible picture of the bathing pet is under the point and above the waterline. y
// grows downwards, so a y at or past the waterline is under water and does not count, even where
// the pet's picture reaches.
bool SpaBath::pet_shows_at(float x, float y) const {
  auto p = character;
  auto b = bath();
  if (!p || !b || pet_state() != "shower" || y >= b->waterline()) return false;
  auto* sk = p->char_skeleton();
  if (!sk) return false;
  for (const auto& img : sk->images())
    if (img && img->isVisible && img->alpha > 0 && img->hits(x, y)) return true;
  return false;
}

// Old listeners are removed first in either case, so calling this twice with true does not handle
// each event twice. The ids go back to 0 to mark that none is set.
void SpaBath::start(bool on) {
  for (auto* id : {&system_listener_, &temperature_listener_, &particles_listener_}) {
    bus().remove(*id);
    *id = 0;
  }
  if (!on) return;
  auto weak = std::weak_ptr<SpaBath>(std::static_pointer_cast<SpaBath>(shared_from_this()));
  system_listener_ = bus().add("system", [weak](const Json& e) {
    if (auto s = weak.lock()) s->system(e);
    return false;
  });
  temperature_listener_ = bus().add("temperature_event", [weak](const Json& e) {
    if (auto s = weak.lock()) s->temperature_event(e);
    return false;
  });
  particles_listener_ = bus().add("start_particles", [weak](const Json& e) {
    if (auto s = weak.lock()) s->start_particles(e);
    return false;
  });
}

void SpaBath::enable(bool on) {
  // The items switched here handle their own touches. The tools and the plant are not among them:
  // their listeners read the room's `enabled` flag.
  SpaGame::enable(on);
  if (auto w = window()) w->enable(on);
  if (auto c = std::dynamic_pointer_cast<inv::Furniture>(item("curtain"))) c->enable(on);
  if (auto sw = light_switch()) sw->enable(on);
  if (auto d = std::dynamic_pointer_cast<inv::Furniture>(item("drawer"))) d->enable(on);
  for (const char* k : {"candle_1", "candle_2"})
    if (auto c = std::dynamic_pointer_cast<spa_items::Candle>(item(k))) c->enable(on);
}

void SpaBath::on_game_destroy() {
  // The bus and the per-frame redraw are stopped before anything is taken apart, so no event
  // reaches a room with half its items.
  start(false);
  stop_light_redraw();
  // The toys and sponges may lie in the tub, the drawer or on the hanger: each goes through its own destroy.
  for (const char* prefix : {"toy_", "sponge_"})
    for (int i = 1; i <= 3; ++i)
      if (auto t = tool(prefix + std::to_string(i))) insert(t);
  for (const char* k : {"front", "back"}) lp::spa_fart_particles({.destroy = true, .particle_id = k});
  lp::shower_foam({.destroy = true});
  lp::water_splash({.destroy = true});
  if (character) {
    // The item map holds the pet as well, so letting go of this pointer alone may leave it alive
    // with the room's callbacks still attached.
    character->touch_override = nullptr;
    character->grip = nullptr;
  }
  character.reset();
}

// --- the pet -------------------------------------------------------------------------

bool SpaBath::over_tub(float x, float y) const {
  // Tests whether a carried pet may drop into the tub. For a tub at 125, 273 this is x 55 to 185
  // and any height above y 203.
  auto b = bath();
  if (!b) return false;
  const Vec2 t = screen_of(*b);
  return x > t.x - 70 && x < t.x + 60 && y < t.y - 70;
}

// Answers for the pet before its own touch handling: true means the touch is dealt with here,
// false lets the pet's own handling go on. On the floor it always steps aside, in the air it feeds
// spa_carry first, and in the tub it sorts strokes on the head from lifting.
bool SpaBath::character_touch(const Json& e) {
  auto p = character;
  if (!p) return false;
  const std::string phase = e.value("phase", "");
  const std::string st = p->current_state;
  auto weak = std::weak_ptr<SpaBath>(std::static_pointer_cast<SpaBath>(shared_from_this()));
  // The carry code knows nothing of the tub: it asks `over` whether the point is above it and
  // `seat` to put the pet in. Seating can fail, and its result tells the carry code so.
  spa_carry::DropZone zone;
  zone.over = [weak](float x, float y) {
    auto s = weak.lock();
    return s && s->over_tub(x, y);
  };
  zone.seat = [weak] {
    auto s = weak.lock();
    return s && s->put_in_shower(true);
  };
  if (st == "air") {
    if (phase == "began") spa_carry::begin(*p);
    else if (phase == "moved") spa_carry::move(*p, e, zone);
    else if (phase == "ended" || phase == "cancelled") spa_carry::release(*p, zone, *this);
    return false;
  }
  if (st != "shower") return false;
  const float x = e.value("x", 0.0f), y = e.value("y", 0.0f);
  const bool on_head = p->touch_on_spine(x, y, true);
  // The fallback here is -1 and the one for a missing head_touch is -2, so a move without an id is
  // not mistaken for part of a touch that never began on the head.
  const std::int64_t finger = e.value("id", std::int64_t{-1});
  if (phase == "began") {
    spa_carry::begin(*p);
    // Mended: its ears and cap stand above the water outside the head box; a touch there moved the blind behind.
    if (!on_head && !pet_shows_at(x, y)) return true;
    p->fields["head_touch"] = finger;
    return false;  // the pet's own handling takes the focus and notes where it began
  }
  if (p->fields.value("head_touch", std::int64_t{-2}) != finger) return true;
  if (phase == "moved") {
    // Safe to call at every step of a stroke: set_character_wet does nothing in an empty tub or
    // when the pet is already dripping.
    if (on_head) set_character_wet(true);
    // Mended: only a move still on the pet could lift it, so a stroke up from
    // its ears or cap left the picture before it had gone 10 px; a stroke that
    // began on what shows lifts it wherever the finger is now.
    auto reset = [weak] {
      auto s = weak.lock();
      if (!s || !s->character) return;
      auto& c = *s->character;
      // The end of the shower is reported only when water had run over a seated pet. The flags are
      // read here before they are cleared below.
      if (flag(c, "shower_started") && flag(c, "in_shower")) challenge("shower_event", "ended");
      // Mended: both flags clear whether the water ran or not; a pet lifted from an empty tub counted a shower once the tub filled.
      set_flag(c, "shower_started", false);
      set_flag(c, "in_shower", false);
      s->reset_character();
    };
    if (spa_carry::lift_off(*p, e, reset)) {
      // The pet has left the water: the head stroke is over, and false hands the rest of this same
      // touch to the pet's own handling.
      p->fields.erase("head_touch");
      return false;
    }
    return true;
  }
  p->fields.erase("head_touch");
  return true;
}

// Seats the pet in the tub and returns whether it was taken. With `silent` the stats event is sent
// with speak off. On a refusal only the in_shower flag was touched and it is taken back, so the
// pet's place and state are as before, apart from a walk that was stopped.
bool SpaBath::put_in_shower(bool silent) {
  auto p = character;
  auto b = bath();
  if (!p || !b) return false;
  if (p->walking()) p->walk_to(std::nullopt, false, true);
  set_flag(*p, "in_shower", true);
  // Sent straight to lib_stats and not over stats_update, because the answer decides whether the
  // pet may bathe.
  if (!lib_stats::dispatchEvent({{"name", "stats_update"}, {"action", "spa_bath_idle"}, {"speak", !silent}})) {
    // Mended: a refused pet falls to the floor; left marked as bathing, the tub's filling counted its shower.
    set_flag(*p, "in_shower", false);
    return false;
  }
  p->cancel_transition("posy_reset");
  // The state changes before the skin is set, as in reset_character, because what the pet wears
  // depends on whether it is in the water.
  p->current_state = "shower";
  p->set_full_skin();  // in the water: robe and slippers off, the turban on
  // Only the direction of the scale is kept: -0.8 becomes -1. The size returns to normal in the
  // tub.
  const float facing = p->xScale < 0 ? -1.0f : 1.0f;
  b->layer("character")->insert(p);
  p->x = 5;
  p->y = -30;
  p->xScale = facing;
  p->yScale = 1;
  p->set_char_shadow("show", false);
  p->mute();
  if (b->full) {
    inbath_sound();
    const Vec2 at = screen_of(*b);
    const Vec2 l = layer("character")->content_to_local(at.x + 5, at.y - 70);
    splash(*this, l.x, l.y, 30, 20);
    // The flag lets the beginning be reported once per bath; it is cleared when the pet is lifted
    // out.
    if (!flag(*p, "shower_started")) {
      set_flag(*p, "shower_started", true);
      challenge("shower_event", "began");
    }
  } else {
    play("spa_drop_item");
  }
  // Comes last because temperature_event changes the pet only when its state is already "shower".
  b->check_temperature(true);
  return true;
}

// Puts the pet back on the floor line at `x`, or at its original x when none is given, with normal
// size and its direction kept. It also undoes what the tub switched off, such as the shadow.
void SpaBath::reset_character(std::optional<float> x) {
  auto p = character;
  if (!p) return;
  p->xScale = p->xScale < 0 ? -1.0f : 1.0f;
  p->yScale = 1;
  p->x = x.value_or(p->original_x);
  p->y = kPetY;
  p->original_y = kPetY;
  layer("character")->insert(p);
  p->set_char_flip(true);
  p->set_follow_eyes(true);
  p->set_char_touch(true);
  p->set_char_shadow("show", true);
  // Must be read before the state is overwritten in the next step; afterwards nothing tells that
  // the pet came from the tub.
  const bool from_tub = p->current_state == "shower";
  p->current_state = "floor";
  if (from_tub) p->set_full_skin();  // out of the water the robe and slippers go on again
}

void SpaBath::reset_eyes() {
  if (!character) return;
  character->set_eyes_target(nullptr);
  character->reset_eyes();
  character->set_follow_eyes(false);
}

// --- the tools ------------------------------------------------------------------------

bool SpaBath::touch(const ToolPtr& tl, const TouchEvent& e) {
  // One touch from picking up to parking: "began" lifts the tool into the drag layer, "moved"
  // carries it and lets it work on what lies under its working point, and the end sends it home.
  // `held` marks a tool in the hand and is what lets the ending through when the room is disabled.
  if (!tl) return false;
  const bool ending = e.phase == "ended" || e.phase == "cancelled";
  // Mended: a tool let go behind the exit question still goes home; ignored, a bottle hung over the tub pouring on.
  if (!enabled && !(ending && tl->fields.value("held", false))) return false;
  // A tool on its way home can't be caught; it takes touches again once its parking clears the
  // mark.
  if (tl->is_parking) return false;
  auto drag = layer("drag");
  if (e.phase == "began") {
    platform::input::set_focus(tl, e.id);
    tl->fields["held"] = true;
    // Until `lift` has run the moves are swallowed, because the offsets they would use are not
    // known yet.
    tl->can_drag = false;
    std::weak_ptr<BathTool> wt = tl;
    std::weak_ptr<Node> wd = drag;
    const float sx = e.x, sy = e.y;
    auto lift = [wt, wd, sx, sy] {
      auto t = wt.lock();
      auto d = wd.lock();
      if (!t || !d) return;
      // The screen position is taken before the insert changes the parent. The offset is the gap
      // between finger and tool: a finger at 110, 200 on a tool at 100, 190 gives 10, 10, and a
      // later finger at 150, 230 puts the tool at 140, 220. Without it the tool would jump under
      // the finger.
      const Vec2 c = screen_of(*t);
      d->insert(t);
      const Vec2 l = d->content_to_local(c.x, c.y);
      t->x = l.x;
      t->y = l.y;
      const Vec2 f = d->content_to_local(sx, sy);
      t->offset_x = f.x - t->x;
      t->offset_y = f.y - t->y;
      t->can_drag = true;
    };
    // A toy is handed the lift to run as part of its own pick-up, so it may start to follow later;
    // the other tools are lifted at once.
    if (tl->tool_kind == "toy") {
      tl->cancel_transition("park");
      tl->on_pick_up(lift);
    } else {
      lift();
      tl->on_pick_up(nullptr);
    }
    if (character) character->set_eyes_target(tl);
    // Cleared at every pick-up, so the soap challenge is sent at most once for each time a sponge
    // is taken.
    if (tl->tool_kind == "sponge") tl->is_used = false;
    play(tl->pickup_sound_id.empty() ? "spa_pickup_item" : tl->pickup_sound_id);
    return true;
  }
  if (e.phase == "moved") {
    if (!tl->can_drag) return true;
    const Vec2 l = drag->content_to_local(e.x, e.y);
    tl->x = l.x - tl->offset_x;
    tl->y = l.y - tl->offset_y;
    const Vec2 at = tl->working_point();
    auto b = bath();
    const Vec2 tub = b ? screen_of(*b) : Vec2{125, 273};
    if (auto bottle = std::dynamic_pointer_cast<ShampooBottle>(tl)) {
      // Called at every move with true or false, so the bottle also closes when it leaves the
      // area. For a tub at 125, 273 that is x 100 to 225 above y 233.
      bottle->open(at.x > tub.x - 25 && at.x < tub.x + 100 && at.y < tub.y - 40);
    } else if (auto sponge = std::dynamic_pointer_cast<Sponge>(tl)) {
      if (character && pet_state() == "shower" && character->touch_on_spine(at.x, at.y, true)) {
        sponge->play_particles();
        if (!sponge->is_used) {
          sponge->is_used = true;
          challenge("use_soap");
        }
        character_action("cleaning");
        // The timer does nothing when it fires; its entry in `timers` is the lock that keeps the
        // washing sound from starting again at every move.
        if (!timers->count("play_shampoo_sound")) {
          play("spa_washing");
          add_timer("play_shampoo_sound", 500, [](platform::anim::TimerEvent&) {});
        }
      }
    } else if (auto towel = std::dynamic_pointer_cast<Towel>(tl)) {
      if (character && pet_state() == "floor" && character->touch_on_spine(at.x, at.y)) {
        character_action("drying");
        // Counts moves over the pet, not time: the 201st one dries it. The count starts anew each
        // time the pet gets wet or dry.
        if (++drying_cntr > 200) dry_character();
        towel->on_cleaning(true);
      }
    } else if (auto toy = std::dynamic_pointer_cast<Toy>(tl); toy && toy->kind == "bubbles") {
      toy->particles(true);
      character_action("bubbles_toy");
    }
    return true;
  }
  if (ending) {
    platform::input::set_focus(nullptr, e.id);
    // The mark is erased before parking, so a second ending for the same tool is ignored while the
    // room is disabled.
    tl->fields.erase("held");
    tl->on_cleaning(false);
    park_tool(tl);
    reset_eyes();
  }
  return true;
}

void SpaBath::park_tool(const ToolPtr& tl) {
  if (!tl) return;
  // Set before any branch so that touch() refuses the tool from here on. Where the tool has no
  // home to go to, the branches below clear it again, or the tool could never be picked up.
  tl->is_parking = true;
  tl->cancel_transition("pick_up");
  tl->can_drag = false;
  if (auto s = std::dynamic_pointer_cast<Sponge>(tl)) {
    s->on_park();
    if (auto h = std::dynamic_pointer_cast<SpongeHanger>(item("hanger"))) h->park(s);
    else s->is_parking = false;
    return;
  }
  if (auto toy = std::dynamic_pointer_cast<Toy>(tl)) {
    auto b = bath();
    const Vec2 at = screen_of(*toy);
    const Vec2 tub = b ? screen_of(*b) : Vec2{0, 0};
    // A toy let go over the tub goes into it instead of the drawer. For a tub at 125, 273 that is
    // x 65 to 205 above y 273.
    if (b && at.x > tub.x - 60 && at.x < tub.x + 80 && at.y < tub.y) {
      auto weak = std::weak_ptr<SpaBath>(std::static_pointer_cast<SpaBath>(shared_from_this()));
      std::weak_ptr<Toy> wt = toy;
      auto into_water = [weak, wt] {
        auto s = weak.lock();
        auto t = wt.lock();
        auto bt = s ? s->bath() : nullptr;
        if (!s || !t || !bt) return;
        s->character_action("toy_in_bath");
        bt->park_toy(t, [weak, wt](bool full) {
          auto s2 = weak.lock();
          auto t2 = wt.lock();
          if (!s2 || !t2) return;
          if (full) {
            const Vec2 c = screen_of(*t2);
            const Vec2 l = s2->layer("character")->content_to_local(c.x, c.y);
            splash(*s2, l.x, l.y, 3, 10);
            inbath_sound();
          } else {
            play(t2->park_sound_id.empty() ? "spa_drop_item" : t2->park_sound_id);
          }
        });
      };
      // A toy that is already low is first raised, so that it drops in from above the rim. With
      // the tub at y 273 the line is 198 and the target 178: a toy at 238 rises 60 points in 120
      // ms, 2 ms a point. A higher toy drops at once.
      if (at.y >= tub.y - 75) {
        auto* parent = toy->parent();
        const Vec2 up = parent ? parent->content_to_local(at.x, tub.y - 95) : Vec2{at.x, tub.y - 95};
        toy->add_transition("park", toy, tween(2.0 * (at.y - (tub.y - 95)), {{"y", up.y}}, "", into_water));
      } else {
        into_water();
      }
      return;
    }
    if (auto d = std::dynamic_pointer_cast<ToyDrawer>(item("drawer"))) d->park(toy);
    else toy->is_parking = false;
    return;
  }
  // A tool that names no layer goes to the background. The towels name "front" and the bottles
  // "background".
  auto home = layer(tl->parent_idx.empty() ? "background" : tl->parent_idx);
  if (auto b = std::dynamic_pointer_cast<ShampooBottle>(tl)) b->park(home);
  else if (auto t = std::dynamic_pointer_cast<Towel>(tl)) t->park(home);
  else tl->is_parking = false;
}

// --- reactions --------------------------------------------------------------------------

void SpaBath::loop_action(const char* kind, bool& dragging, const char* flag_key, const char* loop_key, const char* timer,
                          const char* start_action, const char* loop_action_name, const char* stop_a, const char* stop_b) {
  // Needs a pet; character_action has checked that. Two flags drive the loop: `flag_key` says the
  // drag goes on, `loop_key` that an action is playing. The first call sends the start action.
  // When it ends while the drag lasts, the callback clears `loop_key` and calls again, which sends
  // the loop action; otherwise it sends the stop.
  auto& p = *character;
  auto weak = std::weak_ptr<SpaBath>(std::static_pointer_cast<SpaBath>(shared_from_this()));
  const std::string k = kind;
  // The key is kept as a bare pointer in this callback and in the timer below, so the names passed
  // in must outlive both; string literals do.
  auto callback = [weak, k, loop_key] {
    auto s = weak.lock();
    if (!s || !s->character) return;
    const bool still = k == "cleaning" ? s->dragging_sponge : s->dragging_towel;
    if (still) {
      set_flag(*s->character, loop_key, false);
      s->character_action(k);
    } else {
      s->character_action(k + "_stop");
    }
  };
  if (!flag(p, flag_key)) {
    if (p.curr_action == stop_a || p.curr_action == stop_b) return;  // the loop or its stop still plays
    set_flag(p, flag_key, true);
    set_flag(p, loop_key, true);
    stats_update(start_action, false, callback);
    if (k == "drying") challenge("cat_dry");
  } else if (!flag(p, loop_key)) {
    set_flag(p, loop_key, true);
    stats_update(loop_action_name, false, callback);
  }
  dragging = true;
  // Without another call for 250 ms the drag counts as over. The playing action is left alone: its
  // callback finds `dragging` false when it ends and sends the stop then.
  add_timer(timer, 250, [weak, flag_key, k](platform::anim::TimerEvent&) {
    auto s = weak.lock();
    if (!s) return;
    (k == "cleaning" ? s->dragging_sponge : s->dragging_towel) = false;
    if (s->character) set_flag(*s->character, flag_key, false);
  });
}

void SpaBath::character_action(const std::string& kind) {
  auto p = character;
  if (!p) return;
  const std::string st = pet_state();
  const bool floor = st == "floor", tub = st == "shower";
  // Nothing is sent in the air, nor in the tub while its water is bad; the
  // stops still end their loops there.
  const bool may_send = floor || (tub && !bad_water());
  auto weak = std::weak_ptr<SpaBath>(std::static_pointer_cast<SpaBath>(shared_from_this()));
  if (kind == "cleaning_stop") {
    // Nothing to end when neither flag is set. The loop flag is tested too because the 250 ms
    // timer may have cleared the drag flag before the action ended.
    if (!flag(*p, "cleaning") && !flag(*p, "cleaning_loop")) return;
    set_flag(*p, "cleaning", false);
    if (tub && may_send) stats_update("spa_shampooing_stop", true);
  } else if (kind == "drying_stop") {
    if (!flag(*p, "drying") && !flag(*p, "drying_loop")) return;
    set_flag(*p, "drying", false);
    set_flag(*p, "drying_loop", false);
    if (floor) stats_update("spa_towel_drying_stop");
  } else if (kind == "bubbles_toy_stop") {
    set_flag(*p, "bubbles_happy", false);
    if (may_send) stats_update(floor ? "idle" : "spa_bath_idle");
  } else if (kind == "bubbles_toy") {
    // The flag keeps one reaction going at a time. When it ends with the toy still moving, the
    // callback clears the flag before it calls again, or the repeat would be stopped by this very
    // test.
    if (may_send && !flag(*p, "bubbles_happy")) {
      set_flag(*p, "bubbles_happy", true);
      stats_update(floor ? "spa_floor_bubble_toy" : "spa_bath_bubble_toy", false, [weak] {
        auto s = weak.lock();
        if (!s || !s->character) return;
        if (s->dragging_bubble_toy) {
          set_flag(*s->character, "bubbles_happy", false);
          s->character_action("bubbles_toy");
        } else {
          s->character_action("bubbles_toy_stop");
        }
      });
    }
    // Noted even when nothing may be sent. If the toy rests for 250 ms both marks fall, and the
    // next move can start the reaction anew.
    dragging_bubble_toy = true;
    add_timer("dragging_bubble_toy", 250, [weak](platform::anim::TimerEvent&) {
      auto s = weak.lock();
      if (!s) return;
      s->dragging_bubble_toy = false;
      if (s->character) set_flag(*s->character, "bubbles_happy", false);
    });
  } else if (!may_send) {
    return;
  } else if (kind == "cleaning") {
    if (tub)
      loop_action("cleaning", dragging_sponge, "cleaning", "cleaning_loop", "dragging_sponge", "spa_shampooing",
                  "spa_shampooing_loop", "spa_shampooing_loop", "spa_shampooing_stop");
  } else if (kind == "drying") {
    if (floor)
      loop_action("drying", dragging_towel, "drying", "drying_loop", "dragging_towel", "spa_towel_drying",
                  "spa_towel_drying_loop", "spa_towel_drying_loop", "spa_towel_drying_stop");
  } else {
    // Each reaction has a floor action first and a tub action second. This branch is reached only
    // when sending is allowed, so a pet that is not on the floor is in good water.
    static const std::map<std::string, std::pair<const char*, const char*>> plain = {
        {"toy_in_bath", {"pick_up_toy", "toy_in_bath"}},
        {"change_water_color", {"open_fridge", "water_color_change"}},
        {"touch_decoration", {"spa_floor_touch_decoration", "spa_bath_touch_decoration"}},
        {"touch_candle", {"spa_floor_touch_candle", "spa_bath_touch_candle"}},
        {"touch_candle_off", {"spa_floor_touch_candle_off", "spa_bath_touch_candle_off"}}};
    auto it = plain.find(kind);
    if (it == plain.end()) {
      debug("no reaction " + kind);
      return;
    }
    stats_update(floor ? it->second.first : it->second.second);
  }
}

void SpaBath::set_character_wet(bool wet) {
  auto p = character;
  if (!p) return;
  if (!wet) {
    // The timer goes as well, or a leftover one could dry a pet that has been wetted again in the
    // meantime.
    cancel_timer("drying_timer");
    if (auto e = platform::particles::find_emitter(p->emitter_name("DropsEmitter")); e && e->is_active()) e->stop();
    return;
  }
  auto b = bath();
  // Only a full tub wets the pet. A pet that is already wet is left alone, so further strokes
  // neither restart the drops nor put off the drying.
  if (!b || !b->full || pet_wet()) return;
  p->play_any_particles("DropsEmitter", 0.0f, -65.0f);
  if (auto t = platform::particles::find_type(lib_character::Character::type_name(p->emitter_name("DropsEmitter"))))
    t->settings.lifeTime = 1500;
  drying_cntr = 0;
  auto weak = std::weak_ptr<SpaBath>(std::static_pointer_cast<SpaBath>(shared_from_this()));
  // The pet dries by itself after 10 seconds, or earlier when the towel has rubbed it long enough;
  // both ways end in dry_character.
  add_timer("drying_timer", 10000, [weak](platform::anim::TimerEvent&) {
    if (auto s = weak.lock()) s->dry_character();
  });
}

void SpaBath::dry_character() {
  drying_cntr = 0;
  set_character_wet(false);
}

// Runs for each shampoo particle reported by the bottles or the tub. It counts the drops by colour
// and turns the water once enough of one colour have fallen; with an empty tub nothing is counted.
void SpaBath::check_water_color(const Json& event) {
  auto b = bath();
  if (!b || !b->full) return;
  const std::string type = event.value("typeName", "");
  static const std::string prefix = "P_BATH_SHAMPOO_PARTICLES_";
  // The name must be the prefix and exactly one digit: a 2 at the end gives "shampoo_2", while 12
  // is refused for its length. The cast is needed because isdigit is undefined for a negative
  // char.
  if (type.rfind(prefix, 0) != 0 || type.size() != prefix.size() + 1 || !std::isdigit(static_cast<unsigned char>(type.back()))) {
    debug("a particle report " + (type.empty() ? std::string("without a type") : type) + " is no shampoo drop");
    return;
  }
  const char n = type.back();
  // Every fourth drop makes a sound. This comes before the colour test, so drops into water of
  // their own colour are heard too.
  if (++shampoo_snd_cntr > 3) {
    play("sink_shampoo_0" + std::to_string(state_env::random_int(1, 6)));
    shampoo_snd_cntr = 0;
  }
  const std::string name = std::string("shampoo_") + n;
  if (b->color == name) return;
  // The tenth drop of a colour turns the water.
  if (++color_cntr["cntr_" + name] < 10) return;
  b->set_water_color(name);
  // The foam, the sound and the pet's reaction come only with a report that carries a position;
  // without one the water changes quietly.
  if (event.contains("x") && event["x"].is_number()) {
    static const char* const tints[] = {"", "green", "orange", "pink"};
    const int i = n - '0';
    auto wb = b->item("water_back");
    lp::particle_params pp;
    pp.group = b->layer("particles");
    pp.x = 0;
    // y grows downwards, so the smaller value is the higher one: water at -90 puts the foam at
    // -90, water at -60 leaves it at -70.
    pp.y = std::min(wb ? wb->y : -70.0f, -70.0f);
    pp.stop = true;
    pp.play = true;
    if (i >= 1 && i <= 3) pp.color = tints[i];
    lp::shower_foam(pp);
    play("spa_heart_toy", {.loops = 2});
    character_action("change_water_color");
  }
  // All colours start again after a change: 6 drops of one colour are forgotten when the tenth of
  // another turns the water.
  color_cntr.clear();
}

void SpaBath::temperature_event(const Json& event) {
  const std::string phase = event.value("phase", "");
  static const std::vector<std::string> phases = {"start_freezing", "stop_freezing", "start_boiling", "stop_boiling"};
  if (std::find(phases.begin(), phases.end(), phase) == phases.end()) {
    debug("temperature_event with an unknown phase " + event.value("phase", Json()).dump() + " is ignored");
    return;
  }
  if (character && pet_state() == "shower") {
    std::string action = phase;
    // The action that ends the cold or the heat depends on how far the pet's reaction has gone, so
    // curr_sequence is read before stats_update sends anything.
    if (phase == "stop_freezing") action = character->curr_sequence == "spa_freeze_loop" ? "stop_freezing_freeze" : "stop_freezing_cold";
    if (phase == "stop_boiling") action = character->curr_sequence == "spa_hot_loop" ? "stop_boiling_hot" : "stop_boiling_warm";
    // True for both start phases and false for both stops. While it is set character_action sends
    // nothing in the tub, so the pet's shivering or sweating is not cut off by a toy or a sponge.
    set_flag(*character, "bad_water", phase.rfind("start_", 0) == 0);
    stats_update(action);
  }
  // The window follows the water whether or not a pet is bathing; both stop phases bring it back
  // to normal.
  if (auto w = steam())
    w->temperature_change(phase == "start_freezing" ? "cold" : phase == "start_boiling" ? "hot" : "normal");
}

std::optional<Vec2> SpaBath::slot_point(const std::string& slot_name, float frac) const {
  // No pet, no skeleton, an unknown slot or a slot showing nothing all give an empty result, so
  // the caller can leave out that one effect.
  if (!character) return std::nullopt;
  auto* sk = character->char_skeleton();
  if (!sk) return std::nullopt;
  const platform::skeleton::Slot* slot = sk->findSlot(slot_name);
  if (!slot || !slot->bone || !slot->attachment) return std::nullopt;
  const auto& a = *slot->attachment;
  // The picture is drawn turned clockwise by `turn` in the skeleton's group
  // (y down); the point lies (90 - turn) degrees from its middle there, on
  // the picture's lower end (an arm's paw). A pet facing the other way is
  // mirrored by that group, so the point needs no turning by the facing.
  const float turn = -(slot->bone->worldRotation + a.rotation);
  const float r = static_cast<float>((90 - turn) * M_PI / 180);
  const Vec2 o = slot->bone->localToWorld(a.x, a.y);  // the skeleton's space, y up
  // `frac` is a share of the drawn height measured from the picture's middle: 0.4 of a picture 50
  // high at scale 1 is 20 points, and 0.5 would reach its edge. The absolute value keeps the
  // length positive for a mirrored picture.
  const float len = frac * a.height * std::abs(a.scaleY);
  return sk->group()->local_to_content(o.x + len * std::cos(r), -o.y + len * std::sin(r));
}

void SpaBath::start_particles(const Json& event) {
  if (!event.contains("which") || !event["which"].is_string()) {
    debug("start_particles without `which` is ignored");
    return;
  }
  const std::string which = event["which"];
  auto b = bath();
  // The effects belong to the tub, so a request that arrives when the pet is elsewhere is dropped.
  if (!character || !b || pet_state() != "shower") return;
  if (which == "spa_splash") {
    if (!b->full) return;
    int bursts = 0;
    for (const char* s : {"arm2", "arm1"}) {
      auto at = slot_point(s, 0.4f);
      if (!at) {
        debug(std::string("the pet has no picture in slot ") + s + "; no splash from it");
        continue;
      }
      const Vec2 l = layer("character")->content_to_local(at->x, at->y);
      splash(*this, l.x, l.y, 3, 10);
      // Mended: the burst waited for the next frame, so the second arm moved the one emitter first and only its paw splashed.
      platform::particles::step();
      ++bursts;
    }
    // One sound for both arms, and none when neither had a picture to splash from.
    if (bursts) inbath_sound();
    return;
  }
  if (which != "spa_fart") return;
  const float facing = character->xScale < 0 ? -1.0f : 1.0f;
  const Vec2 origin = screen_of(*character);
  // The bubbles start behind the pet: 50 points to the left when it faces with a positive scale
  // and 50 to the right when mirrored, 20 points above its origin.
  const Vec2 from{origin.x - 50 * facing, origin.y - 20};
  const auto& m = pd::stage().metrics();
  auto wf = b->item("water_front");
  // The water's upper edge on the screen, below which the effect is drawn. Without a front water
  // picture the starting height of the bubbles takes its place.
  const float top = wf ? wf->local_to_content(0, -wf->height() * wf->yScale / 2).y : from.y;
  for (const char* id : {"front", "back"}) {
    auto group = b->layer(std::string(id) == "front" ? "character" : "middle_back");
    const Vec2 l = group->content_to_local(from.x, from.y);
    // The preset takes its bubble sound only when it is made: it is made anew
    // only when the tub's fullness has changed, so earlier bubbles rise on.
    auto made = fart_bubble_sound_.find(id);
    if (made == fart_bubble_sound_.end() || made->second != b->full)
      lp::spa_fart_particles({.destroy = true, .particle_id = id});
    fart_bubble_sound_[id] = b->full;
    lp::particle_params pp;
    pp.particle_id = id;
    pp.group = group;
    pp.particles_group = group;
    pp.x = l.x;
    pp.y = l.y;
    pp.bubble_sound = b->full;
    pp.play = true;
    // The front part is cut off 8 points lower than the back one. The area reaches to the screen's
    // other three edges, so only this line limits the bubbles.
    const float line = top + (std::string(id) == "front" ? 8.0f : 0.0f);
    pp.properties = {{"drawArea", {{"l", m.screenOriginX}, {"t", line}, {"r", m.screenOriginX + m.actualContentWidth},
                                   {"b", m.screenOriginY + m.actualContentHeight}}}};
    lp::spa_fart_particles(pp);
  }
  if (b->full) play("spa_heart_toy");
}

void SpaBath::bounce_item(const NodePtr& n) {
  if (!n) return;
  // Both halves of the bounce run under one name made from the item's key, so each item has its
  // own and two items can bounce at once. The second half always ends at scale 1, so an item that
  // is mirrored or resized at rest would lose that here.
  const std::string name = "bounce_item_" + n->fields.value("idx", n->name);
  std::weak_ptr<Node> wn = n;
  auto weak = std::weak_ptr<SpaBath>(std::static_pointer_cast<SpaBath>(shared_from_this()));
  add_transition(name, n, tween(100, {{"xScale", 1.1}, {"yScale", 0.9}}, "outSine", [weak, wn, name] {
                   if (auto s = weak.lock()) s->add_transition(name, wn.lock(), tween(1000, {{"xScale", 1}, {"yScale", 1}}, "outElastic"));
                 }));
  const std::string snd = n->fields.value("sound_id", "");
  if (!snd.empty()) play(snd);
}

// --- lights -------------------------------------------------------------------------

void SpaBath::set_darkness() {
  auto w = window();
  auto l = layer("darkness");
  if (!l) return;
  // A larger get_light() means a darker room, as it is used directly as the layer's alpha. At
  // night the blind makes no difference and the layer is at full strength; by day a missing window
  // leaves it clear.
  l->alpha = daytime == 2 ? 1.0f : (w ? w->get_light() : 0.0f);
}

void SpaBath::switch_callback(bool silent) {
  // A silent change still sets the light at the end; it only leaves out the pet's reaction.
  if (!silent && character) {
    const std::string st = pet_state();
    auto sw = light_switch();
    const bool on = sw && sw->switched_on.value_or(false);
    auto w = window();
    if (st == "floor") {
      // On the floor the pet minds the switch only when the window lets the room be dark enough,
      // above 0.75 unless the constant says otherwise. In the tub the window is not asked and the
      // candle reactions are used.
      if (w && w->get_light() > constants::number("sleep_darkness", 0.75)) stats_update(on ? "turn_light_on" : "turn_light_off");
    } else if (st == "shower" && !bad_water()) {
      stats_update(on ? "spa_bath_touch_candle" : "spa_bath_touch_candle_off");
    }
  }
  on_switch_light(true);
}

void SpaBath::candle_callback(const std::shared_ptr<spa_items::Candle>& candle) {
  // The light is brought up to date first and even when the candle is gone; only the pet's
  // reaction needs the candle.
  on_switch_light(false);
  if (candle) character_action(candle->is_on ? "touch_candle" : "touch_candle_off");
}

void SpaBath::stop_light_redraw() {
  darkness_every_frame = false;
  if (auto s = darkness()) s->render_every_frame = false;
}

void SpaBath::on_switch_light(bool instant) {
  auto snap = darkness();
  auto rect = item("darkness");
  if (!snap || !rect) return;
  auto sw = light_switch();
  const bool light_on = sw && sw->switched_on.value_or(false);
  snap->isVisible = !light_on;
  // The running fade would have stopped the redraw at its end. As it is cancelled, the redraw is
  // stopped here directly, or the snapshot could go on being drawn at every frame.
  cancel_transition("update_light");
  stop_light_redraw();
  auto weak = std::weak_ptr<SpaBath>(std::static_pointer_cast<SpaBath>(shared_from_this()));
  auto remove_effects = [weak] {
    auto s = weak.lock();
    if (!s) return;
    if (auto r = s->item("darkness")) r->set_effect("");
    if (auto d = s->darkness()) d->set_effect("");
  };
  if (light_on) {
    remove_effects();
    candles_lit = false;
    snap->invalidate();
    return;
  }
  std::vector<Vec2> lit;
  for (const char* k : {"candle_1", "candle_2"})
    if (auto c = std::dynamic_pointer_cast<spa_items::Candle>(item(k)); c && c->is_on) lit.push_back(screen_of(*c));
  const float w = rect->width(), h = rect->height();
  auto animate = [&](double ms, float to, const char* ease, std::function<void()> done) {
    // The snapshot keeps its last picture, so a changing aperture inside it would not be seen
    // unless it is drawn anew for as long as the fade runs.
    snap->render_every_frame = true;
    darkness_every_frame = true;
    auto t = tween(ms, {{"effect.aperture", to}}, ease, [weak, done] {
      auto s = weak.lock();
      if (s) s->stop_light_redraw();
      if (done) done();
      // Mended: drawn once more at the end; the last per-frame picture left a glow painted in the dark.
      if (s)
        if (auto d = s->darkness()) d->invalidate();
    });
    add_transition("update_light", rect, t);
  };
  if (!lit.empty()) {
    Vec2 at = lit.front();
    // Two candles share one hole, halfway between them: 142, 300 and 115, 311 give 128.5, 305.5.
    if (lit.size() == 2) at = {(lit[0].x + lit[1].x) / 2, (lit[0].y + lit[1].y) / 2};
    // Mended: from the rectangle's corner, 20 points out past the screen's; from the screen's the glow missed the candle.
    const Vec2 corner = snap->local_to_content(-w / 2, -h / 2);
    // The centre is given as a share of the rectangle, 50 points above the candle's origin. With a
    // 520 by 360 rectangle whose corner is at -20, -20, a candle at 115, 311 gives 135 / 520 =
    // 0.26 and 281 / 360 = 0.78.
    const float cx = (at.x - corner.x) / w, cy = (at.y - 50 - corner.y) / h;
    // The radius grows with the rectangle's height: at 360 one candle gives 0.225 and two give
    // 0.2475.
    const float one = 0.2f * (h / 320), two = 0.22f * (h / 320);
    const float target = lit.size() == 2 ? two : one;
    // Has to be read before set_effect, after which the rectangle has an effect in any case.
    const bool had_effect = rect->effect().has_value();
    rect->set_effect("filter.iris");
    rect->set_effect_input("center", {cx, cy, 0, 0});
    // Mended: 1.75 times the ratio squeezed the hole into a tall band over the tub; the glow is round.
    rect->set_effect_input("aspectRatio", {w / h, 0, 0, 0});
    rect->set_effect_input("smoothness", {0.5f, 0, 0, 0});
    if (instant) {
      rect->set_effect_input("aperture", {target, 0, 0, 0});
    } else {
      // A glow that is already there starts from the size it had with the other number of candles,
      // so lighting the second grows it from `one` to `two` and putting one out shrinks it back.
      // From full darkness it opens from 0.
      const float from = candles_lit && had_effect ? (lit.size() == 2 ? one : two) : 0.0f;
      rect->set_effect_input("aperture", {from, 0, 0, 0});
      animate(100, target, "outSine", {});
    }
    snap->set_effect(platform::effects::custom_name("flag_shader_h"));
    snap->set_effect_input("amount", {0.005f, 0, 0, 0});
    snap->set_effect_input("intensity", {1, 0, 0, 0});
    snap->set_effect_input("speed", {8, 0, 0, 0});
    snap->set_effect_input("offset", {0, 0, 0, 0});
    candles_lit = true;
  } else {
    // With no candle burning the hole closes in 50 ms and the effects go only after that; removed
    // earlier, the glow would vanish at once. If there is no effect there is nothing to close.
    if (!rect->effect()) remove_effects();
    else animate(50, 0, "inQuad", remove_effects);
    candles_lit = false;
  }
  snap->invalidate();
}

void SpaBath::system(const Json& event) {
  if (event.value("type", "") != "applicationResume") return;
  // The darkness is a kept picture, which may not survive the app's time in the background, so it
  // is drawn anew on return.
  if (auto s = darkness()) s->invalidate();
}

}  // namespace spa_bath
