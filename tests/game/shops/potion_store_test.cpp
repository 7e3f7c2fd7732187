// The potion shop's amount factor and currencies, and the store screen:
// which boxes it shows, where it scrolls to, the exchange and the coins
// paid for a video.
#include <gtest/gtest.h>

#include "game/core/languages.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "game/state/lib_stats.hpp"
#include "tests/game/shops/shops_fixture.hpp"

// Buys potions, exchanges diamonds and collects video rewards by simulated taps, then compares the
// purse, item counts, bag pictures and analytics. The potion tests run on the shared shop fixture,
// while the store tests add a fixture that turns the video unit on and readies a video before each
// one. Videos are simulated by switches: one says whether a video is loaded, another reports how
// it ended, and a short frame step lets the reward arrive. Several tests loop over cases within
// one game, so they reset the purse, session, clock or video readiness between rounds.
TEST_F(Shops, ThePotionFactorGivesThatManyUnitsAndPicturesForOnePrice) {
  const struct {
    Json factor;
    int units;
    // The time between two pictures going into the bag. It is 0 where a factor that can't be used
    // falls back to one unit, as no second picture follows.
    double gap_ms;
  } cases[] = {{3, 3, 150}, {10, 10, 100}, {0, 1, 0}, {"x", 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.factor.dump());
    settings::set("potions_amount_factor", c.factor);
    set_purse(0, 100);
    open_shop("meds", "home_bathroom");
    auto s = potions();
    ASSERT_TRUE(s);
    auto* item = first_item(*s, 1);
    ASSERT_TRUE(item);
    ASSERT_EQ(item->currency, "diamonds");
    EXPECT_EQ(static_cast<bool>(s->scroll->content->find("badge_" + item->key)), c.units > 1);
    const int before = lib_stats::get_food_qty(item->id);
    tap_control(item->picture);
    // The price is taken once, however many units the factor gives.
    EXPECT_EQ(diamonds(), 100 - *item->price);
    EXPECT_EQ(lib_stats::get_food_qty(item->id), before + c.units);
    EXPECT_TRUE(lib_stats::is_food_owned(item->id));
    int in_bag = 0;
    // Looks two numbers past the last unit, so a surplus picture would be counted too.
    for (int i = 0; i < c.units + 2; ++i)
      if (s->bag->find("bag_item_" + std::to_string(i + 1))) ++in_bag;
    EXPECT_EQ(in_bag, 1) << "the first picture goes at once";
    if (c.units > 1) {
      // With factor 3 this steps 80 ms, which makes 130 with the tap, still short of the gap of
      // 150; the 40 below bring it to 170. With factor 10 the same sums give 80 and 120 around a
      // gap of 100.
      frame_step(c.gap_ms - 70);  // the tap took 50 ms
      EXPECT_FALSE(s->bag->find("bag_item_2"));
      frame_step(40);
      EXPECT_TRUE(s->bag->find("bag_item_2"));
    }
    close_shop();
  }
}

// Each row's first potion is its own video offer; its reward gives the
// factor's units, makes the potion owned and logs the potion's name.
TEST_F(Shops, EachPotionRowOffersAVideoThatGivesTheFactorsUnitsAndOwnership) {
  settings::set("showAds", true);
  settings::set("potions_amount_factor", 3);
  lib_ads::test_switch::ready_video(true);
  // An empty purse shows that the units come from the video and not from a purchase.
  set_purse(0, 0);
  open_shop("meds", "home_bathroom");
  auto s = potions();
  ASSERT_TRUE(s);
  // Returns the address of the shop's own entry, not of a copy, or null when the row has no video
  // offer.
  auto offer_of = [&](int row) -> shops::ShelfItem* {
    for (auto& [k, item] : s->shown)
      if (item.row == row && item.is_video) return &item;
    return nullptr;
  };
  const Json saved = lib_stats::get_stats_data("shop_potions_rv", true);
  for (int row : {1, 2}) {
    SCOPED_TRACE(row);
    auto* o = offer_of(row);
    ASSERT_TRUE(o);
    EXPECT_EQ(saved["row_" + std::to_string(row)], o->id);
    EXPECT_NE(o->id, 54);
    const auto* first = first_item(*s, row);
    ASSERT_TRUE(first);
    EXPECT_LT(o->picture->x, first->picture->x) << "the row starts with its offer";
  }
  auto* o = offer_of(2);
  const int id = o->id, before = lib_stats::get_food_qty(id);
  const bool owned_before = lib_stats::is_food_owned(id);
  // The potion must start out unowned, or the ownership check after the video would prove nothing.
  ASSERT_FALSE(owned_before);
  tap_control(o->video);
  auto d = slot();
  ASSERT_TRUE(d);
  ASSERT_EQ(d->name, "reward_for_video_dialog");
  // The offer's tag opens a dialog first; the video starts from the tag inside that dialog.
  tap_control(d->find("video_tag"));
  EXPECT_EQ(lib_ads::state().playing_video, "shop_potions_video");
  lib_ads::test_switch::end_video(true);
  frame_step(50);
  EXPECT_EQ(lib_stats::get_food_qty(id), before + 3);
  EXPECT_TRUE(lib_stats::is_food_owned(id)) << "unlike a food's video reward";
  ASSERT_EQ(analytics("rewarded_video_potion").size(), 1u);
  EXPECT_EQ(analytics("rewarded_video_potion")[0]["rewarded_video_reward_potion"], shops::name_of(offer_of(2)->def));
  ASSERT_EQ(analytics("rewarded_video").size(), 1u);
  EXPECT_EQ(analytics("rewarded_video")[0]["rewarded_video_reward"], "potion");
  EXPECT_EQ(diamonds(), 0) << "nothing paid";
  close_shop();
}

