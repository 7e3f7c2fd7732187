// The phone shop over a room: the taps it ignores, the lift of the one
// selected item across both shelves, the price button's states, buying
// with coins or diamonds, choosing, and a damaged table.
#include <gtest/gtest.h>

#include "game/shops/shop_phones.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_defs.hpp"
#include "platform/log/log.hpp"
#include "tests/game/shops/shops_fixture.hpp"

namespace {

// Plays the shop through simulated touches and timed frame steps, then reads the result from the
// shelf items, the price button and the saved stats. The tests write the level, purse or item
// table they need first and open the shop afterwards. Selecting scrolls an item into view, taps
// its picture and lets the lift finish, so the price button and the picture's position can be read
// straight away. Ownership and the current choice are looked up separately, since a purchase
// changes both.
Json chosen(const char* type) { return lib_stats::get_character_data(type, true); }

}  // namespace

class PhoneShopTest : public Shops {
 protected:
  std::shared_ptr<shops::PhoneShop> phones() { return shop<shops::PhoneShop>(); }
  void open_phones(double wait = 1000) { open_shop("phones", "home_livingroom", wait); }
  shops::ShelfItem& item(const std::string& key) {
    shops::ShelfItem* i = phones()->find(key);
    EXPECT_TRUE(i) << key;
    return *i;
  }
  // The item may lie outside the view, where a tap would miss it, so it is scrolled in first. The
  // 300 ms afterwards let the lift or the lowering end before a test measures it.
  void select(const std::string& key) {
    into_view(*phones(), item(key));
    tap_control(item(key).picture);
    frame_step(300);
  }
  // A failed ASSERT ends just this helper; the calling test carries on with its next line.
  void press_price() {
    ASSERT_TRUE(phones()->price_button);
    tap_control(phones()->price_button);
  }
  // The height of the picture when it isn't lifted, read from the field kept on the picture
  // itself, or 0 if there is none.
  float rest_y(const std::string& key) { return item(key).picture->fields.value("rest_y", 0.0f); }
};

TEST_F(PhoneShopTest, TapsWaitForTheShelvesAndOnlyOneItemIsLifted) {
  lib_stats::set_stats_data("level", 2, true);
  open_phones(300);
  ASSERT_TRUE(phones());
  EXPECT_EQ(scene::overlay_name(), "shop_phones");
  tap_control(item("phone_2").picture);
  EXPECT_FALSE(phones()->price_button) << "the shelves are still coming in";
  // 300 ms from the opening plus these 700 make the 1000 that the other tests wait by default.
  frame_step(700);
  select("phone_2");
  auto& p2 = item("phone_2");
  // Smaller y is higher on screen: a lifted picture sits 24 points above its rest height and is
  // tilted by 8.
  EXPECT_NEAR(p2.picture->y, rest_y("phone_2") - 24, 0.1);
  EXPECT_NEAR(p2.picture->rotation, 8, 0.1);
  ASSERT_TRUE(phones()->price_button);
  EXPECT_TRUE(phones()->price_button->isVisible);
  // A ringtone lowers the phone: one lifted item across both shelves.
  select("ringtone_3");
  EXPECT_NEAR(p2.picture->y, rest_y("phone_2"), 0.1);
  EXPECT_NEAR(p2.picture->rotation, 0, 0.1);
  EXPECT_NEAR(item("ringtone_3").picture->y, rest_y("ringtone_3") - 24, 0.1);
  EXPECT_EQ(phones()->active_type, "ringtone");
  EXPECT_EQ(phones()->active_index, 3);
  // A touch that ends 25 points or more from the centre selects nothing.
  auto c = centre(item("phone_4").picture);
  touch("began", c.x, c.y);
  // 30 points below the centre is past the limit of 25, so ringtone 3 has to stay selected.
  touch("ended", c.x, c.y + 30);
  ++finger;
  frame_step(300);
  EXPECT_EQ(phones()->active_index, 3);
}

