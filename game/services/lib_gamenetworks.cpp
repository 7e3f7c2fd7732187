/*
 * Stands in for a game-services backend by recording requests and answering from a few flags. Most
 * entry points pass through note(), which feeds the list calls() returns, while achievement and
 * event steps are also summed per id. The connected and save-found flags decide the sign-in and
 * cloud-load answers, and only test_switch::connect() can turn them on. load() does not gate the
 * other functions.
 */
#include "game/services/lib_gamenetworks.hpp"

#include <map>
#include <string>

#include "game/core/globals.hpp"
#include "game/core/utils.hpp"
#include "platform/log/log.hpp"

namespace lib_gamenetworks {
namespace {
bool g_loaded = false;
bool g_connected = false;
bool g_save_found = false;
std::vector<std::string> g_calls;
// std::less<> lets find() take a string_view directly, without building a std::string for each
// lookup.
std::map<std::string, double, std::less<>> g_achievements, g_events;

// Bounds the list: at 200 entries the oldest 100 go before the new one is added, so the 201st
// request leaves 101. Long runs therefore lose their earliest entries.
void note(std::string what) {
  if (g_calls.size() >= 200) g_calls.erase(g_calls.begin(), g_calls.begin() + 100);
  g_calls.push_back(std::move(what));
}
void dropped(std::string_view what, std::string_view id) {
  platform::log::debug("LIB_GAMENETWORKS", "no game services: " + std::string(what) + " " + std::string(id) + " dropped");
}
}  // namespace

void load() {
  if (g_loaded) return;
  g_loaded = true;
  platform::log::debug("LIB_GAMENETWORKS", "INFO: no game-services backend on this platform");
}

bool loaded() { return g_loaded; }
bool signed_in() { return g_connected; }
bool is_connected() { return g_connected; }

void signin() { note("signin"); }

void user_signin(std::function<void(bool)> callback) {
  note("user_signin");
  if (!g_connected) {
    Json& s = globals().session;
    // A session that is not a JSON object is left untouched and is not saved; the callback still
    // runs.
    if (s.is_object()) {
      s["gpgs"] = false;
      utils::saveSession();
    }
  }
  if (callback) callback(g_connected);
}

void load_game(const std::string& file_name, std::function<void(bool)> callback, bool quiet) {
  note("load_game:" + file_name);
  // Both flags are needed: a save marked as found does not count while disconnected. quiet
  // silences only the debug line, not the record or the callback.
  const bool found = g_connected && g_save_found;
  if (!found && !quiet) dropped("cloud load", file_name);
  if (callback) callback(found);
}

void get_achievements() { note("get_achievements"); }
void show_cloud_warning() { note("show_cloud_warning"); }
void auto_save_game() {
  note("auto_save_game");
  if (!g_connected) dropped("cloud save", "auto");
}

// The total grows although the answer is false, and the answer stays false even when test_switch
// has connected the service.
bool achievement_increment(std::string_view id, double steps) {
  note("achievement:" + std::string(id));
  g_achievements[std::string(id)] += steps;
  dropped("achievement", id);
  return false;
}

bool event_increment(std::string_view id, double steps) {
  note("event:" + std::string(id));
  g_events[std::string(id)] += steps;
  dropped("event", id);
  return false;
}

bool submit_score(std::string_view leaderboard, double score) {
  // Returns before note(), so a score of 0.5 leaves no trace in calls(). A score of 1234.7 is
  // recorded as 1234, since the cast cuts the fraction.
  if (score < 1) return false;
  note("submit_score:" + std::string(leaderboard) + ":" + std::to_string(static_cast<long long>(score)));
  dropped("score", leaderboard);
  return false;
}

void show_leaderboard(std::string_view leaderboard) { note("show_leaderboard:" + std::string(leaderboard)); }
void show_leaderboards() { note("show_leaderboards"); }
void show_achievements() { note("show_achievements"); }
// Leaves g_save_found as it was, so reconnecting through test_switch sets both flags afresh.
void signout() {
  note("signout");
  g_connected = false;
}

double recorded_achievement(std::string_view id) {
  // find() rather than operator[], so asking about an unknown id answers 0 without adding an
  // entry.
  auto it = g_achievements.find(id);
  return it == g_achievements.end() ? 0 : it->second;
}

double recorded_event(std::string_view id) {
  auto it = g_events.find(id);
  return it == g_events.end() ? 0 : it->second;
}

// A reference to the live list: later requests extend it, and the trimming in note() shifts its
// indices. Copy it to keep a snapshot.
const std::vector<std::string>& calls() { return g_calls; }

void reset() {
  g_loaded = false;
  g_connected = false;
  g_save_found = false;
  g_calls.clear();
  g_achievements.clear();
  g_events.clear();
}

namespace test_switch {
void connect(bool connected, bool save_found) {
  g_connected = connected;
  g_save_found = save_found;
}
}  // namespace test_switch

}  // namespace lib_gamenetworks
