#pragma once
// The cloud save of the Apple store build ("itunes"): one record of type
// "save_game" per snapshot name in the player's iCloud, read and written
// through the platform's record service. Every answer is a gameServicesEvent
// (actions "save_game", "check_load_game", "load_game", "load_silent",
// "delete_game"), as the game-services backends answer.
#include <string>

#include "game/services/gamenetworks/game_services.hpp"

namespace lib_icloud {

inline constexpr int ERROR_CODE_RECORD_NOT_FOUND = 11;
inline constexpr int ERROR_CODE_NETWORK_UNAVAILABLE = 3;

using Json = nlohmann::json;

class Module : public game_services::Backend {
 public:
  const char* name() const override { return "lib_icloud"; }
  // The latest account status was "ok".
  bool connected = false;

  bool init() override;
  // Asks the account status again (nothing before init).
  void check_connected();
  bool is_connected(bool report = false) override { return connected; }
  // False when the name or the data is missing.
  bool save_snapshot(const std::string& name, const std::string& data, const std::string& description,
                     bool silent) override;
  void open_snapshot(const std::string& name, bool check, game_services::Callback callback, bool silent) override;
  bool delete_snapshot(const std::string& name) override;
  void reset_state() override;

 private:
  void load_plugin() override;
  std::uint64_t system_listener_ = 0;
};

// Loads the module (once): it starts itself 100 ms later.
inline Module& load() { return game_services::load_backend<Module>(); }
inline Module& module() { return game_services::the_backend<Module>(); }
bool is_connected();
inline void reset() { module().reset_state(); }

}  // namespace lib_icloud