TEST_F(Shops, ADiamondPotionWithTooFewDiamondsAsksForDiamonds) {
  // Plenty of coins and one diamond: the coins must not pay for a diamond price, and neither
  // amount may change.
  set_purse(1000, 1);
  open_shop("meds", "home_bathroom");
  auto* item = first_item(*potions(), 1);
  ASSERT_TRUE(item);
  tap_control(item->tag);
  EXPECT_EQ(diamonds(), 1);
  EXPECT_EQ(coins(), 1000);
  auto d = slot();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->name, "buy_more_dialog");
}

TEST_F(Shops, APotionTouchActsOnlyWhenItEnds) {
  set_purse(0, 100);
  open_shop("meds", "home_bathroom");
  auto* item = first_item(*potions(), 1);
  auto c = centre(item->picture);
  touch("began", c.x, c.y);
  // A cancelled touch has no end, so the diamonds must still be there although the finger went
  // down on the picture.
  touch("cancelled", c.x, c.y);
  ++finger;
  frame_step(50);
  EXPECT_EQ(diamonds(), 100);
}

TEST_F(Shops, AllAndSignedEffectLinesOfThePotions) {
  open_shop("meds", "home_bathroom");
  auto s = potions();
  // The "all" potion writes one line per need.
  shops::ShelfItem* all = nullptr;
  // Video offers are passed over, so the lines counted belong to an ordinary shelf item.
  for (auto& [k, item] : s->shown)
    if (!item.is_video && item.def["effects"][0]["name"] == "all") all = &item;
  ASSERT_TRUE(all);
  int lines = 0;
  for (const auto& c : all->group->children())
    if (auto t = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(c)) {
      ++lines;
      EXPECT_EQ(t->text(), shops::effect_text(all->def["effects"][0]["value"].get<double>(), true));
    }
  EXPECT_EQ(lines, 4);
}

// --- the store --------------------------------------------------------------------------

class Store : public Shops {
 protected:
  void SetUp() override {
    Shops::SetUp();
    lib_ads_v2::load();
    // The unit decides whether the video box is shown and the ready video whether it is greyed.
    // With both on, a test can turn off just the one it looks at.
    lib_ads::test_switch::video_unit(true);
    lib_ads::test_switch::ready_video(true);
  }
  // Null stands for a closed store as well as for a box that isn't shown. The pointer leads into
  // the store's own map, so look the box up again after reopening.
  shops::StoreBox* box(int id) {
    auto s = store();
    if (!s) return nullptr;
    auto it = s->boxes.find(id);
    return it == s->boxes.end() ? nullptr : &it->second;
  }
};

TEST_F(Store, TheVideoBoxNeedsTheUnitTheSwitchAndTheLevel) {
  using V = std::vector<int>;
  EXPECT_EQ(shops::store_boxes(), (V{16, 17}));
  settings::set("rewarded_video_params", {{"iap_shop_show_rv_first", true}});
  EXPECT_EQ(shops::store_boxes(), (V{17, 16}));
  settings::set("rewarded_video_params", {{"shop_coins_level", 5}});
  EXPECT_EQ(shops::store_boxes(), (V{16}));
  // Clears the level limit before the session switch is tried, so each missing 17 has a single
  // cause. The switch is turned back on below for the same reason.
  settings::set("rewarded_video_params", Json::object());
  globals().session["show_video"] = false;
  EXPECT_EQ(shops::store_boxes(), (V{16}));
  globals().session["show_video"] = true;
  lib_ads::test_switch::video_unit(false);
  EXPECT_EQ(shops::store_boxes(), (V{16}));
}

