// The clothes shop's rules on the definitions and the saved look: the
// category tables, the ordered list, the video offers, badges, discounts,
// sets and the follow-up changes of a look.
#include <algorithm>
#include <cmath>
#include <set>

#include "game/core/globals.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/ui/interface_style.hpp"
#include "game/shops/shop_wardrobe.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_defs.hpp"
#include "game/state/state_env.hpp"
#include "platform/log/log.hpp"

namespace shops {

namespace hli = home_lib_interface;

namespace {

void items_debug(const std::string& line) { platform::log::debug("SHOP_WARDROBE", line); }

const Json& wardrobe_table() { return state_defs::table("items_def_wardrobe"); }

// Null tells callers that the category has no list at all, which they handle differently from a
// list that is merely empty. The pointer leads into the shared definitions table.
const Json* category_list(const std::string& category) {
  const Json& w = wardrobe_table();
  if (!w.is_object() || !w.contains(category) || !w[category].is_array()) return nullptr;
  return &w[category];
}

// Strict on type: a number 1 or the text "true" counts as off, as does a missing key.
bool flag_of(const Json& e, const char* key) {
  return e.is_object() && e.contains(key) && e[key].is_boolean() && e[key].get<bool>();
}

// Infinite and NaN values count as no number. A NaN let through to the sort comparisons would
// break the ordering that std::stable_sort relies on.
std::optional<double> number_of(const Json& v) {
  if (v.is_number() && std::isfinite(v.get<double>())) return v.get<double>();
  return std::nullopt;
}

// A key without a whole number reads as 0, the id that stands for nothing worn.
int stat_int(const char* key) {
  const std::optional<int> v = whole_of(lib_stats::get_character_data(key, true));
  return v.value_or(0);
}

void set_stat(const std::string& key, int value) { lib_stats::set_character_data(key, value); }

// Whether a set holds a part of `key` (the key is there with an id).
const Json& set_parts(const Json& set) {
  // Static because a reference is returned; a local empty object would be gone by the time the
  // caller reads it.
  static const Json none = Json::object();
  return set.is_object() && set.contains("skins") && set["skins"].is_object() ? set["skins"] : none;
}

// An entry without a usable sort_index gets 1e9, which places it behind ordinarily numbered ones.
double sort_of(const Json& e) { return number_of(e.value("sort_index", Json())).value_or(1e9); }

}  // namespace

// --- tables ------------------------------------------------------------------------------------

const std::vector<WardrobeCategory>& wardrobe_categories() {
  static const std::vector<WardrobeCategory> c = {
      {"sets", "clothes_14_on.png", "clothes_14_off.png"},
      {"clothes", "ui_wr_clothes_on.png", "ui_wr_clothes_off.png"},
      {"hats", "ui_wr_hats_on.png", "ui_wr_hats_off.png"},
      {"accesories", "ui_wr_accesories_on.png", "ui_wr_accesories_off.png"},
      {"skins", "ui_wr_skins_on.png", "ui_wr_skins_off.png"},
      {"eyes", "ui_wr_eyes_on.png", "ui_wr_eyes_off.png"},
      {"bottom", "clothes_15_on.png", "clothes_15_off.png"},
      {"shoes", "clothes_8_on.png", "clothes_8_off.png"},
      {"glasses", "clothes_9_on.png", "clothes_9_off.png"},
      {"earrings", "clothes_10_on.png", "clothes_10_off.png"},
      {"necklaces", "clothes_11_on.png", "clothes_11_off.png"},
  };
  return c;
}

bool is_wardrobe_category(const std::string& name) {
  for (const auto& c : wardrobe_categories())
    if (name == c.name) return true;
  return false;
}

// Translates the shop's plural names to the saved look's keys, for example "hats" to "hat" and
// "skins" to "color". The tail flag matters just for "accesories"; a name outside the table comes
// back unchanged.
std::string category_stat_key(const std::string& category, bool tail) {
  static const std::map<std::string, std::string> keys = {
      {"skins", "color"},     {"eyes", "eyes_color"}, {"clothes", "clothes"},   {"hats", "hat"},
      {"accesories", "accessory"}, {"bottom", "bottom"}, {"shoes", "shoes"},    {"glasses", "glasses"},
      {"earrings", "earrings"}, {"necklaces", "necklace"}, {"sets", "skin_set"}};
  if (category == "accesories" && tail) return "tail";
  auto it = keys.find(category);
  return it == keys.end() ? category : it->second;
}

// The order matters to apply_skin_set: "hair" has to stand before the clips, bands and elastics.
// Writing hair 0 zeroes those three through clear_dependent_data, so if hair came later it would
// wipe parts the set had just put on. "tail" has its own saved key but is owned under
// "accesories".
const std::vector<SetKey>& set_stat_keys() {
  static const std::vector<SetKey> k = {
      {"clothes", "clothes", "clothes"},       {"hats", "hat", "hats"},
      {"accesories", "accessory", "accesories"}, {"tail", "tail", "accesories"},
      {"bottom", "bottom", "bottom"},          {"shoes", "shoes", "shoes"},
      {"glasses", "glasses", "glasses"},       {"earrings", "earrings", "earrings"},
      {"necklaces", "necklace", "necklaces"},  {"hair", "hair", "hair"},
      {"hair_clips", "hair_clips", "hair_clips"}, {"hair_bands", "hair_bands", "hair_bands"},
      {"hair_elastics", "hair_elastics", "hair_elastics"}, {"hair_color", "hair_color_id", "hair_color"},
  };
  return k;
}

const SetKey* set_key(const std::string& key) {
  for (const auto& k : set_stat_keys())
    if (key == k.key) return &k;
  return nullptr;
}

const PreviewDef& preview_def(const std::string& kind) {
  // Built once on first use and then constant, so the references handed out stay valid.
  static const std::map<std::string, PreviewDef> defs = [] {
    std::map<std::string, PreviewDef> m;
    m["sets"] = {{"wardrobe_cat+tail"}, 0, 60, 0, 0, "wardrobe_default", ""};
    for (const char* k : {"clothes", "accesories", "bottom", "shoes", "necklaces"})
      m[k] = {{"wardrobe_cat_no_tail"}, 0, 60, 0, 0, "wardrobe_default", ""};
    m["hats"] = {{"wardrobe_head"}, 0, 100, 0, -27, "wardrobe_default", ""};
    for (const char* k : {"glasses", "earrings"}) m[k] = {{"wardrobe_head"}, 0, 100, 0, 0, "wardrobe_default", ""};
    m["eyes"] = {{"wardrobe_head"}, 0, 100, 0, 0, "wardrobe_default", "wardrobe_"};
    m["tail"] = {{"wardrobe_tail"}, 80, 60, -54, 0, "wardrobe_default", ""};
    m["skins"] = {{"eyebg_mouth", "pink_power"}, 0, 60, 0, 0, "wardrobe_fur", ""};
    return m;
  }();
  auto it = defs.find(kind);
  // A kind without its own row, such as the hair categories, is shown with the clothes row.
  return it == defs.end() ? defs.at("clothes") : it->second;
}

// --- definitions ---------------------------------------------------------------------------------

int wardrobe_id(const Json& e, int position) {
  // A def_id that is not a whole number is ignored and the place in the list is used, so an entry
  // without a def_id changes its id when the list is reordered.
  if (e.is_object() && e.contains("def_id"))
    if (auto id = whole_of(e["def_id"])) return *id;
  return position;
}

// Searches from the front, so the first entry wins if two share an id. Places count from 1, so id
// 0 finds nothing unless a def_id says 0. The result points into the definitions and must not
// outlive them.
const Json* wardrobe_item(const std::string& category, int id) {
  const Json* list = category_list(category);
  if (!list) return nullptr;
  for (std::size_t i = 0; i < list->size(); ++i)
    if ((*list)[i].is_object() && wardrobe_id((*list)[i], static_cast<int>(i) + 1) == id) return &(*list)[i];
  return nullptr;
}

bool pack_switched_on(const Json& name) {
  if (!name.is_string()) return false;
  const Json& packs = settings::params("item_packs");
  // Compared with true and not just tested, so a pack that is missing or holds some other type
  // counts as off.
  return packs.value(name.get<std::string>(), Json(false)) == true;
}

int def_int(const Json& e, const char* key, int otherwise) {
  if (!e.is_object() || !e.contains(key)) return otherwise;
  // A fractional number is cut towards zero, so 4.9 gives 4; other types get a second chance
  // through whole_of before the fallback applies.
  if (auto n = number_of(e[key])) return static_cast<int>(*n);
  return whole_of(e[key]).value_or(otherwise);
}

double factored_price(const Json& e) {
  const Json p = e.is_object() && e.contains("price") ? e["price"] : Json(0);
  const std::optional<double> n = number_of(p);
  // Zero is also what badge_of takes as free, so an item with a negative or unreadable price gets
  // no lock, video or sale badge.
  if (!n || *n < 0) return 0;
  return hli::calculate_item_price("clothes", *n);
}

bool is_tail_item(const Json& e) { return flag_of(e, "tail"); }

// With skin "hat_3" and linked id 2 the result is "hat_3_2"; with linked id 0 it stays "hat_3". An
// item without a skin text gets a name built from the category and its def_id.
std::string get_merged_skin_name(const Json& item, const Json& linked_id, const std::string& category) {
  std::string skin = item.is_object() && item.contains("skin") && item["skin"].is_string()
                         ? item["skin"].get<std::string>()
                         : category + "_" + std::to_string(def_int(item, "def_id"));
  const int linked = whole_of(linked_id).value_or(0);
  return linked > 0 ? skin + "_" + std::to_string(linked) : skin;
}

// Splits the sets into two groups, sorts each by its old index and numbers them through from 1.
// With pack sets at 7 and 2 and a plain set at 1, the new order is old 2, old 7, old 1, numbered
// 1, 2, 3.
Json sort_sets(const Json& list) {
  std::vector<Json> first, second;
  for (const Json& e : list) {
    // Naming a pack is enough here, whether or not the pack is switched on; get_wardrobe_items
    // drops the switched-off ones later. A season does need its switch on.
    const bool early = (e.is_object() && e.contains("pack") && !e["pack"].is_null()) ||
                       (e.is_object() && pack_switched_on(e.value("season", Json())));
    (early ? first : second).push_back(e);
  }
  auto by_sort = [](const Json& a, const Json& b) { return sort_of(a) < sort_of(b); };
  std::stable_sort(first.begin(), first.end(), by_sort);
  std::stable_sort(second.begin(), second.end(), by_sort);
  Json out = Json::array();
  int n = 0;
  for (auto* group : {&first, &second})
    for (Json& e : *group) {
      // The counter runs on across both groups, so a later sort by sort_index keeps the early
      // group in front.
      e["sort_index"] = ++n;
      out.push_back(std::move(e));
    }
  return out;
}

// Works in stages on copies: collect, apply set or season order, move rented items forward, flag
// the video offer, sort, then filter by pack. Later stages overwrite the sort_index of earlier
// ones, so their order is part of the result.
Json get_wardrobe_items(const std::string& category) {
  const Json* defs = category_list(category);
  if (!defs) {
    items_debug("WARNING: No array for " + category + "; the carousel stays empty");
    return Json::array();
  }
  Json items = Json::array();
  for (std::size_t i = 0; i < defs->size(); ++i) {
    const Json& d = (*defs)[i];
    if (!d.is_object()) {
      items_debug("WARNING: " + category + " item " + std::to_string(i + 1) + " is no table; left out");
      continue;
    }
    // Kept: items_def_wardrobe.json marks with a level below 0 the costumes the spa dresses the pet in, which no shop sells.
    if (def_int(d, "locked") < 0) continue;
    Json e = d;
    // The id is fixed before sorting, because the place in the list, its fallback source, is lost
    // afterwards.
    e["array_index"] = wardrobe_id(d, static_cast<int>(i) + 1);
    if (!number_of(e.value("sort_index", Json()))) {
      items_debug("WARNING: " + category + " item " + e["array_index"].dump() + " has no sort_index; it goes last");
      // Adding the place keeps entries without an index in definition order among themselves.
      e["sort_index"] = 1e9 + static_cast<double>(i);
    }
    items.push_back(std::move(e));
  }
  if (category == "sets") {
    items = sort_sets(items);
  } else {
    // Seasonal indexes are applied before the rental step, so a rented seasonal item still takes
    // its rental position.
    for (Json& e : items)
      if (e.contains("season") && e.contains("season_sort_index") && pack_switched_on(e["season"]))
        if (auto s = number_of(e["season_sort_index"])) e["sort_index"] = *s;
  }
  const double now = static_cast<double>(state_env::now());
  for (Json& e : items) {
    const std::int64_t end = lib_stats::rented_item_end_time("wardrobe", category, e["array_index"]);
    // A running rental gives a negative index, which sorts before the usual positive ones, the
    // longest remaining time first. At time 1000, an end at 1600 gives -600 and comes ahead of an
    // end at 1300 with -300.
    if (end > 0) e["sort_index"] = now - static_cast<double>(end);
  }
  if (session_videos()) {
    // Fills in missing offers before the lookup below, so the flag can be set on the first opening
    // after drop_rentable_items. badge_of later reads the flag to draw the video icon.
    set_rentable_items();
    if (auto offer = rentable_item(category))
      for (Json& e : items)
        if (e["array_index"] == *offer) e["rentable"] = true;
  }
  std::vector<Json> rows(items.begin(), items.end());
  // The stable sort leaves entries with equal indexes in list order.
  std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) { return sort_of(a) < sort_of(b); });
  Json out = Json::array();
  for (Json& e : rows) {
    // An owned item stays visible after its pack is switched off, so the player can still wear it.
    if (e.contains("pack") && !e["pack"].is_null() && !pack_switched_on(e["pack"]) &&
        !lib_stats::is_item_owned("wardrobe", category, e["array_index"]))
      continue;
    out.push_back(std::move(e));
  }
  return out;
}

