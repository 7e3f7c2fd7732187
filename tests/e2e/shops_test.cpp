// The shops as a player reaches them: the food shop from the kitchen's HUD
// (a coin buy, a diamond unlock, a food too dear), a diamond potion from the
// bathroom's cabinet with the pet back at its table, the store behind the
// coin bar exchanging diamonds, the clothes shop from the bedroom's wardrobe
// (a hat bought and worn, one refused, one unlocked with diamonds) and from a
// link (a set tried on in its own hair colour and left), the
// phones from the level-up dialog and the wheel from the living room's toy.
#include <ctime>
#include <filesystem>

#include "tests/e2e/e2e.hpp"

// Plays the shops through the game binary and checks what a purchase, a refusal or a trial does to
// the purse, the pet's look and the stock of owned items. Each test saves a prepared game, plays a
// script and first requires status 0, because a failed step ends the run and the reports after it
// are never written. Reports taken at chosen frames show the state between steps. The helpers
// instead read the owned items from a file on disk, so after play they show how the run ended, not
// how it stood at a given step.
class ShopsE2e : public e2e::Case {
 protected:
  // The saved record of an item in "lib_stats_owned.json" (null when there is none).
  e2e::Json owned_record(const std::string& group, const std::string& key) {
    // Read afresh on each call, so a test that plays twice sees the file as the latest run left
    // it.
    const e2e::Json o = e2e::read_json(file("documents/lib_stats_owned.json"));
    // The tests run in this order because indexing a constant JSON value by a key it lacks is not
    // allowed. A file that is no object, a missing group and a group of another type all end as
    // null.
    if (!o.is_object() || !o.contains(group) || !o[group].is_object()) return nullptr;
    const e2e::Json& g = o[group];
    return g.contains(key) ? g[key] : e2e::Json();
  }
  int qty(int id) {
    // Foods are keyed by their number written as text, so food 14 is looked up as "14".
    const e2e::Json r = owned_record("food", std::to_string(id));
    // No record and a record without a quantity both count as 0, which lets a test ask for a food
    // that was never bought.
    return r.is_object() ? r.value("qty", 0) : 0;
  }
  bool owned(int id) {
    const e2e::Json r = owned_record("food", std::to_string(id));
    return r.is_object() && r.value("owned", false);
  }
  // Units of every food in the stock.
  int food_units() {
    // Adds up the quantities over all foods, so a gain shows whichever food it was: three of one
    // and one of another give 4. A file without foods gives 0.
    const e2e::Json o = e2e::read_json(file("documents/lib_stats_owned.json"));
    int n = 0;
    if (o.is_object() && o.contains("food") && o["food"].is_object())
      for (auto& [id, rec] : o["food"].items()) n += rec.is_object() ? rec.value("qty", 0) : 0;
    return n;
  }
  double purse(const e2e::Json& report, const char* currency) {
    // A currency missing from the report gives -1, which cannot be mistaken for an empty purse of
    // 0.
    return report["record"]["stats"].value(currency, -1.0);
  }
};

