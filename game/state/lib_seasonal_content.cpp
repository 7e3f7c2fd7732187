/*
 * Keeps one seasonal item pack active and dresses rooms, character and food stock with it once. A
 * raised flag waits until a scene change outside the tutorial, which runs the check. The check
 * picks the first enabled pack in the remote order and compares it with the stored active one. On
 * a change it takes the old pack's furniture out and applies the new one unless its marker is set.
 * Markers live in the saved stats, so they last across runs.
 */
#include "game/state/lib_seasonal_content.hpp"

#include <map>
#include <string>
#include <vector>

#include "game/core/globals.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_defs.hpp"
#include "game/state/state_env.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene.hpp"

namespace lib_seasonal_content {

namespace {

struct Seasonal {
  bool pending = false;
  std::uint64_t observer = 0;
  std::function<Json(const std::string&)> furniture;
  int unique = 0;
};
Seasonal& se() {
  static Seasonal s;
  return s;
}

void debug(const std::string& m) { platform::log::debug("LIB_SEASONAL_CONTENT", m); }

// Gives a shared null value when the settings lack the pack, so callers must test for an object
// before reading fields.
const Json& pack_params(const std::string& pack) {
  static const Json none;
  const Json* p = state_env::setting("item_packs_params");
  if (!p || !p->is_object() || !p->contains(pack)) return none;
  return (*p)[pack];
}

std::string marker_field(const std::string& pack) {
  const Json& p = pack_params(pack);
  if (p.is_object() && p.contains("autoenabled_field") && p["autoenabled_field"].is_string() &&
      !p["autoenabled_field"].get<std::string>().empty())
    return p["autoenabled_field"].get<std::string>();
  return pack;
}

// Every pack the settings name.
std::vector<std::string> known_packs() {
  // A pack in both lists appears twice; that does no harm in markers(), as the first pass has
  // already erased the old stat.
  std::vector<std::string> out;
  if (const Json* packs = state_env::setting("item_packs"); packs && packs->is_object())
    for (auto& [name, _] : packs->items()) out.push_back(name);
  if (const Json* order = state_env::setting("remote_item_packs"); order && order->is_array())
    for (auto& p : *order)
      if (p.is_string()) out.push_back(p.get<std::string>());
  return out;
}

// Returns a reference into the live store, so writing through it changes the saved stats. Reading
// has effects too: missing tables are created and old markers moved. For example, a stat "winter":
// true becomes pack_markers {"winter": true}, while false is just erased, because an absent marker
// means the same.
Json& markers() {
  Json& stats = lib_stats::store().data["stats"];
  if (!stats.is_object()) stats = Json::object();
  if (!stats["pack_markers"].is_object()) stats["pack_markers"] = Json::object();
  // Saves that kept a marker as a stat of its own (a true or false value under
  // the marker's name) have it moved into the markers' table.
  for (const auto& pack : known_packs()) {
    std::string field = marker_field(pack);
    if (field == "pack_markers") continue;
    auto it = stats.find(field);
    // Only a boolean is taken for an old marker, so another kind of stat that shares a pack's name
    // stays untouched.
    if (it == stats.end() || !it->is_boolean()) continue;
    if (*it == true) stats["pack_markers"][field] = true;
    stats.erase(field);
  }
  return stats["pack_markers"];
}

// The character key each wardrobe category dresses.
const std::map<std::string, std::string>& wardrobe_keys() {
  static const std::map<std::string, std::string> m = {
      {"clothes", "clothes"},     {"hats", "hat"},           {"accesories", "accessory"}, {"bottom", "bottom"},
      {"shoes", "shoes"},         {"glasses", "glasses"},    {"earrings", "earrings"},    {"necklaces", "necklace"},
      {"hair", "hair"},           {"hair_bands", "hair_bands"}, {"hair_clips", "hair_clips"},
      {"hair_elastics", "hair_elastics"}, {"eyelashes", "eyelashes"}, {"blush", "blush"}, {"sets", "skin_set"}};
  return m;
}

// Needs exactly true in the settings; 1 or "true" leaves the pack off. The player's own switch in
// the session overrides it.
bool pack_on(const std::string& pack) {
  const Json* packs = state_env::setting("item_packs");
  if (!packs || !packs->is_object() || !packs->contains(pack) || (*packs)[pack] != true) return false;
  const Json& ses = state_env::session();
  return !(ses.contains(pack + "_disabled_by_user") && ses[pack + "_disabled_by_user"] == true);
}

}  // namespace

void init() {
  Seasonal& s = se();
  // The observer's id doubles as the sign that set-up is done, so a second call does not register
  // twice.
  if (s.observer) return;
  auto& flag = globals().services.set_check_flag;
  if (!flag) flag = [] { set_check_flag(); };
  s.observer = platform::scene::add_observer([](const std::string& op, const std::string&, const Json&) {
    // During the tutorial the flag stays raised, so the check happens at the first goto or load
    // after it.
    if ((op == "goto" || op == "load") && se().pending && !lib_stats::store().tutorial_mode) check();
  });
}

void set_check_flag() { se().pending = true; }
bool check_pending() { return se().pending; }

bool marker_set(const std::string& field) {
  const Json& m = markers();
  return m.contains(field) && m[field] == true;
}

// Clearing the marker of the pack that is active now does not reapply it, since check() returns
// early while the choice is unchanged.
void clear_marker(const std::string& field) { markers().erase(field); }

void set_furniture_source(std::function<Json(const std::string&)> source) { se().furniture = std::move(source); }

// Puts a slot back to 1 only while it still holds this pack's item. If the pack placed 7 and the
// player has since chosen 3, the 3 stays.
void reset_pack(const std::string& pack) {
  if (pack.empty() || !se().furniture) return;
  Json items = se().furniture(pack);
  if (!items.is_array()) return;
  for (auto& it : items) {
    if (!it.is_object() || !it["room"].is_string() || !it["slot"].is_string()) continue;
    Json cur = lib_stats::get_room_data(it["room"].get<std::string>(), it["slot"].get<std::string>());
    if (!cur.is_null() && cur == it["id"]) lib_stats::set_room_data(it["room"].get<std::string>(), it["slot"].get<std::string>(), 1);
  }
}

// Overwrites each slot without remembering what was there, which is why reset_pack() can only fall
// back to 1.
void set_pack(const std::string& pack) {
  if (pack.empty() || !se().furniture) return;
  Json items = se().furniture(pack);
  if (!items.is_array()) return;
  for (auto& it : items)
    if (it.is_object() && it["room"].is_string() && it["slot"].is_string())
      lib_stats::set_room_data(it["room"].get<std::string>(), it["slot"].get<std::string>(), it["id"]);
}

void apply_pack(const std::string& pack) {
  set_pack(pack);
  const Json& wardrobe = state_defs::table("items_def_wardrobe");
  for (auto& [cat, key] : wardrobe_keys()) {
    if (!wardrobe.contains(cat) || !wardrobe[cat].is_array()) continue;
    const Json& list = wardrobe[cat];
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (!list[i].is_object() || list[i].value("pack", "") != pack) continue;
      // Saved item numbers count from 1 and the list from 0, so an entry at index 2 is stored as
      // 3. Only the first match in a category is given and worn, as each category dresses a single
      // key.
      lib_stats::save_owned_item("wardrobe", cat, static_cast<int>(i + 1));
      lib_stats::set_character_data(key, static_cast<int>(i + 1));
      break;
    }
  }
  const Json& foods = state_defs::table("items_def_food");
  // Every food of the pack gains one, so applying a pack twice would give the food twice; the
  // marker in check() prevents that.
  if (foods.is_array())
    for (std::size_t i = 0; i < foods.size(); ++i)
      if (foods[i].is_object() && foods[i].value("pack", "") == pack) lib_stats::inc_food_qty(static_cast<int>(i + 1), 1);
}