// --- video offers ------------------------------------------------------------------------------------

std::optional<int> get_rentable_item(const std::string& category) {
  const Json* defs = category_list(category);
  if (!defs) {
    items_debug("No array for " + category);
    return std::nullopt;
  }
  const int level = lib_stats::level(true);
  std::optional<int> best;
  int best_locked = 0;
  double best_sort = 0;
  for (std::size_t i = 0; i < defs->size(); ++i) {
    const Json& d = (*defs)[i];
    if (!d.is_object()) continue;
    // Must be derived in the same way as array_index in get_wardrobe_items, since the offer is
    // matched to its list entry by this id.
    const int id = wardrobe_id(d, static_cast<int>(i) + 1);
    if (lib_stats::is_item_owned("wardrobe", category, id) || lib_stats::is_item_rented("wardrobe", category, id)) continue;
    const std::optional<double> price = number_of(d.value("price", Json()));
    // Mended: the shop sells an item without a price as free and draws it no video badge, so it is no offer.
    if (!price || *price == 0) continue;
    if (d.contains("pack") && !d["pack"].is_null() && !pack_switched_on(d["pack"])) continue;
    const int locked = def_int(d, "locked");
    // An item at exactly the player's level can already be bought for coins, so it is no
    // candidate.
    if (locked <= level) continue;
    const double sort = sort_of(d);
    // At level 5, with items locked at 9, 7 (sort 3) and 7 (sort 1), the last is chosen. The
    // strict comparisons let the earlier entry win a full tie. The sort value is the definition's
    // own, without the seasonal or rental changes of the shop list.
    if (!best || locked < best_locked || (locked == best_locked && sort < best_sort)) {
      best = id;
      best_locked = locked;
      best_sort = sort;
    }
  }
  return best;
}

