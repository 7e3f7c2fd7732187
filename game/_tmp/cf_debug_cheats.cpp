// The debug menu's entries that change the game: seasonal packs, the wheel
// of fortune, the snow-pile editing switch, looks and rents, needs, purse,
// food, rooms and the test openers of three HUD dialogs. Every change goes
// through the services the game itself uses.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>

#include "game/_tmp/cf_debug_lib.hpp"
#include "game/character/lib_character.hpp"
#include "game/core/constants.hpp"
#include "game/core/globals.hpp"
#include "game/core/languages.hpp"
#include "game/services/launch_links.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/privacy_button.hpp"
#include "game/home/rooms/home_room.hpp"
#include "game/kit/kit.hpp"
#include "game/state/lib_seasonal_content.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_defs.hpp"
#include "game/town/town_scene.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/scene/scene.hpp"

namespace cf_debug_lib {
namespace {

namespace scene = platform::scene;
using Action = std::function<void(MenuButton&)>;

using kit::random_int;

// Replaces anything but an object with an empty one, so callers can index it by key without an
// exception.
Json& session() {
  Json& s = globals().session;
  if (!s.is_object()) s = Json::object();
  return s;
}

const Json& wardrobe() { return state_defs::table("items_def_wardrobe"); }

// A missing or malformed category counts as 0, which lets callers use the result as an upper bound
// without checking the table.
std::size_t count_of(const Json& table, const std::string& category) {
  if (!table.is_object() || !table.contains(category) || !table[category].is_array()) return 0;
  return table[category].size();
}

// Items are numbered from 1, so index 1 is the first array element; 0 or an index past the end
// gives null. The pointer refers into the shared table.
const Json* item_def(const std::string& category, int index) {
  const Json& w = wardrobe();
  if (index < 1 || static_cast<std::size_t>(index) > count_of(w, category)) return nullptr;
  return &w[category][index - 1];
}

// Tails sit in the same category as other accessories and are told apart by a truthy "tail" field.
bool is_tail(int accessory) {
  const Json* d = item_def("accesories", accessory);
  return d && d->is_object() && record::truthy(d->contains("tail") ? &(*d)["tail"] : nullptr);
}

void restart_scene() { scene::goto_scene("minigame_level_restart"); }

// --- seasonal switch -----------------------------------------------------------------

void seasonal_switch(const std::string& pack, MenuButton& b) {
  Json& s = session();
  // The session's flag decides the direction, so the first press on an unset flag switches the
  // pack on.
  const bool on = !record::truthy(s, pack + "_enabled");
  s[pack + "_enabled"] = on;
  s[pack + "_debug_override"] = on;
  // Works on a copy of the whole setting, so the other packs keep their values when it is written
  // back.
  Json packs = settings::get("item_packs") && settings::get("item_packs")->is_object() ? *settings::get("item_packs")
                                                                                      : Json::object();
  // The player's own refusal wins: with the "_disabled_by_user" flag set, the session says enabled
  // while the pack stays off in the settings.
  packs[pack] = on && !record::truthy(s, pack + "_disabled_by_user");
  settings::set("item_packs", packs);
  utils::saveSession();
  b.set_label((on ? "Disable " : "Enable ") + pack);
  std::string field = pack;
  // The stats entry bears the pack's name unless the pack's parameters name another one in
  // "autoenabled_field".
  const Json& params = settings::params("item_packs_params");
  if (params.contains(pack) && params[pack].is_object() && params[pack].contains("autoenabled_field") &&
      params[pack]["autoenabled_field"].is_string())
    field = params[pack]["autoenabled_field"].get<std::string>();
  lib_stats::set_stats_data(field, false, true);
  lib_seasonal_content::set_check_flag();
  restart_scene();
}

// --- looks and rents -------------------------------------------------------------------

void random_look() {
  const Json& w = wardrobe();
  auto set = [](const char* key, int v) { lib_stats::set_character_data(key, v); };
  set("color", random_int(1, static_cast<int>(count_of(w, "skins"))));
  set("eyes_color", random_int(1, static_cast<int>(count_of(w, "eyes"))));
  // Here 0 is a possible roll and stands for wearing nothing, while skin and eye colours above
  // start at 1. The phone has no wardrobe category, so its count comes from the specials table.
  const std::pair<const char*, const char*> zero_based[] = {
      {"clothes", "clothes"}, {"hat", "hats"},           {"phone", nullptr},         {"eyelashes", "eyelashes"},
      {"glasses", "glasses"}, {"necklace", "necklaces"}, {"bottom", "bottom"},       {"shoes", "shoes"},
      {"earrings", "earrings"}, {"hair", "hair"},        {"hair_bands", "hair_bands"}, {"hair_clips", "hair_clips"},
      {"hair_elastics", "hair_elastics"}, {"blush", "blush"}};
  for (const auto& [key, category] : zero_based) {
    const std::size_t n = category ? count_of(w, category) : count_of(state_defs::table("items_def_specials"), "phone");
    set(key, random_int(0, static_cast<int>(n)));
  }
  const int a = random_int(0, static_cast<int>(count_of(w, "accesories")));
  // Tail and accessory are separate look keys fed from one category, so setting one clears the
  // other.
  if (a > 0 && is_tail(a)) {
    set("accessory", 0);
    set("tail", a);
  } else if (a > 0) {
    set("accessory", a);
    set("tail", 0);
  }
  refresh_pet();
}

// The wardrobe categories a rent dresses, in order, with the look key each sets.
const std::vector<std::pair<std::string, std::string>>& rent_categories() {
  // Category names and look keys differ: an item from "hats" is worn under "hat", one from "skins"
  // under "color".
  static const std::vector<std::pair<std::string, std::string>> list = {
      {"clothes", "clothes"}, {"hats", "hat"}, {"accesories", "accessory"}, {"skins", "color"}, {"eyes", "eyes_color"}};
  return list;
}

// Picks an item number the pet could rent, sorting candidates by whether the player's level still
// locks them. Nullopt means the category is missing or nothing in it qualifies.
std::optional<int> choose_rentable(const std::string& category) {
  const Json& w = wardrobe();
  if (!w.is_object() || !w.contains(category) || !w[category].is_array()) {
    debug("No array for " + category);
    return std::nullopt;
  }
  const int level = lib_stats::level(true);
  const Json& packs = settings::params("item_packs");
  std::vector<int> locked, unlocked;
  const Json& list = w[category];
  for (std::size_t i = 0; i < list.size(); ++i) {
    const int id = static_cast<int>(i + 1);
    const Json& d = list[i];
    if (!d.is_object()) continue;
    if (lib_stats::is_item_owned("wardrobe", category, id) || lib_stats::is_item_rented("wardrobe", category, id))
      continue;
    // Only an explicit price of 0 rules an item out; one without a price stays a candidate.
    if (d.contains("price") && record::number(d, "price", 0) == 0) continue;
    // An item of a seasonal pack counts only while that pack is switched on.
    if (d.contains("pack") && d["pack"].is_string() && !record::truthy(packs, d["pack"].get<std::string>())) continue;
    (level < record::number(d, "locked", 0) ? locked : unlocked).push_back(id);
  }
  // With ten or more locked items the choice is made among those alone, so items the player cannot
  // buy yet are favoured.
  if (locked.size() >= 10) return locked[random_int(1, static_cast<int>(locked.size())) - 1];
  const std::size_t all = locked.size() + unlocked.size();
  if (all == 0) return std::nullopt;
  const int r = random_int(1, static_cast<int>(all));
  // One roll covers both lists, locked first. With 3 locked and 5 unlocked, a roll of 2 takes
  // locked[1] and a roll of 6 takes unlocked[2].
  return r <= static_cast<int>(locked.size()) ? locked[r - 1] : unlocked[r - 1 - locked.size()];
}

void rent_items() {
  auto& st = lib_stats::store();
  // Makes the table an object before it is indexed by category.
  if (!st.rentable_items.is_object()) st.rentable_items = Json::object();
  if (record::truthy(session(), "show_video"))
    for (const auto& [category, key] : rent_categories()) {
      // A choice already waiting is kept; only empty categories are filled, and only when the
      // session's "show_video" is truthy.
      if (st.rentable_items.contains(category) && !st.rentable_items[category].is_null()) continue;
      if (auto id = choose_rentable(category)) {
        st.rentable_items[category] = *id;
        debug("Set new rentable item " + category + " to " + std::to_string(*id));
      }
    }
  for (const auto& [category, key] : rent_categories()) {
    // This second pass rents whatever choices exist, including those made before this call.
    if (!st.rentable_items.contains(category) || !st.rentable_items[category].is_number()) continue;
    const int id = st.rentable_items[category].get<int>();
    lib_stats::save_rented_item("wardrobe", category, id);
    // A tail chosen from the accessories is worn under "tail" instead of the category's usual key.
    lib_stats::set_character_data(category == "accesories" && is_tail(id) ? "tail" : key, id);
  }
}

void end_rented_items() {
  auto& st = lib_stats::store();
  if (!st.rented_items.is_object()) return;
  // The duration is set in hours and used in seconds: 12 gives 43200.
  const double d = constants::number("clothes_rent_duration", 12) * 3600;
  double t = static_cast<double>(globals().now_seconds()) - d;
  for (auto& [kind, categories] : st.rented_items.items()) {
    if (!categories.is_object()) continue;
    for (auto& [category, items] : categories.items()) {
      if (!items.is_object()) continue;
      for (auto& [index, rent] : items.items()) {
        if (!rent.is_object() || !rent.contains("start_time") || !rent.contains("end_time")) continue;
        // Rents are moved to end shortly, one after another: the first ends 2 s from now, the
        // second 4 s, and so on. Start and end stay a full duration apart, so each record still
        // looks like an ordinary rent.
        t += 2;
        rent["start_time"] = static_cast<std::int64_t>(t);
        rent["end_time"] = static_cast<std::int64_t>(t + d);
      }
    }
  }
  // Called once all the times are rewritten, and the same table is then saved so the new ends
  // survive a restart.
  lib_stats::set_rented_event();
  utils::saveTable(st.rented_items, "lib_stats_rented.json");
}

// --- dialogs -----------------------------------------------------------------------------

void welcome_dialog() {
  // The hook in globals is used when it is set, otherwise the languages module is asked.
  const int index = globals().utils.get_device_language ? globals().utils.get_device_language()
                                                          : languages::get_device_language();
  session()["language_index"] = index;
  // The texts are loaded before the dialog is shown. Without a HUD the language still changes but
  // no dialog appears.
  globals().curr_lang = languages::load_texts_for(index);
  if (auto& hud = home_lib_interface::module().main_interface) hud->show_startup_dialog(true);
}

void rate_dialog() {
  auto& hud = home_lib_interface::module().main_interface;
  if (!hud) return;
  hud->show_rate_dialog(true, [](const Json& answer) {
    // Mended: the store page opens through the game's one way out, behind the parents' gate, as every other way out.
    if (answer == 1) home_lib_interface::leave_app(settings::text("ReviewURL"));
  });
}

// --- food ---------------------------------------------------------------------------------

// Far below any stock: the store keeps quantities at 0 or more. The store
// counts in int, so the delta is held to that range rather than wrapped.
constexpr std::int64_t kEmptyDelta = -9999999999;
// With a 32-bit int the wanted delta is out of range and becomes -2147483648.
constexpr int kEmpty = static_cast<int>(std::max<std::int64_t>(kEmptyDelta, std::numeric_limits<int>::min()));

// Stock is emptied first and refilled after, so giving food sets a quantity of 10 instead of
// adding to what was there. Foods of type "vending" are emptied but not refilled.
void set_food(bool give) {
  const Json& foods = state_defs::table("items_def_food");
  const std::size_t n = foods.is_array() ? foods.size() : 0;
  for (std::size_t i = 1; i <= n; ++i) {
    const int id = static_cast<int>(i);
    lib_stats::inc_food_qty(id, kEmpty);
    if (give && !(foods[i - 1].is_object() && foods[i - 1].value("type", "") == "vending")) lib_stats::inc_food_qty(id, 10);
  }
}

// --- rooms ---------------------------------------------------------------------------------

void dirty_rooms() {
  // A last visit at time 0 makes each room look unvisited for as long as possible.
  for (const char* room : {"bathroom", "kitchen", "livingroom", "bedroom", "art_room"})
    lib_stats::set_game_data(std::string("last_visit_") + room, 0);
}

void add_trash() {
  // Does nothing outside a room scene or before its room exists.
  auto* rs = dynamic_cast<home_rooms::RoomScene*>(scene::current());
  if (rs && rs->room) rs->room->add_trash();
}

}  // namespace

// Applies the given fields to the pet on screen and redraws its look. It stores nothing, so
// callers change lib_stats first. Without a scene that has a game handle and a "cat" item it
// returns early, and no event is sent.
void refresh_pet(const Json& fields) {
  auto* h = dynamic_cast<launch_links::HasGameHandle*>(scene::current());
  auto* game = h ? h->get_game_handle() : nullptr;
  auto pet = game ? std::dynamic_pointer_cast<lib_character::Character>(game->item("cat")) : nullptr;
  if (!pet) return;
  // Fields left out keep the pet's present values; a null "sick_index" is passed on as null, which
  // is how healing clears it.
  if (fields.contains("is_dirty")) pet->is_dirty = record::truthy(&fields["is_dirty"]);
  if (fields.contains("sick_index")) pet->sick_index = fields["sick_index"];
  pet->refresh_skin_data();
  platform::input::bus().dispatch("stats_update", {{"action", "open_fridge"}});
}

// Looks up a menu entry's action by name. An unknown name gives an empty function, so the caller
// has to test it before the call.
Action cheat_action(const std::string& name) {
  static const std::map<std::string, Action> actions = {
      {"toggle_xmas", [](MenuButton& b) { seasonal_switch("christmas", b); }},
      {"toggle_halloween", [](MenuButton& b) { seasonal_switch("halloween", b); }},
      {"toggle_birthday", [](MenuButton& b) { seasonal_switch("birthday", b); }},
      {"toggle_wof",
       [](MenuButton& b) {
         const bool hide = !settings::flag("debug_hide_wof");
         settings::set("debug_hide_wof", hide);
         b.set_label(std::string("Wheel of fortune: ") + (hide ? "hidden" : "shown"));
         restart_scene();
       }},
      {"snow_spots_edit",
       [](MenuButton& b) {
         // An unset variable differs from true, so the first press switches editing on.
         const bool on = scene::variable("snow_spots_edit") != true;
         scene::set_variable("snow_spots_edit", on);
         b.set_label(std::string("Snow spots edit: ") + (on ? "on" : "off"));
         home_zorarerar::toggle_snow_spots_edit(on);
         show(false);
       }},
      {"scene_hairdresser",
       [](MenuButton&) {
         if (scene::current_name() != "scene_hairdresser") scene::goto_scene("scene_hairdresser");
       }},
      {"clothes", [](MenuButton&) { random_look(); }},
      {"unlock_clothes",
       [](MenuButton&) {
         // Covers every category that is an array, with item numbers from 1, without regard to
         // price, level or pack.
         const Json& w = wardrobe();
         if (!w.is_object()) return;
         for (const auto& [category, list] : w.items())
           if (list.is_array())
             for (std::size_t i = 1; i <= list.size(); ++i)
               lib_stats::save_owned_item("wardrobe", category, static_cast<int>(i));
       }},
      {"welcome_dialog", [](MenuButton&) { welcome_dialog(); }},
      {"rent_items", [](MenuButton&) { rent_items(); }},
      {"end_rented_items", [](MenuButton&) { end_rented_items(); }},
      {"daily_reward_dialog",
       [](MenuButton&) {
         if (auto& hud = home_lib_interface::module().main_interface) hud->show_daily_reward_dialog(true);
       }},
      {"rate_dialog", [](MenuButton&) { rate_dialog(); }},
      {"dirty_rooms", [](MenuButton&) { dirty_rooms(); }},
      {"add_trash", [](MenuButton&) { add_trash(); }},
      {"xp_inc", [](MenuButton&) { lib_stats::inc_stats_data("progress", 100, true); }},
      {"money_inc", [](MenuButton&) { lib_stats::inc_stats_data("coins", 1000); }},
      {"money_dec", [](MenuButton&) { lib_stats::set_stats_data("coins", 0); }},
      {"diamonds_inc", [](MenuButton&) { lib_stats::inc_stats_data("diamonds", 100); }},
      {"diamonds_dec", [](MenuButton&) { lib_stats::set_stats_data("diamonds", 0); }},
      {"food_inc", [](MenuButton&) { set_food(true); }},
      {"food_dec", [](MenuButton&) { set_food(false); }},
      {"heal",
       [](MenuButton&) {
         // The saved state is cleared first and then the live pet, which holds its own copies of
         // both fields.
         lib_stats::set_game_data("sick", nullptr);
         lib_stats::set_character_dirty(false);
         refresh_pet({{"is_dirty", false}, {"sick_index", nullptr}});
       }},
      {"wc",
       [](MenuButton&) {
         // Works as a toggle: a pressing need is set to 0, otherwise it is set to 100.
         lib_stats::set_stats_data("wc", lib_stats::wc_priority() ? 0 : 100);
         refresh_pet();
       }},
      {"set_dirty",
       [](MenuButton&) {
         lib_stats::set_character_dirty(true);
         refresh_pet({{"is_dirty", true}});
       }},
      {"tired", [](MenuButton&) { lib_stats::set_stats_data("sleep", lib_stats::sleep_priority() ? 100 : 0); }},
      {"phone_call",
       [](MenuButton&) {
         const int id = random_int(50, 67);
         platform::input::bus().dispatch(
             "stats_update",
             {{"action", "phone_call"}, {"animation", {{"anim_name", "random"}, {"id", id}, {"to_setup", true}}}});
       }},
      {"items_everywhere",
       [](MenuButton& b) {
         // The label names the next press: once the setting is on it offers to unhide.
         const bool on = !settings::flag("always_find_hidden_item");
         settings::set("always_find_hidden_item", on);
         b.set_label(on ? "Unhide items" : "Hide items");
       }},
  };
  auto it = actions.find(name);
  return it == actions.end() ? Action{} : it->second;
}

}  // namespace cf_debug_lib