TEST_F(ShopsE2e, FoodsAreBoughtUnlockedAndRefusedFromTheKitchen) {
  // The sums are picked so that one run meets all three outcomes: 40 coins pay 10 for the bread,
  // the 30 left are too few for the carrot at 35, and one of the 5 diamonds opens the orange.
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}, {"kitchen_visited", true}},
            {{"coins", 40}, {"diamonds", 5}, {"level", 1}});
  const std::string early = file("early.json"), bought = file("bought.json"), dear = file("dear.json"),
                    closed = file("closed.json");
  // The unlock takes two taps, first the lock and then price_tag. The refused carrot leaves
  // buy_more_dialog up, so exit_button is tapped before button_close.
  e2e::Outcome r = play("at 0 wait-scene home_kitchen 900\n"
                        "at 20 tap-node button_shop\n"
                        "at 50 tap-node shop_button_food\n"
                        "at 60 wait-scene shop_food 300\n"
                        // Before the bag has come in a tap buys nothing.
                        "at 70 tap-node meal_1 20\n"
                        "at 80 report " + early + "\n"
                        // Bread for 10 coins.
                        "at 200 tap-node meal_1\n"
                        // The orange waits for level 2: one diamond opens it.
                        "at 260 tap-node lock_fruit_14\n"
                        "at 300 tap-node price_tag\n"
                        "at 340 report " + bought + "\n"
                        // The carrot costs 35 of the 30 coins left.
                        "at 360 tap-node vege_6\n"
                        "at 400 report " + dear + "\n"
                        "at 410 tap-node exit_button\n"
                        "at 440 tap-node button_close\n"
                        "at 470 report " + closed + "\n"
                        "at 480 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json e = e2e::read_json(early);
  EXPECT_EQ(e["scene"]["current"], "home_kitchen");
  // The shop is an overlay: the kitchen stays the current scene beneath it, so both names are
  // checked.
  EXPECT_EQ(e["scene"]["overlay"], "shop_food");
  EXPECT_EQ(purse(e, "coins"), 40) << "the bag had not arrived";
  const e2e::Json b = e2e::read_json(bought);
  // 40 - 10 = 30, and it is read after the unlock too, so the orange took no coins.
  EXPECT_EQ(purse(b, "coins"), 30);
  EXPECT_EQ(purse(b, "diamonds"), 4);
  EXPECT_TRUE(e2e::node(b, "price_fruit_14").is_object()) << "the lock turned into the coin price";
  const e2e::Json d = e2e::read_json(dear);
  EXPECT_TRUE(e2e::node(d, "buy_more_dialog").is_object());
  // Still 30: the refusal shows the dialog and leaves the purse alone.
  EXPECT_EQ(purse(d, "coins"), 30);
  const e2e::Json c = e2e::read_json(closed);
  // An empty name means that no overlay is open.
  EXPECT_EQ(c["scene"]["overlay"], "");
  EXPECT_TRUE(e2e::node(c, "cat").is_object()) << "the pet is back";
  EXPECT_EQ(qty(1), 4) << "three bread of a new game and one bought";
  // The diamond did more than open the orange. No coins were spent on it, yet one unit is in the
  // stock.
  EXPECT_EQ(qty(14), 1);
  EXPECT_TRUE(owned(14));
  EXPECT_EQ(qty(6), 0);
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
  // Compared with an empty list, not just tested for emptiness, so a failure prints the names of
  // the missing assets.
  EXPECT_EQ(e2e::missing_assets(r.report), std::vector<std::string>{});
}