std::optional<int> rentable_item(const std::string& category) {
  const Json& t = lib_stats::store().rentable_items;
  if (!t.is_object() || !t.contains(category)) return std::nullopt;
  return whole_of(t[category]);
}

void set_rentable_items(const std::optional<std::string>& category) {
  Json& t = lib_stats::store().rentable_items;
  // drop_rentable_items leaves null here, so the table is made anew before names are written to
  // it.
  if (!t.is_object()) t = Json::object();
  if (!session_videos()) return;
  const Json& rv = settings::params("rewarded_video_params");
  if (rv.value("rentable_clothes_disabled", Json(false)) == true) {
    items_debug("WARNING: rentable clothes rv force disabled via rewarded_video_params");
    return;
  }
  if (!hli::is_rewarded_video_level_enabled("shop_items_level", "clothes")) return;
  for (const auto& c : wardrobe_categories()) {
    const std::string name = c.name;
    // Existing offers are kept so they don't change while the shop is in use; just the named
    // category is chosen again. Without a name the comparison is true for each category, so
    // nothing already chosen is replaced.
    if (rentable_item(name) && category != name) continue;
    const std::optional<int> offer = get_rentable_item(name);
    t[name] = offer ? Json(*offer) : Json(nullptr);
  }
}

void drop_rentable_items() { lib_stats::store().rentable_items = nullptr; }

