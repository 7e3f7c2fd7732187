#pragma once
// The game-services facade, the one way the game reaches an online game
// service: sign-in, achievements, events, leaderboards and cloud saves of the
// whole game. It picks its backend once, when it is loaded:
//   is_gpgs_platform with local_game_services   lib_gpgs_local (on the device)
//   is_gpgs_platform                            lib_gpgs_v3 (Google Play Games)
//   targetPlatform "itunes"                      lib_icloud (cloud saves only)
//   anything else                                none: every call only logs
// Callers never wait: answers come as gameServicesEvent, which the facade
// turns into achievement progress in the game data, the retry buffer
// "local_buffer.dat", callbacks and the cloud-save dialogs.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/services/gamenetworks/game_services.hpp"

namespace lib_gamenetworks {

using Json = nlohmann::json;
using game_services::Callback;

inline constexpr double ach_max_factor = 1.1;
inline constexpr const char* kLocalBuffer = "local_buffer.dat";

// Chooses the backend (which starts itself 100 ms later), reads the
// settings tables and starts listening. Later calls change nothing.
void load();
bool loaded();
// The chosen backend, or null.
game_services::Backend* backend();
// "lib_gpgs_local", "lib_gpgs_v3", "lib_icloud" or "".
std::string backend_name();

// True after a successful sign-in answer; false after a failed one, a
// sign-out answer and every failed achievement, event or score answer.
bool is_initialized();
// Google Play Games builds: the backend's state; the Apple store: session
// icloud_connected and the iCloud store's account together.
bool is_connected();

void signin();
// The callback later gets whether the sign-in succeeded.
void user_signin(Callback callback = {});
// Both sign out from the backend; the callback runs with the answer.
void signout(Callback callback = {});
void user_signout(Callback callback = {});

void show_achievements();
void unlock_achievement(std::string_view id);
// Steps missing or below 1 send nothing. Progress changes when the answer comes.
void increment_achievement(std::string_view id, const Json& steps);
// The service's steps (JSON text of service id -> steps) over the game data.
void set_local_achievement(const std::string& text);
void get_achievements();
void submit_event(std::string_view id, const Json& count);
void show_leaderboards();
void show_leaderboard(std::string_view id);
// False for an unknown leaderboard or one without an id for this store.
bool submit_score(std::string_view id, const Json& score);
// Sends the buffered failed calls again.
void flush_local_buffer();
// The buffer as it stands (read from its file on the first answer).
const Json& local_buffer();

// --- cloud saves -----------------------------------------------------------------
// A silent save that never replaces a save of a higher level.
void auto_save_game();
void save_game(const std::string& name, const std::string& content, const std::string& description,
               bool silent = false);
// Save on request: asks before replacing an existing save.
void check_load_game(const std::string& name);
// Asks, imports and restarts; the callback gets whether the game was replaced.
void load_game(const std::string& name, Callback callback = {}, bool silent = false);
void load_game_dialog();
void show_cloud_warning();

// What the facade was asked, in order ("signin", "user_signin",
// "achievement:ID", "event:ID", "submit_score:ID:N", "load_game:NAME", ...),
// and the steps and counts asked per id: a run's journal.
const std::vector<std::string>& calls();
double recorded_achievement(std::string_view id);
double recorded_event(std::string_view id);

void reset();

}  // namespace lib_gamenetworks
