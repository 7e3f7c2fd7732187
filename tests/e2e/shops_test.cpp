// The shops as a player reaches them: the food shop from the kitchen's HUD
// (a coin buy, a diamond unlock, a food too dear), a diamond potion from the
// bathroom's cabinet with the pet back at its table, and the store behind
// the coin bar exchanging diamonds.
#include "tests/e2e/e2e.hpp"

class ShopsE2e : public e2e::Case {
 protected:
  int qty(int id) {
    const e2e::Json o = e2e::read_json(file("documents/lib_stats_owned.json"));
    const std::string k = std::to_string(id);
    return o.is_object() && o.contains("food") && o["food"].contains(k) ? o["food"][k].value("qty", 0) : 0;
  }
  bool owned(int id) {
    const e2e::Json o = e2e::read_json(file("documents/lib_stats_owned.json"));
    const std::string k = std::to_string(id);
    return o.is_object() && o.contains("food") && o["food"].contains(k) && o["food"][k].value("owned", false);
  }
  double purse(const e2e::Json& report, const char* currency) {
    return report["record"]["stats"].value(currency, -1.0);
  }
};

TEST_F(ShopsE2e, FoodsAreBoughtUnlockedAndRefusedFromTheKitchen) {
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}, {"kitchen_visited", true}},
            {{"coins", 40}, {"diamonds", 5}, {"level", 1}});
  const std::string early = file("early.json"), bought = file("bought.json"), dear = file("dear.json"),
                    closed = file("closed.json");
  e2e::Outcome r = play("at 0 wait-scene home_kitchen 900\n"
                        "at 20 tap-node button_shop\n"
                        "at 50 tap-node shop_button_food\n"
                        "at 60 wait-scene shop_food 300\n"
                        // Before the bag has come in a tap buys nothing.
                        "at 70 tap-node meal_1\n"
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
  EXPECT_EQ(e["scene"]["overlay"], "shop_food");
  EXPECT_EQ(purse(e, "coins"), 40) << "the bag had not arrived";
  const e2e::Json b = e2e::read_json(bought);
  EXPECT_EQ(purse(b, "coins"), 30);
  EXPECT_EQ(purse(b, "diamonds"), 4);
  EXPECT_TRUE(e2e::node(b, "price_fruit_14").is_object()) << "the lock turned into the coin price";
  const e2e::Json d = e2e::read_json(dear);
  EXPECT_TRUE(e2e::node(d, "buy_more_dialog").is_object());
  EXPECT_EQ(purse(d, "coins"), 30);
  const e2e::Json c = e2e::read_json(closed);
  EXPECT_EQ(c["scene"]["overlay"], "");
  EXPECT_TRUE(e2e::node(c, "cat").is_object()) << "the pet is back";
  EXPECT_EQ(qty(1), 4) << "three bread of a new game and one bought";
  EXPECT_EQ(qty(14), 1);
  EXPECT_TRUE(owned(14));
  EXPECT_EQ(qty(6), 0);
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}
