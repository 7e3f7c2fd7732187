#pragma once
// The HUD's dialogs: the table of dialog constructors by name (a screen
// registers its constructor; a name without one is shown by a plain stand-in
// naming the dialog). The dialog object itself is game/ui/hud_dialog.hpp.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/display/lib_object.hpp"
#include "game/ui/hud_dialog.hpp"

namespace home_lib_interface {

class MainInterface;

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
