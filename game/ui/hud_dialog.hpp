#pragma once
// The dialog object the HUD's openers place (game/home/interface/popups.hpp
// keeps the table of dialog constructors) and the callbacks they hand on.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/display/lib_object.hpp"

namespace home_lib_interface {

using DialogCallback = std::function<void(const nlohmann::json& answer)>;
// Function fields of a parameter table (callback, close_callback, rent_callback ...).
using DialogCallbacks = std::map<std::string, DialogCallback>;

// A dialog of the HUD. Its frame is items["bg_rect"] (or "locked_rect"), a
// box whose fields["box_height"] the placement reads; its dimmer
// items["full_bg"] (or "bg_overlay"). The openers set fields dialog_type,
// is_special, dont_fix_safe_y, back_button_disabled and return_dialog.
class HudDialog : public lib_object::DisplayObject {
 public:
  std::function<void()> on_close;  // the player left it (back key, cross)
  // Reward dialogs with a double-coins button: the video's result.
  std::function<void(bool success)> double_game_coins;
};
using HudDialogPtr = std::shared_ptr<HudDialog>;

}  // namespace home_lib_interface
