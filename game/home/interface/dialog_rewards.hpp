#pragma once
// The level-up rewards dialog and level browser: the coins and diamonds a
// level gives, the kinds of items it unlocks (each row a jump to where they
// are), the double offer after a level-up and arrows to step through levels.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/ui/dialog_frame.hpp"

namespace home_lib_interface {

struct RewardCategory {
  std::string key;  // the row key ("minigames_box" ...)
  int name_index = 0;
  std::string icon;
  std::string source;  // "minigames", "wardrobe", "phones", "furniture", "food"
  std::string wardrobe_category;  // the wardrobe list (and shop tab) of a wardrobe row
  bool grouped = false, outside = false;
  std::string button, which;
  std::string breadcrumbs;  // the marks' category; "" when the row raises none
};
// The sixteen rows in their order.
const std::vector<RewardCategory>& reward_categories_def();

// A row that a level shows: the first matching item and, for the marks,
// every matching item ({id} or {id, subcategory}).
struct RewardRow {
  const RewardCategory* def = nullptr;
  nlohmann::json first_item_id;
  nlohmann::json items = nlohmann::json::array();
};
// The rows of `level`: items whose `locked` equals it exactly and whose
// `is_outside` matches the row.
std::vector<RewardRow> level_reward_rows(int level);

// Where the minigame list comes from (set by the start-up: records with
// scene_name and locked, ids by place from 1).
void set_rewards_minigames_source(std::function<nlohmann::json()> source);

FrameDialogPtr new_rewards_dialog(MainInterface* hud, std::optional<int> level, bool animate_in, bool from_level_up);

void register_rewards_dialog();

}  // namespace home_lib_interface
