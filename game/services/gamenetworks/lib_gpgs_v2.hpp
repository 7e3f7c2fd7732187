#pragma once
// Google Play Games services through the engine's own binding. Only the
// debug menu loads it, to list the saved games and show their dialog.
#include <string>

#include "game/services/gamenetworks/game_services.hpp"

namespace lib_gpgs_v2 {

using Json = nlohmann::json;

class Module : public game_services::Backend {
 public:
  const char* name() const override { return "lib_gpgs_v2"; }
  bool login_attempt_was_already_made = false;

  bool init() override;
  void login(bool user_prompt, game_services::Callback callback) override;
  void logout(bool full, game_services::Callback callback) override;
  bool is_connected(bool report = false) override;
  void show_leaderboard(const std::string& service_id) override;
  // One leaderboard with the friends-only flag and a time span ("all time",
  // "weekly" or "daily").
  void show_leaderboard(const std::string& service_id, bool friends_only, const std::string& time_span);
  bool submit_leaderboard_score(const std::string& service_id, const Json& score, const std::string& game_id) override;
  void show_achievements() override;
  void increment_achievement(const std::string& service_id, const Json& steps, const std::string& game_id) override;
  void unlock_achievement(const std::string& service_id, const std::string& game_id) override;
  void load_achievements(bool reload) override;
  void submit_event(const std::string& service_id, const Json& count, const std::string& game_id) override;
  void show_snapshots_dialog(const std::string& title) override;
  bool save_snapshot(const std::string& name, const std::string& content, const std::string& description,
                     bool silent) override;
  void open_snapshot(const std::string& name, bool check, game_services::Callback callback, bool silent) override;
  void load_snapshots(bool reload) override;
  bool delete_snapshot(const std::string& name) override;
  void reset_state() override;

 private:
  void load_plugin() override;
};

inline Module& load() { return game_services::load_backend<Module>(); }
inline Module& module() { return game_services::the_backend<Module>(); }
inline void reset() { module().reset_state(); }

}  // namespace lib_gpgs_v2
