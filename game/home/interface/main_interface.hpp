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
#include "game/home/interface/interface_style.hpp"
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
  // The dispatch (dispatch.cpp).
  bool _button_handler(const Json& event);

  void check_visit_friend_mode();
  void end_shop_menu();
  void end_edit_mode();
  void end_shop_mode();
  void end_minigame_shop();
  void show_settings(bool on, bool no_log = false);
  void show_achievements(bool on);
  void show_shop_menu(bool on);
  void destroy_edit_buttons();
  void set_menu(const std::string& mode);

  // Layout methods (layout.cpp).
  void build_items();
  void check_world_button(const std::string& scene_name = "");
  void correct_ui_buttons_x();
  void refresh_breadcrumbs();
  void challenge_exclamation();
  void show_store_button(const Json& params);
  void hide_shop_buttons();

  // A push button of the HUD whose release goes through the guard.
  platform::widget::PushButtonPtr new_button(const std::string& layer_key, const std::string& item_key,
                                             const std::string& normal, const std::string& pressed, float w, float h,
                                             float x, float y, const Json& target_fields);

 private:
  platform::input::ListenerId ignored_ = 0;
};
using MainInterfacePtr = std::shared_ptr<MainInterface>;

MainInterfacePtr new_main_interface();

}  // namespace home_lib_interface
