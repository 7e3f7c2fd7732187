#pragma once
// The first-start dialogs: the plain welcome (language and Accept; every
// player is a child) and the age gate (also a birth year, whose answer sets
// the session's coppa flag and starts the ad layer), with the cookies bar of
// child-directed builds.
#include <functional>
#include <string>
#include <vector>

#include "game/ui/dialog_frame.hpp"

namespace home_lib_interface {

FrameDialogPtr new_startup_dialog(MainInterface* hud);
FrameDialogPtr new_startup_age_gate_dialog(MainInterface* hud);

// The age gate's years: the current year down to 1910, newest first, with
// the separator "------" at position 15.
std::vector<std::string> birth_year_list(int current_year);
// Whether a birth year makes the player a child (13 years or less).
bool is_child_age(int current_year, int birth_year);

// The privacy question in a native alert; "yes" opens the privacy page.
void ask_privacy_question();

// Set by the start-up: starts the ad layer the age gate held back.
std::function<void()>& start_ads_hook();

// While the game state is in tutorial mode: every 250 ms until the main
// interface exists, then the start-up dialog opens (once).
void start_first_start_trigger();

void register_startup_dialogs();

}  // namespace home_lib_interface
