// Friend visits and hidden prizes: the generated friend's home (furniture of
// four rooms, the friend's pet, room states, full needs and prizes hidden in
// fixed spots), the nosing listener that finds a spot, the prize thrown out
// of the nosed object, picking it up, the prizes lying on the floor across
// room builds, the one spot hidden at a time at home, and the friend's pet
// walking in after the player.
#include <algorithm>
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/character/lib_character.hpp"
#include "game/core/constants.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/state/home_lib_inventory_def.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"
#include "game/kit/kit.hpp"
#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/saved_time.hpp"
#include "game/state/state_defs.hpp"
#include "game/state/state_env.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/touch.hpp"

namespace home_lib_inventory {

namespace {

namespace pd = platform::display;

// kLandingY serves three times: where a thrown prize comes to rest, where a throw starts when the
// nosed object is not in the room, and the height of a saved prize without a numeric y.
// kWalkInOutside is the distance beyond the room's edge at which the pet waits.
constexpr float kLandingY = 275, kArcHeight = 100, kWalkInOutside = 100;
constexpr double kThrowMs = 1500;

using kit::play;

// random_int includes both ends, so chance(33) passes on 1 to 33, a 33 percent chance; 100 passes
// on each draw and 0 on none.
bool chance(double percent) { return state_env::random_int(1, 100) <= percent; }

// An entry without a pack is open to all visits. A named pack counts only while the item_packs
// settings hold true for it, and a pack that is not a string is refused.
bool visit_pack_on(const Json& entry) {
  if (!entry.contains("pack") || entry["pack"].is_null()) return true;
  const Json& packs = settings::params("item_packs");
  return entry["pack"].is_string() && packs.value(entry["pack"].get<std::string>(), false) == true;
}

bool flag_set(const Json& entry, const char* key) { return entry.is_object() && entry.value(key, false) == true; }

// A random one of the list's entries that pass the rules and `filter`: its
// `def_id` where it has one, else its index from 1 (a furniture variant);
// `fallback` when none passes.
// Kept: the pet's looks are found in the wardrobe by `def_id` (those ids have gaps), not by list index.
int pick(const Json& list, int fallback, const std::function<bool(const Json&)>& filter = {}) {
  // Holds the values to return, not list positions, as the two differ: a third entry with def_id 7
  // adds 7, while one without a def_id adds 3.
  std::vector<int> ok;
  if (list.is_array())
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Json& e = list[i];
      // Non-objects have to be dropped before the caller's filter runs, because the filters read
      // keys straight from the entry.
      if (!e.is_object() || flag_set(e, "disabled") || flag_set(e, "exclude_friend") || !visit_pack_on(e)) continue;
      if (filter && !filter(e)) continue;
      const Json& id = e.contains("def_id") ? e["def_id"] : Json();
      ok.push_back(id.is_number_integer() ? id.get<int>() : static_cast<int>(i) + 1);
    }
  // With nothing left, random_int would get the range 1 to 0, so the fallback goes out without a
  // draw.
  if (ok.empty()) return fallback;
  return ok[static_cast<std::size_t>(state_env::random_int(1, static_cast<int>(ok.size())) - 1)];
}

// Unlike pick, this looks at no flags, packs or def_id: it returns a bare position from 1. A
// missing or empty list gives 1 without a draw.
int random_index(const Json& list) {
  const int n = list.is_array() ? static_cast<int>(list.size()) : 0;
  return n > 0 ? state_env::random_int(1, n) : 1;
}

const Json& foods() { return state_defs::table("items_def_food"); }

// The ids are positions in the food table counted from 1, so a refused entry still uses up its
// number and the ids can have gaps.
std::vector<int> allowed_prizes() {
  std::vector<int> ids;
  const Json& list = foods();
  if (list.is_array())
    for (std::size_t i = 0; i < list.size(); ++i)
      if (prize_allowed(list[i])) ids.push_back(static_cast<int>(i) + 1);
  return ids;
}

// The slots a friend's home furnishes (no art room); each is picked from
// the catalog the home room shows in that slot.
const std::vector<std::pair<const char*, std::vector<const char*>>>& friend_room_slots() {
  // The order here is also the order of the random draws in new_friend_data, so moving a slot
  // changes what a given seed produces.
  static const std::vector<std::pair<const char*, std::vector<const char*>>> d = {
      {"bathroom", {"floor", "wall", "toilet", "sink", "mirror", "med_cabinet", "bath"}},
      {"kitchen",
       {"floor", "wall", "shelf", "tiles", "oven", "drawer_left", "drawer_right", "sink", "fridge", "upper_drawer",
        "carpet", "table"}},
      {"livingroom",
       {"floor", "wall", "window", "curtain", "bookshelf", "table", "sofa", "pillow_left", "pillow_right", "painting",
        "carpet", "fish", "wool"}},
      {"bedroom",
       {"floor", "wall", "window", "curtain", "lamp_drawer", "bed", "painting", "drawer", "wardrobe", "carpet", "toy",
        "lamp", "clock"}},
  };
  return d;
}

Json friend_character() {
  const Json& w = state_defs::table("items_def_wardrobe");
  auto list = [&](const char* k) -> const Json& {
    // Static because the lambda returns a reference; a local empty array would be gone before pick
    // could read it.
    static const Json none = Json::array();
    return w.is_object() && w.contains(k) ? w[k] : none;
  };
  // The value 0 stands for nothing worn. It comes from a failed roll, which skips the second draw,
  // or from a list in which no entry passes.
  auto maybe = [&](double p, const char* k, const std::function<bool(const Json&)>& f = {}) {
    return chance(p) ? pick(list(k), 0, f) : 0;
  };
  Json c = Json::object();
  c["color"] = random_index(list("skins"));
  c["eyes_color"] = random_index(list("eyes"));
  c["clothes"] = maybe(50, "clothes");
  c["hat"] = maybe(33, "hats");
  // One friend in three gets a value from 0.01 to 1.00 in steps of a hundredth; the others get 0.
  c["hue_slider_value"] = chance(33) ? state_env::random_int(1, 100) / 100.0 : 0;
  // Accessories and tails share one list, and the two opposite filters keep an entry from being
  // offered for both slots.
  c["accessory"] = maybe(33, "accesories", [](const Json& e) { return e.value("tail", false) != true; });
  c["tail"] = maybe(33, "accesories", [](const Json& e) { return e.value("tail", false) == true; });
  c["bottom"] = maybe(50, "bottom");
  c["shoes"] = maybe(50, "shoes");
  c["glasses"] = maybe(33, "glasses");
  c["earrings"] = maybe(33, "earrings");
  // A necklace is rolled only when no accessory was drawn, so this line depends on the accessory
  // being set above.
  c["necklace"] = c["accessory"] == 0 ? maybe(50, "necklaces") : 0;
  c["eyelashes"] = maybe(33, "eyelashes");
  // The colour is stored only along with eyelashes. Its first three parts are random from 0 to 1
  // and the fourth is fixed at 1.
  if (c["eyelashes"] != 0) {
    auto unit = [] { return state_env::random_int(0, 1000000) / 1000000.0; };
    c["eyelashes_col_1"] = {{"color", {unit(), unit(), unit(), 1}}};
  }
  // Hair and its ornaments are drawn only for a bare head. With a hat, hair, bands and clips
  // become 0, while hair_color_id and hair_elastics are not written at all, so a reader must
  // expect them to be absent.
  if (c["hat"] == 0) {
    c["hair"] = maybe(50, "hair");
    c["hair_color_id"] = random_index(lib_character::def_hair_colors());
    c["hair_elastics"] = pick(list("hair_elastics"), 1);
    c["hair_bands"] = maybe(33, "hair_bands");
    c["hair_clips"] = maybe(33, "hair_clips");
  } else {
    for (const char* k : {"hair", "hair_bands", "hair_clips"}) c[k] = 0;
  }
  return c;
}

// Spots drawn without repetition: room -> object -> true or {part -> true}.
Json draw_spots(int count) {
  const auto& spots = prize_spots_def();
  // Holds the table positions not drawn yet. Taking a position out after its draw is what keeps a
  // spot from being chosen twice.
  std::vector<std::size_t> left(spots.size());
  for (std::size_t i = 0; i < left.size(); ++i) left[i] = i;
  Json out = Json::object();
  // The list shrinks by one each round, so a count above the number of spots would end in a draw
  // from an empty range.
  count = std::min<int>(count, static_cast<int>(spots.size()));
  for (int n = 0; n < count; ++n) {
    const auto k = static_cast<std::size_t>(state_env::random_int(1, static_cast<int>(left.size())) - 1);
    const PrizeSpot& s = spots[left[k]];
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(k));
    Json& obj = out[s.room][s.object];
    // A spot without a part is stored as true on the object, one with a part is nested, for
    // example {"kitchen": {"oven": true, "fridge": {"door": true}}}. An object must therefore not
    // be listed both with and without parts, as the two forms need the same key.
    if (s.part[0] == '\0') obj = true;
    else obj[s.part] = true;
  }
  return out;
}

