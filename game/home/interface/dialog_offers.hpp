#pragma once
// The rewarded-video offers: the watch-video dialog (a reward for one video,
// or the game's one message that no video can be shown), the video-or-coins
// offer of a potion or a speed-up, and the reward-for-video dialog.
#include <string>

#include "game/home/interface/dialog_frame.hpp"

namespace home_lib_interface {

// The watch-video dialog. `callback` hears "error" (the video was asked
// for: refresh your readiness display), "give_reward" (it paid out; give the
// reward) and, last, "exit".
FrameDialogPtr new_watch_video_dialog(MainInterface* hud, DialogCallback callback, double reward_amount,
                                      const std::string& video_name, const std::string& currency);

void register_offer_dialogs();

}  // namespace home_lib_interface
