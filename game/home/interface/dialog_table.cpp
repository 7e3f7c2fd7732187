// The HUD's own dialogs, each registered with the table of dialog
// constructors (popups.hpp) by its own file.
#include "game/home/interface/dialog_challenge.hpp"
#include "game/home/interface/dialog_christmas.hpp"
#include "game/home/interface/dialog_daily_reward.hpp"
#include "game/home/interface/dialog_dropdown.hpp"
#include "game/home/interface/dialog_offers.hpp"
#include "game/home/interface/dialog_rewards.hpp"
#include "game/home/interface/dialog_small.hpp"
#include "game/home/interface/dialog_startup.hpp"
#include "game/home/interface/dialog_tutorial.hpp"
#include "game/home/interface/interface_module.hpp"

namespace home_lib_interface {

void register_dialogs() {
  register_startup_dialogs();
  register_tutorial_dialog();
  register_dropdown_dialog();
  register_daily_reward_dialog();
  register_rewards_dialog();
  register_offer_dialogs();
  register_small_dialogs();
  register_challenge_dialogs();
  register_christmas_dialogs();
}

}  // namespace home_lib_interface
