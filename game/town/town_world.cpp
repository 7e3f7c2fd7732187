/*
 * Builds the round town and turns it under the pet. World::create joins the layout's places and
 * the weather spots into world_map, and load_map builds a record's object when it first comes into
 * the view window, then keeps it for reuse. A touch or spin sets a speed, enterFrame applies it to
 * world_zero and the visible objects, and load_map brings in what has come into view. Places are
 * found by name through items, while map_objects keeps the order in which they were built. The
 * listeners hold the world weakly and are attached by start, once the world is owned by a shared
 * pointer.
 */
#include "game/town/town_world.hpp"

#include <cctype>
#include <cmath>
#include <random>

#include "platform/math/random.hpp"

#include "game/character/lib_character.hpp"
#include "game/core/globals.hpp"
#include "game/core/startup_globals.hpp"
#include "game/core/utils.hpp"
#include "game/display/ui_effects.hpp"
#include "game/state/lib_stats.hpp"
#include "game/minigames/minigames_def.hpp"
#include "game/services/lib_deeplink.hpp"
#include "game/state/home_lib_inventory_def.hpp"
#include "game/home/inventory/room_particles.hpp"
#include "game/town/town_decorations.hpp"
#include "game/town/town_edit.hpp"
#include "game/town/town_particles.hpp"
#include "game/town/town_places.hpp"
#include "game/town/town_sprites.hpp"
#include "game/town/town_weather.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"

namespace home_zorarerar {

namespace pd = platform::display;

namespace {

constexpr float kPi = 3.14159265358979f;
// Kept: the town scene puts its sun/moon switch in "sky_front", over the clouds, below the land and the carried pet
const char* const kLayers[] = {"hills_3",  "hills_2", "hills_1",   "clouds",  "sky_front", "map_back", "birds",
                               "land",     "map_back1", "map",     "map_top", "map_top1", "flowers",
                               "character", "flowers_front", "map_front", "map_front1", "drag"};

// A missing key and a value of the wrong type both give the default, so a badly written record
// does not throw.
float num(const Json& j, const char* key, float dflt) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : dflt;
}

void debug(const std::string& line) { platform::log::debug("zorarerar", line); }

// A part of a generic object: a catalog choice or a plain picture; missing
// pictures come out as labelled placeholders at the layout's size.
// `place` names the room-data slots of an editable place; it is empty for
// the others, whose records give their looks instead.
MapImage build_part(pd::Node* parent, const Json& layout_part, int n, const std::string& place,
                    std::optional<int> shown) {
  // A working copy, because the catalog's variant is laid over it below and the layout table must
  // stay unchanged.
  Json part = layout_part;
  std::string file;
  std::optional<int> selected;
  const bool tinted = part.contains("tint_def") && part["tint_def"].is_string();
  if (part.contains("def") && part["def"].is_string()) {
    // A tinted part changes colour, never picture: its stored choice (and
    // the one shown in edit mode) is a colour, and it keeps the layout's picture.
    const Json& def_id = layout_part.value("def_id", Json(1));
    const int choice = tinted ? (def_id.is_number_integer() ? def_id.get<int>() : 1)
                              : shown.value_or(chosen_variant(place, part));
    selected = choice;
    // The variant's fields replace the layout's, except the name: items, sprites and the stored
    // choice find the part by its layout name.
    const Json* v = home_lib_inventory_def::variant(part["def"].get<std::string>(), choice);
    if (v && v->is_object())
      for (auto it = v->begin(); it != v->end(); ++it)
        if (it.key() != "name") part[it.key()] = it.value();
    // Mended: a variant the catalog lacks still shows a picture of that choice, not an empty spot.
    if (!part.contains("image") || !part["image"].is_string())
      file = "images/zorarerar/objects/" + part["def"].get<std::string>() + "_" + std::to_string(choice) + ".png";
  }
  if (file.empty()) file = part.contains("image") && part["image"].is_string() ? part["image"].get<std::string>()
                                                                               : "images/zorarerar/objects/part.png";
  float w = num(part, "width", 0), h = num(part, "height", 0);
  // Mended: a part without a size shows at 40 x 40 rather than as an invisible zero-size picture.
  if (w <= 0) w = 40;
  if (h <= 0) h = 40;
  // A part with a sheet module is an animated picture at its frames' size.
  Json picture = part;
  picture["image"] = file;
  picture["width"] = w;
  picture["height"] = h;
  MapImage built = new_map_image(picture, parent);
  NodePtr img = built.object;
  img->name = part.value("name", "image_" + std::to_string(n));
  // Kept: the town's layout table (town_data.cpp) turns the car and its shadow round with `mirror`.
  if (part.value("mirror", false)) img->xScale = -img->xScale;
  if (tinted) {
    const int tint_id =
        shown.value_or(chosen_variant(place, {{"name", img->name}, {"def_id", part.value("tint_id", Json(1))}}));
    selected = tint_id;
    const Json* t = home_lib_inventory_def::variant(part["tint_def"].get<std::string>(), tint_id);
    // Catalog colours run from 0 to 255 and the display's from 0 to 1, so 51 becomes 0.2. An entry
    // without three components leaves the picture untinted.
    if (t && t->is_object() && t->contains("tint") && (*t)["tint"].is_array() && (*t)["tint"].size() >= 3) {
      const Json& c = (*t)["tint"];
      img->tint = {c[0].get<float>() / 255, c[1].get<float>() / 255, c[2].get<float>() / 255, 1};
    }
  }
  // From here on the part is described by the catalog its choice comes from: the colours for a
  // tinted part, else the variants. selected_id is a number in that same catalog.
  const Json def_name = tinted ? part["tint_def"] : part.value("def", Json());
  img->fields["idx"] = img->name;
  img->fields["item_id"] = n;
  img->fields["def_name"] = def_name;
  if (selected) img->fields["selected_id"] = *selected;
  if (def_name.is_string()) {
    const Json& list = home_lib_inventory_def::catalog(def_name.get<std::string>());
    if (list.is_array() && !list.empty()) img->fields["def"] = list;
  }
  return built;
}

// A record's `effect` {item, effect "shake", ...}: that part of the place
// wobbles with the record as the shake's parameters.
void start_place_effect(MapObject& o, const Json& fx) {
  if (!fx.is_object() || fx.value("effect", Json()) != "shake") return;
  const Json& item = fx.value("item", Json());
  // The part is looked up among the built items, so the effect has to start after the object is
  // complete.
  auto it = item.is_string() ? o.items.find(item.get<std::string>()) : o.items.end();
  if (it == o.items.end() || !it->second) {
    debug("town: the place '" + o.name + "' has no part " + item.dump() + " to shake");
    return;
  }
  ui_effects::ShakeParams p;
  if (fx.contains("name") && fx["name"].is_string()) p.name = fx["name"].get<std::string>();
  if (fx.contains("loop_timer_name") && fx["loop_timer_name"].is_string())
    p.loop_timer_name = fx["loop_timer_name"].get<std::string>();
  p.angle = num(fx, "angle", 10);
  p.time_min = num(fx, "time_min", 500);
  if (fx.contains("time_max") && fx["time_max"].is_number()) p.time_max = fx["time_max"].get<double>();
  if (fx.contains("loops") && fx["loops"].is_number_integer()) p.loops = fx["loops"].get<int>();
  p.xReference_offset = num(fx, "xReference_offset", 0);
  p.yReference_offset = num(fx, "yReference_offset", 0);
  // Compared as Json, so a value that is not a boolean counts as false instead of throwing.
  p.half_shake = fx.value("half_shake", Json(false)) == true;
  ui_effects::shake(it->second, std::move(p));
}

}  // namespace

