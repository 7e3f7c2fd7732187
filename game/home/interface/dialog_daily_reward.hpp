#pragma once
// The daily gift: a closed gift box that any touch to leave opens; the gift
// (200 coins, 10 diamonds, a potion and five foods) is given at once, the
// rewards fly out, hover and fly to the corner, and the dialog closes itself.
#include <vector>

#include <nlohmann/json.hpp>

#include "game/ui/dialog_frame.hpp"

namespace home_lib_interface {

inline constexpr int kDailyGiftCoins = 200;
inline constexpr int kDailyGiftDiamonds = 10;
inline constexpr double kDailyGiftCloseMs = 4625;

// The foods of a gift from the food definitions (a list, ids from 1), in the
// order potion, two gift foods, three foods; each list shuffled by
// `shuffle` first. An id is the definition's name_index, else its place.
// Fewer eligible foods give fewer ids.
std::vector<int> choose_gift_foods(const nlohmann::json& food_defs, const nlohmann::json& item_packs,
                                   const std::function<void(nlohmann::json&)>& shuffle);

FrameDialogPtr new_daily_reward_dialog(MainInterface* hud);

void register_daily_reward_dialog();

}  // namespace home_lib_interface