TEST_F(ShopsE2e, ADiamondPotionFromTheCabinetStandsOnTheTableAfterTheShop) {
  // With no coins at all, only the 5 diamonds can pay for the potion.
  save_game({{"tutorial_mode", false}, {"room", "home_bathroom"}}, {{"coins", 0}, {"diamonds", 5}, {"level", 1}});
  const std::string open = file("open.json"), bought = file("bought.json"), closed = file("closed.json");
  // The cabinet is opened by a tap at a fixed point, not by a node name, so moving it in the room
  // means changing these numbers. The report at 60 is taken before the shop opens and serves as
  // the mark for the pet's place later.
  e2e::Outcome r = play("at 0 wait-scene home_bathroom 900\n"
                        "at 20 tap 330 130\n"
                        "at 60 report " + open + "\n"
                        "at 70 tap-node button_shop_meds\n"
                        "at 80 wait-scene shop_potions 300\n"
                        "at 220 tap-node potion_big50\n"
                        "at 260 report " + bought + "\n"
                        "at 270 tap-node button_close\n"
                        "at 330 report " + closed + "\n"
                        "at 340 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json b = e2e::read_json(bought);
  EXPECT_EQ(b["scene"]["overlay"], "shop_potions");
  // 5 - 3 = 2.
  EXPECT_EQ(purse(b, "diamonds"), 2) << "the sleep potion costs 3 diamonds";
  EXPECT_EQ(qty(50), 1);
  EXPECT_TRUE(owned(50));
  const e2e::Json c = e2e::read_json(closed);
  EXPECT_EQ(c["scene"]["overlay"], "");
  EXPECT_TRUE(e2e::node(c, "food_item_1").is_object()) << "the potion stands on the table";
  // The open cabinet had seated the pet at the table; it is back there.
  const e2e::Json o = e2e::read_json(open);
  // The place is compared with the earlier report and not with fixed numbers, so the table may
  // move without breaking the test.
  EXPECT_EQ(c["pet"]["x"], o["pet"]["x"]);
  EXPECT_EQ(c["pet"]["y"], o["pet"]["y"]);
  // Without this the two checks above would also pass if the pet had stood at the room's usual
  // place all along.
  EXPECT_NE(c["pet"]["x"], 277) << "not at the room's own place";
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
  EXPECT_EQ(e2e::missing_assets(r.report), std::vector<std::string>{});
}

TEST_F(ShopsE2e, TheCoinBarsStoreExchangesTenDiamondsOnce) {
  // 15 diamonds are enough for one exchange of ten but not for two: 15 - 10 = 5, and 5 is less
  // than 10.
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}}, {{"coins", 0}, {"diamonds", 15}});
  const std::string first = file("first.json"), second = file("second.json");
  // The same price is tapped twice with a report after each tap, so the two reports differ only by
  // what the second tap did.
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 20 tap-node coins_display\n"
                        "at 30 wait-scene shop_inapps 300\n"
                        "at 100 tap-node inapp_price_16\n"
                        "at 130 report " + first + "\n"
                        "at 140 tap-node inapp_price_16\n"
                        "at 170 report " + second + "\n"
                        "at 180 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json a = e2e::read_json(first);
  EXPECT_EQ(a["scene"]["overlay"], "shop_inapps");
  EXPECT_EQ(purse(a, "coins"), 1000);
  EXPECT_EQ(purse(a, "diamonds"), 5);
  const e2e::Json b = e2e::read_json(second);
  // Coins and diamonds are both checked, since a half-made exchange could change one and leave the
  // other.
  EXPECT_EQ(purse(b, "coins"), 1000) << "five diamonds are too few";
  EXPECT_EQ(purse(b, "diamonds"), 5);
  EXPECT_TRUE(e2e::node(b, "buy_more_dialog").is_object());
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
  EXPECT_EQ(e2e::missing_assets(r.report), std::vector<std::string>{});
}

TEST_F(ShopsE2e, TheLevelUpPhonesRowSellsAPhoneForTheLastCoinsAndThePetCarriesIt) {
  // The purse holds exactly the price of the phone, so this also covers the edge where price and
  // coins are equal.
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}}, {{"level", 2}, {"coins", 100}});
  // The session is what brings the level-up dialog up at the start; the script has no step that
  // opens it. The coins checked later leave no room for a reward on top of the 100.
  save_session({{"show_new_level", true}, {"give_level_reward", false}, {"language_index", 1}});
  const std::string open = file("open.json"), bought = file("bought.json"), closed = file("closed.json");
  // Each drag moves the finger up by 280 - 60 = 220 over 20 frames. Both come before the tap on
  // phones_box because tap-node fails on a node that is off the screen.
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        // The phones row lies below the dialog's fold.
                        "at 60 drag 240 280 240 60 20\n"
                        "at 90 drag 240 280 240 60 20\n"
                        "at 130 tap-node phones_box\n"
                        "at 140 wait-scene shop_phones 300\n"
                        "at 240 tap-node phone_2\n"
                        "at 270 report " + open + "\n"
                        "at 280 tap-node price_button\n"
                        "at 310 report " + bought + "\n"
                        "at 320 tap-node button_close\n"
                        "at 380 report " + closed + "\n"
                        "at 390 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json o = e2e::read_json(open);
  EXPECT_EQ(o["scene"]["overlay"], "shop_phones");
  EXPECT_TRUE(e2e::node(o, "price_button").is_object());
  const e2e::Json b = e2e::read_json(bought);
  EXPECT_EQ(purse(b, "coins"), 0);
  // The stock keys the phone by the text "2", while the character's record further down holds the
  // number 2.
  const e2e::Json phones = owned_record("wardrobe", "phone");
  EXPECT_TRUE(phones.is_object() && phones.contains("2")) << phones.dump();
  const e2e::Json c = e2e::read_json(closed);
  EXPECT_EQ(c["scene"]["overlay"], "");
  // The null default makes a missing phone fail the comparison instead of throwing.
  EXPECT_EQ(c["record"]["character"].value("phone", e2e::Json()), 2);
  const std::string skins = c["pet"]["skins"].dump();
  // The quotes belong to the search, so a longer name such as phone20 would not count as phone2.
  EXPECT_NE(skins.find("\"phone2\""), std::string::npos) << skins;
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
  EXPECT_EQ(e2e::missing_assets(r.report), std::vector<std::string>{});
}