// Each enabled food that is no potion goes in once, then a few potions. The test is looser than
// prize_allowed: vending and no_hidden foods can get in, and friend_give_prize checks the id it
// draws.
Json prize_pool() {
  Json pool = Json::array();
  std::vector<int> potions;
  const Json& list = foods();
  if (list.is_array())
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Json& e = list[i];
      if (!e.is_object() || flag_set(e, "disabled") || !visit_pack_on(e)) continue;
      if (flag_set(e, "is_potion")) potions.push_back(static_cast<int>(i) + 1);
      else pool.push_back(static_cast<int>(i) + 1);
    }
  const int extra = static_cast<int>(constants::number("friend_potions_cnt", 2));
  // Potions are drawn without repetition and the loop stops when they run out: with 2 wanted and 1
  // in the catalog, 1 is added.
  for (int n = 0; n < extra && !potions.empty(); ++n) {
    const auto k = static_cast<std::size_t>(state_env::random_int(1, static_cast<int>(potions.size())) - 1);
    pool.push_back(potions[k]);
    potions.erase(potions.begin() + static_cast<std::ptrdiff_t>(k));
  }
  return pool;
}

// Looks for a true value and not just for a filled object, because on_nosing leaves empty shells
// behind: {"kitchen": {"fridge": {}}} counts as no spot left.
bool any_spot(const Json& spots) {
  if (!spots.is_object()) return false;
  for (const auto& [room, objects] : spots.items()) {
    if (!objects.is_object()) continue;
    for (const auto& [key, entry] : objects.items()) {
      if (entry == true) return true;
      if (entry.is_object())
        for (const auto& [part, v] : entry.items())
          if (v == true) return true;
    }
  }
  return false;
}