float angle_from_core(float x, float y) {
  // 0 is straight above the core and the angle grows clockwise, since y points down: a point 10
  // right and 10 above gives 45, one 10 left and 10 above gives -45. The result lies within -180
  // to 180.
  return std::atan2(x - core_x(), -(y - core_y())) * 180.f / kPi;
}

std::map<std::string, std::function<MapObjectPtr(const Json&)>>& World::builders() {
  // Created at the first call, so builders can be registered from static initialisers in other
  // source files whatever order those run in.
  static std::map<std::string, std::function<MapObjectPtr(const Json&)>> b;
  return b;
}

NodePtr object_layer(MapObject& o, const std::string& name) {
  // The first request for a name creates the layer, so the order of requests is the stacking
  // order.
  auto& l = o.layers[name];
  if (!l) {
    l = std::make_shared<pd::Node>();
    l->name = name;
    o.insert(l);
    // Kept: the place touch's squash (town_places.cpp) and the day-and-night looks find a layer among the items.
    if (!o.items.count(name)) o.items[name] = l;
  }
  return l;
}

// The touch of a place's touchable parts: the place touch on "began".
void listen_place_touch(const MapObjectPtr& o, pd::Node& part) {
  // The listener is kept by a part inside the place. A strong pointer would make a cycle and the
  // place would never be freed.
  std::weak_ptr<MapObject> weak = o;
  part.isHitTestable = true;
  part.add_touch_listener([weak](const pd::TouchEvent& e) {
    auto p = weak.lock();
    // Kept: the world's lock icon ("button_lock") carries its own listener, so a locked place passes every touch on.
    if (!p || !p->enabled || p->locked) return false;
    if (e.phase == "began") on_place_touch(e, *p);
    return true;
  });
}

NodePtr add_place_part(const MapObjectPtr& o, pd::Node& layer, const Json& part, int n, std::optional<int> shown) {
  // Only an editable place passes its name on to have a stored choice looked up. The others pass
  // an empty name and rely on `shown` or the layout.
  const bool editable = o->params.value("editable", false) == true;
  MapImage built = build_part(&layer, part, n, editable ? o->name : std::string(), shown);
  NodePtr img = built.object;
  o->items[img->name] = img;
  // When a new choice replaces an animated picture with a plain one, the old sheet's entry has to
  // go, or sprites would still name a picture no longer in items.
  if (built.sheet) o->sprites[img->name] = built.sheet;
  else o->sprites.erase(img->name);
  if (o->params.contains("action") && part.value("touchable", false)) listen_place_touch(o, *img);
  return img;
}

