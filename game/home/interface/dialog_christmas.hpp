#pragma once
// The Christmas season's two dialogs: the decoration pack of the tree
// screen sold for diamonds, and the specials popup that announces the theme
// and puts the tree into the living room.
#include "game/ui/dialog_frame.hpp"

namespace home_lib_interface {

// 40 diamonds times the setting christmas_price_factor: a missing,
// non-numeric or negative factor counts as 1; a fraction rounds up.
int christmas_tree_price(const nlohmann::json& factor);

FrameDialogPtr new_tree_unlock_dialog(MainInterface* hud, DialogCallback on_unlocked);
FrameDialogPtr new_specials_dialog(MainInterface* hud);

void register_christmas_dialogs();

}  // namespace home_lib_interface
