#pragma once
// The game-services facade. No game-services backend exists on this
// platform: loading sets the module up without one; sign-ins answer "not
// connected", cloud loads find nothing and achievements and events are
// dropped with a debug line. Every call is recorded, and tests may make the
// stand-in answer as a connected service would (`test_switch`).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lib_gamenetworks {

void load();
bool loaded();
bool signed_in();
// Silent sign-in (nothing on the Apple store build).
void signin();
// The sign-in asked of the player; the callback gets whether it connected.
// A failed one sets the session's gpgs false and saves the session.
void user_signin(std::function<void(bool connected)> callback);
bool is_connected();
// Opens the named cloud save; the callback gets true after an import.
void load_game(const std::string& file_name, std::function<void(bool loaded)> callback, bool quiet = false);
void get_achievements();
void show_cloud_warning();
void auto_save_game();
// Achievements, events and scores: dropped without a backend (false).
bool achievement_increment(std::string_view id, double steps);
bool event_increment(std::string_view id, double steps);
// Leaderboards and the service's own screens: recorded, nothing opens
// without a backend. A score below 1 is not sent.
bool submit_score(std::string_view leaderboard, double score);
void show_leaderboard(std::string_view leaderboard);
void show_leaderboards();
void show_achievements();
void signout();
// What the facade was asked, in order ("signin", "user_signin", "load_game:NAME", ...).
const std::vector<std::string>& calls();
// What was asked of the facade since the last reset, summed per id (the
// stand-in records it so that a run's report and the tests can show it).
double recorded_achievement(std::string_view id);
double recorded_event(std::string_view id);
void reset();

namespace test_switch {
// The answers of a connected service: user_signin connects, load_game
// imports when `save_found`.
void connect(bool connected, bool save_found = false);
}  // namespace test_switch

}  // namespace lib_gamenetworks
