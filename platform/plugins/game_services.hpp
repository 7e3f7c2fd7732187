#pragma once
// Stand-ins for the game-service plugins: the Google Play Games plugin, the
// Firebase game-services plugin, the engine's own Google Play Games binding
// and the iCloud record service. None of them reaches a service: each answers
// from its configuration the way the real plugin answers, and records every
// call it was asked.
//
// The configuration is set directly (tests) or read from one section of
// "game_services.json" in the documents folder:
//   {"gpgs": {...}, "firebase_gs": {...}, "gpgs_v2": {...}, "icloud": {...}}
// with the fields of each Config below. A field of the wrong type is ignored
// with a debug line. Without a file every sign-in fails and no save exists.
//
// Answers are given before the call returns, as a plugin that has its answer
// at hand would give them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/plugins/stand_in.hpp"

namespace platform::plugins {

class RecordingPlugin {
 public:
  const std::vector<PluginCall>& calls() const { return calls_; }
  // How often `op` was asked.
  int count(std::string_view op) const;
  // The params of the last call of `op`; null when never asked.
  nlohmann::json last(std::string_view op) const;
  void clear_calls() { calls_.clear(); }

 protected:
  void note(std::string op, nlohmann::json params = nlohmann::json::object());

 private:
  std::vector<PluginCall> calls_;
};

using PluginListener = std::function<void(const nlohmann::json& answer)>;

// The section `section` of "game_services.json", or null (a debug line when
// the file is there but unreadable).
nlohmann::json game_services_config(std::string_view section);

// --- plugin.mirtal.gpgs --------------------------------------------------------
// Raises the global event "gpgs_event" {action, status, mode, info, data} for
// "init", "availability", "sign_in" and "sign_out"; the other calls answer
// their `listener` with the same shape.
class GpgsPlugin : public RecordingPlugin {
 public:
  struct Config {
    bool present = true;                 // the plugin is part of the build
    std::string init = "success";        // "success" or "error"
    bool available = true;               // Google Play services on the device
    std::string unavailable_error;       // the plugin's text for it
    std::string sign_in = "error";       // "success", "error" or "cancel"
    std::string calls = "success";       // answers of increments, unlocks and scores
    nlohmann::json achievements = nlohmann::json::array();  // [{id, currentSteps}]
    std::string network_failure;         // non-empty: snapshot calls fail with this info
    nlohmann::json snapshots = nlohmann::json::object();    // name -> {contents, description}
  };
  Config config;

  // Reads the "gpgs" section; false when there is none.
  bool load_config();
  void init();
  void set_debug_mode(bool on);
  bool is_connected() const { return connected_; }
  void sign_in(const nlohmann::json& params);   // {silent}
  void sign_out(const nlohmann::json& params);  // {full_signout}
  void leaderboards_show(const nlohmann::json& params);
  void leaderboards_submit(const nlohmann::json& params, const PluginListener& listener);
  void achievements_show();
  void achievements_increment(const nlohmann::json& params, const PluginListener& listener);
  void achievements_unlock(const nlohmann::json& params, const PluginListener& listener);
  void achievements_load(const nlohmann::json& params, const PluginListener& listener);
  void snapshots_show(const nlohmann::json& params);
  void snapshots_open(const nlohmann::json& params, const PluginListener& listener);
  void snapshots_save(const nlohmann::json& params, const PluginListener& listener);
  // Fails the next request with info "gpgs_not_available" (the global
  // "request" event), as the plugin does when the services vanish.
  void fail_request(std::string_view info);
  void reset();

 private:
  bool connected_ = false;
  void call_answer(const char* action, std::string_view mode, const PluginListener& listener);
};
GpgsPlugin& gpgs();

// --- plugin.mirtal.firebase_gs --------------------------------------------------
// Raises "firebase_gs_event" {action "init"} when started; every other call
// answers its listener with {action, status "success" or "error", mode, ...}.
class FirebaseGsPlugin : public RecordingPlugin {
 public:
  struct Config {
    bool present = true;
    std::string sign_in = "error";       // "success" or "error"
    std::string account;                 // the signed-in account's name
    bool load_fails = false, save_fails = false;
    nlohmann::json data = nullptr;       // {contents, description} of the saved game
  };
  Config config;