// Takes a plain name or an object carrying one. Null, numbers and objects without a name give an
// empty text, which on_nosing and friend_give_prize treat as not named.
std::string text_of(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_object() && v.contains("name") && v["name"].is_string()) return v["name"].get<std::string>();
  return "";
}

}  // namespace

// The entries are room, object and part. on_nosing compares them with the room's name, the event's
// item and its target, so a renamed slot, drawer or door has to be renamed here too. draw_spots
// picks by position, so the order affects seeded draws.
const std::vector<PrizeSpot>& prize_spots_def() {
  static const std::vector<PrizeSpot> d = {
      {"bathroom", "toilet", ""},          {"bathroom", "med_cabinet", ""},
      {"bathroom", "brush", ""},           {"bathroom", "toothbrush", ""},
      {"bathroom", "towel", ""},           {"bathroom", "sponge", ""},
      {"kitchen", "oven", ""},             {"kitchen", "drawer_left", "drawer_top"},
      {"kitchen", "drawer_left", "drawer_bottom"}, {"kitchen", "drawer_right", "drawer_top"},
      {"kitchen", "drawer_right", "drawer_bottom"}, {"kitchen", "fridge", "door"},
      {"kitchen", "upper_drawer", ""},     {"kitchen", "teapot", ""},
      {"kitchen", "sink", ""},             {"kitchen", "pots", ""},
      {"livingroom", "bookshelf", "drawer_top"}, {"livingroom", "bookshelf", "drawer_bottom"},
      {"livingroom", "table", ""},         {"livingroom", "window", ""},
      {"livingroom", "painting", ""},      {"livingroom", "pillow_left", ""},
      {"livingroom", "pillow_right", ""},  {"livingroom", "radio", ""},
      {"bedroom", "lamp_drawer", ""},      {"bedroom", "drawer", ""},
      {"bedroom", "wardrobe", ""},         {"bedroom", "painting", ""},
      {"bedroom", "window", ""},           {"bedroom", "books", ""},
      {"bedroom", "clock", ""},            {"bedroom", "toy", ""},
      {"kitchen", "fridge", "second_door"},
  };
  return d;
}

