/*
 * Stands in for a game service on the device: increments are raised as successful at once, saving
 * stores nothing, and opening a save at most explains the device backup. init sets `initialized`,
 * which serves as the connection state and is also needed before the explanation is shown.
 */
#include "game/services/gamenetworks/lib_gpgs_local.hpp"

#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/display/utils_screen.hpp"
#include "platform/native/native.hpp"

namespace lib_gpgs_local {
namespace {

namespace gs = game_services;
using Json = nlohmann::json;

void debug(const std::string& m) { gs::debug("LIB_GPGS_LOCAL", m); }

// The backup information alert: the save button asked (check) or the load.
void show_backup_info(bool check) {
  platform::native::show_alert(gs::text("gs_local_title", "GAME BACKUP"),
                               gs::text(check ? "gs_local_save_info" : "gs_local_load_info"),
                               {gs::text("gs_confirm"), gs::text("gs_local_more_info")}, [](int index) {
                                 // Buttons count from 1, so 2 is gs_local_more_info; any other
                                 // index just closes the alert.
                                 if (index != 2) return;
                                 const std::string site = gs::web_site();
                                 if (site.empty()) {
                                   debug("backup page: no web host in the settings (web_host)");
                                   return;
                                 }
                                 if (auto& leave = gs::hooks().leave_app) leave(site + "/app_backup.php");
                               });
}

}  // namespace

bool explains_backup() { return settings::text("targetPlatform") == "play"; }

bool Module::init() {
  if (!settings::flag("is_gpgs_platform")) return false;
  initialized = true;
  return true;
}

void Module::show_achievements() {
  if (auto& show = gs::hooks().show_achievements) show();
  else debug("no achievements screen to show");
}

void Module::increment_achievement(const std::string&, const Json& steps, const std::string& game_id) {
  const double n = gs::steps_or_one(steps);
  gs::raise({.action = "increment_achievement", .status = true, .real_name = game_id, .value = n});
}

bool Module::save_snapshot(const std::string&, const std::string&, const std::string&, bool) {
  // No answer is raised for this save, so the loading screen has to be taken down here.
  utils::loading_screen(false);
  return true;
}

void Module::open_snapshot(const std::string&, bool check, gs::Callback, bool silent) {
  utils::loading_screen(false);
  // A silent request shows nothing, since the player did not ask for it.
  if (!silent && initialized && explains_backup()) show_backup_info(check);
}


}  // namespace lib_gpgs_local
