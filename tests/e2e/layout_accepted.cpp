// The layout findings a screen means, each with its reason, and the faults
// found that are not mended yet, each with who mends it.
#include "tests/e2e/layout_check.hpp"

namespace layout {

const std::vector<Accepted>& accepted() {
  static const std::vector<Accepted> table = {
      // The interface's own colours.
      {"home_*", "level_text", "low_contrast", "the HUD's level number is white on its yellow level star"},
      {"tutorial_*", "level_text", "low_contrast", "the HUD's level number is white on its yellow level star"},
      {"daily_gift", "level_text", "low_contrast", "the HUD's level number is white on its yellow level star"},
      {"locked_*", "level_text", "low_contrast",
       "the unlock line is in the dialogs' highlight amber (255, 181, 0) on the white box, as their style table has it"},
      {"daily_challenge", "challenge_text", "low_contrast",
       "the day's task is in the dialogs' highlight amber (255, 181, 0) on the white box, as their style table has it"},
      {"welcome", "accept_text", "low_contrast", "a white label on the green action button, the interface's button"},
      {"daily_gift", "collect_text", "low_contrast", "a white label on the green action button, the interface's button"},
      // Where the layout places things on purpose.
      {"welcome", "label", "off_panel",
       "the privacy tab hangs upside down from the panel's lower edge, behind the panel"},
      {"scene_settings", "label", "off_panel",
       "the privacy tab hangs upside down from the panel's lower edge, behind the panel"},
      {"shop_food*", "price", "off_screen",
       "the shelf scrolls sideways: the next food's tag peeks in at the right edge, its coin still beyond it"},
      {"shop_food*", "price", "price_no_currency",
       "the shelf scrolls sideways: the next food's tag peeks in at the right edge, its coin still beyond it"},
      {"shop_food*", "effect_text", "off_screen",
       "the shelf scrolls sideways: the next food's paper peeks in at the right edge"},
      {"shop_food*", "fruit_*", "buttons_overlap",
       "the lock badge on a locked food's corner is part of it: both open the food's unlock dialog"},
  };
  return table;
}

const std::vector<Accepted>& still_open() {
  static const std::vector<Accepted> table = {
      {"scene_achievements", "progress_text", "low_contrast", "layout (82): white progress on the grey bar, not mended"},
      {"scene_achievements", "achievement_title", "low_contrast",
       "layout (82): teal titles of the rows the list dims, not mended"},
      {"minigame_space_shooter", "count_down", "low_contrast", "layout (82): brown count-down on the night sky"},
      {"minigame_milking", "countdown", "low_contrast", "layout (82): white count-down on the barn wall"},
      {"minigame_solitaire", "draw_deck_counter", "low_contrast", "layout (82): white count on the pink card back"},
      {"minigame_golf", "balls_text", "low_contrast", "layout (82): white ball count on the sky"},
      {"minigame_golf", "level_text", "low_contrast", "layout (82): white level line on the sky"},
      {"minigame_*", "level_text", "low_contrast", "layout (82): white level line on the round's background"},
      {"phones_price_button", "item_name", "low_contrast",
       "layout (82): the phone's teal name on the price button's blue bar"},
      {"scene_menu", "version", "low_contrast", "layout (82): the white version line on the title's green"},
      {"shop_food*", "qty_number_*", "low_contrast", "layout (82): the white stock count on the shelf"},
      {"shop_inapps", "inapp_amount_*", "low_contrast", "layout (82): the white amount on the store's orange tab"},
  };
  return table;
}

}  // namespace layout
