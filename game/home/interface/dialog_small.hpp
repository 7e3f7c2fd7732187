#pragma once
// The small question dialogs: out of coins or diamonds (buy more), rate the
// game, a locked item with its diamond price, and the treatment scenes'
// want-to-exit and game-finished dialogs with their interstitials.
#include <string>

#include "game/ui/dialog_frame.hpp"

namespace home_lib_interface {

// callbacks: "close_callback" hears false when the player leaves without the shop.
FrameDialogPtr new_buy_more_dialog(MainInterface* hud, const std::string& currency, const nlohmann::json& params,
                                   const DialogCallbacks& callbacks);
// The callback hears 1 (rate now) or 2 (not now).
FrameDialogPtr new_rate_dialog(MainInterface* hud, DialogCallback callback);

// The diamonds that unlock a thing of `coins` at once.
int locked_diamond_price(const nlohmann::json& coins);
// params: name ("food", "no_image", "games", "coming_soon"), locked_def,
// locked_item, log_kind, shopping_kind. callbacks: "callback" hears
// {item, price} after a purchase; "close_callback" hears whether one was made.
FrameDialogPtr new_locked_dialog(MainInterface* hud, const nlohmann::json& params, const DialogCallbacks& callbacks);

// The callback hears true (leave) or false (stay).
FrameDialogPtr new_want_to_exit_dialog(MainInterface* hud, DialogCallback callback);
// The game-finished dialog: while an interstitial is due its home button is
// held back (and the back key swallowed) until `show_buttons`.
class GameFinishedDialog : public FrameDialog {
 public:
  // Pops the home button in and lets the back key close the dialog again.
  void show_buttons();
};
// icon {img, w, h}; the callback hears one call (go home).
std::shared_ptr<GameFinishedDialog> new_game_finished_dialog(MainInterface* hud, DialogCallback callback,
                                                             const nlohmann::json& icon);

void register_small_dialogs();

}  // namespace home_lib_interface
