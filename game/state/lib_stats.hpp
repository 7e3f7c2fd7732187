#pragma once
// The game-state store: the record (game, stats, character, rooms and the
// daily-gift keys), its accessors, the need gate in front of game actions,
// the decay of the needs by mode, experience and levels, diseases, owned and
// rented items, and the choice of the pet's next animation.
//
// Values that the player's files carry are JSON; a getter answers null for
// what is not there.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace lib_stats {

using Json = nlohmann::json;

// Run-time fields that other modules read and set.
struct Store {
  Json data = Json::object();  // the record
  bool friend_mode = false;
  Json friend_data;  // the friend's home {rooms, character, game, stats} during a visit
  bool tutorial_mode = false;
  bool deeplink_scene_mode = false;
  Json minigame_return_scene;  // scene name or null
  bool return_from_minigame = false;
  bool return_from_visit = false;
  // Seconds since the last run, measured when the record was loaded; the
  // first sickness check of the run reads it and sets it back to 0.
  double away_seconds = 0;
  int eaten_this_run = 0;  // items the pet ate since the game started
  bool hospital_mode = false;
  Json random_animations;  // null or {probability, name}
  bool save_disabled = false;
  bool debug_save_disabled = false;
  bool interface_update_onhold = false;
  Json viroridi_position;
  bool reset_music = false;
  Json rentable_items = Json::object();
  Json rented_items = Json::object();  // kind -> category -> id text -> {start_time, end_time}
  Json owned_items = Json::object();   // lib_stats_owned.json
  bool sign_in_user = false;
  bool updates_disabled = false;  // no "update_interface" at all
};
Store& store();

// --- Life cycle --------------------------------------------------------------

// First load of the module: reads or creates the record, loads owned and
// rented items, applies the catch-up for the time since the last run, and
// starts updating. Later calls return at once (true).
bool init();
// Reads the record anew (restart scene, import). Keeps the run's first-run work.
bool reload();
// Forgets everything (tests): record, listeners, timers, caches.
void reset_for_tests();
// Writes the whole record to the database now. False while saves are off or
// the write fails.
bool save();
// A new game's record.
Json new_record();
// Makes a loaded record safe to use: sections of the wrong type become empty,
// stats of the wrong type or out of range fall back to defaults or clamps.
// Returns the names of what was mended (empty when nothing was).
std::vector<std::string> normalise_record(Json& record);
// Why a saved record cannot be trusted as it is ("" when it can): not a
// table, the game or stats section missing or not a table, the character or
// rooms section not a table, coins, diamonds or level missing or not a
// finite number, or another stat of a new game's record not a finite number.
std::string record_fault(const Json& record);

// --- Record accessors (friend rule: the visited friend's copy unless own) ----

Json get_game_data(std::string_view key, bool own = false);
void set_game_data(std::string_view key, Json value, bool own = false);
Json get_stats_data(std::string_view key, bool own = false);
// The level, 1 when missing.
int level(bool own = true);
void set_stats_data(std::string_view key, Json value, bool force_own = false);
// Adds `delta` to a stat with clamping, levels, logging and the interface
// update. Returns false when nothing changed.
bool inc_stats_data(std::string_view key, double delta, bool own = false, std::string_view item_category = "",
                    bool no_log = false, std::string_view item_name = "");
// Experience: turned into progress by the level table, carrying what is left
// over into the following levels.
void add_experience(double xp, bool own = true);
void update_interface();
// The reward for reaching `level` from levels_def: {coins, diamonds}. Beyond the
// table: the last entry's coins, and 10 diamonds on every tenth level.
Json level_reward(int level);
// A look value; an id kept as digit text reads as its number unless `raw`
// asks for the value exactly as stored.
Json get_character_data(std::string_view key, bool own = false, bool raw = false);
void set_character_data(std::string_view key, Json value, bool allow_nil = false);
Json get_room_data(std::string_view room, std::string_view slot);
void set_room_data(std::string_view room, std::string_view slot, const Json& id);

// --- Owned and rented items ----------------------------------------------------

bool is_item_owned(std::string_view kind, std::string_view category, const Json& id);
void save_owned_item(std::string_view kind, std::string_view category, const Json& id);
bool is_item_rented(std::string_view kind, std::string_view category, const Json& id);
std::int64_t rented_item_end_time(std::string_view kind, std::string_view category, const Json& id);
void save_rented_item(std::string_view kind, std::string_view category, const Json& id);
void set_rented_event();
bool is_food_owned(const Json& food_id);
int get_food_qty(const Json& food_id);
int inc_food_qty(const Json& food_id, int n = 1, bool no_unlock = false);
bool is_minigame_owned(std::string_view scene);
void set_minigame_unlock(std::string_view scene);
bool save_owned();
// Reads the owned and rented items files again (after an import).
void reload_items();

// --- Needs and priorities --------------------------------------------------------

Json health_priority();  // disease record or null
bool wc_priority();
bool food_priority();
bool sleep_priority();
bool play_priority();
bool spa_mode();
struct Gate {
  bool allowed = true;
  std::string reason;  // "hospital", "toilet", "eat", "sleep" when refused
  explicit operator bool() const { return allowed; }
};
Gate dispatchEvent(const Json& event, bool force = false);
bool mood_override(std::string_view need = "");
void visit_friend(bool on);
void set_character_dirty(bool dirty, const Json& options = Json::object());
void disable_timed_stat(std::string_view stat, bool flag);
void currency_to_xp(double amount, std::string_view currency);
// The experience a spending gives by bands (0 outside them).
double currency_xp_value(double amount, std::string_view currency);

// --- Factors from the settings ------------------------------------------------------

int get_potions_amount_factor(const Json& options = Json::object());
int get_minigame_coins_factor(const Json& options = Json::object());
int get_minigame_free_continue_count();

// --- Daily gift record ------------------------------------------------------------

struct DailyRewardDates {
  Json dates = Json::array();
  std::int64_t start = 0;
  int count = 0;
  bool just_created = false;
};
DailyRewardDates get_daily_reward_dates();
void set_daily_reward_date(std::int64_t time);

// --- Update timer, modes, offline catch-up --------------------------------------------

void start_updating(bool on);
bool is_updating();
// A mode name or a rates table {health, food, fun, sleep, wc} (per second,
// before `time_multiplier`). False when ignored.
bool set_update_timer_data(const Json& mode_or_rates);
std::string current_mode();
void set_hospital_mode(bool on);
// One "timer_update" step for `seconds` (the timer passes the time since the last step).
void apply_decay(double seconds);
// "system" events: "applicationSuspend", "applicationResume", "applicationExit".
void fix_offline_stats_onSystemEvent(const Json& event);
// The welcome-back reckoning; returns the coins given (0 when none).
int check_welcome_back();

// --- Diseases ---------------------------------------------------------------------------

// null cures; a name or a list of names makes the pet sick (one drawn from a
// list, avoiding the previous one). False when nothing changed.
bool set_disease(const Json& name_or_list, std::optional<double> health_change = std::nullopt);
const Json& diseases_def();

// --- Animations --------------------------------------------------------------------------

// The pet's sequence tables (owned by the pet character); the store only reads them.
void set_animation_tables(Json def_sequences, Json def_animations);
Json find_animation(const Json& params);
Json get_sequence(const Json& variant, bool as_names);
bool is_loading(std::string_view event_id);
void set_loading(std::string_view event_id, bool on);

// --- Other ----------------------------------------------------------------------------------

// Once per run: the first rat may come `rat_first_run_delay` after the start.
void init_rat();
std::string default_event_id();

}  // namespace lib_stats
