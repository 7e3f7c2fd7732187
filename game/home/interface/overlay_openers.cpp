/*
 * Opens and closes the scenes laid over a room and keeps the HUD in step with them: hidden while
 * cooking, with some layers and the currency displays switched off during the wheel. The show
 * functions take an open flag, and their closing half looks up which overlay is showing before it
 * hides one. Results travel on to the room through set_cooked_food and as stats_update events.
 * check_wheel_of_fortune opens nothing and only works out whether a spin is on offer.
 */
#include "game/home/interface/overlay_openers.hpp"

#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/core/constants.hpp"
#include "game/services/launch_links.hpp"
#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/widgets.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/saved_time.hpp"
#include "game/state/state_env.hpp"
#include "platform/scene/scene.hpp"

namespace home_lib_interface {

namespace scene = platform::scene;

namespace {

// Closing recognises exactly these names, so a new cooking kind must be added here too or its
// overlay is not hidden.
bool is_cooking_scene(const std::string& name) {
  return name == "baking_scene" || name == "baking_scene_grill" || name == "baking_scene_ice";
}

// A constant that is missing or not a boolean gives the fallback; a number 1 does not count as
// true.
bool constant_flag(const char* key, bool fallback) {
  const Json* v = constants::get(key);
  return v && v->is_boolean() ? v->get<bool>() : fallback;
}

}  // namespace

void show_store_button(const Json& params) {
  if (auto& hud = module().main_interface) hud->show_store_button(params);
}

std::string cooking_scene_name(const std::string& baking_type) {
  return baking_type == "bread" ? "baking_scene" : "baking_scene_" + baking_type;
}

void show_cooking_scene(bool open, std::optional<bool> success, const std::string& baking_type) {
  auto& hud = module().main_interface;
  if (open) {
    if (auto* m = sounds::manager()) m->play_sound("bake_tran");
    scene::Options o;
    o.effect = "zoomInOut";
    o.time = 300;
    o.isModal = true;
    const std::string name = cooking_scene_name(baking_type);
    if (!scene::show_overlay(name, o)) {
      // Mended: a cooking scene that fails to open leaves the HUD shown, as nothing covers the room.
      warn("cooking scene \"" + name + "\" could not be opened; the interface stays shown");
      return;
    }
    if (hud) hud->isVisible = false;
    return;
  }
  // Read before the overlay is hidden, because set_cooked_food below still needs the name of the
  // scene that ended.
  const std::string overlay = scene::overlay_name();
  if (is_cooking_scene(overlay)) {
    if (overlay == "baking_scene")
      utils::logEvent(success.value_or(false) ? "baking_scene_finished" : "baking_scene_exit", Json::object());
    scene::hide_overlay();
    if (hud) {
      hud->isVisible = true;
      // Comes after hide_overlay because the level popup's rule refuses while an overlay is open.
      hud->check_show_next_level();
    }
  }
  if (auto* cur = scene::current(); cur && cur->has_function("set_cooked_food")) {
    cur->call("set_cooked_food", {{"success", success.value_or(false)}, {"scene", overlay}});
    // An unset success counts as a failure here, as false does.
    if (success != true) platform::input::bus().dispatch("stats_update", {{"action", "fail_cooking"}});
  }
}

void enable_coins(bool on) {
  auto& hud = module().main_interface;
  if (!hud) return;
  for (const char* k : {"coins_display", "diamonds_display"})
    if (auto c = std::dynamic_pointer_cast<CurrencyDisplay>(hud->item(k))) c->enable(on);
}

std::pair<bool, bool> check_wheel_of_fortune() {
  if (lib_stats::store().friend_mode || display_host::flag("debug_hide_wof")) return {false, false};
  const Json last = lib_stats::get_game_data("wof_last_spin", true);
  double spun = 0;
  if (auto t = lib_stats::saved_time(last)) spun = *t;
  else if (!last.is_null()) warn("wof_last_spin is not a time: " + last.dump() + "; taken as never");
  const double now = static_cast<double>(state_env::now());
  // A stored time ahead of the clock counts by its distance: 90000 s ahead passes the default
  // delay of 86400 s, 100 s ahead does not.
  const double elapsed = spun > 0 ? std::abs(now - spun) : 0;
  if (spun > now) debug("wof_last_spin lies in the future; counted as time passed");
  // Mended: a player who never spun has the free spin due; as 0 s ago it never would be (only free spins store a time).
  const bool never = spun <= 0;
  if (never || elapsed >= constants::number("wof_spin_delay", 86400)) return {true, true};
  if (constant_flag("wof_spin_for_video", true)) return {true, false};
  // Reached only with the video spin switched off. With the default 600 s, a spin 300 s ago still
  // leaves a paid one on offer, and one 700 s ago leaves none until the free spin is due.
  if (constant_flag("wof_spin_for_diamonds", true) && elapsed < constants::number("wof_enabled_time", 600))
    return {true, false};
  return {false, false};
}

void show_wheel_of_fortune(bool open, bool free_spin) {
  // Runs before the overlay check below, so a closing call enables the displays again even when
  // the wheel is not the overlay shown.
  enable_coins(!open);
  auto& hud = module().main_interface;
  if (open) {
    scene::Options o;
    o.isModal = true;
    o.params = {{"free_spin", free_spin}};
    if (!scene::show_overlay("wheel_of_fortune", o)) warn("the wheel of fortune could not be opened");
    if (hud)
      for (const char* l : {"next_prev", "status", "other", "shop_menu", "home_menu"}) hud->show_layer(l, false);
    platform::input::bus().dispatch("stats_update", {{"action", "off_screen"}});
    return;
  }
  if (scene::overlay_name() != "wheel_of_fortune") return;
  scene::hide_overlay();
  if (hud) {
    for (const char* l : {"next_prev", "status", "other", "shop_menu"}) hud->show_layer(l, true);
    hud->show_layer("home_menu", false);
  }
  std::string action = "idle";
  // A pet that was on the sofa goes back to a sofa action, chosen by whether an ad banner is
  // showing; any other scene or state gets "idle".
  if (scene::current_name() == "home_livingroom") {
    auto* handle = dynamic_cast<launch_links::HasGameHandle*>(scene::current());
    auto* game = handle ? handle->get_game_handle() : nullptr;
    if (game && game->pet_state() == "sofa")
      action = display_host::flag("showAds") && lib_ads::is_banner_shown() ? "l_sofa_drop" : "sofa_drop";
  }
  platform::input::bus().dispatch("stats_update", {{"action", action}});
}

}  // namespace home_lib_interface
