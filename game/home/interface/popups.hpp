#pragma once
// The HUD's dialogs: the dialog object the openers place, the table of
// dialog constructors by name (a screen registers its constructor; a name
// without one is shown by a plain stand-in naming the dialog), and the
// callbacks the openers hand on.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/display/lib_object.hpp"

namespace home_lib_interface {

class MainInterface;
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

struct DialogArgs {
  MainInterface* hud = nullptr;
  nlohmann::json args = nlohmann::json::array();  // the opener's arguments after `show` (functions as null)
  DialogCallback callback;                        // the opener's one function argument
  DialogCallbacks callbacks;                      // function fields of a parameter table
};
using DialogConstructor = std::function<HudDialogPtr(const DialogArgs& args)>;

// Registers (or replaces) the constructor of a dialog name such as
// "new_rewards_dialog"; null removes it.
void register_dialog(const std::string& name, DialogConstructor constructor);
bool has_dialog(const std::string& name);
// The registered dialog, else the stand-in.
HudDialogPtr make_dialog(const std::string& name, const DialogArgs& args);
// A "round" frame with a dimmer, the dialog's name and a cross that runs
// `on_cross` (null: the dialog's on_close, then it closes).
HudDialogPtr new_stand_in_dialog(const std::string& name, std::function<void()> on_cross = {});

}  // namespace home_lib_interface
