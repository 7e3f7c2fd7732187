#pragma once
// The challenge and achievement reward popup (the reward credited as it
// opens, a video may double a challenge's) and the daily challenge dialog
// (the day's task, the time left until midnight and the five streak days).
#include <string>

#include "game/ui/dialog_frame.hpp"

namespace home_lib_interface {

// kind "challenge" (day, task text) or "achievement" (its id).
FrameDialogPtr new_challenge_reward_popup(MainInterface* hud, const std::string& kind, int day, const std::string& task,
                                          const nlohmann::json& achievement_id);

FrameDialogPtr new_daily_challenge_dialog(MainInterface* hud);
// "HH:MM:SS" left until local midnight for a local time of day.
std::string time_to_midnight(int hour, int minute, int second);

void register_challenge_dialogs();

}  // namespace home_lib_interface