TEST_F(Store, ZoomingToABox) {
  EXPECT_EQ(shops::zoom_id(16), 16);
  EXPECT_EQ(shops::zoom_id("16"), 16);
  for (const Json& bad : {Json("abc"), Json(-1), Json::object(), Json(1.5)}) EXPECT_FALSE(shops::zoom_id(bad)) << bad;
  // Nothing named, or a row narrower than the view: the start.
  EXPECT_EQ(shops::zoom_target(std::nullopt, 22, 528, 1000), 0);
  EXPECT_EQ(shops::zoom_target(300, 22, 528, 255), 0);
  // A wide row scrolls so that the box comes to the middle, within the row.
  EXPECT_EQ(shops::zoom_target(700, 22, 528, 1000), 528.0f / 2 - 700 + 22);
  // Centring would give 264 - 990 + 22 = -704, past the end of the row, so the limit 528 - 1011 =
  // -483 applies.
  EXPECT_EQ(shops::zoom_target(990, 22, 528, 1000), 528 - (1000 + 11));

  // A hidden 17 and an unknown 99 open at the start.
  lib_ads::test_switch::video_unit(false);
  for (const Json& zoom : {Json(17), Json(99), Json("abc")}) {
    open("home_kitchen");
    press("button_buy", {{"which", "coins"}, {"zoom_item_id", zoom}});
    frame_step(1000);
    ASSERT_TRUE(store());
    EXPECT_FALSE(box(17));
    EXPECT_EQ(store()->scroll->content->x, 0) << zoom;
    close_shop();
  }
}

TEST_F(Store, TheExchangeTakesTenDiamondsOnceWithinItsBounce) {
  set_purse(0, 10);
  open_shop("coins", "home_kitchen", 1000);
  auto* b = box(16);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->amount_text->text(), "1 000");
  tap_control(b->group->find("box_frame"));
  EXPECT_EQ(diamonds(), 10) << "not before the bounce has ended";
  frame_step(100);
  // A second tap while the first is still bouncing. The single analytics entry below shows that it
  // started no second exchange.
  tap_control(b->group->find("box_frame"));
  frame_step(400);
  EXPECT_EQ(coins(), 1000);
  EXPECT_EQ(diamonds(), 0);
  EXPECT_EQ(analytics("shopping_iap_coins").size(), 1u);
  // One diamond short: nothing is exchanged in part, and the dialog opens.
  set_purse(0, 9);
  tap_control(b->tag);
  frame_step(400);
  EXPECT_EQ(diamonds(), 9);
  EXPECT_EQ(coins(), 0);
  EXPECT_EQ(popup_name(), "buy_more_dialog");
}

TEST_F(Store, VideoCoinsDecreaseAndComeBackAfterADay) {
  state_env::set_constant("iap_shop_video_reward_decrease", true);
  const struct {
    double full;
    // What each video pays in turn. A full reward of 100 falls by 25 down to 25, then to 10, where
    // it stays; a full reward of 25 goes straight to 10.
    std::vector<double> paid;
  } cases[] = {{25, {25, 10, 10}}, {100, {100, 75, 50, 25, 10, 10}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.full);
    state_env::set_constant("iap_shop_video_reward", c.full);
    // The session remembers the last video and its amount; without these two lines the second case
    // would begin with the first one's lowered reward.
    globals().session.erase("last_video_time");
    globals().session.erase("video_reward_amount");
    const std::int64_t first = now;
    set_purse(0, 0);
    open_shop("coins", "home_kitchen", 1000);
    double total = 0;
    for (double pay : c.paid) {
      ASSERT_TRUE(box(17)) << scene::overlay_name() << " " << (store() ? store()->boxes.size() : 99);
      ASSERT_EQ(box(17)->increase, pay);
      tap_control(box(17)->group->find("box_frame"));
      lib_ads::test_switch::end_video(true);
      // The video just shown is used up, so another must be ready before the next tap can start
      // one.
      lib_ads::test_switch::ready_video(true);
      frame_step(50);
      total += pay;
      EXPECT_EQ(coins(), total);
    }
    close_shop();
    // A day is 86400 seconds. One second before that the lowered amount still holds, and at 86400
    // the full one is back.
    now = first + 86399;
    open_shop("coins", "home_kitchen", 1000);
    EXPECT_EQ(box(17)->increase, c.paid.back());
    close_shop();
    now = first + 86400;
    open_shop("coins", "home_kitchen", 1000);
    ASSERT_TRUE(box(17));
    EXPECT_EQ(box(17)->increase, c.full);
    close_shop();
    now = first;
  }
}