// --- prices and badges ---------------------------------------------------------------------------------

std::optional<Json> get_discount(const std::string& category, int id) {
  const Json* item = wardrobe_item(category, id);
  // Discounts apply to sets alone; for single pieces the settings are not looked at.
  if (!item || !flag_of(*item, "is_skin_set")) return std::nullopt;
  const Json& all = settings::params("wardrobe_discounts");
  if (!all.contains(category)) return std::nullopt;
  const Json& records = all[category];
  if (!records.is_array()) {
    items_debug("WARNING: wardrobe_discounts." + category + " is no list (" + records.dump() + "); no discount");
    return std::nullopt;
  }
  double d = 0;
  for (const Json& r : records) {
    if (!r.is_object() || !r.contains("ids") || !r["ids"].is_array()) continue;
    const bool holds = std::any_of(r["ids"].begin(), r["ids"].end(), [id](const Json& v) { return whole_of(v) == id; });
    if (!holds) continue;
    const Json v = r.value("discount", Json(0));
    // Remote settings may carry the percent as text ("25").
    if (auto n = record::number_or_numeric_text(&v); n && std::isfinite(*n)) d = *n;
    else items_debug("WARNING: the discount of " + category + " " + std::to_string(id) + " is no number (" + v.dump() + "); none");
    if (d < 0 || d > 100) {
      items_debug("WARNING: the discount of " + category + " " + std::to_string(id) + " (" + v.dump() + ") lies outside 0..100; " +
            (d < 0 ? "0" : "100") + " used");
      d = std::clamp(d, 0.0, 100.0);
    }
    // The first record that lists the id decides, even when its discount was unreadable and stays
    // 0.
    break;
  }
  if (d <= 0) return std::nullopt;
  const double p = factored_price(*item);
  // The price is rounded up to whole coins: 99 at 10 percent is 89.1 and costs 90. The tiny
  // subtraction keeps floating-point noise from lifting an exact 150 to 151.
  return Json{{"currency", "coins"}, {"full_price", p}, {"discount", d}, {"price", std::ceil(p * (1 - 0.01 * d) - 1e-9)}};
}