// Used both to list foods for a random prize and to check an id taken from the pool. A null or
// other non-object is refused first, so a lookup result can be passed straight in.
bool prize_allowed(const Json& e) {
  return e.is_object() && !flag_set(e, "disabled") && e.value("type", "") != "vending" && !flag_set(e, "no_hidden") &&
         visit_pack_on(e);
}

// Null means that the id cannot be shown, and the callers test for it. The record goes onto the
// prize's node whole, so its item_id is what pick_up_prize later adds to the food stock.
Json prize_picture(const Json& food_id) {
  if (!food_id.is_number_integer()) return nullptr;
  const Json& d = food_def(food_id.get<int>());
  if (!d.is_object() || !d.contains("img") || !d["img"].is_string()) return nullptr;
  const bool potion = flag_set(d, "is_potion");
  const std::string img = d["img"].get<std::string>();
  return {{"image", (potion ? "images/shop/potions/" : "images/shop/food/items/") + img + ".png"},
          {"width", d.value("w", potion ? 72.0 : 84.0)},
          {"height", d.value("h", potion ? 65.0 : 76.0)},
          {"scale", 0.75},
          {"item_id", food_id},
          {"kind", potion ? "potion" : "food"}};
}

// For the player's own home only the game part is made, with spots and an empty found_prizes;
// rooms, character, stats and the prize pool are for a friend.
Json new_friend_data(bool my_home) {
  Json out = Json::object();
  Json game = Json::object();
  if (!my_home) {
    Json rooms = Json::object();
    for (const auto& [room, slots] : friend_room_slots()) {
      Json r = Json::object();
      // The value stored for a slot is what pick returns, or 1 when no entry of the slot's catalog
      // passes the rules.
      for (const char* slot : slots)
        r[slot] = pick(home_lib_inventory_def::catalog(home_lib_inventory_def::slot_catalog(room, slot)), 1);
      rooms[room] = r;
    }
    out["rooms"] = rooms;
    out["character"] = friend_character();
    auto bit = [] { return state_env::random_int(0, 1); };
    game["bathroom_toilet_opened"] = bit();
    game["bedroom_window_cover"] = state_env::random_int(-10, 54);
    game["livingroom_window_cover"] = state_env::random_int(-10, 54);
    game["bedroom_lamp_on"] = bit();
    game["livingroom_lamp_on"] = bit();
    game["bedroom_toy_in_bed"] = bit();
    game["livingroom_fish_dead"] = false;
    game["livingroom_fishbowl_dirty"] = false;
    game["night"] = lib_stats::get_game_data("night", true);
    out["stats"] = {{"fun", 100}, {"health", 100}, {"food", 100}, {"sleep", 100}, {"wc", 0}, {"level", 1}};
  }
  const int most = static_cast<int>(constants::number(my_home ? "hidden_items_cnt" : "friend_prizes_cnt", my_home ? 1 : 5));
  // The constant is an upper limit, not the number hidden: with 5, a friend's home gets 1 to 5
  // spots. The max keeps the range valid for a constant of 0, which still gives one spot.
  game["prize_locations"] = draw_spots(state_env::random_int(1, std::max(1, most)));
  // Kept: hide_item keeps only the spot; seeded reference screenshots and recorded game walks rely on no pool draw.
  if (!my_home) game["prizes"] = prize_pool();
  game["found_prizes"] = Json::object();
  out["game"] = game;
  return out;
}

// --- the room's members ------------------------------------------------------------

void Room::hide_item() {
  const Json spots = lib_stats::get_game_data("prize_locations");
  if (!spots.is_null() && !spots.is_object()) debug("WARNING: hidden-prize spots of the wrong type: " + spots.dump());
  // New spots wait until the earlier ones are all found, so repeated calls do not pile them up.
  if (any_spot(spots)) return;
  const auto last = lib_stats::game_data_time("hidden_item_time");
  const long long now = state_env::now();
  // Without a saved time the spot is due at once. With a timeout of 180 and a last time of 1000,
  // it is not due at 1179 but is at 1180.
  const bool due = !last || static_cast<double>(now) - *last >= constants::number("hidden_item_timeout", 180);
  // A failed roll saves no time, so the next call may roll again without a new wait.
  if (!due || !chance(constants::number("hidden_item_probability", 100))) return;
  // Only the spots are taken from the new data. Its empty found_prizes is dropped, so prizes
  // already lying on the floor stay recorded.
  lib_stats::set_game_data("prize_locations", new_friend_data(true)["game"]["prize_locations"]);
  lib_stats::set_game_data("hidden_item_time", now);
}

