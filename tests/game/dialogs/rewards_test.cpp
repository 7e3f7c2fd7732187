// The reward dialogs: the daily gift, the level-up dialog and its rows, the
// double-coins button and the coins-factor stamp.
#include <gtest/gtest.h>

#include <ctime>

#include "game/core/settings.hpp"
#include "game/core/startup_globals.hpp"
#include "game/home/interface/dialog_daily_reward.hpp"
#include "game/home/interface/dialog_double_coins.hpp"
#include "game/display/scroll_view.hpp"
#include "game/home/interface/dialog_rewards.hpp"
#include "game/shops/shop_wardrobe.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_defs.hpp"
#include "platform/display/shapes.hpp"
#include "tests/game/dialogs/dialogs_fixture.hpp"

namespace {

// Reads balances as doubles, so a test can note one before an action and compare it with a plain
// sum afterwards, whatever number type the store holds.
class Rewards : public Dialogs {
 protected:
  double stat(const char* key) { return lib_stats::get_stats_data(key, true).get<double>(); }
  // Runs before open(), so that the room finds no record of an earlier gift when it decides
  // whether to offer one.
  void gift_not_taken() { lib_stats::store().data.erase("daily_reward_dates"); }
};

TEST_F(Rewards, GiftCollectedByTheDimAreaGivesEverythingOnceAndClosesItself) {
  gift_not_taken();
  lib_stats::store().data["daily_reward_dates"] = "broken";  // a record of the wrong type starts again
  open("home_kitchen");
  frame_step(800);  // the gate's 250 ms, then the bounce-in
  auto gift = slot();
  ASSERT_NE(gift, nullptr);
  ASSERT_EQ(gift->name, "daily_reward_dialog");
  // The dialog keeps the ids it is going to give in its own fields, so the test can note the stock
  // of exactly those foods before collecting and needs no fixed choice of foods.
  const Json foods = gift->fields["id_rewards_table"];
  ASSERT_EQ(foods.size(), 6u);  // a potion, two gift foods, three foods
  std::map<int, int> before;
  for (const auto& id : foods) before[id.get<int>()] = lib_stats::get_food_qty(id);
  const double coins = stat("coins"), diamonds = stat("diamonds");
  // The balances are checked before the next frame_step, so the credit belongs to the tap itself
  // and does not wait for the animation to finish. The second tap must add nothing: coins rise by
  // 200 and not by 400, and each food by 1 and not by 2.
  tap(20, 300);
  tap(20, 300);  // a second tap during the animation
  EXPECT_EQ(stat("coins"), coins + 200);
  EXPECT_EQ(stat("diamonds"), diamonds + 10);
  for (const auto& [id, qty] : before) EXPECT_EQ(lib_stats::get_food_qty(id), qty + 1) << id;
  // The wrongly typed record has been replaced, not added to: the list holds the one new date and
  // the count is 1.
  auto dates = lib_stats::get_daily_reward_dates();
  EXPECT_EQ(dates.dates.size(), 1u);
  EXPECT_EQ(dates.count, 1);
  // The gift keeps the popup slot while its animation runs. It is still there after 4,600 ms of
  // stepping and gone after 4,700, so a change to the animation's length has to be matched here.
  frame_step(4600);
  EXPECT_EQ(slot(), gift);
  frame_step(100);
  EXPECT_NE(slot(), gift);
}

// A stroke counts where it began: from the box out over the dim image it
// leaves the gift shut; from the dim image onto the box it opens it.
TEST_F(Rewards, GiftOpensByWhereTheTouchBeganNotWhereItEnded) {
  gift_not_taken();
  open("home_kitchen");
  frame_step(800);
  auto gift = slot();
  ASSERT_NE(gift, nullptr);
  ASSERT_EQ(gift->name, "daily_reward_dialog");
  const auto box = centre(gift->items->at("bg_rect"));
  const double coins = stat("coins");
  // The first stroke must leave the gift uncollected, because the second one uses the same dialog
  // and the same starting balance. Its end point is where the second stroke begins, so the two
  // differ in direction alone.
  drag(box.x, box.y, 20, 300);
  EXPECT_EQ(stat("coins"), coins);
  EXPECT_FALSE(gift->fields.value("collecting", false));
  drag(20, 300, box.x, box.y);
  EXPECT_EQ(stat("coins"), coins + 200);
  EXPECT_TRUE(gift->fields.value("collecting", false));
}

// What counts is the calendar day, not the time elapsed. From 23:59:00 to 23:59:30 nothing is
// offered, yet 30 seconds later, at 00:00:00, the gift is back. A clock that now shows an earlier
// day than the record also offers it, so a wrong date cannot lock the player out.
TEST_F(Rewards, GiftComesBackAtMidnightAndAfterTheClockWasSetBack) {
  struct Case {
    const char* what;
    std::int64_t collected, now;
    bool offered;
    const char* room;
  } cases[] = {
      {"same day", local(23, 59, 0), local(23, 59, 30), false, "home_kitchen"},
      {"next midnight", local(23, 59, 0), local(0, 0, 0, 1), true, "home_bedroom"},
      {"clock set back a day", local(12, 0, 0), local(12, 0, 0, -1), true, "home_bathroom"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The three records are written together to describe one gift taken at the given moment. They
    // and the clock are set before open(), as the room decides by them.
    lib_stats::store().data["daily_reward_dates"] = Json::array({c.collected});
    lib_stats::store().data["daily_reward_start_date"] = c.collected;
    lib_stats::store().data["num_of_daily_reward_given"] = 1;
    now = c.now;
    auto& h = open(c.room);
    frame_step(400);
    auto d = slot();
    // An empty slot and a slot holding some other dialog both count as not offered.
    EXPECT_EQ(d && d->name == "daily_reward_dialog", c.offered);
    // The popup and the interface are taken down within the loop, so that the next case builds its
    // own and cannot find this one's dialog in the slot.
    h.destroy_popup();
    hli::destroy_interface();
  }
}

// A food's id is its name_index if it has one, otherwise its place counted from 1. So the first
// entry gives 40, the second gives 2 and the last gives 9. The vending and no_rewarded entries are
// passed over, and the fourth gives 4 only while the christmas pack is on. The callback leaves its
// list untouched, which keeps the expected order fixed.
TEST_F(Rewards, GiftFoodsByNameIndexOrPlaceAndFewerWhenTooFewQualify) {
  const Json defs = Json::array({
      {{"is_potion", true}, {"name_index", 40}},
      {{"pack", "gift_pack"}},
      {{"type", "vending"}},
      {{"pack", "christmas"}},
      {{"no_rewarded", true}},
      {{"name_index", 9}},
  });
  auto none = [](Json&) {};
  EXPECT_EQ(hli::choose_gift_foods(defs, {{"christmas", false}}, none), (std::vector<int>{40, 2, 9}));
  EXPECT_EQ(hli::choose_gift_foods(defs, {{"christmas", true}}, none), (std::vector<int>{40, 2, 4, 9}));
  EXPECT_TRUE(hli::choose_gift_foods(Json::object(), nullptr, none).empty());
  // The game's own table fills the whole gift, each id naming its definition.
  const Json& food = state_defs::table("items_def_food");
  auto ids = hli::choose_gift_foods(food, settings::params("item_packs"), none);
  ASSERT_EQ(ids.size(), 6u);
  // Ids count from 1 and the Json array from 0, hence the subtraction.
  EXPECT_EQ(food[ids[0] - 1].value("is_potion", false), true);
  EXPECT_EQ(food[ids[1] - 1].value("pack", ""), "gift_pack");
  for (int id : ids) EXPECT_EQ(food[id - 1].value("name_index", 0), id);
}

// Rows without items are left out of the result, so a caller may use a row's first item without
// checking. A level with no rows would pass this loop; the lookups for level 2 below do need
// theirs to exist.
TEST_F(Rewards, LevelRowsCountOnlyItemsOfExactlyThatLevel) {
  for (int level : {2, 3, 5, 8, 12, 20}) {
    SCOPED_TRACE(level);
    for (const auto& row : hli::level_reward_rows(level)) {
      ASSERT_FALSE(row.items.empty());
      EXPECT_FALSE(row.first_item_id.is_null());
    }
  }
  auto rows = hli::level_reward_rows(2);
  std::vector<std::string> keys;
  for (const auto& r : rows) keys.push_back(r.def->key);
  EXPECT_NE(std::find(keys.begin(), keys.end(), "fur_box"), keys.end());
  EXPECT_NE(std::find(keys.begin(), keys.end(), "bottom_box"), keys.end());
  // The bottoms row raises its marks under the marks' own key.
  for (const auto& r : rows)
    if (r.def->key == "bottom_box") { EXPECT_EQ(r.def->breadcrumbs, "bottoms_box"); }
  EXPECT_TRUE(hli::level_reward_rows(999).empty());
}

TEST_F(Rewards, LevelBrowserArrowsStepWithoutBounceAndBeyondTheTable) {
  auto& h = open("home_kitchen");
  h.show_rewards_dialog(true, 1, true, false);
  frame_step(400);
  auto d = slot();
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->items->count("arrow_left"));
  ASSERT_TRUE(d->items->count("arrow_right"));
  // An arrow replaces the dialog with a new one, so the slot has to be read again after the tap; d
  // still points to the level 1 dialog.
  tap_node(d->items->at("arrow_right"));
  frame_step(300);
  auto next = slot();
  ASSERT_NE(next, d);
  EXPECT_EQ(next->fields["level"], 2);
  EXPECT_FALSE(next->is_touch);  // no bounce-in: touches count at once
  EXPECT_TRUE(next->items->count("arrow_left"));
  // Beyond the last level record: the last coins, 10 diamonds on a tenth level, no line 2.
  const Json& levels = state_defs::table("levels_def");
  const int last = static_cast<int>(levels.size());
  // Gives a multiple of ten that lies 11 to 20 levels past the table, whatever its length. With 45
  // records it is (4 + 2) * 10 = 60, with 50 it is 70.
  h.show_rewards_dialog(true, (last / 10 + 2) * 10, false, false);
  auto far = slot();
  EXPECT_FALSE(far->items->count("line2"));
  EXPECT_EQ(far->items->at("coins_text")->fields["last_coins"], levels.back()["coins"]);
  EXPECT_EQ(far->items->at("diamonds_text")->fields["last_diamonds"], 10);
  EXPECT_TRUE(far->items->count("arrow_right"));
}

TEST_F(Rewards, LevelUpDoubledByVideoCreditsBothCurrenciesAgain) {
  lib_stats::set_stats_data("level", 20);
  lib_ads::test_switch::ready_video(true);
  auto& h = open("home_kitchen");
  h.show_rewards_dialog(true, std::nullopt, true, true);
  frame_step(400);
  auto d = slot();
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(d->items->count("double_coins_button"));
  const int coins = d->items->at("coins_text")->fields["last_coins"];
  const int diamonds = d->items->at("diamonds_text")->fields["last_diamonds"];
  // Read after the dialog has opened, so anything credited by then is already included. The
  // difference checked below is the video's share alone: one more helping of each amount, while
  // the text shows both helpings together.
  const double c0 = stat("coins"), d0 = stat("diamonds");
  tap_node(d->items->at("double_coins_button"));
  frame_step(300);
  EXPECT_EQ(lib_ads::state().playing_video, "double_level_video");
  lib_ads::test_switch::end_video(true);
  frame_step(50);
  EXPECT_EQ(stat("coins"), c0 + coins);
  EXPECT_EQ(stat("diamonds"), d0 + diamonds);
  auto text = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(d->items->at("coins_text"));
  EXPECT_EQ(text->text(), std::to_string(coins * 2));
  auto ev = analytics("rewarded_video_double_level_up");
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0], (Json{{"level_up_with_diamonds", 1}}));
}

