#pragma once
// The one head-up display shown over the rooms, the town map, the halls and
// the minigame menus: ten layers of items, the switches that show the layers
// of each mode, enabling with its full-screen touch blocker, the guard every
// press passes (button_handler) and the dispatch it ends in (_button_handler).
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "game/display/lib_object.hpp"
#include "game/ui/interface_style.hpp"
#include "game/home/interface/popups.hpp"
#include "platform/widget/push_button.hpp"

namespace home_lib_interface {

class MainInterface : public lib_object::DisplayObject {
 public:
  bool is_enabled = true;
  bool wait_for_popup = false;
  bool minigame_mode = false;
  bool vertical = false;  // the layout chosen by the setting ui_direction
  std::optional<double> edit_shown_time;
  bool edit_was_interacted = false;
  bool will_show_exit_shop_interstitial = false;
  std::optional<int> language_before_settings;
  // Set by a screen right before it shows a rewarded video; called once with
  // the "playback_ended" event, then cleared.
  std::function<void(const Json& event)> video_callback;
  // Actions of targets the dispatch has no case for (the promotion button's),
  // by target name.
  std::map<std::string, std::function<void(const Json& event)>> custom_button_handlers;
  // While the setting `debug` is on: the interface layer of the scene shown
  // over the HUD, where developer panels go (set_dbg_interface_handle).
  std::weak_ptr<Node> dbg_interface_handle;

  // Builds the layers and every item of the layout.
  void create();

  NodePtr layer(const std::string& key) const;
  NodePtr item(const std::string& key) const;
  bool has_item(const std::string& key) const { return item(key) != nullptr; }
  void show_layer(const std::string& key, bool on);

  void enable(bool on);
  void block_touch(bool on);
  // The guard: false while disabled; a press during a popup's scheduling is
  // swallowed (true). `node` is the pressed button, null for a plain record.
  bool button_handler(const Json& event, const NodePtr& node = nullptr);
  // The dispatch (dispatch.cpp). A caller that keeps its event sees the
  // player's active time written into the target's `log_event_params`.
  bool _button_handler(Json& event);
  bool _button_handler(const Json& event);
  // A press on the price button of furniture edit mode: buys, unlocks or
  // puts the shown variant in use.
  void buy_furniture(const Json& target);
  // The two steps of a friend visit that wait for the potion gate. Each
  // answers whether it started its scene change: the room index picked for
  // the visit (0 when the change was refused), or true for the way out.
  int start_friend_visit(bool next_friend, int current);
  bool leave_friend_visit(bool next_friend);

  void check_visit_friend_mode();
  void end_shop_menu();
  void end_edit_mode();
  void end_shop_mode();
  void end_minigame_shop();
  void show_settings(bool on, bool no_log = false);
  void show_achievements(bool on);
  void show_shop_menu(bool on);
  void destroy_edit_buttons();
  // The HUD's own furniture price button, built once into the shop layer.
  void show_price_button();
  void set_menu(const std::string& mode);

  // Layout methods (layout.cpp).
  void build_items();
  void check_world_button(const std::string& scene_name = "");
  // The big games button's next minigame picture; false without one.
  void refresh_games_icon();
  void correct_ui_buttons_x();
  void refresh_breadcrumbs();
  void challenge_exclamation();
  void show_store_button(const Json& params);
  void hide_shop_buttons();

  // A push button of the HUD whose release goes through the guard.
  platform::widget::PushButtonPtr new_button(const std::string& layer_key, const std::string& item_key,
                                             const std::string& normal, const std::string& pressed, float w, float h,
                                             float x, float y, const Json& target_fields);