TEST_F(ShopsE2e, TheLivingRoomsToyOpensTheWheelAndTheFreeSpinAwardsOnePrize) {
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}}, {{"coins", 50}, {"diamonds", 2}});
  // The stock a new game starts with, to tell a food prize from none.
  ASSERT_EQ(play("at 0 wait-scene home_livingroom 900\nat 10 quit\n").status, 0);
  // Counted before the second run, because that run writes to the same file.
  const int stock = food_units();
  // Saved again so that the spin starts from exactly 50 coins and 2 diamonds, whatever the first
  // run did to the record.
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}}, {{"coins", 50}, {"diamonds", 2}});
  const std::string open = file("open.json"), spun = file("spun.json"), closed = file("closed.json");
  // Taken before the run starts, as the lower bound for the time the game stores for the spin.
  const std::int64_t before = static_cast<std::int64_t>(std::time(nullptr));
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 30 tap-node wof_toy\n"
                        "at 40 wait-scene wheel_of_fortune 600\n"
                        "at 100 report " + open + "\n"
                        "at 110 tap-node buy_spin_button\n"
                        "at 900 report " + spun + "\n"
                        "at 910 tap-node buy_spin_button\n"
                        "at 960 tap-node exit_button\n"
                        "at 1020 report " + closed + "\n"
                        "at 1030 quit\n",
                        "--seed 5");
  // The upper bound, with 30 seconds of slack added.
  const std::int64_t after = static_cast<std::int64_t>(std::time(nullptr)) + 30;
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json o = e2e::read_json(open);
  EXPECT_EQ(o["scene"]["current"], "home_livingroom");
  EXPECT_EQ(o["scene"]["overlay"], "wheel_of_fortune");
  EXPECT_TRUE(e2e::node(o, "wheel_face").is_object());
  EXPECT_EQ(o["record"]["game"]["wof_spin_price"], 1);
  const e2e::Json s = e2e::read_json(spun);
  const e2e::Json last = s["record"]["game"].value("wof_last_spin", e2e::Json());
  // Without a stored time there is nothing to compare, and reading a number from null would throw,
  // so the test stops here.
  ASSERT_TRUE(last.is_number()) << "the free spin's prize has appeared";
  const std::int64_t t = last.get<std::int64_t>();
  // One outcome of the wheel is another free try. It is recognised by a stored time one day, 86400
  // seconds, in the past: a spin at 1000000 would be stored as 913600. The window is the same as
  // for a normal spin, moved back by a day.
  const bool retry = t <= after - 86400 && t >= before - 86400;
  if (!retry) {
    EXPECT_GE(t, before);
    EXPECT_LE(t, after);
  }
  // Exactly one award: coins, diamonds, or one unit of a food.
  const int coins_won = purse(s, "coins") == 150, diamonds_won = purse(s, "diamonds") == 7;
  const int units = food_units();
  const int foods_won = units == stock + 1;
  // A sum of 0 means a spin that gave nothing and 2 means one that paid twice. A further free try
  // counts as the one award.
  EXPECT_EQ(coins_won + diamonds_won + foods_won + (retry ? 1 : 0), 1)
      << "coins " << purse(s, "coins") << " diamonds " << purse(s, "diamonds") << " units " << units;
  const e2e::Json c = e2e::read_json(closed);
  // After a free try the wheel may still be open, so the overlay is checked only when a prize was
  // won.
  if (!retry) { EXPECT_EQ(c["scene"]["overlay"], "") << "collected and closed"; }
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
  EXPECT_EQ(e2e::missing_assets(r.report), std::vector<std::string>{});
}

