// The food shop over a room, touched by finger through the HUD: the bag's
// gate, coin purchases, the locked dialog's unlock, the video offer, the
// visit log and switching to the potion shop.
#include <gtest/gtest.h>

#include "game/lib_ads/lib_ads.hpp"
#include "game/state/lib_stats.hpp"
#include "tests/game/shops/shops_fixture.hpp"

namespace {

// Walks the food shop through whole visits by touch and checks what each one changes: stock,
// ownership, coins, diamonds, dialogs and logged events. Most tests fill the purse, open the shop,
// pick a shelf item, tap one of its controls and compare the counts with those read beforehand.
// The video tests add a fixture that turns ads on and plays the ad service's part, deciding when a
// video is ready and whether it paid.
int food_qty(int id) { return lib_stats::get_food_qty(id); }

}  // namespace

TEST_F(Shops, TheFoodShopOpensOverTheRoomAndTapsWaitForTheBag) {
  set_purse(500, 0);
  // Only 300 ms pass after opening, so the first tap comes while the touch gate is still shut.
  open_shop("food", "home_kitchen", 300);
  EXPECT_EQ(scene::overlay_name(), "shop_food");
  EXPECT_EQ(scene::current_name(), "home_kitchen");
  auto s = food();
  ASSERT_TRUE(s);
  auto* item = first_item(*s, 2);
  ASSERT_TRUE(item);
  const int id = item->id, before = food_qty(id);
  tap_control(item->picture);
  EXPECT_EQ(food_qty(id), before) << "the bag has not arrived";
  EXPECT_EQ(coins(), 500);
  frame_step(1800);
  ASSERT_TRUE(s->touch_gate);
  tap_control(item->picture);
  EXPECT_EQ(food_qty(id), before + 1);
  EXPECT_TRUE(lib_stats::is_food_owned(id));
  EXPECT_EQ(coins(), 500 - *item->price);
  ASSERT_EQ(analytics("shopping_food").size(), 1u);
  EXPECT_EQ(analytics("shopping_food")[0]["shopping_item"], shops::name_of(item->def));
  // The picture flies into the bag and lands there.
  auto flying = s->bag->find("bag_item_1");
  ASSERT_TRUE(flying);
  EXPECT_TRUE(s->flight_lock);
  frame_step(2000);
  EXPECT_FALSE(s->flight_lock);
  EXPECT_LE(flying->y, -20);
  // Together with the line above this is the landing band: with a bag_off of 10, y must lie
  // between -40 and -20.
  EXPECT_GE(flying->y, -30 - item->def.value("bag_off", 0.0));
  // Its price tag buys too.
  tap_control(item->tag);
  EXPECT_EQ(food_qty(id), before + 2);
}

TEST_F(Shops, TooFewCoinsOpensBuyMoreAndExactlyEnoughLeavesNothing) {
  open_shop("food");
  auto s = food();
  auto* item = first_item(*s, 1);
  ASSERT_TRUE(item && item->price);
  // One coin short. For a price of 10 the purse holds 9, the tap opens the dialog and the 9 stay;
  // with exactly 10 the food sells and 0 remain.
  set_purse(*item->price - 1, 0);
  const int before = food_qty(item->id);
  tap_control(item->picture);
  EXPECT_EQ(food_qty(item->id), before);
  EXPECT_EQ(coins(), *item->price - 1);
  EXPECT_EQ(popup_name(), "buy_more_dialog");
  // Put away first, because the next tap is meant for the shelf.
  hud().show_buy_more_dialog(false);
  set_purse(*item->price, 0);
  tap_control(item->picture);
  EXPECT_EQ(food_qty(item->id), before + 1);
  EXPECT_EQ(coins(), 0);
}

TEST_F(Shops, ALockedFoodIsUnlockedForDiamondsAndSellsForCoinsAtOnce) {
  set_purse(1000, 50);
  open_shop("food");
  auto s = food();
  auto* item = first_item(*s, 2, true);
  ASSERT_TRUE(item);
  EXPECT_FALSE(item->tag->isVisible);
  into_view(*s, *item);
  const int before = food_qty(item->id);
  tap_control(item->picture);
  frame_step(400);
  // Returns the diamonds paid, so the check below needs no fixed price.
  const double price = pay_locked_dialog();
  EXPECT_EQ(diamonds(), 50 - price);
  EXPECT_EQ(food_qty(item->id), before + 1);
  EXPECT_TRUE(lib_stats::is_food_owned(item->id));
  EXPECT_FALSE(item->locked);
  EXPECT_TRUE(item->tag->isVisible);
  EXPECT_FALSE(item->lock->isVisible);
  EXPECT_EQ(analytics("shopping_food").size(), 1u) << "logged once, by the dialog";
  tap_control(item->picture);
  EXPECT_EQ(food_qty(item->id), before + 2);
  // Two units are owned but coins paid for only one, since the first came with the diamond unlock.
  EXPECT_EQ(coins(), 1000 - *item->price);
}