MapObjectPtr new_map_object(const Json& record, std::vector<std::string>* errors) {
  const std::string kind = record.value("id", "");
  if (kind == "puddle") return new_puddle(record);
  auto b = World::builders().find(kind);
  if (b != World::builders().end() && b->second) {
    // A builder that returns null is reported and the place falls through to the generic build, so
    // it still appears.
    if (auto built = b->second(record)) return built;
    if (errors) errors->push_back("town: the place '" + record.value("name", "") + "' could not be built as " + kind);
  }
  auto o = std::make_shared<MapObject>();
  o->params = record;
  o->id = record.value("id", "");
  o->name = record.value("name", "");
  const Json& layouts = map_layouts();
  auto it = layouts.find(o->id);
  // Object layers stack in the order the layout first names them.
  auto layer_of = [&](const std::string& name) -> pd::Node& { return *object_layer(*o, name); };
  if (it != layouts.end() && it->is_array()) {
    int n = 0;
    for (const Json& part : *it) {
      // Bad parts are counted too, so the numbers in messages, default names and item_id match the
      // part's position in the layout.
      ++n;
      if (!part.is_object()) {
        if (errors) errors->push_back("town: layout '" + o->id + "' part " + std::to_string(n) + " is not a record");
        continue;
      }
      pd::Node* parent = &layer_of(part.value("layer", "main"));
      // A named group of the layer holds the part, made there when missing.
      if (part.contains("group") && part["group"].is_string()) {
        // A group belongs to the layer of the part that first names it. Later parts naming the
        // same group join it there, whatever layer they give themselves.
        auto& g = o->groups[part["group"].get<std::string>()];
        if (!g) {
          g = pd::new_group(parent);
          g->name = part["group"].get<std::string>();
        }
        parent = g.get();
      }
      // A place that is not edited takes its record's looks in place of the layout's choice.
      std::optional<int> look;
      const Json& looks = record.value("editable", false) == true ? Json() : record.value("looks", Json());
      if (looks.is_object() && part.contains("name") && part["name"].is_string()) {
        const Json& v = looks.value(part["name"].get<std::string>(), Json());
        if (v.is_number_integer()) look = v.get<int>();
      }
      add_place_part(o, *parent, part, n, look);
    }
  } else {
    // Mended: a place without a layout shows one picture of its own, so it can still be seen and touched.
    auto& layer = layer_of("main");
    auto img = pd::new_image(&layer, "images/zorarerar/objects/" + o->id + ".png", 60, 60);
    img->name = "image_1";
    // Anchored at its foot, so the picture stands on the ground line instead of being sunk halfway
    // into it.
    img->anchorY = 1;
    o->items[img->name] = img;
    if (record.contains("action")) listen_place_touch(o, *img);
  }
  // The volcano smokes while it is in view.
  if (o->id == "volcano") {
    // The object stores these callbacks itself, so they hold it weakly to avoid keeping it alive
    // for good.
    std::weak_ptr<MapObject> wv = o;
    o->on_show = [wv] {
      if (auto v = wv.lock()) volcano_particles({.play = true, .x = -3.f, .y = -75.f, .group = v.get()});
    };
    o->on_hide = [] { volcano_particles({.stop = true}); };
  }
  if (o->id == "fountain") {
    o->on_hide = [wf = std::weak_ptr<MapObject>(o)] { if (auto f = wf.lock()) quiet_statue(*f); };
    // The water loops until stopped: it goes at once with the statue.
    o->on_destroy_hook = [wf = std::weak_ptr<MapObject>(o)] { if (auto f = wf.lock()) silence_statue(*f); };
  }
  auto deco = place_decorations().find(o->id);
  if (deco != place_decorations().end()) deco->second(o);
  // The grilled meal lies on the table once it has been cooked.
  if (o->id == "grill" && o->items.count("food"))
    o->items["food"]->isVisible = lib_stats::get_game_data("grill_food_cooked", true) == 1;
  return o;
}

std::shared_ptr<World> World::create(const Json& places) {
  auto w = std::make_shared<World>();
  w->name = "world";
  Layout layout = compute_layout(places);
  for (const auto& e : layout.errors) debug(e);
  w->world_map = std::move(layout.world_map);
  w->no_walk_sections = std::move(layout.no_walk);
  w->ambient = std::move(layout.ambient);
  w->darkness = std::move(layout.darkness);
  w->world_size = layout.world_size;
  // Inserted in the order of kLayers, which is the drawing order from back to front.
  for (const char* n : kLayers) {
    auto l = std::make_shared<pd::Node>();
    l->name = n;
    w->insert(l);
    w->layers[n] = l;
  }
  // Has to be read before load_map, which gives each new object its day or night look from it.
  w->night = lib_stats::get_game_data("night") == 1;
  // The spots are anchored to places already in world_map and have to join it before load_map, or
  // the first view would show none.
  w->add_weather_spots("rain", rain_pos_def());
  w->add_weather_spots("snow", snow_pos_def());
  w->load_land();
  w->load_hills();
  w->load_clouds();
  auto& st = lib_stats::store();
  std::optional<float> kept;
  if (st.viroridi_position.is_number()) kept = st.viroridi_position.get<float>();
  else if (!st.viroridi_position.is_null()) debug("town: the kept map position is not a number: " + st.viroridi_position.dump());
  w->load_map(kept.value_or(0.f), true);
  // The kept position serves one opening only. Cleared here, it does not send the next visit to
  // the same spot.
  st.viroridi_position = nullptr;
  w->enable_world(true);
  w->spawn_bird(true);
  if (globals().utils.set_updating_disabled) globals().utils.set_updating_disabled(false);
  w->start(true);
  return w;
}