TEST_F(ShopsE2e, FromTheBedroomsWardrobeAHatIsBoughtWornRefusedAndUnlocked) {
  // The pet starts with hat 0 and clothes 0, so a hat found in the record later can only come from
  // this run.
  save_game({{"tutorial_mode", false}, {"room", "home_bedroom"}}, {{"coins", 60}, {"diamonds", 20}, {"level", 3}},
            {{"hat", 0}, {"clothes", 0}});
  const std::string shop = file("shop.json"), bought = file("bought.json"), poor = file("poor.json"),
                    locked = file("locked.json"), closed = file("closed.json"), again = file("again.json");
  // The body_group numbers are slots on the page, not hats. With three slots to a page, one step
  // to the right puts hat 4 into slot 1 and the next step puts hat 7 there. The back key closes
  // the refusal's dialog before the second step.
  e2e::Outcome r = play("at 0 wait-scene home_bedroom 900\n"
                        "at 30 tap-node wardrobe\n"
                        "at 90 tap-node button_shop_clothes 30\n"
                        "at 100 wait-scene shop_wardrobe 300\n"
                        "at 160 report " + shop + "\n"
                        "at 170 tap-node button_hats\n"
                        // Hats 1, 2 and 3 stand in the slots; the third costs the 60 coins at level 3.
                        "at 200 tap-node body_group_3\n"
                        "at 240 tap-node price_button\n"
                        "at 280 report " + bought + "\n"
                        // Hat 4 costs 70 of the 0 coins left.
                        "at 290 tap-node arrow_right\n"
                        "at 320 tap-node body_group_1\n"
                        "at 360 tap-node price_button\n"
                        "at 400 report " + poor + "\n"
                        "at 410 key back\n"
                        // Hat 7 waits for level 4: 10 diamonds open it.
                        "at 450 tap-node arrow_right\n"
                        "at 480 tap-node body_group_1\n"
                        "at 520 tap-node price_button\n"
                        "at 580 tap-node price_tag\n"
                        "at 640 report " + locked + "\n"
                        "at 650 tap-node button_close\n"
                        "at 720 report " + closed + "\n"
                        // Opened again from the HUD's clothes tab, on the first page of sets.
                        "at 740 tap-node button_shop\n"
                        "at 780 tap-node shop_button_clothes\n"
                        "at 790 wait-scene shop_wardrobe 300\n"
                        "at 850 report " + again + "\n"
                        "at 860 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json s = e2e::read_json(shop);
  EXPECT_EQ(s["scene"]["overlay"], "shop_wardrobe");
  for (const char* n : {"cat", "body_group_1", "body_group_2", "body_group_3", "button_sets", "arrow_left", "arrow_right"})
    EXPECT_TRUE(e2e::node(s, n).is_object()) << n;

  const e2e::Json b = e2e::read_json(bought);
  EXPECT_EQ(purse(b, "coins"), 0);
  // Buying also puts the hat on: the record names hat 3 with no further tap.
  EXPECT_EQ(b["record"]["character"].value("hat", e2e::Json()), 3);
  const e2e::Json p = e2e::read_json(poor);
  EXPECT_FALSE(e2e::node(p, "buy_more_dialog").is_null());
  EXPECT_EQ(purse(p, "coins"), 0);
  // The refused hat 4 was selected, but the record keeps the last hat paid for.
  EXPECT_EQ(p["record"]["character"].value("hat", e2e::Json()), 3);
  const e2e::Json l = e2e::read_json(locked);
  EXPECT_EQ(purse(l, "diamonds"), 10);
  // Opening hat 7 with diamonds, 20 - 10 = 10, makes it owned and worn in one go.
  EXPECT_EQ(l["record"]["character"].value("hat", e2e::Json()), 7);
  const e2e::Json hats = owned_record("wardrobe", "hats");
  // Null would mean that no hat was saved at all, and the three checks below would then blur that
  // cause.
  ASSERT_TRUE(hats.is_object()) << hats.dump();
  EXPECT_TRUE(hats.contains("3"));
  EXPECT_TRUE(hats.contains("7"));
  EXPECT_FALSE(hats.contains("4")) << "refused for too few coins";

  const e2e::Json c = e2e::read_json(closed);
  EXPECT_EQ(c["scene"]["overlay"], "");
  const std::string skins = c["pet"]["skins"].dump();
  // Read after the shop has closed, so this is the pet in its room and not the one on the shop's
  // stage.
  EXPECT_NE(skins.find("\"hats_7\""), std::string::npos) << skins;
  const e2e::Json a = e2e::read_json(again);
  EXPECT_EQ(a["scene"]["overlay"], "shop_wardrobe");
  EXPECT_TRUE(e2e::node(a, "button_sets").is_object());
  EXPECT_TRUE(e2e::node(a, "price_button").is_null()) << "a new opening selects nothing";
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
  EXPECT_EQ(e2e::missing_assets(r.report), std::vector<std::string>{});
  // Wider than the check for errors: no line of the log may mention the shop, whatever its level.
  EXPECT_TRUE(e2e::log_lines(r.report, "SHOP_WARDROBE").empty());
}

// Set 2 has a price: at level 1 it is bought, not merely put on, and the pet
// still wears it once the shop has closed.
TEST_F(ShopsE2e, TheSecondSetIsBoughtForItsCoinsAndStaysOnAfterTheShop) {
  // 300 coins against the 100 expected after the purchase put the set's price at 200, so a set
  // that is put on for free shows up in the purse.
  save_game({{"tutorial_mode", false}, {"room", "home_bedroom"}}, {{"coins", 300}, {"level", 1}},
            {{"hat", 0}, {"clothes", 0}});
  const std::string chosen = file("chosen.json"), bought = file("bought.json"), closed = file("closed.json");
  e2e::Outcome r = play("at 0 wait-scene home_bedroom 900\n"
                        "at 30 tap-node wardrobe\n"
                        "at 90 tap-node button_shop_clothes 30\n"
                        "at 100 wait-scene shop_wardrobe 300\n"
                        "at 170 tap-node body_group_2\n"
                        "at 230 report " + chosen + "\n"
                        "at 240 tap-node price_button\n"
                        "at 300 report " + bought + "\n"
                        "at 310 tap-node button_close\n"
                        "at 380 report " + closed + "\n"
                        "at 390 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json c = e2e::read_json(chosen);
  // Checked before paying. The two buttons exclude each other, so one must be there and the other
  // must not.
  EXPECT_TRUE(e2e::node(c, "buy_item_button").is_object()) << "a price to pay, not a use switch";
  EXPECT_TRUE(e2e::node(c, "use_switch_button").is_null());
  const e2e::Json b = e2e::read_json(bought);
  EXPECT_EQ(purse(b, "coins"), 100);
  EXPECT_EQ(b["record"]["character"].value("skin_set", e2e::Json()), 2);
  // A missing group gives null, and contains is false on null, so this fails cleanly instead of
  // throwing.
  EXPECT_TRUE(owned_record("wardrobe", "sets").contains("2"));
  const e2e::Json after = e2e::read_json(closed);
  EXPECT_EQ(after["scene"]["overlay"], "");
  EXPECT_EQ(after["record"]["character"].value("skin_set", e2e::Json()), 2);
  const std::string skins = after["pet"]["skins"].dump();
  EXPECT_NE(skins.find("\"clothes_2\""), std::string::npos) << skins;
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}

// Started by name, the shop opens over the bedroom; drawn with GL, its
// stage, badges and price button make a picture.
TEST_F(ShopsE2e, StartedByNameItOpensOverTheBedroomAndIsPictured) {
  save_game({{"tutorial_mode", false}, {"room", "home_bedroom"}}, {{"coins", 10}, {"level", 2}});
  const std::string shot = file("shop_wardrobe.png"), shown = file("shown.json");
  // The bedroom is awaited first although the shop was asked for by name. Waiting for button_sets
  // then makes sure the shop is up before its tabs are tapped. The last argument turns GL on,
  // which the screenshot needs.
  e2e::Outcome r = play("at 0 wait-scene home_bedroom 900\n"
                        "at 10 wait-node button_sets 300\n"
                        "at 20 tap-node button_hats\n"
                        "at 60 tap-node body_group_2\n"
                        "at 160 report " + shown + "\n"
                        "at 170 screenshot " + shot + "\n"
                        "at 180 quit\n",
                        "--scene shop_wardrobe", true);
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json s = e2e::read_json(shown);
  EXPECT_EQ(s["scene"]["current"], "home_bedroom");
  EXPECT_EQ(s["scene"]["overlay"], "shop_wardrobe");
  // item_lock_3 is expected because the pet is at level 2 and the hat in the third slot needs
  // level 3.
  for (const char* n : {"cat", "light", "price_button", "item_lock_3", "remove_clothes_button"})
    EXPECT_TRUE(e2e::node(s, n).is_object()) << n;
  // A picture with next to nothing on it packs into a small PNG, so the size tells a drawn shop
  // from an empty frame.
  EXPECT_GT(std::filesystem::file_size(shot), 10000u);
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
  EXPECT_EQ(e2e::missing_assets(r.report), std::vector<std::string>{});
}

TEST_F(ShopsE2e, ALinkedSetIsTriedOnInItsHairColourAndLeftWithoutBuying) {
  // The pet's own hair 1 in colour 2 differs from the set's hair 2 in colour 3, so putting the set
  // on and taking it off both show in the report.
  save_game({{"tutorial_mode", false}, {"room", "home_bedroom"}}, {{"coins", 0}, {"level", 3}},
            {{"hat", 0}, {"hair", 1}, {"hair_color_id", 2}});
  // The trial ends when button_clothes switches the category, not when the shop closes. The report
  // in left.json catches that moment, and closed.json shows the pet in its room afterwards.
  const std::string open = file("open.json"), tried = file("tried.json"), left = file("left.json"),
                    closed = file("closed.json");
  // Set 7 (hair 2 in hair colour 3) stands in the first slot.
  e2e::Outcome r = play("at 0 wait-scene home_bedroom 900\n"
                        "at 20 open-url pomsi://open?scene=bedroom&action=shop&kind=clothes&cat=sets&item=7\n"
                        "at 40 wait-scene shop_wardrobe 300\n"
                        "at 100 report " + open + "\n"
                        "at 110 tap-node body_group_1\n"
                        "at 200 report " + tried + "\n"
                        "at 210 tap-node button_clothes\n"
                        "at 260 report " + left + "\n"
                        "at 270 tap-node button_close\n"
                        "at 340 report " + closed + "\n"
                        "at 350 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json o = e2e::read_json(open);
  ASSERT_EQ(o["scene"]["overlay"], "shop_wardrobe");
  EXPECT_EQ(o["pet"]["hair_color"], 2) << "the stage pet in its own colour";
  const e2e::Json t = e2e::read_json(tried);
  EXPECT_EQ(t["pet"]["hair_color"], 3);
  const std::string skins = t["pet"]["skins"].dump();
  EXPECT_NE(skins.find("\"clothes_7\""), std::string::npos) << skins;
  EXPECT_NE(skins.find("\"hair_2\""), std::string::npos) << skins;
  EXPECT_EQ(t["record"]["character"].value("hair_color_id", e2e::Json()), 2) << "nothing is saved by trying on";
  const e2e::Json l = e2e::read_json(left);
  // Back to colour 2 while the shop is still open.
  EXPECT_EQ(l["pet"]["hair_color"], 2);
  const e2e::Json c = e2e::read_json(closed);
  EXPECT_EQ(c["scene"]["overlay"], "");
  EXPECT_EQ(c["pet"]["hair_color"], 2);
  EXPECT_EQ(c["record"]["character"].value("hair_color_id", e2e::Json()), 2);
  // The default of 0 lets a record without a set pass just like one that stores 0, since both mean
  // that none was bought.
  EXPECT_EQ(c["record"]["character"].value("skin_set", e2e::Json(0)), 0);
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
  EXPECT_EQ(e2e::missing_assets(r.report), std::vector<std::string>{});
}

// The level-up dialog's eyelashes box and a link name a look the shop has no
// category for: the shop opens on its sets, as a normal start, with nothing
// logged as a problem.
TEST_F(ShopsE2e, ALookWithoutACategoryOpensTheSetsQuietly) {
  save_game({{"tutorial_mode", false}, {"room", "home_bedroom"}});
  e2e::Outcome r = play("at 0 wait-scene home_bedroom 900\n"
                        "at 20 open-url pomsi://open?scene=bedroom&action=shop&kind=clothes&cat=eyelashes&item=2\n"
                        "at 40 wait-scene shop_wardrobe 300\n"
                        "at 100 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  // The script quits with the shop still open, so the final report shows it and no report step is
  // needed.
  EXPECT_EQ(r.report["scene"]["overlay"], "shop_wardrobe");
  // Comparing with an empty list prints the warnings themselves when there are some.
  EXPECT_EQ(e2e::log_lines(r.report, "WARNING"), std::vector<std::string>{});
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}

// The food shop's bag, slid in to the middle, leaves every price on the
// lower shelf readable.
TEST_F(ShopsE2e, TheShoppingBagLeavesTheLowerShelfsPricesClear) {
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}});
  // The long gap before the quit gives the bag time to reach its place, since the final report is
  // the one measured.
  e2e::Outcome r = play("at 0 wait-scene home_kitchen 900\n"
                        "at 10 tap-node button_shop\n"
                        "at 40 tap-node shop_button_food\n"
                        "at 260 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json bag = e2e::node(r.report, "shop_bag");
  ASSERT_TRUE(bag.is_object());
  // Counts the prices seen, so that the loop cannot pass by finding none.
  int prices = 0;
  for (const auto& n : r.report["nodes"]) {
    // A search from the end that may only match at position 0 is a test for the prefix. Nodes
    // without a name give an empty text and are skipped.
    if (n.value("name", "").rfind("price_", 0) != 0) continue;
    ++prices;
    const double left = n.value("x", 0.0), right = left + n.value("width", 0.0);
    // Prices wholly to the left or right of the bag cannot be covered by it. With a bag from 200
    // to 300, a price from 150 to 190 is skipped, while one that ends exactly at 200 is still
    // checked.
    if (right < bag.value("x", 0.0) || left > bag.value("x", 0.0) + bag.value("width", 0.0)) continue;
    // The y axis runs downwards, so the lower edge of the price must not lie below the top of the
    // bag. Prices on higher shelves pass with room to spare.
    EXPECT_LE(n.value("y", 0.0) + n.value("height", 0.0), bag.value("y", 0.0)) << n.dump();
  }
  // At least five prices must have been found, those skipped for standing beside the bag included.
  EXPECT_GT(prices, 4);
}
