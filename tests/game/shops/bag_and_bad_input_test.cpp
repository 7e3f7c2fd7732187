// The shopping bag under the finger (dragging it, the lock while pictures
// fly, two purchases in quick succession) and shelves laid from a damaged
// food table.
#include <set>

#include <gtest/gtest.h>

#include "game/state/lib_stats.hpp"
#include "game/state/state_defs.hpp"
#include "platform/log/log.hpp"
#include "tests/game/shops/shops_fixture.hpp"

namespace {

// Plays the food and potion shops through simulated drags and taps, then checks the bag's
// position, the purse, the stock counts and the log. A test fills the purse, opens a shop, fetches
// its scene and only then touches it, comparing stock before and after. The second fixture swaps
// in its own food table before a shop opens, so the shelves are laid from that table.
int qty(int id) { return lib_stats::get_food_qty(id); }

}  // namespace

TEST_F(Shops, TheBagFollowsTheFingerWithinFiftyPointsOfTheEdges) {
  open_shop("food");
  auto s = food();
  ASSERT_TRUE(s && s->touch_gate);
  const hli::ScreenMetrics m = hli::screen();
  const auto grab = centre(s->bag_front);
  // Distance from the bag's x to the grabbed point. The last drag adds it to its end point, so the
  // bag is pulled towards R + 200, well past its R - 50 limit.
  const float offset = grab.x - s->bag->x;
  drag(grab.x, grab.y, grab.x - 60, grab.y);
  EXPECT_NEAR(s->bag->x, m.CX - 60, 0.5) << "it keeps the place where it was grabbed";
  drag(grab.x - 60, grab.y, m.L - 200, grab.y);
  EXPECT_NEAR(s->bag->x, m.L + 50, 0.5);
  // The drag above ended beyond the left limit, so the bag stopped short of the finger and has to
  // be located again.
  const auto left = centre(s->bag_front);
  drag(left.x, left.y, m.R + 200 + offset, left.y, 12);
  EXPECT_NEAR(s->bag->x, m.R - 50, 0.5);
}

TEST_F(Shops, TwoQuickPurchasesFlyTwoPicturesAndTheBagWaitsForTheSecond) {
  set_purse(1000, 0);
  open_shop("food");
  auto s = food();
  auto* item = first_item(*s, 2);
  ASSERT_TRUE(item);
  const int before = qty(item->id);
  tap_control(item->picture);
  // Short enough that the first picture is still in the air when the second purchase starts.
  frame_step(200);
  tap_control(item->picture);
  EXPECT_EQ(qty(item->id), before + 2);
  EXPECT_EQ(coins(), 1000 - 2 * *item->price);
  auto first = s->bag->find("bag_item_1"), second = s->bag->find("bag_item_2");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(analytics("shopping_food").size(), 2u);

  // The bag stays put until the newer picture has landed, though the first lands before it.
  const float x0 = s->bag->x;
  const auto grab = centre(s->bag_front);
  drag(grab.x, grab.y, grab.x - 80, grab.y);
  EXPECT_EQ(s->bag->x, x0);
  // A landed picture rests between this y and -20, measured in the bag. A bag_off of 10 gives -40;
  // without one the bound is -30.
  const float low = -30 - item->def.value("bag_off", 0.0f);
  bool first_down_while_locked = false;
  // 300 frames of 1/60 s cap the wait at about 5 seconds, so a lock that never opens fails the
  // check below instead of hanging the test.
  for (int f = 0; f < 300 && s->flight_lock; ++f) {
    frame_step(1000.0 / 60);
    // Once set, it stays set: one frame with the first picture at rest and the second still above
    // the bag is enough.
    first_down_while_locked = first_down_while_locked || (first->y >= low && first->y <= -20 && second->y < low);
  }
  EXPECT_TRUE(first_down_while_locked);
  EXPECT_FALSE(s->flight_lock);
  // The bag has not moved since the locked drag, so the old grab point still lies on it.
  drag(grab.x, grab.y, grab.x - 80, grab.y);
  EXPECT_NEAR(s->bag->x, x0 - 80, 0.5);
  // Both pictures travel with the bag, landed in it.
  EXPECT_EQ(first->parent(), s->bag.get());
  EXPECT_LE(second->y, -20);
}