// The first match wins, in the order rented, video offer, locked, new, sale, then the pack's icon.
// Owned and free items skip straight to the pack check.
std::optional<Badge> badge_of(const Json& e, const std::string& category, int cat_level) {
  const Json id = e.value("array_index", Json(0));
  const std::string folder = hli::kFolder;
  const bool owned = lib_stats::is_item_owned("wardrobe", category, id);
  if (!owned && factored_price(e) != 0) {
    if (lib_stats::is_item_rented("wardrobe", category, id)) return Badge{std::string(hli::kVideosFolder) + "ui_clock.png"};
    if (flag_of(e, "rentable")) return Badge{std::string(hli::kVideosFolder) + "video_icon.png", 25, 20};
    const int locked = def_int(e, "locked");
    // At cat_level 5, an item locked at 6 shows the lock and one locked at 5 shows as new. A set
    // at 5 goes on to the sale check instead.
    if (locked > cat_level) return Badge{folder + "ui_icon_locked.png", 25, 25, true};
    if (locked == cat_level && category != "sets") return Badge{folder + "ui_icon_new.png"};
    if (get_discount(category, id.is_number() ? id.get<int>() : 0)) return Badge{folder + "discount/sale_sticker.png"};
  }
  const Json& pack_params = settings::params("item_packs_params");
  if (e.contains("pack") && e["pack"].is_string()) {
    const Json& p = pack_params.value(e["pack"].get<std::string>(), Json());
    // A pack's entry may be a plain true or an object with wardrobe_icon set to true; both give
    // the new badge.
    if (p == true || (p.is_object() && p.value("wardrobe_icon", Json(false)) == true)) return Badge{folder + "ui_icon_new.png"};
  }
  return std::nullopt;
}

// --- the look --------------------------------------------------------------------------------------------