// Each path returns false, even after a prize, so the result does not tell a caller whether
// something was found.
bool Room::on_nosing(const Json& event) {
  // Works on a copy because is_trash may be added before the event goes on to friend_give_prize.
  Json e = event.is_object() ? event : Json::object();
  const Json& target = e.contains("target") ? e["target"] : Json();
  // Kept: furniture sends the part's name as the target and its block beside it, on the event.
  if (e.value("nosing_blocked", false) == true || (target.is_object() && target.value("nosing_blocked", false) == true)) {
    debug("WARNING: nosing blocked");
    return false;
  }
  // With both settings on, any unblocked nosing throws a prize. It comes before the spot lookup
  // and leaves the saved spots alone.
  if (settings::flag("debug") && settings::flag("always_find_hidden_item")) {
    friend_give_prize(e);
    return false;
  }
  const std::string idx = text_of(e.contains("item") ? e["item"] : Json());
  if (idx.empty()) {
    debug("WARNING: nosing without an item or its idx: " + event.dump());
    return false;
  }
  Json spots = lib_stats::get_game_data("prize_locations");
  if (!spots.is_null() && !spots.is_object()) debug("WARNING: hidden-prize spots of the wrong type: " + spots.dump());
  if (!spots.is_object() || !spots.contains(room_name) || !spots[room_name].is_object()) return false;
  Json& objects = spots[room_name];
  if (!objects.contains(idx)) return false;
  Json& entry = objects[idx];
  const std::string part = text_of(target);
  bool found = false;
  // A spot with parts needs the right one: if only drawer_top is hidden, opening drawer_bottom
  // finds nothing. A spot on the whole object is found through any part, so an oven opened by its
  // door falls through to the second branch.
  if (!part.empty() && entry.is_object() && entry.value(part, false) == true) {
    entry.erase(part);
    found = true;
  } else if (entry == true) {
    objects.erase(idx);
    found = true;
  }
  if (!found) return false;
  // Saved before the throw, so the spot is used up and cannot pay twice, even if friend_give_prize
  // then gives up.
  lib_stats::set_game_data("prize_locations", spots);
  if (!friend_mode) {
    const auto last = lib_stats::game_data_time("last_trash_found");
    const double wait = constants::number("hidden_items_trash_timeout", 120);
    const long long now = state_env::now();
    // Without an earlier trash find the elapsed time is set equal to the wait, so the first find
    // may already be trash. After that, with 120 and 25, one find in four is trash once 120 has
    // passed.
    const double elapsed = last ? static_cast<double>(now) - *last : wait;
    if (elapsed >= wait && chance(constants::number("hidden_items_trash_probability", 25))) {
      lib_stats::set_game_data("last_trash_found", now);
      e["is_trash"] = true;
    }
  }
  friend_give_prize(e);
  // Counts found spots, trash included; the debug shortcut above returns before reaching this.
  if (lib_gamenetworks::loaded()) lib_gamenetworks::increment_achievement("achievement_food_detective", 1);
  return false;
}

