#pragma once
// Shared between the store's source files; not part of its interface.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace lib_stats::detail {

using Json = nlohmann::json;

void debug(const std::string& message);
// The section ("game", "stats", "character", "rooms") of the record the
// friend rule picks; created as an object when missing.
Json& section(std::string_view name, bool own);
double number_or(const Json& v, double fallback);
std::string text_or(const Json& v, std::string_view fallback = "");
bool truthy(const Json& v);
const Json& member(const Json& table, std::string_view key);  // null when missing
const Json& tuning(std::string_view key);  // lib_stats_tuning.<key>
double constant(std::string_view key, double fallback);
bool is_need(std::string_view key);
// Clamps a stat as the record keeps it.
double clamp_stat(std::string_view key, double value);

// Applies need changes to the player's own stats: clamps, stores, cures at
// full health. Returns the summed rise of food, health, fun and sleep.
double apply_need_deltas(const Json& deltas);
// Experience of a rise in needs.
double xp_of_gain(double gain);

// The store's listeners and timers.
void install_listeners();
void remove_listeners();
void install_system_listener();
void reset_update_state();
void reset_anim_state();
void on_stats_update(const Json& event);
// One step of the update timer: decay for the time since the last step, a save every third.
void timer_tick();
// Drops or defaults what a stored owned-items table holds of another type,
// with one warning; true when anything was.
bool check_owned(Json& owned);
void load_owned_and_rented();
// True while an offline catch-up runs (levels then set session flags instead).
bool in_catchup();
// Applies the needs' change for the time from `since` (epoch s) to now.
void catch_up_since(double since);
// save(), and the side copy with it when `with_copy` (suspend and exit).
bool save_with_copy(bool with_copy);

}  // namespace lib_stats::detail
