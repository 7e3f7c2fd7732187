// Owned items ("lib_stats_owned.json") and rents ("lib_stats_rented.json").
#include <algorithm>
#include <limits>
#include <cmath>

#include "game/state/lib_stats.hpp"
#include "game/state/lib_stats_internal.hpp"
#include "game/state/state_defs.hpp"
#include "game/state/state_env.hpp"
#include "platform/anim/timers.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"

namespace lib_stats {

using namespace detail;

namespace {

// Keeps what the player owns and rents in two tables of the store, each with its own file. Loading
// repairs the owned table before use, and changes to either table are written out at once. Most
// items sit under kind, category and id, while food and minigames have no category level. Rents
// carry start and end times in epoch seconds; a single timer waits for the nearest end and is set
// again whenever a rent starts or restarts.
constexpr const char* kOwnedFile = "lib_stats_owned.json";
constexpr const char* kRentedFile = "lib_stats_rented.json";

// At most one rent timer is pending. set_rented_event cancels it before setting another, so
// overlapping rents don't pile up timers.
platform::anim::TimerHandle g_rent_timer;

// Gives one key for the same id in different forms: 7, 7.0 and "7" all become "7", while 7.5 stays
// "7.5". Other types give an empty string, which several callers take as no id.
std::string id_text(const Json& id) {
  if (id.is_string()) return id.get<std::string>();
  if (id.is_number_integer()) return std::to_string(id.get<long long>());
  if (id.is_number()) {
    double d = id.get<double>();
    // Below 1e15 a double holds whole numbers exactly and the cast to long long stays in range.
    if (std::floor(d) == d && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
    return id.dump();
  }
  return "";
}

// Serves both as a new game's items and as the source of replacements in check_owned. Only an
// explicit false in the constant turns the list off; a missing or non-boolean value leaves it on.
Json default_owned() {
  Json owned = Json::object();
  const Json& list = tuning("default_owned_items");
  const Json* flag = state_env::constant("load_default_owned_items");
  if (flag && flag->is_boolean() && !flag->get<bool>()) return owned;
  for (auto& [kind, cats] : list.items()) {
    if (kind == "food") {
      for (auto& [id, qty] : cats.items())
        owned["food"][id] = {{"owned", true}, {"qty", number_or(qty, 0)}};
      continue;
    }
    for (auto& [cat, ids] : cats.items())
      for (auto& id : ids) owned[kind][cat][id_text(id)] = {{"owned", true}};
  }
  return owned;
}

// Creates whatever level is missing or of another type, so it is for writing only; reads go
// through member and leave the table unchanged. The reference points into the store and must not
// be kept across changes to the table.
Json& owned_food(const Json& food_id) {
  Json& owned = store().owned_items;
  if (!owned.is_object()) owned = Json::object();
  Json& food = owned["food"];
  if (!food.is_object()) food = Json::object();
  Json& entry = food[id_text(food_id)];
  if (!entry.is_object()) entry = Json::object();
  return entry;
}

// Tests each level with contains before indexing, because operator[] would insert empty entries.
// The pointer leads into the live table and is dead once the entry is erased.
Json* rent_entry(std::string_view kind, std::string_view category, const Json& id) {
  Json& r = store().rented_items;
  std::string k(kind), c(category), i = id_text(id);
  if (!r.is_object() || !r.contains(k) || !r[k].is_object() || !r[k].contains(c) || !r[k][c].is_object() ||
      !r[k][c].contains(i) || !r[k][c][i].is_object())
    return nullptr;
  return &r[k][c][i];
}

double rent_hours(std::string_view kind) {
  return kind == "minigames" ? constant("minigame_rent_duration", 12) : constant("clothes_rent_duration", 12);
}

bool save_rented() { return state_env::save_table(store().rented_items, kRentedFile); }

}  // namespace

namespace detail {

// Every entry of a stored owned-items table is checked as it is read: an
// entry of another shape goes, a food count of another type or past its range
// takes its default (the new game's count, or none). One warning names the
// file and what was dropped; true when anything was.
bool check_owned(Json& owned) {
  const Json defaults = default_owned();
  std::vector<std::string> wrong;
  // The loops here erase while walking, so the iterator advances either by ++ or by taking what
  // erase returns, never both.
  for (auto kind = owned.begin(); kind != owned.end();) {
    if (!kind->is_object()) {
      wrong.push_back(kind.key());
      kind = owned.erase(kind);
      continue;
    }
    if (kind.key() == "food") {
      for (auto it = kind->begin(); it != kind->end();) {
        const Json* qty = it->is_object() ? &member(*it, "qty") : nullptr;
        // A missing count is fine, since readers take it as 0. A present one must be finite and
        // between 0 and the largest int, so that it can be converted to int later.
        const bool count_ok = qty && (qty->is_null() || (qty->is_number() && std::isfinite(qty->get<double>()) &&
                                                         qty->get<double>() >= 0 &&
                                                         qty->get<double>() <= std::numeric_limits<int>::max()));
        const Json& flag = it->is_object() ? member(*it, "owned") : Json();
        if (count_ok && (flag.is_null() || flag.is_boolean())) {
          ++it;
          continue;
        }
        wrong.push_back("food." + it.key());
        const Json& d = member(member(defaults, "food"), it.key());
        // A bad food entry that a new game would have is replaced whole, its owned flag included;
        // for another id there is nothing to fall back on, so it goes.
        if (d.is_object()) {
          *it = d;
          ++it;
        } else {
          it = kind->erase(it);
        }
      }
      ++kind;
      continue;
    }
    const auto item_ok = [](const Json& item) {
      const Json& flag = item.is_object() ? member(item, "owned") : Json();
      return item.is_object() && (flag.is_null() || flag.is_boolean());
    };
    for (auto cat = kind->begin(); cat != kind->end();) {
      if (!cat->is_object()) {
        wrong.push_back(kind.key() + "." + cat.key());
        cat = kind->erase(cat);
        continue;
      }
      // Some kinds (the minigames) hold their items directly, without categories.
      if (std::none_of(cat->begin(), cat->end(), [](const Json& v) { return v.is_object(); })) {
        // With no object inside, the value is judged as an item itself, as with a minigame stored
        // as {"owned": true}. An empty category also lands here and is kept, because a missing
        // flag is allowed.
        if (item_ok(*cat)) {
          ++cat;
        } else {
          wrong.push_back(kind.key() + "." + cat.key());
          cat = kind->erase(cat);
        }
        continue;
      }
      // One bad entry costs only itself: {"a": {"owned": true}, "b": 5} loses b and keeps a.
      for (auto it = cat->begin(); it != cat->end();) {
        if (item_ok(*it)) {
          ++it;
          continue;
        }
        wrong.push_back(kind.key() + "." + cat.key() + "." + it.key());
        it = cat->erase(it);
      }
      ++cat;
    }
    ++kind;
  }
  if (wrong.empty()) return false;
  std::string list;
  // The warning names at most eight entries; with eleven it lists eight and ends in "and 3 more".
  for (std::size_t i = 0; i < wrong.size() && i < 8; ++i) list += (i ? ", " : "") + wrong[i];
  if (wrong.size() > 8) list += " and " + std::to_string(wrong.size() - 8) + " more";
  platform::log::debug("STATS", std::string("WARNING: ") + kOwnedFile + ": entries of another type take their defaults: " + list);
  return true;
}

// Leaves both tables as objects. It doesn't set the rent timer, which is why reload_items does so
// afterwards.
void load_owned_and_rented() {
  Store& s = store();
  // A file of another shape is kept aside by the reader, and a new game's
  // items replace it.
  auto owned = state_env::load_table(kOwnedFile, utils::Shape::Object);
  if (owned) {
    s.owned_items = std::move(*owned);
    // What the game cannot use is not kept in the file either.
    if (check_owned(s.owned_items)) save_owned();
  } else {
    // Written out immediately, so the next start finds a file and doesn't hand out the defaults
    // anew.
    s.owned_items = default_owned();
    save_owned();
  }
  auto rented = state_env::load_table(kRentedFile, utils::Shape::Object);
  s.rented_items = rented && rented->is_object() ? std::move(*rented) : Json::object();
}

}  // namespace detail

void reload_items() {
  // The tables must be loaded first, since the timer is worked out from the rents now in the
  // store.
  load_owned_and_rented();
  set_rented_event();
}

bool save_owned() { return state_env::save_table(store().owned_items, kOwnedFile); }

bool is_item_owned(std::string_view kind, std::string_view category, const Json& id) {
  // Food is refused because its entries sit directly under the kind; is_food_owned reads them.
  if (kind == "food" || id.is_null()) return false;
  const Json& entry = member(member(member(store().owned_items, kind), category), id_text(id));
  return member(entry, "owned") == true;
}

void save_owned_item(std::string_view kind, std::string_view category, const Json& id) {
  if (kind == "food" || kind.empty() || category.empty() || id.is_null()) return;
  Json& owned = store().owned_items;
  if (!owned.is_object()) owned = Json::object();
  Json& k = owned[std::string(kind)];
  if (!k.is_object()) k = Json::object();
  Json& c = k[std::string(category)];
  if (!c.is_object()) c = Json::object();
  // Replaces the entry as a whole, so other fields it had are lost. Saving the same item twice
  // gives the same table.
  c[id_text(id)] = {{"owned", true}};
  save_owned();
}

// Ownership is separate from the count: a food can be owned with a quantity of 0, or be in stock
// without being owned.
bool is_food_owned(const Json& food_id) {
  const Json& e = member(member(store().owned_items, "food"), id_text(food_id));
  return member(e, "owned") == true;
}

int get_food_qty(const Json& food_id) {
  const Json& e = member(member(store().owned_items, "food"), id_text(food_id));
  return static_cast<int>(std::clamp(number_or(member(e, "qty"), 0), 0.0, static_cast<double>(std::numeric_limits<int>::max())));
}

int inc_food_qty(const Json& food_id, int n, bool no_unlock) {
  if (id_text(food_id).empty()) return 0;
  Json& e = owned_food(food_id);
  // Adding as double avoids int overflow, and the clamp brings the sum back into range: 3 with n
  // of -5 stores 0, and a sum above the largest int stores that maximum. The stored quantity is
  // returned, not the change.
  const double sum = number_or(member(e, "qty"), 0) + static_cast<double>(n);
  const int qty = static_cast<int>(std::clamp(sum, 0.0, static_cast<double>(std::numeric_limits<int>::max())));
  e["qty"] = qty;
  // With no_unlock the flag keeps its present state, so a food owned before stays owned.
  if (!no_unlock) e["owned"] = true;
  save_owned();
  return qty;
}

bool is_minigame_owned(std::string_view scene) {
  const Json* pf = state_env::setting("price_factors");
  // A price factor of 0 for minigames makes every scene count as owned, without writing anything
  // to the table.
  if (pf && pf->is_object() && member(*pf, "minigames").is_number() && member(*pf, "minigames") == 0) return true;
  return member(member(member(store().owned_items, "minigames"), scene), "owned") == true;
}

void set_minigame_unlock(std::string_view scene) {
  if (scene.empty()) return;
  Json& owned = store().owned_items;
  if (!owned.is_object()) owned = Json::object();
  Json& m = owned["minigames"];
  if (!m.is_object()) m = Json::object();
  // Stored directly under the scene name, without a category, which is the shape is_minigame_owned
  // reads.
  m[std::string(scene)] = {{"owned", true}};
  save_owned();
}

// --- Rents -------------------------------------------------------------------------

bool is_item_rented(std::string_view kind, std::string_view category, const Json& id) {
  // This query can change the table: it restarts a rent dated in the future and removes one that
  // has ended, saving in both cases.
  Json* e = rent_entry(kind, category, id);
  if (!e) return false;
  std::int64_t now = state_env::now();
  double start = number_or(member(*e, "start_time"), 0), end = number_or(member(*e, "end_time"), 0);
  if (start > now) {
    // A start in the future means the clock was moved: the rent begins again now.
    (*e)["start_time"] = now;
    (*e)["end_time"] = now + static_cast<std::int64_t>(rent_hours(kind) * 3600);
    save_rented();
    // The end has moved, so a timer set for the old one would no longer fit.
    set_rented_event();
    return true;
  }
  // The end second itself no longer counts as rented. The erase leaves e dangling, so it must not
  // be used after this point.
  if (now >= end) {
    store().rented_items[std::string(kind)][std::string(category)].erase(id_text(id));
    save_rented();
    return false;
  }
  return true;
}

// Gives the stored end even if it has passed, and 0 when there is no rent. Unlike is_item_rented
// it neither removes nor restarts anything.
std::int64_t rented_item_end_time(std::string_view kind, std::string_view category, const Json& id) {
  Json* e = rent_entry(kind, category, id);
  return e ? static_cast<std::int64_t>(number_or(member(*e, "end_time"), 0)) : 0;
}

void save_rented_item(std::string_view kind, std::string_view category, const Json& id) {
  if (kind.empty() || category.empty() || id_text(id).empty()) return;
  Json& r = store().rented_items;
  if (!r.is_object()) r = Json::object();
  Json& k = r[std::string(kind)];
  if (!k.is_object()) k = Json::object();
  Json& c = k[std::string(category)];
  if (!c.is_object()) c = Json::object();
  std::int64_t now = state_env::now();
  // Renting again replaces the old times and adds nothing to them: with 12 hours the end is 43200
  // seconds from now, whatever was left before.
  c[id_text(id)] = {{"start_time", now}, {"end_time", now + static_cast<std::int64_t>(rent_hours(kind) * 3600)}};
  set_rented_event();
  save_rented();
}

// Finds the nearest end still ahead and waits for it; with rents ending in 100 and 40 seconds, the
// timer is set to 40000 ms. Ends already past are ignored, and their entries stay until
// is_item_rented meets them.
void set_rented_event() {
  if (g_rent_timer) g_rent_timer.cancel();
  g_rent_timer = {};
  std::int64_t now = state_env::now();
  double earliest = 0;
  for (auto& [kind, cats] : store().rented_items.items()) {
    if (!cats.is_object()) continue;
    for (auto& [cat, ids] : cats.items()) {
      if (!ids.is_object()) continue;
      for (auto& [id, e] : ids.items()) {
        double end = number_or(member(e, "end_time"), 0);
        if (end > now && (earliest == 0 || end < earliest)) earliest = end;
      }
    }
  }
  // Zero stands for no running rent, so no timer is left pending.
  if (earliest == 0) return;
  g_rent_timer = platform::anim::timers().perform_with_delay((earliest - now) * 1000.0, [](auto&) {
    // The handle is cleared before the dispatch because its timer has already fired. Setting the
    // event again afterwards moves on to the next rent, so one timer at a time covers them in
    // turn.
    g_rent_timer = {};
    platform::input::bus().dispatch("rented_item_event");
    set_rented_event();
  });
}

}  // namespace lib_stats
