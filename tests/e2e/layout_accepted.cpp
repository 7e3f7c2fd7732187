// The layout findings a screen means, each with its reason, and the faults
// found that are not mended yet, each with who mends it.
#include "tests/e2e/layout_check.hpp"

namespace layout {

// Builds one fixed table of rows that covered() compares with the findings check() returns. A row
// applies when its screen, node and rule all match and its optional detail, if given, occurs in
// the finding's text. Screen and node match exactly, except that a star at the end makes a prefix
// and a lone star fits everything: "shop_food*" takes "shop_food" itself, while "games_menu_*"
// does not take "games_menu". The rule has no wildcard. The first matching row wins, and listing()
// prints its reason after the finding, so where two rows could match, the earlier one's reason is
// shown.
const std::vector<Accepted>& accepted() {
  static const std::vector<Accepted> table = {
      // Where the layout places things on purpose.
      {"welcome", "label", "off_panel",
       "the privacy tab hangs upside down under the panel's lower edge, behind it, its label clear below the edge"},
      {"scene_settings", "label", "off_panel",
       "the privacy tab hangs upside down under the panel's lower edge, behind it, its label clear below the edge"},
      {"level_*", "unactive", "picture_off_panel", "the level browser's arrows stand beside its box, left and right"},
      {"shop_food*", "price", "off_screen",
       "the shelf scrolls sideways: the next food's tag peeks in at the right edge, its coin still beyond it"},
      {"shop_food*", "price", "price_no_currency",
       "the shelf scrolls sideways: the next food's tag peeks in at the right edge, its coin still beyond it"},
      {"shop_food*", "effect_text", "off_screen",
       "the shelf scrolls sideways: the next food's paper peeks in at the right edge"},
      {"shop_food*", "fruit_*", "buttons_overlap",
       "the lock badge on a locked food's corner is part of it: both open the food's unlock dialog"},
      {"garden_seeds", "frame_*", "buttons_overlap",
       "a seed's price tag sits on its frame's lower edge; the frame presses its tag and both plant the seed"},
      {"garden_seeds", "lock_*", "picture_off_card",
       "the locked seed's padlock stands on its frame's corner, as the locked foods' and decorations' badges do"},
      {"garden_seeds", "unlock_text", "off_panel",
       "the locked seed's unlock badge hangs below the box, clear of the seed's effect line"},
      {"garden_seeds", "unlock_*", "picture_off_panel",
       "the locked seed's unlock badge hangs below the box, clear of the seed's effect line"},
      {"christmas_tree*", "menu_item_*", "buttons_overlap",
       "the lock badge on a locked decoration's corner is part of it: both open its unlock dialog"},
      {"*", "level_text", "over_picture",
       "the level's number stands on the level badge, 3 points above its centre, as the level display has it"},
      {"minigame_solitaire*", "draw_deck_counter", "over_picture",
       "the draw pile's count is printed on the pile's top card, on the plate its back leaves for the count"},
      {"spa_bath", "thermometer/text", "too_small",
       "the thermometer's red \"T\" is a mark on its picture, set at size 5 as the bath's thermometer has it"},
      // The games menu scrolled: its grid passes under the menu's top bar,
      // which stands over it and takes the touches there.
      {"games_menu_*", "scene_button_*", "buttons_overlap", "the grid scrolled under the menu's top bar"},
      {"games_menu_*", "hospital_button_*", "buttons_overlap", "the grid scrolled under the menu's top bar"},
      {"games_menu_*", "menu_title", "text_over_button", "the grid scrolled under the menu's top bar"},
      {"games_menu_*", "value", "text_over_button", "the grid scrolled under the menu's top bar"},
      {"games_menu_*", "scene_text_*", "low_contrast", "the grid scrolled under the menu's top bar and its shadow"},
      {"games_menu_*", "scene_text_*", "under_picture", "the grid scrolled under the menu's top bar"},
      {"games_menu_*", "scene_text_*", "text_over_button", "the grid scrolled under the menu's top bar"},
      {"games_menu_*", "scene_text_*", "texts_overlap", "the grid scrolled under the menu's top bar"},
      // An edit stick's open bar: its ends and arrows overlap its middle and the
      // price inside it by their places; the open stick comes to the front and
      // its bar pieces hold the touches, so a neighbouring stick under it
      // takes none until the bar closes.
      {"edit_bar*", "frame_*", "buttons_overlap", "the open edit bar's pieces, arrows and price are one bar"},
      {"edit_bar*", "arrow_*", "buttons_overlap", "the open edit bar's pieces, arrows and price are one bar"},
      {"edit_bar*", "price", "under_picture",
       "the new-variant mark stands on the open bar's upper edge, over the blank above the price's digits"},
      {"edit_bar*", "button_edit", "buttons_overlap",
       "the open edit bar stands in front of the neighbouring sticks and holds their touches until it closes"},
      // The developers' screens.
      {"*", "cf_debug_logo", "low_contrast",
       "the developer handle's fish is in its palette's dark colour on the half-clear handle, as the panels' palette has it"},
      {"*", "cf_object_browser_logo", "low_contrast",
       "the developer handle's fish is in its palette's dark colour on the half-clear handle, as the panels' palette has it"},
      {"*", "cf_debug_logo", "text_over_button", "the developer handle lies at the right edge over the room"},
      {"*", "cf_object_browser_logo", "text_over_button", "the developer handle lies at the right edge over the room"},
      {"home_sound_popup", "screen/bitmap_text", "text_over_button",
       "the developers' sound popup floats up over the room"},
      {"home_sound_popup", "screen/bitmap_text", "over_picture",
       "the developers' played-sound line rises over the room from where the sound manager shows it"},
      {"home_snow_editor", "snow_edit_label", "over_picture",
       "the snow editor's help lines stand over the town map it edits, under its buttons, as the editor lays them"},
      {"lib_ads_test", "xp_video_status", "too_small", "the developers' ad test panel's status line"},
      {"ad_test_columns", "label", "shrunk", "the developers' ad test buttons fit each label to its button"},
      {"lib_ads_test", "label", "into_border", "the developers' ad test panel's plain buttons, filled by their labels"},
      {"_tmp.scene_character_test", "variant_*", "low_contrast",
       "the developers' character test lists its variants in grey on its grey buttons"},
      {"home_livingroom_test", "dbg_info", "low_contrast", "the developers' test room's white label on the wall"},
      {"edit_mode", "button_edit", "buttons_overlap",
       "the fish's hanging stick and the bookshelf's standing one meet only in their boxes' empty corners: the "
       "bookshelf's disc stands above, the fish's hangs below, and their handles do not cross",
       "(63,178 29x46) and button_edit (76,207 29x46)"},
      {"ad_test_columns", "label", "off_screen",
       "the adapter's column of test buttons scrolls: its next button peeks in at the screen's lower edge"},
  };
  // The table is built on the first call and lives until the program ends, so the reference, and
  // the row pointers covered() hands out from it, stay valid. A row's node must be the one the
  // finding is filed under: for buttons_overlap that is the earlier of the two in the report, and
  // the other appears only in the detail. The edit_mode row pins its detail to one pair of boxes.
  // They share about 16 by 17 points, 272 of 1334, above the 15 percent that check() lets pass.
  // The boxes are printed in whole points, so moving either stick by a point stops the row from
  // matching.
  return table;
}

// Rows here have the same shape and matching as those of accepted(), since covered() and listing()
// take the table as an argument. With no rows, covered() returns null for every finding and
// listing() prints each one without a reason. A new row needs screen, node, rule and reason in
// that order; leaving out the detail makes it fit every finding of that rule on the matching
// nodes, so give a piece of the finding's text to hold it to one case. The static keeps the
// returned reference valid after the call.
const std::vector<Accepted>& still_open() {
  static const std::vector<Accepted> table = {};
  return table;
}

}  // namespace layout