// The order matters: choose the food, find start and landing, make the node, save the landing
// place, then animate. The early returns all come before the save, so found_prizes gets no entry
// for a prize that was not made.
void Room::friend_give_prize(const Json& event) {
  const bool trash = event.value("is_trash", false) == true;
  const std::string idx = text_of(event.contains("item") ? event["item"] : Json());
  const std::string part = text_of(event.contains("target") ? event["target"] : Json());
  // Builds a place such as kitchen:fridge:door, with :trash added at the end for trash.
  utils::logEvent("found_prize", {{"found_prize_location", room_name + ":" + idx + (part.empty() ? "" : ":" + part) +
                                                               (trash ? ":trash" : "")}});
  Json picture;
  if (!trash) {
    Json id;
    Json pool = lib_stats::get_game_data("prizes");
    if (pool.is_array() && !pool.empty()) {
      const auto k = static_cast<std::size_t>(state_env::random_int(1, static_cast<int>(pool.size())) - 1);
      const Json drawn = pool[k];
      pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(k));
      // The drawn id leaves the pool whether or not it is allowed, so a refused one is not drawn
      // again.
      lib_stats::set_game_data("prizes", pool);
      if (drawn.is_number_integer() && prize_allowed(food_def(drawn.get<int>()))) id = drawn;
      else debug("prize " + drawn.dump() + " of the pool is not allowed; a random food instead");
    }
    // Reached without a pool, with an empty one or after a refused draw; the food then comes from
    // the whole catalog.
    if (id.is_null()) {
      const auto ids = allowed_prizes();
      if (ids.empty()) {
        debug("WARNING: no food of the catalog can be a prize");
        return;
      }
      id = ids[static_cast<std::size_t>(state_env::random_int(1, static_cast<int>(ids.size())) - 1)];
    }
    picture = prize_picture(id);
    if (picture.is_null()) return;
  }
  // Where it leaves the nosed object: the named part, else the object.
  NodePtr from = item(idx);
  // A part that is not among the object's items leaves the object itself as the start. That covers
  // furniture opened as a whole, which sends its own name as the target.
  if (auto obj = std::dynamic_pointer_cast<DisplayObject>(from); obj && !part.empty() && obj->items) {
    auto it = obj->items->find(part);
    if (it != obj->items->end() && it->second) from = it->second;
  }
  const float ox = event.value("spawn_offset_x", 0.0f), oy = event.value("spawn_offset_y", 0.0f);
  pd::Vec2 start{scr.cx, kLandingY};
  if (from) {
    // The offset is in the object's own coordinates, so it goes through content coordinates to the
    // room's; adding it to the object's x and y would ignore moved or scaled parents.
    const auto c = from->local_to_content(ox, oy);
    start = content_to_local(c.x, c.y);
  }
  // Rounding inwards keeps the whole number on the floor: edges of 10.4 and 300.7 allow 11 to 300.
  float land_x = static_cast<float>(
      state_env::random_int(static_cast<int>(std::ceil(scr.floor_left)), static_cast<int>(std::floor(scr.floor_right))));
  float land_y = kLandingY;
  std::string key;
  NodePtr obj;
  if (!trash) {
    // friend_load_found_prizes leaves the counter at the number of saved prizes, so the next key
    // is free. Picking a prize up does not lower it, so keys in use are not handed out again.
    found_prizes_cnt += 1;
    key = "found_prize_" + std::to_string(found_prizes_cnt);
    auto group = layer("goodies") ? layer("goodies") : layer("front");
    auto img = pd::new_image(group ? group.get() : this, picture["image"].get<std::string>(),
                             picture["width"].get<float>(), picture["height"].get<float>());
    img->name = key;
    img->fields["idx"] = key;
    img->fields["data"] = picture;
    (*items)[key] = img;
    obj = img;
  } else {
    auto k = add_trash(1);
    if (!k) {
      debug("the trash layer is full: the spot gives nothing");
      return;
    }
    key = *k;
    obj = item(key);
    if (!obj) return;
    // add_trash has already placed the piece, and that place becomes the landing point; it has to
    // be read before the node is moved to the start below.
    land_x = obj->x;
    land_y = obj->y;
    // Switched off for the flight and on again once the fall has ended.
    if (auto t = std::dynamic_pointer_cast<Trash>(obj)) t->enable(false);
  }
  // The object's layer shares the room's coordinates.
  obj->x = start.x;
  obj->y = start.y;
  if (!trash) {
    Json found = lib_stats::get_game_data("found_prizes");
    if (!found.is_object()) found = Json::object();
    // The landing point is saved, not the current one, and before the throw begins. A room rebuilt
    // in mid-flight therefore shows the prize already on the floor.
    found[key] = {{"item_id", picture["item_id"]}, {"x", land_x}, {"y", land_y}, {"room", room_name}};
    lib_stats::set_game_data("found_prizes", found);
  }
  const float end_scale = trash ? 1.0f : picture["scale"].get<float>();
  obj->xScale = obj->yScale = 0.01f;
  play(trash ? "trash_find" : "present_find");
  platform::anim::TransitionParams tx;
  tx.time = kThrowMs;
  // x runs over the full time while y goes up and then down under its own key, and the two
  // together draw the arc.
  tx.props = {{"x", land_x}};
  add_transition(key + "_x", obj, tx);
  // Time is shared out by distance. Starting at 175 and landing at 275, the path is 200 + 100 =
  // 300, so the rise of 100 takes 500 ms and the fall of 200 the other 1000 ms.
  const double path = 2 * kArcHeight + std::abs(start.y - land_y);
  const double t1 = kThrowMs * kArcHeight / path;
  // Weak pointers keep a running animation from holding the room or the prize alive; if either is
  // gone when a stage ends, the chain stops.
  std::weak_ptr<Room> weak = std::static_pointer_cast<Room>(shared_from_this());
  std::weak_ptr<Node> wobj = obj;
  platform::anim::TransitionParams up;
  up.time = t1;
  up.easing = "outSine";
  up.props = {{"y", start.y - kArcHeight}, {"xScale", end_scale}, {"yScale", end_scale}};
  up.on_complete = [weak, wobj, key, land_y, t1, trash](const std::shared_ptr<platform::anim::Animatable>&) {
    auto r = weak.lock();
    auto o = wobj.lock();
    if (!r || !o) return;
    platform::anim::TransitionParams down;
    down.time = kThrowMs - t1;
    down.easing = "outBounce";
    down.props = {{"y", land_y}};
    down.on_complete = [weak, wobj, trash](const std::shared_ptr<platform::anim::Animatable>&) {
      auto r = weak.lock();
      auto o = wobj.lock();
      if (!r || !o) return;
      if (trash) {
        if (auto t = std::dynamic_pointer_cast<Trash>(o)) t->enable(true);
      } else {
        // The prize starts listening only here, so it cannot be tapped while flying.
        r->listen_prize(o);
      }
    };
    r->add_transition(key + "_y", o, down);
  };
  add_transition(key + "_y", obj, up);
}