TEST_F(PhoneShopTest, StatesOfThePriceButtonByLevelOwnershipAndChoice) {
  lib_stats::set_stats_data("level", 2, true);
  lib_stats::set_character_data("phone", 3);  // chosen once, never bought
  open_phones();
  const struct {
    const char* key;
    const char* state;
    const char* icon;  // "" none
  } cases[] = {
      {"phone_1", "use", ""},            // locked 0: free to choose
      {"phone_2", "buy", "new_phone_2"}, // its level: coins
      {"phone_4", "locked", "lock_phone_4"},
      {"phone_3", "use", ""},            // the current choice counts as owned
      {"ringtone_1", "use", ""},
  };
  for (const auto& c : cases) {
    select(c.key);
    EXPECT_EQ(phones()->price_button->state, c.state) << c.key;
    if (*c.icon) {
      EXPECT_TRUE(item(c.key).mark) << c.key;
      EXPECT_EQ(item(c.key).mark->name, c.icon);
    }
  }
  EXPECT_TRUE(phones()->price_button->is_selected) << "phone 3 is the one in use";
}

TEST_F(PhoneShopTest, BuyingWithExactlyThePriceChoosesThePhone) {
  lib_stats::set_stats_data("level", 2, true);
  // The purse holds the price and nothing more, so this is the smallest amount that may buy, and
  // it ends at 0.
  set_purse(100, 0);
  open_phones();
  select("phone_2");
  press_price();
  EXPECT_EQ(coins(), 0);
  EXPECT_TRUE(lib_stats::is_item_owned("wardrobe", "phone", 2));
  EXPECT_EQ(chosen("phone"), 2);
  EXPECT_EQ(phones()->price_button->state, "use");
  EXPECT_TRUE(phones()->price_button->is_selected);
  // The mark object still exists after the purchase; it is hidden, not removed.
  EXPECT_FALSE(item("phone_2").mark->isVisible);
  ASSERT_EQ(analytics("shopping_phone").size(), 1u);
  EXPECT_EQ(analytics("shopping_phone")[0]["shopping_item"], "phone_2");
  // Back to phone 1 with its switch; a tap on the chosen one's switch keeps it.
  select("phone_1");
  press_price();
  EXPECT_EQ(chosen("phone"), 1);
  press_price();
  EXPECT_EQ(chosen("phone"), 1);
  EXPECT_TRUE(phones()->price_button->is_selected);
  EXPECT_TRUE(lib_stats::is_item_owned("wardrobe", "phone", 2)) << "the earlier choice stays owned";
}

TEST_F(PhoneShopTest, TooFewCoinsOpenBuyMoreAndALockedRingtoneGoesForDiamonds) {
  lib_stats::set_stats_data("level", 2, true);
  // 29 coins don't cover ringtone 2, and the 20 diamonds must not step in for them: the dialog
  // opens and nothing is taken.
  set_purse(29, 20);
  open_phones();
  select("ringtone_2");
  press_price();
  EXPECT_EQ(popup_name(), "buy_more_dialog");
  EXPECT_EQ(coins(), 29);
  EXPECT_FALSE(lib_stats::is_item_owned("wardrobe", "ringtone", 2));
  hud().show_buy_more_dialog(false);
  select("ringtone_5");
  ASSERT_EQ(phones()->price_button->state, "locked");
  press_price();
  frame_step(400);
  const double price = pay_locked_dialog();
  EXPECT_GT(price, 0);
  // The price comes from the dialog that was paid, so the check holds whatever the locked ringtone
  // costs.
  EXPECT_EQ(diamonds(), 20 - price);
  EXPECT_EQ(coins(), 29);
  EXPECT_TRUE(lib_stats::is_item_owned("wardrobe", "ringtone", 5));
  EXPECT_EQ(chosen("ringtone"), 5);
  EXPECT_EQ(phones()->price_button->state, "use");
}

TEST_F(PhoneShopTest, APhoneWithoutAPictureOrPriceIsNamed) {
  Json specials = state_defs::table("items_def_specials");
  // The table counts from 0 and the keys from 1: entry 1 is phone_2 and entry 2 is phone_3.
  specials["phone"][1].erase("img");
  specials["phone"][2]["price"] = "lots";
  state_defs::set_table("items_def_specials", specials);
  platform::log::clear();
  open_phones();
  ASSERT_TRUE(phones());
  EXPECT_TRUE(phones()->find("phone_2")) << "shown with a placeholder";
  EXPECT_FALSE(phones()->find("phone_3")) << "not for sale without a price";
  EXPECT_TRUE(reported("phone_2 (phone_2) has no picture"));
  EXPECT_TRUE(reported("(phone_3) has no valid price"));
  close_shop();
  EXPECT_EQ(scene::overlay_name(), "");
  open_phones();
  EXPECT_TRUE(phones()) << "opens again";
}
