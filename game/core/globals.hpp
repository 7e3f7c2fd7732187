#pragma once
// The globals that start-up sets, in one struct behind one accessor. A test
// calls reset_globals() for a fresh set. Members that later subsystems
// provide (the main interface, the ad layer, ...) are plain functions that
// stay empty until their owner fills them; callers test them for presence the
// way the game tests a table for a member.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/startup_globals.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/math/random.hpp"

using Json = nlohmann::json;

namespace platform::display {
class Node;
}

struct Globals {
  Json mirtal_settings = Json::object();  // build settings, changed at run time, never saved
  Json session;                           // null until start-up loads or creates it
  Json curr_lang;                         // null until the texts are loaded
  Json constants;                         // null until first asked for

  // Clocks and device facts; tests replace them.
  std::function<std::int64_t()> now_seconds;   // seconds since the epoch
  std::function<double()> run_time_ms;         // ms since launch (frame clock)
  std::function<bool()> is_simulator;          // the "simulator" environment (developer runs)
  std::function<std::string()> locale_language;  // device locale language code, "" when unknown
  // The process's one generator; start-up seeds it from the clock unless --seed fixed it.
  std::mt19937& random = platform::math::random_engine();
  std::optional<std::uint32_t> seed;             // --seed: streams of their own replay from it

  // The globals that the start-up sequence sets (startup_globals() reaches them).
  StartupGlobals startup;

  // Members of the utility table that hold state.
  struct Utils {
    bool showRateDialog = false;
    std::optional<std::string> error_description;
    Json scene_stack;  // null until the scene history starts
    int error_counter = 9;
    platform::input::ListenerId error_listener = 0;
    std::uint64_t scene_observer = 0;
    std::string last_dispatch_event_name;  // kept while the dispatch recorder runs
    bool dispatch_recorder = false;
    // The touch record, kept while the touch recorder runs.
    bool touch_recorder = false;
    std::weak_ptr<platform::display::Node> last_touch_target;
    std::string last_touch_phase;
    std::optional<std::int64_t> last_touch_id;
    std::optional<double> last_touch_time, last_touch_time_exact;
    std::optional<std::string> last_touch_name;
    bool console_started = false;
    // Service handles, set once by their starters.
    bool firebase = false, google_analytics = false, gameanalytics = false;
    // Members that other modules add at start-up.
    std::function<int()> get_device_language;
    std::function<bool(const Json& experiment_id, const Json& variant_id)> log_ab_assignment;
    std::function<double(std::string_view unit)> get_active_time;
    std::function<void(bool)> set_updating_disabled;
    // A readable name of a display object, or nullopt (its `false`); filled
    // by the display toolkit at start-up.
    std::function<std::optional<std::string>(const platform::display::Node&)> get_item_name;
  } utils;

  struct ActiveTime {
    Json data;  // null until loaded
    platform::input::ListenerId listener = 0;
  } active_time;

  // The seasonal request's listener of "remote_config_event".
  platform::input::ListenerId remote_config_listener = 0;

  // Folders cleaned in this run: (folder path, base folder).
  std::set<std::pair<std::string, int>> cache_cleaned;

  // Services of other subsystems, each filled by the module named beside it;
  // callers skip one that is empty. empty_service_hooks() lists the empty ones.
  struct Services {
    // main_interface.show_rate_dialog: filled by the main interface when it
    // exists (empty until then).
    std::function<void(bool show, std::function<void(int answer)>)> show_rate_dialog;
    // Filled by lib_daily_challenge as it loads (lib_daily_challenge_def).
    std::function<void()> fix_minigame_levels;
    // Filled by lib_seasonal_content as it loads.
    std::function<void()> set_check_flag;
    // Filled by the start-up when it sets lib_ads up.
    std::function<void(double seconds)> set_min_time_between_ads;
    // Filled by the globals: the scene manager's run-long variables.
    std::function<void(const std::string& name, const Json& value)> set_scene_variable;
    // Filled by the start-up: new_config():get_config() of lib_remote_config.
    std::function<void()> request_remote_config;
    // Filled by the start-up: log_event of lib_singular.
    std::function<bool(const std::string& name, const Json& params)> singular_log_event;
    // Filled by the globals: the platform's checked URL opener.
    std::function<bool(const std::string& url)> open_url;
    // Filled by lib_firebase as it loads (start-up, when `firebase_remote_config`
    // is on): the remote-value service through its guarded calls. Empty: the
    // service is not available.
    struct RemoteConfig {
      std::function<void()> init;
      std::function<void(std::function<void(const std::string& result)>)> fetch;
      std::function<std::optional<Json>(std::string_view key, std::string_view kind)> value;
    } remote_config;
    // Filled by lib_firebase as it loads: runs a call into the analytics and
    // remote-value plugin guarded (false when refused or it failed).
    std::function<bool(std::string_view name, const std::function<void()>& call)> firebase_guarded;
    // The developer console; filled by the start-up.
    std::function<void(int font_size)> console_start;
    std::function<void(const std::string& text, const std::string& colour)> console_print;
  } services;
};

Globals& globals();
// The names of the members of globals().services that are empty now.
std::vector<std::string> empty_service_hooks();
// A fresh set of globals with the default clocks; listeners the old set
// registered on the event bus are removed.
void reset_globals();
