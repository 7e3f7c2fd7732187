#pragma once
// Google Play Games services through the maker's plugin: sign-in,
// achievements, leaderboards and saved games, answered as gameServicesEvent.
#include <string>

#include "game/services/gamenetworks/game_services.hpp"

namespace lib_gpgs_v3 {

using Json = nlohmann::json;

class Module : public game_services::Backend {
 public:
  const char* name() const override { return "lib_gpgs_v3"; }
  std::uint64_t login_callback = 0, logout_callback = 0;
  bool gpgs_unavailable = false;
  std::string gpgs_unavailable_error;

  bool init() override;
  void login(bool user_prompt, game_services::Callback callback) override;
  void logout(bool full, game_services::Callback callback) override;
  bool is_connected(bool report = false) override;
  void show_leaderboard(const std::string& service_id) override;
  bool submit_leaderboard_score(const std::string& service_id, const Json& score, const std::string& game_id) override;
  void show_achievements() override;
  void increment_achievement(const std::string& service_id, const Json& steps, const std::string& game_id) override;
  void unlock_achievement(const std::string& service_id, const std::string& game_id) override;
  void load_achievements(bool reload) override;
  void show_snapshots_dialog(const std::string& title) override;
  // Connected with a missing name or content: false, nothing sent.
  bool save_snapshot(const std::string& name, const std::string& content, const std::string& description,
                     bool silent) override;
  void open_snapshot(const std::string& name, bool check, game_services::Callback callback, bool silent) override;
  // Listens to "gpgs_event" again (on) or stops.
  void start(bool on);
  void reset_state() override;
  // The native alert that Google Play services are missing (only while the
  // plugin has reported them missing).
  void show_unavailable_alert();

 private:
  void load_plugin() override;
  std::uint64_t listener_ = 0;
  void on_event(const Json& e);
};

// Whether the plugin is loaded on this build: game services on, not the
// simulator, a build with native plugins, a Google Play Games build.
bool plugin_wanted();

inline Module& load() { return game_services::load_backend<Module>(); }
inline Module& module() { return game_services::the_backend<Module>(); }
inline void reset() { module().reset_state(); }

}  // namespace lib_gpgs_v3
