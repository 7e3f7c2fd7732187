#pragma once
// The on-device backend: no service. Achievement increments are answered at
// once so that the facade counts them in the game data, the achievements
// screen is the game's own, and saving or loading only explains the backup
// of the device.
#include "game/services/gamenetworks/game_services.hpp"

namespace lib_gpgs_local {

using Json = nlohmann::json;

class Module : public game_services::Backend {
 public:
  const char* name() const override { return "lib_gpgs_local"; }
  bool init() override;
  bool is_connected(bool report = false) override { return initialized; }
  void show_achievements() override;
  void increment_achievement(const std::string& service_id, const Json& steps, const std::string& game_id) override;
  bool save_snapshot(const std::string& name, const std::string& content, const std::string& description,
                     bool silent) override;
  // Never calls the callback.
  void open_snapshot(const std::string& name, bool check, game_services::Callback callback, bool silent) override;
};

// Whether opening a save explains the backup (only on the store whose device
// backup the explanation is about): elsewhere nothing would answer a button
// that asks for it.
bool explains_backup();

inline Module& load() { return game_services::load_backend<Module>(); }
inline Module& module() { return game_services::the_backend<Module>(); }
inline void reset() { module().reset_state(); }

}  // namespace lib_gpgs_local
