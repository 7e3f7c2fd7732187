#pragma once
// The interface module's entry points: the one HUD kept across scene
// changes, its popups layer, the back-key policy, the setters of its
// widgets and the language-text lookup. Rooms call new_interface when they
// have been shown and send the back key to onBackButtonPressed.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/home/interface/main_interface.hpp"
#include "game/ui/interface_text.hpp"

namespace platform::scene {
class Scene;
}

namespace home_lib_interface {

struct Module {
  MainInterfacePtr main_interface;
  NodePtr popups_layer;
  bool notifications_init_blocked = false;
  bool gpgs_already_signing_in = false;
  std::optional<bool> prevent_levelup_popup;
  platform::input::ListenerId update_listener = 0, system_listener = 0, video_listener = 0, remote_config_listener = 0,
                              speech_listener = 0, ad_close_listener = 0;
  // When the last full-screen ad was seen on screen or ended (seconds since
  // the epoch); the notification permission is not asked within 10 s of it.
  std::optional<std::int64_t> last_fullscreen_ad;
  // Installed by an open watch-video dialog: its state switch.
  std::function<void(const std::string& state)> change_video_dialog_state;
  // Makers of the items other modules own; the HUD places what they make
  // when it builds its items (none: the item is left out).
  std::function<NodePtr()> new_crosspromo_button;
  std::function<NodePtr(MainInterface& hud)> new_rewarded_coins_button;
  // The games menu's entries [{scene_name, img, locked, ordination_index}]
  // for the big games button's pictures (filled by the application).
  std::function<Json()> minigames_def;
  // Told when the HUD is built (true) and destroyed (false): the start-up
  // connects the launch-link routes to it for that time.
  std::function<void(bool exists)> on_hud;
};
Module& module();

// {current_scene}: builds the HUD on the first call, enables and shows it
// on later ones.
void new_interface(const Json& params);
bool onBackButtonPressed(std::optional<bool> leave_to_scene = std::nullopt);
// The calls the HUD and the shops make on a place that has the pet but no
// edit or shop mode of its own (the hospital's and the spa's halls, the
// salon): `add_scene_char` builds the pet anew, shown or not; "edit" and
// "on_end_shop_mode" do nothing.
void add_place_scene_calls(platform::scene::Scene& s, std::function<void(bool show)> add_scene_char);
// Such a place's back key: while the place is loaded the HUD takes it.
void add_place_back_key(platform::scene::Scene& s, bool& is_loaded);
void destroy_interface();
// Registers every dialog constructor of the HUD with its table (the start-up
// calls it once).
void register_dialogs();
// A scene with its own interface layer hands it to the HUD while the setting
// `debug` is on, and takes it back when it goes; a clear from a scene whose
// layer is no longer the handle (a newer scene set its own) leaves it.
void set_dbg_interface_handle(const NodePtr& layer);
void clear_dbg_interface_handle(const platform::display::Node* layer);
void enable_interface(bool on);
// Asks the ad layer for the scene-change interstitial; true when one shows.
bool scene_change_ad();
// A room or the town hidden while its furniture is edited (a link opened
// another screen): its edit sticks go with it.
void leave_edit_mode_with_scene();
// The player's own needs, purse and level into the widgets.
void update(bool no_transition = false);
Json set_status(const std::string& what, double value, bool no_trans = false);
Json inc_status(const std::string& what, double delta, bool no_trans = false);
std::optional<double> get_status(const std::string& what);
Json set_coins(double value);
Json set_diamonds(double value);
void set_level(std::optional<int> level, std::optional<double> progress, bool no_trans = false);
// The coins and diamonds a level gives ({coins, diamonds}).
Json get_level_reward(int level);
// Gives the reward of `level` (the player's level when missing) and, unless
// silent, floats it up.
void give_levelup_reward(std::optional<int> level = std::nullopt, bool silent = false);
// " + amount" with the currency's icon floating up from the screen centre;
// only "coins" and "diamonds" with an amount above 0.
void show_osd_reward(const std::string& kind, double amount, float y_offset = 0);
// Prices the furniture variant of `params` (price_button_params) and shows
// it on the HUD's price button; builds that button unless disable_create.
// `room_callback(success)` is kept with the parameters.
void update_price_button(Json params, std::function<void(bool success)> room_callback = {});
// Starts local notifications unless blocked (no notifications exist in
// this build: a debug line); clears the block.
void init_notifications();
bool check_promo_popup();
void check_promo_button();
// {stop, force_refresh}: the games button's changing minigame picture.
void refresh_button_games(const Json& options = nullptr);
// The "rewarded_video_event" listener: a finished video goes to the HUD's
// video_callback once, else to the reward or watch-video dialog that offered it.
void video_reward_listener(const Json& event);
// Back to the title screen.
void return_to_menu();

}  // namespace home_lib_interface