  bool load_config();
  void init();
  void set_debug_mode(bool on);
  bool is_connected() const { return connected_; }
  void sign_in(const nlohmann::json& params, const PluginListener& listener);  // {silent}
  void sign_out(const PluginListener& listener);
  void load_data(const PluginListener& listener);
  void save_data(const nlohmann::json& params, const PluginListener& listener);  // {filename, description, contents}
  std::string get_account() const { return connected_ ? config.account : ""; }
  void reset();

 private:
  bool connected_ = false;
};
FirebaseGsPlugin& firebase_gs();

// --- the engine's Google Play Games binding -----------------------------------------
// Every call answers its listener with {name, isError, errorCode, errorMessage,
// ...}: a sign-in with {phase "logged_in" | "logged_out", isError,
// errorCode}, where errorCode 1 is a sign-in the player cancelled.
class GpgsBinding : public RecordingPlugin {
 public:
  struct Config {
    std::string login = "error";         // "success", "cancel", "error" or "logged_out"
    std::string error_message = "sign-in failed";
    nlohmann::json snapshots = nlohmann::json::object();  // name -> {contents, description}
  };
  Config config;
  static constexpr int kCancelled = 1;

  bool load_config();
  void set_debug(bool on);
  bool is_connected() const { return connected_; }
  void login(bool user_initiated, const PluginListener& listener);
  void logout();
  void show_achievements();
  void show_leaderboard(const nlohmann::json& params);  // {leaderboardId, friendsOnly, timeSpan}
  void submit_score(const nlohmann::json& params, const PluginListener& listener);
  void increment_achievement(const nlohmann::json& params, const PluginListener& listener);
  void unlock_achievement(const nlohmann::json& params, const PluginListener& listener);
  void load_achievements(bool reload, const PluginListener& listener);
  void increment_event(const nlohmann::json& params);
  void show_snapshots(const nlohmann::json& params);
  // {filename, create}: answers {snapshotId, contents, description} or an error.
  void open_snapshot(const nlohmann::json& params, const PluginListener& listener);
  // {snapshotId, contents, description}
  void save_snapshot(const nlohmann::json& params, const PluginListener& listener);
  void load_snapshots(bool reload, const PluginListener& listener);
  void delete_snapshot(const std::string& snapshot_id, const PluginListener& listener);
  void reset();

 private:
  bool connected_ = false;
  nlohmann::json error_answer(std::string_view name) const;
};
GpgsBinding& gpgs_binding();

// --- the iCloud record service -----------------------------------------------------------
// Records are {recordType, recordName, fields {NAME: {type "string", string}}}.
// Each answer carries {isError, errorCode, error, record} or, for the account
// status, {status}.
class CloudRecords : public RecordingPlugin {
 public:
  struct Config {
    std::string account_status = "no_account";  // "ok", "restricted", "no_account", ...
    int fetch_error = 0;   // an error code every fetch answers (0: none)
    int save_error = 0;    // an error code every save answers
    int delete_error = 0;
    nlohmann::json records = nlohmann::json::object();  // name -> record
  };
  Config config;
  static constexpr int kRecordNotFound = 11;
  static constexpr int kNetworkUnavailable = 3;

  bool load_config();
  void account_status(const PluginListener& listener);
  void fetch(const std::string& name, const PluginListener& listener);
  void save(const nlohmann::json& record, const PluginListener& listener);
  void remove(const std::string& name, const PluginListener& listener);
  void reset();
};
CloudRecords& cloud_records();

// Resets all four (tests).
void reset_game_service_plugins();

}  // namespace platform::plugins