World::~World() { start(false); }

void World::start(bool on) {
  auto& bus = platform::input::bus();
  // Old listeners go first in either case, so calling start(true) again does not make the world
  // handle each frame twice.
  if (frame_listener_) bus.remove(frame_listener_);
  if (level_listener_) bus.remove(level_listener_);
  if (stop_listener_) bus.remove(stop_listener_);
  if (flower_listener_) bus.remove(flower_listener_);
  frame_listener_ = level_listener_ = stop_listener_ = flower_listener_ = 0;
  // The destructor relies on leaving here: shared_from_this below would throw once the last shared
  // pointer is gone.
  if (!on) return;
  std::weak_ptr<World> weak = std::static_pointer_cast<World>(shared_from_this());
  flower_listener_ = bus.add("spawn_flower_event", [weak](const Json& e) {
    if (auto w = weak.lock()) w->spawn_flower_event(e);
    return false;
  });
  stop_listener_ = bus.add("viroridi_stop", [weak](const Json&) {
    if (auto w = weak.lock()) w->spin(std::nullopt);
    return false;
  });
  level_listener_ = bus.add("level_changed", [weak](const Json& e) {
    if (auto w = weak.lock()) w->level_changed(e);
    return false;
  });
  frame_listener_ = bus.add("enterFrame", [weak](const Json& e) {
    if (auto w = weak.lock()) w->enterFrame(e.value("time", 0.0));
    return false;
  });
}

void World::on_destroy() {
  start(false);
  bird_timer_.cancel();
  back_from_shop.cancel();
  ambient_sound(false);
  for (auto& b : birds)
    if (b->node) b->node->remove_self();
  birds.clear();
  // The objects get their clean-up while the maps still hold them; only then are the maps emptied.
  for (auto& [n, o] : items)
    if (o) o->on_destroy();
  // Saving is switched off while the map turns and comes back on in a later frame. A world closed
  // in mid-turn has no later frame, so it is restored here.
  lib_stats::store().save_disabled = false;
  // A killed UFO's dust stays among the room presets otherwise.
  home_lib_inventory::init_dust_particles({.destroy = true});
  map_objects.clear();
  city.clear();
  flowers.clear();
  items.clear();
  no_walk_sections.clear();
  ambient.clear();
  darkness.clear();
  clouds.clear();
  world_map = Json::array();
}

void World::place_object(MapObject& o, float a, bool across) {
  const float angle = num(o.params, "angle", 0);
  a = parallax(a, o.speed_factor, across, angle, world_size, world_zero);
  const float d = o.distance;
  // The 90 is taken off because cos and sin start at the right while the town's 0 is the top. At a
  // = 0 the place lies d above the core, at a = 90 d to its right. rotation doubles as the place's
  // angular position in enterFrame and closest_object.
  o.x = core_x() + d * std::cos((a - 90) * kPi / 180);
  o.y = core_y() + d * std::sin((a - 90) * kPi / 180);
  o.rotation = a;
}

void World::load_map(std::optional<float> rotation, bool first_load) {
  // With a rotation the map jumps there and the built objects are shown afresh. Without one it
  // only adds what has come into view, as enterFrame needs while the map turns.
  if (rotation) world_zero = *rotation;
  // One turn at most is taken off: with a world of 360, 200 becomes -160, but 600 would only come
  // down to 240.
  if (world_zero > world_size / 2) world_zero -= world_size;
  if (world_zero < -world_size / 2) world_zero += world_size;
  for (std::size_t i = 0; i < world_map.size(); ++i) {
    const Json& r = world_map[i];
    const std::string name = r.value("name", "");
    auto found = items.find(name);
    MapObjectPtr obj = found == items.end() ? nullptr : found->second;
    if (rotation && obj) {
      obj->isVisible = false;
      // Runs for objects that are already hidden as well, so on_hide has to bear being called
      // twice in a row.
      if (obj->on_hide) obj->on_hide();
    }
    // Visible objects are moved by enterFrame. The name is the key here, so a second record with
    // the same name finds the first one's object and builds none of its own.
    if (obj && obj->isVisible) continue;
    bool across = false;
    const float angle = num(r, "angle", 0);
    auto win = window_angle(world_zero, angle, world_size, &across);
    // Only the first load builds places out of view. They stay hidden, without on_show, until the
    // window reaches them.
    const bool preload = first_load && !win && !obj && r.value("preload", false);
    if (!win && !preload) continue;
    if (!obj) {
      std::vector<std::string> errors;
      obj = new_map_object(r, &errors);
      for (const auto& e : errors) debug(e);
      obj->map_index = static_cast<int>(i);
      obj->fields["map_data"] = r;
      if (r.contains("tag")) obj->fields["tag"] = r["tag"];
      obj->speed_factor = num(r, "speed_factor", 1);
      obj->obj_scale = num(r, "scale", 1);
      obj->obj_scale_x = num(r, "scale_x", obj->obj_scale);
      obj->yScale = obj->obj_scale;
      obj->xScale = obj->obj_scale_x;
      obj->distance = world_radius + num(r, "offset", 0);
      const std::string layer = r.value("layer", "map");
      auto l = layers.count(layer) ? layers[layer] : layers["map"];
      if (!layers.count(layer)) debug("town: place '" + name + "' names no world layer '" + layer + "'");
      l->insert(obj);
      // Entered in items before the steps below, so that lookups by name already find the new
      // place.
      items[name] = obj;
      set_item_lock(*obj);
      install_daylight_look(obj, night);
      if (obj->id == "grill") show_grill_food();
      map_objects.push_back(name);
      start_place_effect(*obj, r.value("effect", Json()));
      if (obj->id == "city") {
        city.push_back(name);
        obj->dont_calc_closest = true;
        city_lights();
      }
      // Spots, flowers and the city are scenery: closest_object must not pick them as the place
      // the pet stands at.
      if (obj->id == "puddle") obj->dont_calc_closest = true;
      if (r.value("kind", "") == "flower") {
        obj->dont_calc_closest = true;
        obj->fields["kind"] = "flower";
      }
      if (preload) {
        obj->isVisible = false;
        place_object(*obj, world_zero + angle, false);
        continue;
      }
    }
    if (!win) continue;
    obj->isVisible = true;
    if (obj->on_show) obj->on_show();
    place_object(*obj, *win, across);
  }
  map_loaded = true;
}

