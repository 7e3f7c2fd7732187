#pragma once
// The rewarded-video offers: the watch-video dialog (a reward for one video,
// or the game's one message that no video can be shown), the video-or-coins
// offer of a potion or a speed-up, and the reward-for-video dialog.
#include <string>

#include "game/ui/dialog_frame.hpp"

namespace home_lib_interface {

// The watch-video dialog. `callback` hears "error" (the video was asked
// for: refresh your readiness display), "give_reward" (it paid out; give the
// reward) and, last, "exit".
FrameDialogPtr new_watch_video_dialog(MainInterface* hud, DialogCallback callback, double reward_amount,
                                      const std::string& video_name, const std::string& currency);

// The offer of a video or a payment (an owned potion, else the price).
// `pay_callback` hears the pressed tag's release: target.currency is "video"
// (with target.video_name), "potion_" + the potion id, or the def's currency.
FrameDialogPtr new_video_or_coins_dialog(MainInterface* hud, DialogCallback pay_callback, const std::string& kind,
                                         const std::string& video_name, const std::string& location,
                                         const nlohmann::json& def);
struct OfferTexts {
  std::string title, description, event;
};
OfferTexts offer_texts(const std::string& kind, const nlohmann::json& def, bool video_ready);

// A free food or potions for one video; `callback` hears the video tag's
// release (touch_on_price) or, after an exit or dim close, {action "exit"}.
FrameDialogPtr new_reward_for_video_dialog(MainInterface* hud, DialogCallback callback, const nlohmann::json& params);

void register_offer_dialogs();

}  // namespace home_lib_interface