TEST_F(Rewards, RowJumpOpensItsPlaceAndADragScrollsInstead) {
  auto& h = open("home_kitchen");
  h.show_rewards_dialog(true, 2, false, false);
  frame_step(100);
  auto d = slot();
  ASSERT_TRUE(d->items->count("fur_box"));
  auto row = d->items->at("fur_box");
  auto c = centre(row);
  auto list = std::dynamic_pointer_cast<scroll_view::ScrollView>(d->items->at("rewards_menu"));
  const float y0 = list->content->y;
  // The stroke is sent step by step: 40 units upwards in two moves, starting on the row. The list
  // must follow it, so its content's y falls, and the row must not take the release as a tap.
  touch("began", c.x, c.y);
  touch("moved", c.x, c.y - 16);
  touch("moved", c.x, c.y - 40);
  touch("ended", c.x, c.y - 40);
  ++finger;
  frame_step(300);
  EXPECT_EQ(slot(), d);
  EXPECT_LT(list->content->y, y0);
  // Puts the list back where it was, then measures the row again, so that the tap lands on the row
  // and not on where the drag had left it.
  list->scroll_to(y0);
  c = centre(row);
  tap(c.x, c.y);
  frame_step(400);
  EXPECT_NE(slot(), d);
  // The clothes shop opened on the box's category and took the request.
  EXPECT_EQ(scene::overlay_name(), "shop_wardrobe");
  auto* shop = shops::open_shop();
  auto wardrobe = shop ? std::dynamic_pointer_cast<shops::WardrobeShop>(shop->object) : nullptr;
  ASSERT_TRUE(wardrobe);
  EXPECT_EQ(wardrobe->active_button, "skins");
  EXPECT_TRUE(startup_globals().active_wardrobe.is_null());
}