void World::stats_update(const std::string& action) {
  platform::input::bus().dispatch("stats_update", {{"action", action}});
}

bool World::can_walk(std::optional<float> angle) const {
  if (!angle) return true;
  // Both ends of a section count as inside. The boat asks the same question and uses the answer
  // the other way round.
  for (const auto& s : no_walk_sections)
    if (s.start <= *angle && *angle <= s.finish) return false;
  return true;
}

float World::calc_char_offset() {
  // Without a pet the answer is 0 and the last stored offset stays.
  auto p = pet.lock();
  if (!p) return 0;
  const auto c = p->parent() ? p->parent()->local_to_content(p->x, p->y) : pd::Vec2{p->x, p->y};
  const auto l = content_to_local(c.x, c.y);
  // After the added 90 the value lies between -90 and 270, and the part above 180 is folded over:
  // 200 becomes -160.
  float a = std::atan2(l.y - core_y(), l.x - core_x()) * 180.f / kPi + 90;
  if (a >= 360) a -= 360;
  if (a > 180) a -= 360;
  pet_offset_ = a;
  p->fields["world_offset"] = a;
  return a;
}

float World::char_position(std::optional<float> zero) const {
  // The sign turns round because the map moves opposite to the pet's way along it. Uses the offset
  // last stored by calc_char_offset, which has to be fresh if the pet has moved in the world.
  return world_size - wrap_angle(zero.value_or(world_zero) - pet_offset_, world_size);
}

bool World::spin(std::optional<int> dir) {
  // While the world is disabled even a stop is ignored, so a stop has to come before
  // enable_world(false).
  if (!enabled) return false;
  speed = 0;
  is_spinning = false;
  target_rotation.reset();
  // Ends a walk in progress before the new spin. Because is_walking is then false, the no-walk
  // test for a pet on the floor does not hold up a free spin.
  walk(false);
  if (dir) {
    is_spinning = true;
    direction = -*dir;
    speed = *dir * walk_speed * spin_factor / frame_rate;
  }
  return true;
}

void World::walk(bool on, int dir, bool run) {
  auto p = pet.lock();
  const bool boat = p && p->current_state == "boat";
  fix_flowers_layout();
  if (on) {
    if (p) {
      p->walk_to(std::nullopt);
      p->mute();
      p->set_char_flip(false, dir * std::fabs(p->xScale));
      p->clear_particles("E_HEARTS");
    }
    // The start of a walk happens once. Later calls only pass a new speed to the boat or raise a
    // walk to a run, so a run cannot begin with the first call.
    if (!is_walking) {
      is_walking = true;
      if (p) {
        p->walk_held = true;
        p->set_animation_timescale(1);
        if (p->current_state == "floor") {
          const bool sick = (!lib_stats::health_priority().is_null() && !lib_stats::mood_override("health")) ||
                            (lib_stats::sleep_priority() && !lib_stats::mood_override("sleep"));
          stats_update(sick ? "walk_sick" : "walk");
        }
        else if (boat && boat_speed) boat_speed(speed);
        p->silent = true;
      }
    } else if (boat) {
      if (boat_speed) boat_speed(speed);
    } else if (run && !is_running) {
      is_running = true;
      if (p) p->set_animation_timescale(1.75);
    }
    return;
  }
  // spin calls this even when nothing walks. Leaving here keeps "idle" and the new-position
  // callback to real ends of a walk.
  if (!is_walking) return;
  if (p) {
    p->walk_held = false;
    p->silent = false;
    p->set_animation_timescale(1);
    if (boat) {
      if (boat_speed) boat_speed(0);
      if (boat_idle) boat_idle();
    } else {
      stats_update("idle");
    }
    p->set_char_flip(true);
  }
  is_walking = false;
  is_running = false;
  if (new_position_callback) new_position_callback();
}