// A touch the system cancels (a call, the app sent away) on a food buys
// nothing and opens no dialog, whichever control it began on.
TEST_F(Shops, AFoodTouchTheSystemCancelsBuysNothing) {
  // Enough of both currencies for either food, so an empty purse can't be what prevents the
  // purchase.
  set_purse(1000, 50);
  open_shop("food");
  auto s = food();
  ASSERT_TRUE(s);
  auto* open_food = first_item(*s, 2);
  auto* locked = first_item(*s, 2, true);
  ASSERT_TRUE(open_food && locked);
  // Pairs each control with its food, because the picture, tag and lock are separate touch targets
  // that must each ignore a cancelled touch.
  const struct {
    const char* what;
    shops::ShelfItem* item;
    platform::display::NodePtr control;
  } cases[] = {{"picture", open_food, open_food->picture},
               {"price tag", open_food, open_food->tag},
               {"locked picture", locked, locked->picture},
               {"lock", locked, locked->lock}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    into_view(*s, *c.item);
    ASSERT_TRUE(c.control);
    const int before = food_qty(c.item->id);
    const auto at = centre(c.control);
    touch("began", at.x, at.y);
    touch("cancelled", at.x, at.y);
    // These touches are sent by hand, so the finger number is advanced here to keep the next
    // case's touch apart from this one.
    ++finger;
    // The unlock test waits as long for its dialog, so one opened by mistake would have shown by
    // now.
    frame_step(400);
    EXPECT_EQ(food_qty(c.item->id), before);
    EXPECT_EQ(coins(), 1000);
    EXPECT_EQ(diamonds(), 50);
    EXPECT_EQ(popup_name(), "");
    EXPECT_TRUE(analytics("shopping_food").empty());
  }
  // The same food still sells to a lifted finger.
  into_view(*s, *open_food);
  // Proves the control works, so the untouched counts above come from the cancel and not from a
  // dead shelf.
  tap_control(open_food->picture);
  EXPECT_EQ(coins(), 1000 - *open_food->price);
}

TEST_F(Shops, AFoodAtThePetsLevelCarriesTheMarkUntilBought) {
  lib_stats::set_stats_data("level", 2, true);
  set_purse(1000, 0);
  open_shop("food");
  auto s = food();
  shops::ShelfItem* marked = nullptr;
  for (auto& [k, item] : s->shown)
    if (item.mark && !marked) marked = &item;
  ASSERT_TRUE(marked);
  // The food's level equals the pet's, 2: just reached, therefore marked and no longer locked.
  EXPECT_EQ(marked->def.value("locked", 0), 2);
  EXPECT_FALSE(marked->locked);
  // The key finds the same food again on the newly built shelves, where the old item pointer is of
  // no use.
  const std::string key = marked->key;
  into_view(*s, *marked);
  tap_control(marked->tag);
  EXPECT_FALSE(s->find(key)->mark);
  close_shop();
  open_shop("food");
  ASSERT_TRUE(food());
  EXPECT_FALSE(food()->find(key)->mark) << "owned now";
}

TEST_F(Shops, TheVisitIsLoggedAfterMoreThan5000msOrATouch) {
  // Without a start time no visit is due, whatever the clock says and even after a touch.
  EXPECT_FALSE(shops::ShopScene::visit_due(std::nullopt, 9000, true));
  // 6000 - 1000 is exactly 5000 ms, which is not yet enough; one millisecond more is.
  EXPECT_FALSE(shops::ShopScene::visit_due(1000, 6000, false));
  EXPECT_TRUE(shops::ShopScene::visit_due(1000, 6001, false));
  EXPECT_TRUE(shops::ShopScene::visit_due(1000, 1100, true));

  open_shop("food", "home_kitchen", 300);
  close_shop();
  EXPECT_TRUE(analytics("visit_shop").empty());
  open_shop("food", "home_kitchen", 2000);
  tap_control(first_item(*food(), 2)->picture);
  close_shop();
  ASSERT_EQ(analytics("visit_shop").size(), 1u);
  EXPECT_EQ(analytics("visit_shop")[0]["shop_visited"], "food");
  EXPECT_EQ(analytics("screen_view").back()["screen_name"], "home_kitchen");
}

