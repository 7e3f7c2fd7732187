#pragma once
// What the game-state modules take from the application core (settings,
// constants, the session record, JSON table files, analytics, the clock) in
// one narrow place, with the few things tests replace (clock, dice).
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/utils.hpp"
#include "platform/math/random.hpp"

namespace state_env {

using Json = nlohmann::json;

// Build settings: the value, or nullptr.
const Json* setting(std::string_view key);
bool setting_flag(std::string_view key);  // exactly true
void set_setting(std::string_view key, Json value);

// Tuning constants: value or nullptr.
const Json* constant(std::string_view key);
double constant_number(std::string_view key, double fallback);
void set_constant(std::string_view key, Json value);

// The session record (an object) and its file under `session_data_file`.
Json& session();
bool save_session();
std::string session_file_name();

// JSON table files in the documents folder (compact JSON, written whole).
bool save_table(const Json& table, std::string_view name);
std::optional<Json> load_table(std::string_view name, utils::Shape shape = utils::Shape::Any);
bool delete_table(std::string_view name);

// Analytics events; the last ones are kept for inspection.
void log_event(std::string_view name, const Json& params);
const std::vector<std::pair<std::string, Json>>& logged_events();

// A non-fatal error for the error reports (debug line and analytics).
void report_error(const std::string& message);
// Tells the player, once per run, with a native alert, that progress is not
// being saved ("Your progress cannot be saved right now").
void warn_progress_unsaved();
inline constexpr const char* kUnsavedMessage = "Your progress cannot be saved right now";

// Epoch seconds.
std::int64_t now();
// Foreground time over all launches, whole minutes (analytics `total_active_time`).
double active_minutes();
// A whole number from low to high inclusive; low when high < low. A test's
// replacement (hooks().random_int) answers when set; else it is drawn from
// `from`: the game's seeded random source unless a caller keeps a stream of
// its own (the minigames' seeded rounds). The one such draw of the game: the
// families take it from the kit (kit::random_int).
int random_int(int low, int high, std::mt19937& from = platform::math::random_engine());

// The current scene and overlay names ("" when none).
std::string scene_name();
std::string overlay_name();

// The main interface, when one exists (the HUD sets these).
struct Interface {
  std::function<void()> destroy_interface;
  std::function<void(bool)> check_show_challenge;
  std::function<void()> challenge_exclamation;
  std::function<void(const Json& params)> show_xp_text;
  std::function<void()> get_achievements;
  std::function<void(const std::string& id, double steps)> achievement_increment;
  std::function<void(const std::string& id, double steps)> event_increment;
  std::function<bool()> exists;                 // the main interface has been built
  std::function<void()> show_start_dialog;      // the first-run dialog of a new game
  std::function<void()> icloud_load;            // starts the iCloud store ("itunes" builds)
  std::function<bool()> icloud_is_connected;    // the iCloud store's state ("itunes" builds)
};
Interface& interface();

// Replaceable services for tests.
struct Hooks {
  std::function<void(std::string_view, const Json&)> log_event;  // instead of the analytics services
  std::function<std::int64_t()> now;
  std::function<double()> active_minutes;
  std::function<int(int, int)> random_int;
};
Hooks& hooks();
// Forgets the hooks, the interface members, the kept events and whether the
// unsaved-progress alert was shown (tests).
void reset();

// Standard Base64 with "=" padding, no line breaks.
std::string base64_encode(std::string_view bytes);
// nullopt for anything that is not strict Base64.
std::optional<std::string> base64_decode(std::string_view text);

// Compact JSON that never throws; parse that never throws (and refuses deep nesting).
std::string dump(const Json& value);
std::optional<Json> parse(std::string_view text);

}  // namespace state_env