// The closure lives on the prize, so a strong pointer to it would be a cycle that keeps it alive.
// Touches of any phase are answered with true, but only "began" picks the prize up.
void Room::listen_prize(const NodePtr& prize) {
  std::weak_ptr<Room> weak = std::static_pointer_cast<Room>(shared_from_this());
  std::weak_ptr<Node> wp = prize;
  const auto id = prize->add_touch_listener([weak, wp](const TouchEvent& e) {
    auto r = weak.lock();
    auto p = wp.lock();
    if (!r || !p) return false;
    if (e.phase == "began") r->pick_up_prize(p);
    return true;
  });
  prize->fields["pickup_listener"] = id;
}

void Room::pick_up_prize(const NodePtr& prize) {
  // The listener goes first, because the node stays for the 300 ms flight and a second tap would
  // add the food again.
  if (prize->fields.contains("pickup_listener")) {
    prize->remove_listener(prize->fields["pickup_listener"].get<std::uint64_t>());
    prize->fields.erase("pickup_listener");
  }
  const std::string key = prize->fields.value("idx", prize->name);
  const Json data = prize->fields.value("data", Json::object());
  // The food is added and the saved entry removed before the flight, so leaving the room during
  // the animation neither loses the prize nor brings it back.
  if (data.contains("item_id")) lib_stats::inc_food_qty(data["item_id"], 1, true);
  Json found = lib_stats::get_game_data("found_prizes");
  if (found.is_object()) {
    found.erase(key);
    lib_stats::set_game_data("found_prizes", found);
  }
  // The prize's x and y belong to its parent, so they are converted to content coordinates for the
  // puff.
  const auto c = prize->parent() ? prize->parent()->local_to_content(prize->x, prize->y) : pd::Vec2{prize->x, prize->y};
  dust_puff(c.x, c.y, "white");
  play("present_pickup");
  std::weak_ptr<Room> weak = std::static_pointer_cast<Room>(shared_from_this());
  platform::anim::TransitionParams fly;
  fly.time = 300;
  fly.easing = "inSine";
  fly.props = {{"x", scr.right - 30}, {"y", scr.top + 10}, {"xScale", 0.5}, {"yScale", 0.5}};
  // Keeps the key and not the node; the room removes the item under that key when the flight ends.
  fly.on_complete = [weak, key](const std::shared_ptr<platform::anim::Animatable>&) {
    if (auto r = weak.lock()) r->destroy_item(key);
  };
  add_transition("collect_" + key, prize, fly);
  platform::input::bus().dispatch("daily_challenge",
                                  {{"task", friend_mode ? "hidden_item_friend" : "hidden_item_home"}});
}