void clear_dependent_data(const std::string& key, const Json& value) {
  const int id = whole_of(value).value_or(0);
  if (key == "hair") {
    // Without hair there is nothing for bands, clips or elastics to hold, so they come off too.
    if (id <= 0) {
      for (const char* k : {"hair_bands", "hair_clips", "hair_elastics"}) set_stat(k, 0);
      return;
    }
    const int elastic = stat_int("hair_elastics");
    if (elastic > 0) {
      const Json* e = wardrobe_item("hair_elastics", elastic);
      // An elastic whose definition is missing or lists no hair_ids fits no hair and is therefore
      // taken off.
      const Json ids = e && e->contains("hair_ids") && (*e)["hair_ids"].is_array() ? (*e)["hair_ids"] : Json::array();
      const bool fits = std::any_of(ids.begin(), ids.end(), [id](const Json& v) { return whole_of(v) == id; });
      if (!fits) set_stat("hair_elastics", 0);
    }
    set_stat("messy_hair", 0);
  } else if (key == "color") {
    lib_stats::set_character_data("hue_slider_value", 0);
  }
}

// Runs through the full key list, not just the set's own parts, so pieces worn before that the set
// doesn't name are set to 0. Mode "buy" also records the parts as owned; taking off happens just
// in mode "use" with on false.
bool apply_skin_set(const std::string& category, int id, const std::string& mode, bool on) {
  const Json* item = wardrobe_item(category, id);
  if (item && flag_of(*item, "is_skin_set")) {
    const Json& parts = set_parts(*item);
    const bool off = mode == "use" && !on;
    for (const auto& k : set_stat_keys()) {
      int value = parts.contains(k.key) ? whole_of(parts[k.key]).value_or(0) : 0;
      if (parts.contains(k.key) && !whole_of(parts[k.key]))
        items_debug("WARNING: set " + std::to_string(id) + " names no id for " + k.key + " (" + parts[k.key].dump() + ")");
      // Mended: a part missing from the definitions is left off, or the pet would wear a skin that does not exist.
      if (value != 0 && std::string(k.key) != "hair_color" && !wardrobe_item(k.def_name, value)) {
        items_debug("WARNING: set " + std::to_string(id) + " names a missing " + k.key + " " + std::to_string(value) +
              "; that part is left off");
        value = 0;
      }
      if (off) value = 0;
      // The parts are saved under their own categories, so after buying a set its pieces can be
      // worn singly.
      if (mode == "buy" && value != 0) lib_stats::save_owned_item("wardrobe", k.def_name, value);
      set_stat(k.stat_name, value);
      // Has to follow directly after the write, before the next key, so that the clean-up for hair
      // hits the old accessories and not the set's own.
      clear_dependent_data(k.stat_name, value);
    }
    if (off) {
      set_stat("skin_set", 0);
      set_stat("hair_applied_with_set", 0);
    } else {
      set_stat("skin_set", id);
      // Remembers that the hair came with the set, which is what lets remove_clothes take it off
      // again.
      if (parts.contains("hair")) set_stat("hair_applied_with_set", 1);
    }
    return true;
  }
  static const std::set<std::string> pieces = {"clothes", "hats",     "accesories", "bottom",
                                               "shoes",   "glasses",  "earrings",   "necklaces"};
  // Changing the fur or eye colour isn't in this list, so it leaves the worn set in place.
  if (pieces.count(category)) set_stat("skin_set", 0);
  return false;
}

void remove_clothes() {
  for (const char* k : {"clothes", "hat", "accessory", "tail", "glasses", "necklace", "bottom", "shoes", "earrings"})
    set_stat(k, 0);
  // Hair the player chose separately survives; hair that arrived with a set goes, together with
  // its accessories, colour and the eyelashes.
  if (stat_int("hair_applied_with_set") == 1) {
    for (const char* k : {"eyelashes", "hair", "hair_bands", "hair_clips", "hair_elastics", "hair_color_id"}) set_stat(k, 0);
    set_stat("hair_applied_with_set", 0);
  }
  set_stat("skin_set", 0);
}

bool clothes_worn() {
  for (const char* k : {"clothes", "hat", "accessory", "tail"}) {
    const Json v = lib_stats::get_character_data(k, true);
    if (v.is_null() || whole_of(v).value_or(1) != 0) return true;
  }
  return false;
}

