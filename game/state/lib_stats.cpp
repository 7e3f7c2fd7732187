/*
 * Keeps the one in-memory game record and applies the rules for changing it. init loads the record
 * through lib_database, has normalise_record mend it, counts the time away and then starts the
 * updates; save_with_copy stamps the time and writes the record back. Most accessors go through
 * section, which picks the visited friend's copy or the player's own. inc_stats_data clamps a
 * change and adds what follows from it: level-ups, cures, currency logs and the interface event.
 * The store is shared state, so replacing its data invalidates references taken into the record.
 */
#include "game/state/lib_stats.hpp"
#include "game/state/saved_time.hpp"

#include <algorithm>
#include <cmath>

#include "game/state/lib_database.hpp"
#include "game/state/lib_stats_internal.hpp"
#include "game/state/state_defs.hpp"
#include "game/state/state_env.hpp"
#include "platform/anim/timers.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"

namespace lib_stats {

namespace detail {

void debug(const std::string& message) { platform::log::debug("LIB_STATS", message); }

// NaN and infinity count as missing too, so callers can calculate with the result without checking
// it again.
double number_or(const Json& v, double fallback) {
  if (v.is_number()) {
    double d = v.get<double>();
    if (std::isfinite(d)) return d;
  }
  return fallback;
}

std::string text_or(const Json& v, std::string_view fallback) {
  return v.is_string() ? v.get<std::string>() : std::string(fallback);
}

// Only null and false are untrue; 0, empty text and empty tables count as true.
bool truthy(const Json& v) { return !v.is_null() && !(v.is_boolean() && !v.get<bool>()); }

// A missing key or a table of the wrong type gives a shared static null, so lookups can be chained
// without checks. A found value is a reference into the table and lives no longer than that entry.
const Json& member(const Json& table, std::string_view key) {
  static const Json null_value;
  if (!table.is_object()) return null_value;
  auto it = table.find(std::string(key));
  return it == table.end() ? null_value : *it;
}

const Json& tuning(std::string_view key) { return member(state_defs::table("lib_stats_tuning"), key); }

double constant(std::string_view key, double fallback) { return state_env::constant_number(key, fallback); }

bool is_need(std::string_view key) {
  return key == "health" || key == "food" || key == "fun" || key == "sleep" || key == "wc";
}

// Needs and progress stay within 0 to 100, currencies never go below 0, and a level is whole and
// at least 1, so 3.7 becomes 3. Other keys pass through unchanged.
double clamp_stat(std::string_view key, double value) {
  if (is_need(key) || key == "progress") return std::clamp(value, 0.0, 100.0);
  if (key == "coins" || key == "diamonds") return std::max(0.0, value);
  if (key == "level") return std::max(1.0, std::floor(value));
  return value;
}

// Without own, a visit redirects both reads and writes to the friend's copy. A missing or mistyped
// section is replaced by an empty table, so even a read through here can add a section to the
// record.
Json& section(std::string_view name, bool own) {
  Store& s = store();
  Json* root = &s.data;
  if (s.friend_mode && !own && s.friend_data.is_object()) root = &s.friend_data;
  if (!root->is_object()) *root = Json::object();
  Json& sec = (*root)[std::string(name)];
  if (!sec.is_object()) sec = Json::object();
  return sec;
}

// With the fallback unit of 5, a gain of 100 points gives 4 * 5 * 100 / 400 = 5 experience, and
// anything from 400 points up gives 20.
double xp_of_gain(double gain) {
  if (gain <= 0) return 0;
  // A full rise of all four needs (400 points) is worth four times the unit.
  return 4 * constant("status_xp_value", 5) * std::min(gain, 400.0) / 400.0;
}

// Works on the player's own needs even during a visit, and returns the points gained after
// clamping: food at 95 with a delta of 10 ends at 100 and counts 5. The result is the kind of gain
// that xp_of_gain takes.
double apply_need_deltas(const Json& deltas) {
  Json& stats = section("stats", true);
  double gain = 0;
  for (auto& [key, d] : deltas.items()) {
    if (!is_need(key) || !d.is_number()) continue;
    // An unset wc starts at 0 and the other needs at 100, the same values a new game has.
    double old = number_or(stats[key], key == "wc" ? 0 : 100);
    double now = clamp_stat(key, old + d.get<double>());
    if (now == old) continue;
    stats[key] = now;
    // wc is left out because it starts at 0 in a new game while the other needs start full; a rise
    // there earns nothing.
    if (key != "wc" && now > old) gain += now - old;
    // Health that climbs to 100 ends a running disease. The sick check matters because curing also
    // sets a new next_sick_time, which a healthy pet must not get from every refill.
    if (key == "health" && now >= 100 && truthy(get_game_data("sick", true))) set_disease(nullptr);
  }
  return gain;
}

}  // namespace detail

using namespace detail;

Store& store() {
  static Store s;
  return s;
}

std::string default_event_id() {
  const Json* v = state_env::constant("default_character_event_id");
  return v && v->is_string() ? v->get<std::string>() : "main_character";
}

// --- Record ------------------------------------------------------------------------

Json new_record() {
  // The starting balance can be tuned by the new_game table; without it the player gets 100 coins
  // and 5 diamonds. normalise_record takes its default stats from this record as well.
  const Json& ng = tuning("new_game");
  Json stats = {{"health", 100}, {"food", 100}, {"fun", 100}, {"sleep", 100}, {"wc", 0},
                {"coins", number_or(member(ng, "coins"), 100)},
                {"diamonds", number_or(member(ng, "diamonds"), 5)},
                {"level", 1}, {"progress", 0}};
  return {{"game", {{"tutorial_mode", true}}}, {"stats", stats}, {"character", Json::object()},
          {"rooms", Json::object()}};
}

// Repairs from the outside in: the whole record, then its sections, then single values, so that
// each step can index into what the step before made sure of.
std::vector<std::string> normalise_record(Json& record) {
  std::vector<std::string> mended;
  if (!record.is_object()) {
    record = new_record();
    mended.push_back("record");
    return mended;
  }
  const Json fresh = new_record();
  for (const char* sec : {"game", "character", "rooms"}) {
    if (!record.contains(sec) || !record[sec].is_object()) {
      // A section that is merely absent is created without a report; only one of the wrong type is
      // named as mended.
      if (record.contains(sec)) mended.push_back(sec);
      record[sec] = Json::object();
    }
  }
  // Lost stats are always reported, even when merely absent, because the player's balance and
  // level fall back to those of a new game.
  if (!record.contains("stats") || !record["stats"].is_object()) {
    mended.push_back("stats");
    record["stats"] = fresh["stats"];
  }
  // The room the game reopens in is a scene's name.
  if (const Json& room = member(record["game"], "room"); !room.is_null() && !room.is_string()) {
    mended.push_back("game.room");
    record["game"].erase("room");
  }
  Json& stats = record["stats"];
  for (auto& [key, def] : fresh["stats"].items()) {
    Json& v = stats[key];
    // A stat the save does not have gets its default silently, so a record without it loads with
    // no warning.
    if (v.is_null()) {
      v = def;
      continue;
    }
    if (!v.is_number() || !std::isfinite(v.get<double>())) {
      mended.push_back("stats." + key);
      v = def;
      continue;
    }
    // An out-of-range number is pulled to the nearest limit instead of being reset: food of 130
    // becomes 100, and coins of -5 become 0.
    double c = clamp_stat(key, v.get<double>());
    if (c != v.get<double>()) {
      mended.push_back("stats." + key);
      v = c;
    }
  }
  // Rooms map slots to whole variant ids; anything else is dropped.
  for (auto& [room, slots] : record["rooms"].items()) {
    if (!slots.is_object()) {
      mended.push_back("rooms." + room);
      slots = Json::object();
    }
  }
  if (record.contains("daily_reward_dates")) {
    Json& d = record["daily_reward_dates"];
    if (!d.is_array()) {
      mended.push_back("daily_reward_dates");
      // The three daily-gift keys go together; with the list gone, get_daily_reward_dates starts a
      // fresh set on its next call.
      record.erase("daily_reward_dates");
      record.erase("daily_reward_start_date");
      record.erase("num_of_daily_reward_given");
    } else {
      // Only the unusable dates are dropped, so one bad entry does not cost the player the rest of
      // the list.
      Json kept = Json::array();
      for (auto& t : d)
        if (saved_time(t)) kept.push_back(t);
      if (kept.size() != d.size()) mended.push_back("daily_reward_dates");
      d = std::move(kept);
      if (!saved_time(record["daily_reward_start_date"])) record["daily_reward_start_date"] = 0;
      Json& given = record["num_of_daily_reward_given"];
      if (!given.is_number() || !std::isfinite(given.get<double>()) || given.get<double>() < 0) given = 0;
    }
  }
  return mended;
}

// Judges without changing anything and is stricter than normalise_record: a missing coins,
// diamonds or level is a fault here, while a missing need such as food is not.
std::string record_fault(const Json& record) {
  if (!record.is_object()) return "not a table";
  for (const char* sec : {"game", "stats"})
    if (!record.contains(sec) || !record[sec].is_object()) return std::string(sec) + " is missing or not a table";
  for (const char* sec : {"character", "rooms"})
    if (record.contains(sec) && !record[sec].is_object()) return std::string(sec) + " is not a table";
  // Indexing a const JSON table needs the key to exist, so this relies on the check above having
  // returned already when stats is absent.
  const Json& stats = record["stats"];
  auto finite = [](const Json& v) { return v.is_number() && std::isfinite(v.get<double>()); };
  for (const char* key : {"coins", "diamonds", "level"})
    if (!stats.contains(key) || !finite(stats[key])) return std::string("stats.") + key + " is missing or no number";
  const Json fresh = new_record();
  for (auto& [key, def] : fresh["stats"].items())
    if (stats.contains(key) && !finite(stats[key])) return "stats." + key + " is no number";
  return "";
}

namespace {

bool g_initialised = false;
bool g_first_run_done = false;

// Always leaves a usable record in the store, loaded or new; the result tells only whether a saved
// one was found.
bool load_record() {
  Store& s = store();
  auto loaded = lib_database::read_record();
  if (loaded.record) {
    s.data = std::move(*loaded.record);
    auto mended = normalise_record(s.data);
    std::string list;
    for (auto& m : mended) list += (list.empty() ? "" : ", ") + m;
    if (mended.size() == 1) debug("WARNING: saved record: " + list + " was unusable and got its default");
    else if (!mended.empty()) debug("WARNING: saved record: " + list + " were unusable and got their defaults");
  } else {
    s.data = new_record();
    if (loaded.unavailable) debug("WARNING: the saved game cannot be read now; this run plays a new game unsaved");
    else if (loaded.rows || loaded.damaged) debug("WARNING: no readable saved game; a new game starts");
  }
  // The flag is copied from the record into the store once per load; a value that is not a boolean
  // counts as false.
  const Json& t = member(s.data["game"], "tutorial_mode");
  s.tutorial_mode = t.is_boolean() ? t.get<bool>() : false;
  return loaded.record.has_value();
}

}  // namespace

bool init() {
  if (g_initialised) return true;
  // Set before the work starts, so a nested call made while the record is loading returns at once
  // instead of loading it again.
  g_initialised = true;
  load_record();
  load_owned_and_rented();
  // reload leaves this flag alone, so restarting a scene does not push the first rat back again.
  if (!g_first_run_done) {
    init_rat();
    g_first_run_done = true;
  }
  install_system_listener();
  // Time since the last run counts as time away.
  Json last_saved = get_game_data("last_update_time", true);
  auto last = saved_time(last_saved);
  if (last) {
    // A stamp ahead of the clock, as after the clock was set back, counts as no time away instead
    // of a negative one.
    store().away_seconds = std::max(0.0, static_cast<double>(state_env::now()) - *last);
    catch_up_since(*last);
  } else if (!last_saved.is_null()) {
    debug("WARNING: saved record: last_update_time " + state_env::dump(last_saved) + " is no time; no time away counted");
  }
  set_game_data("suspend_time", nullptr, true);
  set_update_timer_data(get_game_data("cat_sleeping", true) == 1 ? "sleep" : "default");
  check_welcome_back();
  // The balance a player starts each run with.
  state_env::log_event("player_balance", {{"balance_coins", number_or(get_stats_data("coins", true), 0)},
                                          {"balance_diamonds", number_or(get_stats_data("diamonds", true), 0)},
                                          {"balance_level", level(true)}});
  start_updating(true);
  set_rented_event();
  return true;
}

// Updates stop first so that no step runs on a record being replaced. A visit and hospital mode
// end here, and clearing the flag lets init do its work again.
bool reload() {
  start_updating(false);
  Store& s = store();
  s.friend_mode = false;
  s.friend_data = nullptr;
  s.hospital_mode = false;
  g_initialised = false;
  return init();
}

void reset_for_tests() {
  start_updating(false);
  remove_listeners();
  reset_update_state();
  reset_anim_state();
  // Updates and listeners are already off at this point, so neither works on the emptied store.
  store() = Store{};
  g_initialised = false;
  g_first_run_done = false;
}

bool save() { return detail::save_with_copy(false); }

// Accepts finite times from 0 up to a century past the present. The upper bound also keeps huge
// numbers such as 1e300 away from later conversions to whole seconds.
std::optional<double> saved_time(const Json& value) {
  constexpr double kCentury = 100 * 365.25 * 86400;
  if (!value.is_number()) return std::nullopt;
  double t = value.get<double>();
  if (!std::isfinite(t) || t < 0 || t > static_cast<double>(state_env::now()) + kCentury) return std::nullopt;
  return t;
}

bool detail::save_with_copy(bool with_copy) {
  Store& s = store();
  // The type is tested before indexing because the JSON library throws when a list or a number is
  // indexed by name.
  if (!s.data.is_object() || !s.data["stats"].is_object()) {
    debug("ERROR: no record to save");
    return false;
  }
  // The stamp is what the next init measures the time away from, so it has to go in before the
  // write. It stays in memory even when the write fails.
  set_game_data("last_update_time", state_env::now(), true);
  return lib_database::write_record(s.data, with_copy);
}

// --- Accessors ------------------------------------------------------------------------

Json get_game_data(std::string_view key, bool own) { return member(section("game", own), key); }

// An unset key gives an empty result quietly; a value that is present but unusable gives the same
// result with a warning.
std::optional<double> game_data_time(std::string_view key, bool own) {
  const Json v = get_game_data(key, own);
  auto t = saved_time(v);
  if (!t && !v.is_null()) debug("WARNING: saved " + std::string(key) + " " + state_env::dump(v) + " is no time; taken as unset");
  return t;
}

void set_game_data(std::string_view key, Json value, bool own) {
  Json& g = section("game", own);
  // Null removes the key instead of being stored, so clearing a value leaves nothing behind in the
  // save.
  if (value.is_null()) g.erase(std::string(key));
  else g[std::string(key)] = std::move(value);
}

Json get_stats_data(std::string_view key, bool own) {
  const Store& s = store();
  // Leaves before section can create an empty stats table, which would hide from save_with_copy
  // that there is no record to save.
  if (!s.data.is_object() || !s.data.contains("stats")) return nullptr;
  return member(section("stats", own), key);
}

int level(bool own) {
  return static_cast<int>(std::max(1.0, number_or(get_stats_data("level", own), 1)));
}

// Stores a value without the effects of inc_stats_data: progress set to 100 here does not raise
// the level, and a new balance is not logged.
void set_stats_data(std::string_view key, Json value, bool force_own) {
  Json& stats = section("stats", force_own);
  if (value.is_number()) value = clamp_stat(key, value.get<double>());
  if (value.is_null()) stats.erase(std::string(key));
  else stats[std::string(key)] = std::move(value);
  update_interface();
}

void update_interface() {
  const Store& s = store();
  // An event held back by either flag is dropped, not queued, so whoever clears the flag must call
  // this again for the display to catch up.
  if (s.updates_disabled || s.interface_update_onhold) return;
  platform::input::bus().dispatch("update_interface");
}

namespace {

void log_currency(std::string_view key, double delta, double balance, std::string_view category,
                  std::string_view item_name) {
  std::string currency(key);
  std::string item = item_name.empty() ? std::string(category) : std::string(item_name);
  // Item names may hold line breaks, which are turned into spaces to keep the logged name on one
  // line.
  std::replace(item.begin(), item.end(), '\n', ' ');
  std::replace(item.begin(), item.end(), '\r', ' ');
  state_env::log_event(delta > 0 ? "earn_virtual_currency" : "spend_virtual_currency",
                       {{"virtual_currency_name", currency},
                        {"value", std::fabs(delta)},
                        {"item_name", item},
                        {"item_category", std::string(category)},
                        {"new_currency_ballance", balance},
                        {"player_level", level(true)},
                        {"total_active_time", std::floor(state_env::active_minutes())},
                        {"scene", state_env::scene_name()},
                        {"scene_overlay", state_env::overlay_name()}});
  if (!category.empty() && delta >= 0) {
    // The category becomes part of the parameter name: 20 coins from "minigame" log earn_coins
    // with earn_coins_minigame = 20 and earn_coins_minigame_not_0 = 20.
    std::string base = "earn_" + currency + "_" + std::string(category);
    Json params = {{base, std::fabs(delta)}};
    // Minigame rewards arrive under "minigames" as well as "minigame".
    if ((category == "minigame" || category == "minigames") && delta > 0) params[base + "_not_0"] = std::fabs(delta);
    state_env::log_event("earn_" + currency, params);
  }
}

// Progress restarts at 0 and nothing is carried over here; add_experience works out the remainder
// itself.
void level_up(Json& stats) {
  int next = static_cast<int>(number_or(stats["level"], 1)) + 1;
  stats["level"] = next;
  stats["progress"] = 0;
  // While time away is being caught up, the level still rises, but the event and the logs are
  // skipped and session flags are saved in their place.
  if (in_catchup()) {
    Json& ses = state_env::session();
    ses["show_new_level"] = true;
    ses["give_level_reward"] = true;
    state_env::save_session();
    return;
  }
  platform::input::bus().dispatch("level_changed", {{"level", next}});
  double minutes = std::floor(state_env::active_minutes());
  state_env::log_event("level_up", {{"level", next}, {"total_active_time", minutes}});
  state_env::log_event("level_reached", {{"level_string", "level_" + std::to_string(next)},
                                         {"total_active_time", minutes}});
}

}  // namespace

bool inc_stats_data(std::string_view key, double delta, bool own, std::string_view item_category, bool no_log,
                    std::string_view item_name) {
  if (!std::isfinite(delta)) return false;
  const bool friend_copy = store().friend_mode && !own && store().friend_data.is_object();
  Json& stats = section("stats", own);
  const std::string k(key);
  // A missing level counts as 1, a missing need as full, and wc, currencies and progress as 0.
  double fallback = k == "level" ? 1 : (k == "wc" || !is_need(k) ? 0 : 100);
  double old = number_or(stats[k], fallback);
  double now = clamp_stat(k, old + delta);
  // Progress is exempt because a record may already hold 100; the next call must still reach the
  // level-up although the clamped value does not move.
  if (k != "progress" && now == old) return false;
  stats[k] = now;
  // A change to a friend's copy stops here, so it cannot raise the player's level, cure the pet or
  // log currency.
  if (friend_copy) return true;
  if (k == "progress" && now >= 100) level_up(stats);
  if (k == "health" && now >= 100 && truthy(get_game_data("sick", true))) set_disease(nullptr);
  if (k == "coins" && delta < 0) {
    auto& ui = state_env::interface();
    if (ui.achievement_increment) ui.achievement_increment("achievement_shopaholic", -delta);
    if (ui.event_increment) ui.event_increment("event_spend_coins", -delta);
  }
  // Logs the change after clamping: spending 50 with 30 coins left is recorded as 20.
  if (!no_log && (k == "coins" || k == "diamonds")) log_currency(k, now - old, now, item_category, item_name);
  update_interface();
  return true;
}

// Example: at progress 80 with a level cost of 50, 10 experience fill the level. Of 25 given, 15
// go on, and at a next cost of 60 they become 25 progress.
void add_experience(double xp, bool own) {
  if (!(xp > 0) || !std::isfinite(xp)) return;
  const Json& levels = state_defs::table("levels_def");
  // Each level's `xp` is what the next level costs; the remainder carries on.
  for (int guard = 0; xp > 1e-9 && guard < 1000; ++guard) {
    int lv = level(own);
    double cost = 100;
    if (levels.is_array() && !levels.empty()) {
      // Level 1 uses the first entry, and levels beyond the table keep the cost of the last one.
      std::size_t i = std::min<std::size_t>(static_cast<std::size_t>(lv - 1), levels.size() - 1);
      cost = std::max(1.0, number_or(member(levels[i], "xp"), 100));
    }
    double progress = number_or(get_stats_data("progress", own), 0);
    double need = (100 - progress) * cost / 100;
    if (xp < need) {
      inc_stats_data("progress", xp * 100 / cost, own);
      return;
    }
    xp -= need;
    // Filling progress to 100 is what makes inc_stats_data raise the level, so the next pass reads
    // the new level and its cost.
    inc_stats_data("progress", 100 - progress, own);
  }
}

Json level_reward(int lv) {
  const Json& levels = state_defs::table("levels_def");
  if (!levels.is_array() || levels.empty() || lv < 1) return {{"coins", 0}, {"diamonds", 0}};
  if (static_cast<std::size_t>(lv) <= levels.size()) {
    const Json& e = levels[lv - 1];
    return {{"coins", number_or(member(e, "coins"), 0)}, {"diamonds", number_or(member(e, "diamonds"), 0)}};
  }
  return {{"coins", number_or(member(levels.back(), "coins"), 0)}, {"diamonds", lv % 10 == 0 ? 10 : 0}};
}

// --- Character and rooms ------------------------------------------------------------

Json get_character_data(std::string_view key, bool own, bool raw) {
  Json v = member(section("character", own), key);
  if (raw || !v.is_string()) return v;
  // Older and imported saves keep some ids as digit text; callers compare numbers.
  const std::string& t = v.get_ref<const std::string&>();
  // At most nine digits keeps the number within int range. Text with a sign, a point or letters is
  // returned as it is.
  if (t.empty() || t.size() > 9 || t.find_first_not_of("0123456789") != std::string::npos) return v;
  return std::stoi(t);
}

void set_character_data(std::string_view key, Json value, bool allow_nil) {
  // By default a null is ignored, so a failed lookup passed on by a caller cannot take something
  // off the pet; removal needs allow_nil.
  if (value.is_null() && !allow_nil) return;
  Json& ch = section("character", true);
  const std::string k(key);
  if (value.is_null()) {
    ch.erase(k);
    return;
  }
  ch[k] = value;
  // A 0 is stored but puts nothing on, so it must not push out other pieces.
  if (value == 0) return;
  if (k == "hat") {
    for (const char* h : {"hair", "hair_bands", "hair_clips", "hair_elastics"}) ch.erase(h);
  } else if (k == "hair" || k == "hair_bands" || k == "hair_clips") {
    ch.erase("hat");
  } else if (k == "clothes" || k == "bottom") {
    // A top worn with its own bottom and a bottom that refuses such tops exclude each other.
    const Json& wardrobe = state_defs::table("items_def_wardrobe");
    // Ids count from 1, so id 3 is the third entry at index 2. Anything outside the list gives the
    // shared null, which has no exclusion flags.
    auto item = [&](const char* cat, const Json& id) -> const Json& {
      const Json& list = member(wardrobe, cat);
      if (list.is_array() && id.is_number_integer()) {
        auto i = id.get<long long>();
        if (i >= 1 && static_cast<std::size_t>(i) <= list.size()) return list[i - 1];
      }
      return member(Json::object(), "");
    };
    const Json& top = item("clothes", k == "clothes" ? value : member(ch, "clothes"));
    const Json& bottom = item("bottom", k == "bottom" ? value : member(ch, "bottom"));
    // The piece just set wins and the other one is removed, but only when both flags are present.
    if (truthy(member(top, "is_top_with_bottom")) && truthy(member(bottom, "exclude_top_with_bottom")))
      ch.erase(k == "clothes" ? "bottom" : "clothes");
  }
}

// Reads the player's own rooms even during a visit, and gives null for an unknown room or slot
// without creating it.
Json get_room_data(std::string_view room, std::string_view slot) {
  const Store& s = store();
  if (!s.data.is_object()) return nullptr;
  return member(member(member(s.data, "rooms"), room), slot);
}

void set_room_data(std::string_view room, std::string_view slot, const Json& id) {
  // A null id is ignored, so a slot can be changed through here but not emptied.
  if (room.empty() || slot.empty() || id.is_null()) return;
  Json& rooms = section("rooms", true);
  Json& r = rooms[std::string(room)];
  if (!r.is_object()) r = Json::object();
  r[std::string(slot)] = id;
}

// --- Factors ---------------------------------------------------------------------------

namespace {
int whole_setting(std::string_view key, int fallback, int minimum) {
  const Json* v = state_env::setting(key);
  if (!v || !v->is_number() || !std::isfinite(v->get<double>())) return fallback;
  // Rounds to the nearest whole number with halves going up, so 2.5 becomes 3, and then applies
  // the minimum.
  return std::max(minimum, static_cast<int>(std::floor(v->get<double>() + 0.5)));
}
}  // namespace

int get_potions_amount_factor(const Json& options) {
  int factor = whole_setting("potions_amount_factor", 1, 1);
  // Not just a getter: with this option and a factor of 3, it adds 2 potions to the stock and
  // still returns 3, so each such call adds more.
  if (factor > 1 && truthy(member(options, "auto_add_extra_potions"))) {
    const Json& id = member(member(options, "potion_def"), "item_id");
    if (id.is_null()) debug("ERROR: potion definition without item_id; no extra potions added");
    else inc_food_qty(id, factor - 1);
  }
  return factor;
}

int get_minigame_coins_factor(const Json&) { return whole_setting("minigame_coins_factor", 1, 1); }
int get_minigame_free_continue_count() { return whole_setting("minigame_free_continue_count", 0, 0); }

// --- Daily gift ------------------------------------------------------------------------

DailyRewardDates get_daily_reward_dates() {
  Json& d = store().data;
  DailyRewardDates out;
  // Mended: only a missing date list makes a new record; a save that lost a counter keeps its dates
  // (made anew, they were wiped and the day's gift was given again).
  if (!d.contains("daily_reward_dates") || !d["daily_reward_dates"].is_array()) {
    d["daily_reward_dates"] = Json::array();
    d["daily_reward_start_date"] = state_env::now();
    d["num_of_daily_reward_given"] = 0;
    out.just_created = true;
  }
  out.dates = d["daily_reward_dates"];
  out.start = static_cast<std::int64_t>(number_or(d["daily_reward_start_date"], 0));
  out.count = static_cast<int>(number_or(d["num_of_daily_reward_given"], 0));
  return out;
}

void set_daily_reward_date(std::int64_t time) {
  Json& d = store().data;
  // Does nothing until get_daily_reward_dates has created the list. The change stays in memory
  // until the next save.
  if (!d.contains("daily_reward_dates") || !d["daily_reward_dates"].is_array()) return;
  d["daily_reward_dates"].push_back(time);
  d["num_of_daily_reward_given"] = static_cast<std::int64_t>(number_or(d["num_of_daily_reward_given"], 0)) + 1;
  update_interface();
}

// --- Diseases ---------------------------------------------------------------------------

const Json& diseases_def() { return state_defs::table("diseases_def"); }

// The disease is stored before the health change is applied, so a change that brings health up to
// 100 cures it again at once.
bool set_disease(const Json& arg, std::optional<double> health_change) {
  if (arg.is_null()) {
    set_game_data("sick", nullptr, true);
    const Json* t = state_env::constant("get_sick_timeout");
    // The pause before the next illness is drawn from a pair of numbers, taken from a single
    // number, or 600 seconds when the constant is neither.
    double wait = 600;
    if (t && t->is_array() && t->size() == 2 && (*t)[0].is_number() && (*t)[1].is_number())
      wait = state_env::random_int((*t)[0].get<int>(), (*t)[1].get<int>());
    else if (t && t->is_number())
      wait = t->get<double>();
    set_game_data("next_sick_time", state_env::now() + static_cast<std::int64_t>(wait), true);
    update_interface();
    return true;
  }
  std::string name;
  if (arg.is_string()) {
    name = arg.get<std::string>();
  } else if (arg.is_array()) {
    std::vector<std::string> pool;
    for (auto& n : arg)
      if (n.is_string() && diseases_def().contains(n.get<std::string>())) pool.push_back(n.get<std::string>());
    if (pool.empty()) {
      debug("WARNING: set_disease: no known disease in the list");
      return false;
    }
    std::string last = text_or(get_game_data("last_disease", true));
    auto it = std::find(pool.begin(), pool.end(), last);
    if (it != pool.end()) {
      // Avoid the same illness twice in a row; with two left, still allow it now and then.
      if (pool.size() > 2 || (pool.size() == 2 && state_env::random_int(1, 100) < 90)) pool.erase(it);
    }
    name = pool[static_cast<std::size_t>(state_env::random_int(0, static_cast<int>(pool.size()) - 1))];
  } else {
    debug("WARNING: set_disease: unsupported argument");
    return false;
  }
  const Json& def = member(diseases_def(), name);
  if (!def.is_object()) {
    debug("WARNING: set_disease: unknown disease " + name);
    return false;
  }
  // The whole definition is stored, not just its name; the name goes to last_disease, which a
  // later draw from a list compares with.
  set_game_data("sick", def, true);
  set_game_data("last_disease", name, true);
  if (health_change) inc_stats_data("health", *health_change, true);
  update_interface();
  return true;
}

// --- Other ----------------------------------------------------------------------------------

void init_rat() {
  // Sets the rat's time back so that only the first delay is left: with 600 and 120 the stamp lies
  // 480 seconds in the past, and a wait of 600 ends 120 seconds from now.
  double spawn = constant("rat_spawn_timeout", 600), first = constant("rat_first_run_delay", 120);
  set_game_data("rat", state_env::now() - static_cast<std::int64_t>(spawn - first), true);
}

}  // namespace lib_stats