void World::enable_world(bool on) {
  enabled = on;
  for (auto& [n, o] : items) o->enable(on);
}

bool World::touch(const pd::TouchEvent& e) {
  if (!enabled) return false;
  if (e.phase == "began") {
    touch_focus_ = true;
    // Mended: without the focus a finger lifted over a place never ended a hold.
    if (auto target = e.target.lock()) platform::input::set_focus(target, e.id);
    touch_start_time = e.time;
    auto p = pet.lock();
    // Also refreshes the stored pet offset, which the char_position tests below rely on.
    float t = angle_from_core(e.x, e.y) - (p ? calc_char_offset() : 0.f);
    direction = t > 0 ? 1 : -1;
    // The turn that brings the tapped spot to the pet: a tap at 12 degrees with the pet at 2 gives
    // t = 10 and pending = -10, so the map turns back by 10.
    const float pending = -t;
    bool allowed = true;
    if (p && (p->current_state == "floor" || p->current_state == "pleased")) {
      // A pet still settling after a drop lets the touch pass without a word.
      if (p->transitions && p->transitions->count("posy_reset")) return true;
      if (p->current_state == "pleased") {
        p->cancel_timer("cuddle_event");
        p->cancel_timer("cuddle_timer");
        p->current_state = "floor";
      }
      // Tries the position one walking frame ahead, so a pet at the edge of a no-walk section can
      // still turn away from it.
      allowed = can_walk(char_position(world_zero - direction * walk_speed / frame_rate));
    } else if (p && p->current_state == "boat") {
      allowed = !can_walk(char_position(world_zero - direction * walk_speed / frame_rate));
      if (boat_touched) boat_touched(allowed);
      else if (!allowed) stats_update("deny_action_boat");
      if (!allowed) return true;
    }
    if (!allowed) {
      stats_update("deny_action");
      return true;
    }
    // While the finger is down there is no target and the map keeps turning. Only the release
    // decides between a tap and a hold.
    target_rotation.reset();
    pending_target_ = pending;
    is_spinning = true;
    const int s = pending <= 0 ? 1 : -1;
    bool running = false;
    if (p && p->current_state == "floor") {
      const bool sick = !lib_stats::health_priority().is_null();
      // A second touch within 500 ms of the walk's start makes a run, unless a health need is
      // pending.
      if (is_walking && !sick && e.time - walk_start_time < 500) running = true;
      else walk_start_time = e.time;
      // A tap while running walks again.
      if (is_running) {
        is_running = false;
        // Clearing is_walking sends walk() below through its starting branch, which puts the
        // animation back to normal speed.
        is_walking = false;
        running = false;
      }
    }
    // Set before walk(), which hands this speed to the boat.
    speed = -s * (running ? run_speed : walk_speed) / frame_rate;
    walk(true, s, running);
    return true;
  }
  if ((e.phase == "ended" || e.phase == "cancelled") && touch_focus_) {
    touch_focus_ = false;
    platform::input::set_focus(nullptr, e.id);
    // A hold of more than 250 ms stops at release. A shorter tap goes on turning until the tapped
    // spot has reached the pet.
    if (e.time - touch_start_time > 250)
      spin(std::nullopt);
    else
      target_rotation = pending_target_;
  }
  return true;
}

void World::enterFrame(double now_ms) {
  const float f = frame_factor(now_ms);
  if (startup_globals().updating_disabled) return;
  auto& st = lib_stats::store();
  if (speed != 0) {
    st.save_disabled = true;
    // Mended: a stalled frame (the game held in the background) turns the map by at most half a second's worth,
    // not by the whole pause, which would jump the pet far past where it was going.
    const float step = speed * std::min(f, 30.f);
    auto p = pet.lock();
    bool stopped = false;
    // The next position is tested before the map moves, so the pet stops short of the section and
    // not inside it.
    if (p && p->current_state == "floor" && is_walking && !can_walk(char_position(world_zero + step))) {
      stopped = true;
    } else if (p && p->current_state == "boat") {
      // Refreshed each frame for the boat, because char_position below works from the stored
      // offset.
      calc_char_offset();
      stopped = can_walk(char_position(world_zero + step));
    }
    if (stopped) {
      spin(std::nullopt);
    } else {
      world_zero += step;
      // The deep-link hint points at a place that the turning map moves away.
      if (lib_deeplink::module().hint_hand) platform::input::bus().dispatch("deeplink", {{"action", "destroy_hint"}});
      if (std::fabs(world_zero) >= world_size) world_zero = 0;
      for (auto it = map_objects.rbegin(); it != map_objects.rend(); ++it) {
        auto& o = items[*it];
        if (!o || !o->isVisible) continue;
        // Each place moves by its own speed factor, so distant scenery turns at a different rate
        // from the ground.
        o->rotation += step * o->speed_factor;
        const float a = o->rotation;
        o->x = core_x() + o->distance * std::cos((a - 90) * kPi / 180);
        o->y = core_y() + o->distance * std::sin((a - 90) * kPi / 180);
        // Taken from the position and not from rotation, which is added up frame by frame and may
        // pass 180.
        const float seen = angle_from_core(o->x, o->y);
        if (seen < -view_angle || seen > view_angle) {
          if (o->on_hide) o->on_hide();
          o->isVisible = false;
        }
      }
      if (target_rotation) {
        const float before = *target_rotation;
        *target_rotation -= step;
        // Mended: a long frame that carries the map past the tapped spot stops it too; within a degree alone, a
        // running pet overshot it and ran on until the sea.
        if (std::fabs(*target_rotation) < 1 || (before < 0) != (*target_rotation < 0)) spin(std::nullopt);
      }
      // Runs after the move, so places are checked against the new world_zero and enter at the
      // right angle.
      load_map();
    }
  } else if (st.save_disabled) {
    st.save_disabled = false;
  }
  if (check_darkness() && on_darkness) on_darkness(darkness_value);
  move_hills(f);
  fade_hills();
  move_clouds(f);
  move_birds(f);
}