// Starts from the base skins of the kind and appends item skins behind them. A null entry gives
// the bare base look.
PreviewLook preview_look(const Json* entry, const std::string& category) {
  const std::string kind = entry && is_tail_item(*entry) ? "tail" : category;
  const PreviewDef& row = preview_def(kind);
  PreviewLook look;
  look.skins = row.skins;
  look.pose = row.pose;
  look.offset_x = row.offset_x;
  look.offset_y = row.offset_y;
  look.lock_offset_x = row.lock_offset_x;
  look.lock_offset_y = row.lock_offset_y;
  if (!entry) return look;
  if (flag_of(*entry, "is_skin_set")) {
    const Json& parts = set_parts(*entry);
    for (auto& [key, value] : parts.items()) {
      const SetKey* k = set_key(key);
      // Keys in a set that aren't among the known set keys are skipped without a warning.
      if (!k) continue;
      if (key == "hair_color") {
        look.hair_color_id = value;
        continue;
      }
      const Json* part = wardrobe_item(k->def_name, whole_of(value).value_or(0));
      if (!part) {
        items_debug("WARNING: set " + entry->value("array_index", Json()).dump() + " names a missing " + key + " " + value.dump() +
              "; the preview leaves it out");
        continue;
      }
      // Relies on the base skin standing first in the list: a part that hides the tail swaps it
      // for the tailless one, whatever order the parts come in.
      if (flag_of(*part, "hide_tail") && !look.skins.empty() && look.skins[0] == "wardrobe_cat+tail")
        look.skins[0] = "wardrobe_cat_no_tail";
      if (part->contains("linked_skin") && (*part)["linked_skin"].is_string()) {
        const std::string linked = (*part)["linked_skin"].get<std::string>();
        // Inside a set the linked id comes from the set itself, so the preview doesn't depend on
        // what the pet wears now. The single-item branch below reads the saved look instead.
        look.skins.push_back(get_merged_skin_name(*part, parts.value(linked, Json(0)), key));
      } else if (part->contains("skin") && (*part)["skin"].is_string()) {
        look.skins.push_back((*part)["skin"].get<std::string>());
      }
    }
    return look;
  }
  if (entry->contains("skin") && (*entry)["skin"].is_string()) {
    std::string skin = (*entry)["skin"].get<std::string>();
    if (entry->contains("linked_skin") && (*entry)["linked_skin"].is_string()) {
      const std::string linked = (*entry)["linked_skin"].get<std::string>();
      // linked_skin holds a set key, which may differ from the saved key ("hats" against "hat");
      // an unknown one is used as it stands.
      const SetKey* k = set_key(linked);
      skin = get_merged_skin_name(*entry, lib_stats::get_character_data(k ? k->stat_name : linked.c_str(), true), kind);
    }
    // The prefix is empty except for eyes, where a skin "eyes_2" becomes "wardrobe_eyes_2".
    look.skins.push_back(row.skin_prefix + skin);
  }
  return look;
}

Json try_on_override(const Json& entry, const std::string& category) {
  Json o = Json::object();
  const int id = entry.value("array_index", 0);
  if (flag_of(entry, "is_skin_set")) {
    const Json& parts = set_parts(entry);
    // Keys the set lacks are written as 0, so a piece in the saved look is overridden during the
    // try-on. The names are set keys, not character-data keys.
    for (const auto& k : set_stat_keys()) o[k.key] = parts.contains(k.key) ? whole_of(parts[k.key]).value_or(0) : 0;
    return o;
  }
  o[is_tail_item(entry) ? "tail" : category] = id;
  // A single hat is tried on with hair and hair accessories set to 0; the saved look is not
  // touched here.
  if (category == "hats")
    for (const char* k : {"hair", "hair_bands", "hair_clips", "hair_elastics"}) o[k] = 0;
  return o;
}

// --- paging ---------------------------------------------------------------------------------------------------

int page_step(int current, int length, const std::string& direction) {
  if (length <= 0) return 1;
  const int d = direction == "left" ? -1 : 1;
  for (int i = 0; i < 3; ++i) {
    current += d;
    if (current < 1) current = length;
    if (current > length) current = 1;
  }
  return current;
}

// With 5 items and first position 4 the slots hold 4, 5, 1. A short list repeats: one item fills
// the three slots, two give 1, 2, 1. A first position past the end leaves that slot empty and goes
// on from 1.
std::array<std::optional<int>, 3> slot_positions(int p, int length) {
  std::array<std::optional<int>, 3> out;
  for (auto& slot : out) {
    if (p >= 1 && p <= length) slot = p;
    p = p + 1 > length ? 1 : p + 1;
  }
  return out;
}

}  // namespace shops
