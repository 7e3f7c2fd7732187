#pragma once
// The language choice list that the settings screen and the start-up
// dialogs open from their language row; it gives back the dialog that opened
// it when it closes.
#include <string>

#include "game/ui/dialog_frame.hpp"

namespace home_lib_interface {

FrameDialogPtr new_settings_dropdown_menu(MainInterface* hud, const std::string& kind, const nlohmann::json& value);

// The content offset the list opens at for the marked row's position (from
// 1) among `count` rows: 0 for the first four, the marked row 88 points down,
// flush with the end within the last four.
float dropdown_start_offset(int position, int count);

void register_dropdown_dialog();

}  // namespace home_lib_interface