TEST_F(Store, VideoCoinsWithoutTheDecreaseAndWithoutSuccess) {
  set_purse(0, 0);
  open_shop("coins", "home_kitchen", 1000);
  tap_control(box(17)->tag);
  // The tap took the loaded video, so the box greys while it plays.
  EXPECT_TRUE(box(17)->grayscale);
  // An end without `success` pays nothing.
  lib_ads::state().playing_video.clear();
  // The event is sent by hand because it must lack the `success` entry.
  platform::input::bus().dispatch("rewarded_video_event", {{"action", "playback_ended"}});
  frame_step(50);
  EXPECT_EQ(coins(), 0);
  lib_ads::test_switch::ready_video(true);
  // The open store follows the readiness by itself: the box is tappable again without reopening.
  EXPECT_FALSE(box(17)->grayscale);
  tap_control(box(17)->tag);
  lib_ads::test_switch::end_video(true);
  frame_step(50);
  EXPECT_EQ(coins(), 25);
  EXPECT_EQ(analytics("rewarded_video").back()["rewarded_video_reward"], "coins_inapp_25");
  // Greyed: a tap does nothing.
  lib_ads::test_switch::ready_video(false);
  tap_control(box(17)->tag);
  EXPECT_EQ(popup_name(), "");
}

// Taking the video makes every other offer on screen check its readiness
// again: the one loaded video is gone.
TEST_F(Store, StartingTheVideoAsksEveryOfferToCheckAgain) {
  set_purse(0, 0);
  open_shop("coins", "home_kitchen", 1000);
  ASSERT_TRUE(box(17));
  // Counts over the whole record of heard events at each call. Opening the store may already have
  // added some, so the test compares with the count taken just before the tap.
  auto preloads = [&] {
    int n = 0;
    for (const auto& e : heard["rewarded_video_event"]) n += e.value("action", "") == "preload";
    return n;
  };
  const int before = preloads();
  tap_control(box(17)->tag);
  EXPECT_EQ(lib_ads::state().playing_video, "shop_video");
  EXPECT_EQ(preloads(), before + 1);
  EXPECT_TRUE(box(17)->grayscale) << "the shown video left none ready";
  lib_ads::test_switch::end_video(false);
  frame_step(50);
  EXPECT_EQ(coins(), 0);
}

// The video box as a child reads it, in each language: "Free" dark on its
// white tag (dark grey while greyed) and the sticker clear of the amount.
TEST_F(Store, TheVideoBoxsFreeTagAndStickerLeaveItsAmountReadable) {
  for (int language : {1, 2, 3}) {
    SCOPED_TRACE(language);
    // The texts go in before the store opens, because its labels are built from them.
    globals().curr_lang = languages::load_texts_for(language);
    open_shop("coins", "home_kitchen", 1000);
    auto* b = box(17);
    ASSERT_TRUE(b && b->sticker && b->tag && b->tag->price);
    const auto ink = b->tag->price->tint;
    // The three colour parts add up to 3 for white and 0 for black.
    EXPECT_LT(ink.r + ink.g + ink.b, 1.0f) << "the white tag's label is dark";
    const auto sticker = b->sticker->content_bounds(), amount = b->amount_text->content_bounds();
    // The sticker may end above the amount or lie wholly to its left or right; edges that just
    // touch count as apart.
    const bool apart = sticker.yMax <= amount.yMin || sticker.xMax <= amount.xMin || sticker.xMin >= amount.xMax;
    EXPECT_TRUE(apart) << "sticker " << sticker.xMin << "," << sticker.yMin << " - " << sticker.xMax << ","
                       << sticker.yMax << " over the amount " << amount.xMin << "," << amount.yMin;
    lib_ads::test_switch::ready_video(false);
    EXPECT_TRUE(b->grayscale);
    EXPECT_NEAR(b->tag->price->tint.r, 0.3f, 0.01f) << "dark grey while greyed";
    // Readied again for the next language, whose first check expects the tag in its normal colour.
    lib_ads::test_switch::ready_video(true);
    close_shop();
  }
}

TEST_F(Store, TheCoinBarsOpenTheStoreFromTheFirstTapAndIgnoreTapsWhileItIsOpen) {
  open("home_livingroom");
  for (const char* bar : {"coins_display", "diamonds_display"}) {
    tap_control(hud().item(bar));
    frame_step(500);
    EXPECT_EQ(scene::overlay_name(), "shop_inapps") << bar;
    // The bar is tapped again while the store is open; the same overlay must still be there half a
    // second later.
    tap_control(hud().item(bar));
    frame_step(500);
    EXPECT_EQ(scene::overlay_name(), "shop_inapps");
    close_shop();
  }
}