std::string check() {
  // Lowered before the work, so a request raised while the check runs is kept for the next scene
  // change.
  se().pending = false;
  std::string chosen;
  const Json* order = state_env::setting("remote_item_packs");
  if (order && order->is_array())
    for (auto& p : *order)
      if (p.is_string() && pack_on(p.get<std::string>())) {
        chosen = p.get<std::string>();
        break;
      }
  Json active = lib_stats::get_stats_data("active_pack", true);
  std::string old = active.is_string() ? active.get<std::string>() : "";
  // Also covers no pack before and none now, as a stored null reads as an empty string.
  if (chosen == old) return chosen;
  // The old pack must go first: after the new one is applied, an item both packs share would be
  // reset to 1.
  if (!old.empty()) reset_pack(old);
  lib_stats::set_stats_data("active_pack", chosen.empty() ? Json() : Json(chosen), true);
  if (!chosen.empty()) {
    std::string field = marker_field(chosen);
    bool rerun = state_env::setting_flag("debug") && state_env::setting_flag("is_development_machine") &&
                 state_env::setting_flag("debug_seasonal_content");
    // With all three debug settings on, the time and a counter make a marker name not used before,
    // such as "winter_1000_1", so the pack is applied at each switch to it. The counter separates
    // two checks made at the same time.
    if (rerun) field += "_" + std::to_string(state_env::now()) + "_" + std::to_string(++se().unique);
    if (!marker_set(field)) {
      apply_pack(chosen);
      markers()[field] = true;
      debug("INFO: pack " + chosen + " applied");
    }
  }
  return chosen;
}

void reset_for_tests() {
  // Must come before the state is replaced, or the observer's id would be lost and a later init()
  // would add a second one.
  if (se().observer) platform::scene::remove_observer(se().observer);
  se() = Seasonal{};
}

}  // namespace lib_seasonal_content