// Renumbers the saved prizes without gaps: found_prize_2 and found_prize_5 become 1 and 2, and the
// next one thrown is 3. Pictures are made only for this room.
void Room::friend_load_found_prizes() {
  found_prizes_cnt = 0;
  const Json found = lib_stats::get_game_data("found_prizes");
  if (found.is_null()) return;
  if (!found.is_object()) {
    debug("WARNING: found prizes of the wrong type, left as they are: " + found.dump());
    return;
  }
  Json renumbered = Json::object();
  for (const auto& [old_key, entry] : found.items()) {
    ++found_prizes_cnt;
    const std::string key = "found_prize_" + std::to_string(found_prizes_cnt);
    // Entries of other rooms and unreadable ones are copied and counted too; otherwise the save at
    // the end would drop them and their numbers could clash.
    renumbered[key] = entry;
    if (!entry.is_object() || entry.value("room", "") != room_name) continue;
    const Json picture = prize_picture(entry.contains("item_id") ? entry["item_id"] : Json());
    if (picture.is_null()) {
      debug("WARNING: found prize " + old_key + " names no food: " + entry.dump());
      continue;
    }
    const float ex = entry.contains("x") && entry["x"].is_number() ? entry["x"].get<float>() : scr.cx;
    const float ey = entry.contains("y") && entry["y"].is_number() ? entry["y"].get<float>() : kLandingY;
    auto group = layer("goodies") ? layer("goodies") : layer("front");
    auto img = pd::new_image(group ? group.get() : this, picture["image"].get<std::string>(),
                             picture["width"].get<float>(), picture["height"].get<float>());
    img->name = key;
    // Pulls a saved place outside the present floor back to its edge. The inner max is needed
    // because std::clamp requires a lower bound no greater than the upper one.
    img->x = std::clamp(ex, scr.floor_left, std::max(scr.floor_left, scr.floor_right));
    img->y = ey;
    img->xScale = img->yScale = picture["scale"].get<float>();
    img->fields["idx"] = key;
    img->fields["data"] = picture;
    (*items)[key] = img;
    listen_prize(img);
  }
  // Stored under the new keys, which must match the idx on the nodes for pick_up_prize to erase
  // the right entry.
  lib_stats::set_game_data("found_prizes", renumbered);
}

void Room::friend_walk_in() {
  auto p = pet();
  // A pet the scene keeps hidden (asleep, a shop open) does not walk in.
  if (!friend_mode || !p || !p->isVisible) return;
  p->cancel_timer("walk_in");
  const std::string here = "home_" + room_name;
  // A pet already recorded in this room stays where it is and makes no entrance.
  if (lib_stats::get_game_data("friends_room", true) == here) return;
  // While the pet stays hidden, another call ends at the visibility test above and leaves the
  // timer running.
  p->isVisible = false;
  const float left = room_width ? scr.cx - *room_width / 2 : scr.left;
  const float right = room_width ? scr.cx + *room_width / 2 : scr.right;
  // With a centre of 240 and a width of 600 the edges are -60 and 540, so the pet waits at -160
  // for direction 1 and at 640 otherwise.
  p->x = home_lib_interface::flags().scene_direction == 1 ? left - kWalkInOutside : right + kWalkInOutside;
  std::weak_ptr<Room> weak = std::static_pointer_cast<Room>(shared_from_this());
  p->add_timer("walk_in", state_env::random_int(3000, 5000), [weak, here](platform::anim::TimerEvent&) {
    auto r = weak.lock();
    auto pet = r ? r->pet() : nullptr;
    if (!pet) return;
    pet->isVisible = true;
    pet->walk_to(r->scr.cx);
    // Recorded only once the pet sets off. If the room is gone before the timer fires, the record
    // keeps the earlier room.
    lib_stats::set_game_data("friends_room", here, true);
  });
}

}  // namespace home_lib_inventory
