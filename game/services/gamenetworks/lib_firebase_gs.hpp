#pragma once
// Cloud saves through the maker's Firebase game-services plugin. No module
// of this build loads it; it offers the backend operations all the same.
#include <string>

#include "game/services/gamenetworks/game_services.hpp"

namespace lib_firebase_gs {

using Json = nlohmann::json;

class Module : public game_services::Backend {
 public:
  const char* name() const override { return "lib_firebase_gs"; }
  bool init() override;
  void login(bool user_prompt, game_services::Callback callback) override;
  void logout(bool full, game_services::Callback callback) override;
  bool is_connected(bool report = false) override;
  void show_achievements() override;
  void increment_achievement(const std::string& service_id, const Json& steps, const std::string& game_id) override;
  bool save_snapshot(const std::string& name, const std::string& content, const std::string& description,
                     bool silent) override;
  void open_snapshot(const std::string& name, bool check, game_services::Callback callback, bool silent) override;
  // The signed-in account, "" while not connected.
  std::string get_account();
  void reset_state() override;

 private:
  void load_plugin() override;
  std::uint64_t listener_ = 0;
};

inline Module& load() { return game_services::load_backend<Module>(); }
inline Module& module() { return game_services::the_backend<Module>(); }
inline void reset() { module().reset_state(); }

}  // namespace lib_firebase_gs
