#pragma once
// Stand-in for the maker's cross-promotion plugin: which of the maker's apps
// are installed, opening one, and the store's install sheet inside the game.
// Its file "crosspromo.json" (or a test) sets:
//   installed       array of the package ids installed on this device ([])
//   open_app        what open_app answers (true)
//   inline_install  what inline_install answers (false: no sheet shown)
// The install referrer of the same plugin is its own stand-in
// (install_referrer.hpp).
#include <nlohmann/json.hpp>

#include "platform/plugins/stand_in.hpp"

namespace platform::plugins {

class CrossPromo : public StandIn {
 public:
  CrossPromo() : StandIn("crosspromo", "crosspromo.json") {}
  void set_debug_mode(bool on) { record("set_debug_mode", {{"on", on}}); }
  // {package}
  bool is_app_installed(const nlohmann::json& request);
  // The installed package ids (texts only).
  nlohmann::json get_installed_apps();
  // {package, store_url}
  bool open_app(const nlohmann::json& request);
  // {package, app_id?, referrer?, mode?}
  bool inline_install(const nlohmann::json& request);
};

CrossPromo& crosspromo();

}  // namespace platform::plugins