  // Dialog openers and the popup gate (popups.cpp). Every opener closes the
  // open ordinary dialog first; with show true it builds its dialog into
  // popup_dialog and places it.
  void show_rewards_dialog(bool show, std::optional<int> level = std::nullopt, bool animate_in = false,
                           bool from_level_up = false);
  void show_challenge_reward_popup(bool show, const Json& achievement_id = nullptr);
  void show_daily_challenge_dialog();
  void show_daily_reward_dialog(bool show);
  void show_specials_dialog(bool show, const std::string& kind = "");
  // show: true opens, "set_error" switches the open one to its error state,
  // anything else closes.
  void show_watch_video_dialog(const Json& show = nullptr, DialogCallback callback = {}, double reward_amount = 0,
                               const std::string& video_name = "", const std::string& currency = "coins");
  void show_video_or_coins_dialog(bool show, DialogCallback pay_callback = {}, const std::string& kind = "",
                                  const std::string& video_name = "", const std::string& location = "",
                                  const Json& def = nullptr);
  void show_offer_potion_dialog(bool show, const Json& def = nullptr, DialogCallback pay_callback = {},
                                const std::string& kind = "", const std::string& video_name = "",
                                const std::string& location = "");
  void show_reward_for_video_dialog(bool show, DialogCallback callback = {}, const Json& params = nullptr);
  void show_locked_dialog(bool show, const Json& params = nullptr, DialogCallbacks callbacks = {});
  void show_buy_more_dialog(bool show, const std::string& currency = "coins", const Json& params = nullptr,
                            DialogCallbacks callbacks = {});
  void show_grow_timer_dialog(bool show, const Json& params = nullptr, DialogCallbacks callbacks = {});
  void show_choose_grow_food_dialog(bool show, const Json& params = nullptr, DialogCallbacks callbacks = {});
  void tree_unlock_dialog(bool show, DialogCallback on_unlocked = {});
  // Refused in shop mode (the open dialog stays).
  void show_rate_dialog(bool show, DialogCallback callback = {});
  // The third argument, a caller's wish to skip the interstitial, is not
  // passed on: the dialogs always leave the interstitials to the ad layer.
  void show_want_to_exit_dialog(bool show, DialogCallback callback = {}, bool skip_interstitial = false);
  void show_game_finished_dialog(bool show, DialogCallback callback = {}, bool skip_interstitial = false,
                                 const Json& icon = nullptr);
  void show_tutorial_dialog(bool show, int page = 1, bool animate_in = false);
  void show_startup_dialog(bool show);
  void show_dropdown_menu(bool show, const std::string& name = "", const Json& value = nullptr,
                          const std::string& return_dialog = "");
  void on_popup_create(const NodePtr& dialog = nullptr);
  void destroy_popup(bool call_on_close = false);
  void destroy_popup_tutorial(bool call_on_close = false);
  void destroy_dropdown();
  void check_show_next_level(bool force = false);
  void check_show_challenge(bool force = false);
  void check_show_achievement();
  void check_show_daily_reward();
  bool check_show_special_popup(const Json& key);
  void fade_bg_music(double ms);

  // Builds the named dialog (or its stand-in, whose cross runs
  // stand_in_close) into popup_dialog; the caller places it.
  HudDialogPtr open_popup(const std::string& constructor, DialogArgs args, std::function<void()> stand_in_close = {});

 private:
  platform::input::ListenerId ignored_ = 0;
  bool arm_popup(std::function<bool(MainInterface&)> rule, double music_ms, const std::string& sound,
                 std::function<void(MainInterface&)> before, std::function<void(MainInterface&)> open,
                 std::function<void(MainInterface&)> refused = {});
};
using MainInterfacePtr = std::shared_ptr<MainInterface>;

MainInterfacePtr new_main_interface();

// The HUD object's slot close for a dialog kept in `slot`.
void close_dialog_slot(MainInterface* hud, const std::string& slot);

// A request's hold on the HUD's one video callback. A newer request replaces
// the callback; the HUD drops it once it has called it.
using VideoClaim = std::shared_ptr<int>;
// Puts `reward` into the HUD's video callback; null without a HUD.
VideoClaim claim_video(std::function<void(const Json& event)> reward);
// The HUD's callback is still the one this claim put there.
bool holds_video(const VideoClaim& claim);
// For an owner that goes away while its video plays: when the HUD still holds
// its callback, the end of that video is consumed without a reward (and
// without the HUD's own handling of an unclaimed video). A newer request's
// callback is left alone. The claim is dropped.
void release_video(VideoClaim& claim);

}  // namespace home_lib_interface