class ShopsBadTable : public Shops {
 protected:
  // A small table: sound bread and milk, and entries each broken in one way.
  void SetUp() override {
    Shops::SetUp();
    Json foods = Json::array();
    auto add = [&](Json e) {
      // Names count from 1 in table order and the tests use the same numbers as ids, so an entry
      // inserted in the middle shifts every later id and expected message.
      if (!e.contains("name")) e["name"] = "food" + std::to_string(foods.size() + 1);
      foods.push_back(std::move(e));
    };
    add({{"type", "meal"}, {"img", "meal_1"}, {"price", 10}, {"sort_index", 1}});                  // 1
    add({{"type", "cold_drink"}, {"img", "cold_drink_1"}, {"price", 8}, {"sort_index", 2}});       // 2
    add({{"type", "meal"}, {"img", "meal_2"}, {"price", 12}});                                     // 3 no sort_index
    add({{"type", "meal"}, {"img", "meal_3"}, {"sort_index", 4}});                                 // 4 no price
    add({{"type", "meal"}, {"img", "meal_4"}, {"price", -3}, {"sort_index", 5}});                  // 5 negative
    add({{"type", "meal"}, {"img", "meal_5"}, {"price", "12"}, {"sort_index", 6}});                // 6 text
    add({{"type", "rocket"}, {"img", "meal_6"}, {"price", 5}, {"sort_index", 7}});                 // 7 unknown type
    add({{"type", "meal"}, {"price", 6}, {"sort_index", 8}});                                      // 8 no picture
    add({{"type", "potion_big"}, {"is_potion", true}, {"img", "potion_1"}, {"price", 20},           // 9 cloud 3
         {"currency", "coins"}, {"cloud_size", 3}, {"sort_index", 9}});
    add({{"type", "potion_big"}, {"is_potion", true}, {"img", "potion_2"}, {"price", 30},           // 10 sound
         {"currency", "coins"}, {"cloud_size", 2}, {"sort_index", 10}});
    state_defs::set_table("items_def_food", foods);
    // Cleared last, so the log checks don't see messages written during set-up.
    platform::log::clear();
  }
  std::set<int> shown_ids(shops::ShelfShop& s) {
    std::set<int> ids;
    for (auto& [k, item] : s.shown) ids.insert(item.id);
    return ids;
  }
};

TEST_F(ShopsBadTable, DamagedFoodsAreNamedAndNeverSellForLessThanTheirPrice) {
  set_purse(100, 0);
  open_shop("food");
  auto s = food();
  ASSERT_TRUE(s);
  const std::set<int> ids = shown_ids(*s);
  EXPECT_TRUE(ids.count(1) && ids.count(2) && ids.count(3)) << "a missing sort_index only puts the food last";
  EXPECT_FALSE(ids.count(7)) << "a type the shelves don't know";
  EXPECT_TRUE(ids.count(8)) << "a food without a picture still shows, with a placeholder";
  EXPECT_TRUE(reported("food3) has no sort_index"));
  EXPECT_TRUE(reported("food7) has an unknown type \"rocket\""));
  EXPECT_TRUE(reported("food8) has no picture"));
  // Missing, negative and text prices all end in the same message and keep the food off the
  // shelves.
  for (int id : {4, 5, 6}) {
    EXPECT_FALSE(ids.count(id)) << "food " << id << " has no price and is not for sale";
    EXPECT_TRUE(reported("food" + std::to_string(id) + ") has no valid price")) << id;
  }
  // The sound foods still sell.
  const int before = qty(3);
  for (auto& [k, item] : s->shown)
    if (item.id == 3) {
      into_view(*s, item);
      tap_control(item.picture);
    }
  // 100 coins less the 12 that food 3 costs.
  EXPECT_EQ(coins(), 88);
  EXPECT_EQ(qty(3), before + 1);
}

TEST_F(ShopsBadTable, APotionWithAnOddCloudSizeGetsTheSmallPaperAndStillSells) {
  set_purse(100, 0);
  open_shop("meds", "home_bathroom");
  auto s = potions();
  ASSERT_TRUE(s);
  EXPECT_TRUE(reported("cloud_size of 1, 2 or 4 (3)"));
  shops::ShelfItem* odd = nullptr;
  for (auto& [k, item] : s->shown)
    if (item.id == 9) odd = &item;
  // Stays null if the potion was left off the shelves; stopping here keeps the lines below from
  // dereferencing it.
  ASSERT_TRUE(odd);
  const int before = qty(9);
  into_view(*s, *odd);
  tap_control(odd->picture);
  // The potion's 20 comes out of the 100 coins.
  EXPECT_EQ(coins(), 80);
  EXPECT_EQ(qty(9), before + 1);
}