TEST_F(Rewards, StampRaisesFifteenToThirtyAndTriplingShowsNinety) {
  open("home_kitchen");
  auto group = platform::display::new_group(nullptr);
  auto coins = platform::bmfont::new_bitmap_text(group.get(), "15", 0, 0, "SourceSans", 20);
  coins->fields["last_coins"] = 15;
  hli::StampParams sp;
  sp.factor = 2;
  sp.group = group;
  sp.coins_text = coins;
  sp.final_coins = 30;
  auto stamp = hli::new_coins_factor_stamp(sp);
  stamp->play(600);
  // The stamp was told to wait 600 ms. At 500 it is hidden and the text is unchanged; at 800 it
  // shows, and both the text and the last_coins field have the final amount.
  frame_step(500);
  EXPECT_FALSE(stamp->isVisible);
  EXPECT_EQ(coins->text(), "15");
  frame_step(300);
  EXPECT_TRUE(stamp->isVisible);
  EXPECT_EQ(coins->text(), "30");
  EXPECT_EQ(coins->fields["last_coins"], 30);
  settings::set("minigame_double_coins_factor", 3);
  hli::DoubleCoinsParams p;
  p.group = group;
  p.coins_text = coins;
  p.reward_factor = 3;
  p.log_rv_reward = "double_minigame_coins";
  p.log_kind = "double_minigame_coins";
  auto button = hli::new_double_coins_button(p);
  EXPECT_EQ(button->reward_factor, 3);
  const double c0 = stat("coins");
  // A video that was not watched to its end changes nothing. A watched one triples the 30 shown to
  // 90 but credits only 60, as the first 30 are not paid again.
  button->double_game_coins(false);
  EXPECT_EQ(coins->text(), "30");
  button->double_game_coins(true);
  EXPECT_EQ(coins->text(), "90");
  EXPECT_EQ(stat("coins"), c0 + 60);
  EXPECT_EQ(analytics("double_coins_x3_offer").size(), 1u);
  EXPECT_EQ(analytics("double_coins_x3_watched").size(), 1u);
  // Diamonds alone always double.
  auto dia = platform::bmfont::new_bitmap_text(group.get(), "5", 0, 0, "SourceSans", 20);
  dia->fields["last_diamonds"] = 5;
  hli::DoubleCoinsParams dp;
  dp.group = group;
  dp.diamonds_text = dia;
  // A factor of 3 is asked for, but without a coins text the button falls back to 2, so 5 diamonds
  // become 10 and not 15.
  dp.reward_factor = 3;
  auto b2 = hli::new_double_coins_button(dp);
  EXPECT_EQ(b2->reward_factor, 2);
  b2->double_game_coins(true);
  EXPECT_EQ(dia->text(), "10");
  stamp->destroy();
  button->destroy();
  b2->destroy();
  group->remove_self();
}

}  // namespace