TEST_F(Shops, ATabSwitchLogsAndRemovesTheFoodShopBeforeThePotionsSlideIn) {
  // 5300 ms is past the limit, so the switch logs the visit although no food was touched.
  open_shop("food", "home_kitchen", 5300);
  press("button_buy", {{"which", "meds"}});
  EXPECT_EQ(scene::overlay_name(), "shop_potions");
  EXPECT_EQ(scene::get_scene("shop_food"), nullptr);
  ASSERT_EQ(analytics("visit_shop").size(), 1u);
  EXPECT_EQ(analytics("visit_shop")[0]["shop_visited"], "food");
  // Back to the food shop and closed, each opening built fresh.
  press("button_buy", {{"which", "food"}});
  EXPECT_EQ(scene::overlay_name(), "shop_food");
  EXPECT_TRUE(food());
  close_shop();
  EXPECT_EQ(scene::overlay_name(), "");
  EXPECT_FALSE(hli::flags().shop_mode);
  press("button_buy", {{"which", "food"}});
  EXPECT_EQ(scene::overlay_name(), "shop_food");
  close_shop();
  // Two kinds of message are tolerated here; every other logged problem is reported as its own
  // failure, without stopping at the first.
  for (const auto& line : platform::log::problems())
    if (line.find("not found") == std::string::npos && line.find("does not support refreshing") == std::string::npos)
      ADD_FAILURE() << line;
}

class FoodVideo : public Shops {
 protected:
  void SetUp() override {
    Shops::SetUp();
    settings::set("showAds", true);
    lib_ads::test_switch::ready_video(true);
  }
  // Searches the open shop's shelves on every call, so the pointer belongs to the current scene.
  // Null when no item is a video offer.
  shops::ShelfItem* offer() {
    for (auto& [k, item] : food()->shown)
      if (item.is_video) return &item;
    return nullptr;
  }
  // The offer's video button, then the dialog's video button.
  void watch() {
    tap_control(offer()->video);
    auto d = slot();
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_TRUE(d);
    ASSERT_EQ(d->name, "reward_for_video_dialog");
    tap_control(d->find("video_tag"));
  }
};

TEST_F(FoodVideo, TheOfferPaysAUnitWithoutOwnershipOnlyWhenTheVideoPaid) {
  open_shop("food");
  auto* o = offer();
  ASSERT_TRUE(o);
  const int id = o->id, before = food_qty(id);
  EXPECT_EQ(lib_stats::get_stats_data("shop_food_rv", true)["row_1"], id);
  watch();
  EXPECT_EQ(lib_ads::state().playing_video, "shop_food_video");
  // The video ends unpaid: no unit is given, and the single event and shown_videos of 1 checked at
  // the end show that it isn't counted either.
  lib_ads::test_switch::end_video(false);
  frame_step(50);
  EXPECT_EQ(food_qty(id), before);
  // The offer stays greyed until the next video has loaded.
  EXPECT_FALSE(offer()->is_enabled);
  // Each video uses up the ready one, so another must load before the offer reacts again.
  lib_ads::test_switch::ready_video(true);
  watch();
  lib_ads::test_switch::end_video(true);
  frame_step(50);
  EXPECT_EQ(food_qty(id), before + 1);
  EXPECT_FALSE(lib_stats::is_food_owned(id));
  ASSERT_EQ(analytics("rewarded_video_food").size(), 1u);
  const std::string reward = analytics("rewarded_video_food")[0]["rewarded_video_reward"];
  EXPECT_EQ(reward.substr(reward.size() - 6), "_video");
  EXPECT_EQ(globals().session["shown_videos"], 1);
}

TEST_F(FoodVideo, AVideoEndingAfterItsShopClosedPaysNothing) {
  open_shop("food");
  // Both are read now because offer() looks in the open shop, which is gone when the video ends.
  const int id = offer()->id, before = food_qty(id);
  watch();
  close_shop();
  lib_ads::test_switch::end_video(true);
  frame_step(50);
  EXPECT_EQ(food_qty(id), before);
  EXPECT_EQ(popup_name(), "") << "no dialog either";
}

TEST_F(FoodVideo, NoReadyVideoShowsTheErrorAndGreysTheOffer) {
  open_shop("food");
  lib_ads::test_switch::ready_video(false);
  frame_step(50);
  EXPECT_FALSE(offer()->is_enabled);
  tap_control(offer()->video);
  EXPECT_EQ(popup_name(), "") << "a greyed offer does nothing";
  lib_ads::test_switch::ready_video(true);
  tap_control(offer()->video);
  // Readiness is lost between the two taps, so the dialog's own button has to notice it, not the
  // shelf.
  lib_ads::test_switch::ready_video(false);
  tap_control(slot()->find("video_tag"));
  EXPECT_EQ(popup_name(), "watch_video_dialog");
}