std::optional<std::string> World::closest_object() {
  if (!pet.lock()) return std::nullopt;
  const float a = calc_char_offset();
  float best = world_size;
  std::optional<std::string> answer;
  for (const auto& n : map_objects) {
    auto& o = items[n];
    if (!o || !o->isVisible || o->dont_calc_closest) continue;
    float d = a - o->rotation;
    // Takes the short way round: the pet at 175 and a place at -178 differ by 353, which becomes
    // -7 and counts as 7.
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    d = std::fabs(d);
    // Strictly less, so of two equally near places the one built first wins.
    if (d < best) {
      best = d;
      answer = n;
    }
  }
  return answer;
}

std::optional<float> World::get_map_position(const std::string& name) const {
  if (name.empty()) return std::nullopt;
  for (const auto& r : world_map)
    if (r.value("name", "") == name) return -num(r, "angle", 0);
  return std::nullopt;
}

bool World::set_map_position(const Json& pos) {
  std::string name;
  float offset = 0;
  if (pos.is_object()) {
    const Json& o = pos.contains("object") ? pos["object"] : Json();
    // A name that is not text is looked up by its Json form, so 7 finds a place called "7".
    name = o.is_string() ? o.get<std::string>() : o.dump();
    if (pos.contains("offset")) {
      const Json& off = pos["offset"];
      if (off.is_number()) offset = off.get<float>();
      else if (off.is_string()) {
        // Only a whole number text counts: "5abc" is no offset.
        const std::string text = off.get<std::string>();
        std::size_t used = 0;
        float value = 0;
        // stof throws when the text does not start with a number or the number is out of range;
        // both then count as no offset. Trailing spaces are accepted: "12 " gives 12.
        try {
          value = std::stof(text, &used);
        } catch (...) {
          used = 0;
        }
        while (used > 0 && used < text.size() && std::isspace(static_cast<unsigned char>(text[used]))) ++used;
        if (used > 0 && used == text.size()) offset = value;
        else debug("town: a map offset that is not a number counts as 0: " + off.dump());
      }
    }
  } else if (pos.is_string()) {
    name = pos.get<std::string>();
  } else if (!pos.is_null()) {
    name = pos.dump();
  }
  const Json* found = nullptr;
  // Draws among all records, weather spots included. With an empty map "random" is looked up as an
  // ordinary name instead.
  if (name == "random" && !world_map.empty()) {
    auto& rng = platform::math::random_engine();
    found = &world_map[std::uniform_int_distribution<std::size_t>(0, world_map.size() - 1)(rng)];
  } else {
    for (const auto& r : world_map)
      if (r.value("name", "") == name) {
        found = &r;
        break;
      }
  }
  if (!found) {
    debug("town: no place named '" + name + "' to open the map at");
    return false;
  }
  // With a place at 40 and an offset of 5 the map turns to -35, which shows the place 5 degrees
  // right of the top.
  load_map(-num(*found, "angle", 0) + offset);
  return true;
}

std::pair<float, float> World::fix_position(pd::Node& item, float d, bool dont_set) const {
  const float dx = item.x - core_x();
  // Keeps x and finds the height on the upper half of a circle of radius d: 30 to the side with d
  // = 50 leaves 1600, so the item stands 40 above the core, tilted about 36.9 degrees. Further out
  // than d the root is held at 0 and the item lands level with the core.
  const float under = d * d - dx * dx;
  const float dy = -std::sqrt(std::max(0.f, under));
  float a = std::atan2(dx, -dy) * 180.f / kPi;
  if (!dont_set) {
    item.y = core_y() + dy;
    item.rotation = a;
  }
  return {core_y() + dy, a};
}

void World::level_changed(const Json&) {
  // Covers the places built so far; the others get their lock state when load_map builds them.
  for (auto& [n, o] : items)
    if (o) set_item_lock(*o);
}

void World::set_item_lock(const std::string& name) {
  auto it = items.find(name);
  if (it != items.end() && it->second) set_item_lock(*it->second);
}

void World::set_item_lock(MapObject& o) {
  if (!o.params.contains("action")) return;
  const Json& action = o.params["action"];
  const bool locked = check_place_lock(action).locked;
  auto icon = o.items.count("button_lock") ? o.items["button_lock"] : nullptr;
  // The place's own parts let touches through while this is set, so only the lock icon answers
  // them.
  o.locked = locked;
  if (!locked) {
    if (icon) icon->remove_self();
    o.items.erase("button_lock");
    o.unlock = nullptr;
    return;
  }
  // Already locked and marked: a repeated check must not add a second icon.
  if (icon) return;
  NodePtr locks = o.items.count("locks") ? o.items["locks"] : nullptr;
  if (!locks) {
    locks = std::make_shared<pd::Node>();
    locks->name = "locks";
    o.insert(locks);
    o.items["locks"] = locks;
  }
  icon = pd::new_image(locks.get(), "images/interface/ui_icon_locked.png", 25, 25);
  icon->name = "button_lock";
  icon->x = num(action, "lock_x", 0);
  icon->y = num(action, "lock_y", 0);
  o.items["button_lock"] = icon;
  MapObject* self = &o;
  std::weak_ptr<pd::Node> weak_icon = icon;
  icon->isHitTestable = true;
  icon->add_touch_listener([self, weak_icon](const pd::TouchEvent& e) {
    // The icon lives inside the place, so the place outlives this call.
    if (!weak_icon.lock()) return true;
    if (!self->enabled) return false;  // a disabled place lets the touch through, its icon too
    if (e.phase == "began") on_place_touch(e, *self);
    return true;
  });
  std::weak_ptr<pd::Node> icon_of = icon;
  // Opens the place without asking check_place_lock. The next set_item_lock asks again and puts
  // the icon back if the place still counts as locked.
  o.unlock = [self, icon_of] {
    if (auto i = icon_of.lock()) i->remove_self();
    self->items.erase("button_lock");
    self->locked = false;
  };
}

void World::add_weather_spots(const std::string& kind, const Json& list) {
  if (!list.is_array()) {
    debug("town: the " + kind + " spots are not a list");
    return;
  }
  std::map<std::string, float> at;
  for (const auto& r : world_map)
    if (r.value("id", "") != "puddle") at.emplace(r.value("name", ""), num(r, "angle", 0));
  int i = 0;
  for (const auto& s : list) {
    // Skipped entries are counted too, so "snow_5" is always the fifth entry of the list.
    ++i;
    const std::string anchor = s.is_object() ? s.value("at", "") : "";
    auto it = at.find(anchor);
    if (it == at.end()) {
      debug("town: " + kind + " spot " + std::to_string(i) + " is anchored at no place '" + anchor + "'");
      continue;
    }
    // Angle and offset are relative to the anchor: a spot of 1.2 at a place on 90 lies at 91.2.
    // Nothing is built here; load_map does that when the record comes into view.
    Json spot = {{"name", (kind == "snow" ? "snow_" : "puddle_") + std::to_string(i)},
                 {"id", "puddle"},
                 {"kind", kind},
                 {"angle", it->second + num(s, "angle", 0)},
                 {"offset", weather_spot_offset + num(s, "offset", 0)},
                 {"layer", "flowers"}};
    // A spot without a picture of its own draws one when it is built.
    if (s.contains("id")) spot["puddle_id"] = s["id"];
    world_map.push_back(std::move(spot));
  }
}

void World::set_snow_spots(const Json& list) {
  auto is_snow = [](const Json& r) { return r.value("id", "") == "puddle" && r.value("kind", "") == "snow"; };
  // Runs from the end, so erasing an entry does not shift those still to be visited.
  for (std::size_t i = map_objects.size(); i-- > 0;) {
    auto it = items.find(map_objects[i]);
    if (it == items.end() || !it->second || !is_snow(it->second->params)) continue;
    // Stops the spot's fade and its bus listener at once, even if something else still holds the
    // object.
    it->second->on_destroy();
    it->second->remove_self();
    items.erase(it);
    map_objects.erase(map_objects.begin() + static_cast<std::ptrdiff_t>(i));
  }
  Json kept = Json::array();
  // The test reads the record before it is moved from. The order of the rest is kept, and since
  // create adds the snow last, the earlier records keep their map_index.
  for (auto& r : world_map)
    if (!is_snow(r)) kept.push_back(std::move(r));
  world_map = std::move(kept);
  add_weather_spots("snow", list);
  // Called without a rotation, so the map stays where it is and the new spots in view appear.
  if (map_loaded) load_map();
}

pd::NodePtr hold_in_town_clip(pd::Node& parent, const WorldPtr& world) {
  const auto& m = pd::stage().metrics();
  // A container's children are measured from its centre, so the world is shifted back by half the
  // content size: on 320 x 480 the clip sits at 160, 240 and the world at -160, -240. Town
  // coordinates thus match the parent's.
  auto clip = pd::new_container(&parent, m.actualContentWidth + 2, m.actualContentHeight);
  clip->name = "town_clip";
  clip->x = m.contentWidth / 2;
  clip->y = m.contentHeight / 2;
  clip->insert(world);
  world->x = -m.contentWidth / 2;
  world->y = -m.contentHeight / 2;
  return clip;
}

}  // namespace home_zorarerar
