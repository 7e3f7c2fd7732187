// The rules the shelf shops decide by, on small lists: the prepared list,
// prices, the food and potion video offers with their saved times, locks
// and marks, effect texts.
#include <gtest/gtest.h>

#include "game/shops/shelf_shop.hpp"
#include "game/state/lib_stats.hpp"
#include "tests/game/state/state_fixture.hpp"

using shops::Json;

// Calls the shelf rules directly on small hand-made lists, with no shop or room open. An offer
// draw takes the clock, a list and a function that names the candidates, and it keeps its choice
// in the saved stats, so later draws in a test depend on earlier ones. Tests steer it by moving
// `now`, by setting `dice` to fix the next pick, and by writing a saved offer themselves.
class ShelfRules : public StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    start();
  }
  // A food entry as the prepared list holds it.
  static Json food(int id, const char* type, double price, int locked = 0, Json extra = Json::object()) {
    Json e = {{"array_index", id}, {"name", "f" + std::to_string(id)}, {"type", type}, {"price", price},
              {"locked", locked}, {"sort_index", id}};
    for (auto& [k, v] : extra.items()) e[k] = v;
    return e;
  }
  // The clock is read at each call, so a test moves `now` between two draws to let an offer age.
  // No row is set, and the choice lands under row_1 and time_1.
  std::optional<int> draw_food(const Json& list, int level = 1) {
    shops::OfferDraw d;
    d.stats_key = "shop_food_rv";
    d.now = now;
    d.candidates = [level](const Json& l, std::optional<int> previous) {
      return shops::food_offer_candidates(l, previous, level);
    };
    return shops::choose_offer(list, d);
  }
  Json saved(const char* key = "shop_food_rv") { return lib_stats::get_stats_data(key, true); }
};

TEST_F(ShelfRules, ThePreparedListNumbersEveryEntryAndSortsBySortIndex) {
  const Json defs = Json::parse(R"([{"name": "a", "sort_index": 3}, {"name": "b"}, 7, {"name": "c", "sort_index": 1}])");
  const Json list = shops::prepared_list(defs);
  ASSERT_EQ(list.size(), 3u) << "the entry that is no table is left out";
  EXPECT_EQ(list[0]["name"], "c");
  // The 7 is dropped but still uses up number 3, so c keeps its place 4 from the definitions.
  EXPECT_EQ(list[0]["array_index"], 4);
  EXPECT_EQ(list[1]["name"], "a");
  EXPECT_EQ(list[2]["name"], "b") << "without a sort_index it goes last";
  EXPECT_EQ(list[2]["array_index"], 2);
  EXPECT_TRUE(shops::prepared_list(Json("x")).empty());
}

TEST_F(ShelfRules, OnlyAPriceOfZeroOrMoreSells) {
  const struct {
    Json price;
    std::optional<double> expected;
  } cases[] = {{10, 10.0}, {0, 0.0}, {Json(), std::nullopt}, {-5, std::nullopt}, {"10", std::nullopt},
               {Json::array({10}), std::nullopt}};
  for (const auto& c : cases) {
    Json e = {{"name", "x"}, {"array_index", 1}};
    // A null price in the table means that the entry has no price key at all.
    if (!c.price.is_null()) e["price"] = c.price;
    EXPECT_EQ(shops::price_of(e), c.expected) << c.price.dump();
  }
}

TEST_F(ShelfRules, FoodOfferIsSavedAndKeptForEightHours) {
  const Json list = {food(1, "fruit", 10), food(2, "meal", 20), food(3, "sweet", 30)};
  // A pick counts from 1 among the candidates: 2 takes the second of foods 1, 2 and 3.
  dice = {2};
  ASSERT_EQ(draw_food(list), 2);
  EXPECT_EQ(saved()["row_1"], 2);
  EXPECT_EQ(saved()["time_1"], now);
  // Valid: the same food, nothing drawn.
  now += 28799;
  // Would give food 1 if a draw took place, so getting 2 back shows that the saved offer was used.
  dice = {1};
  EXPECT_EQ(draw_food(list), 2);
  EXPECT_EQ(saved()["time_1"], now - 28799);
  // Expired: a new one, never the previous.
  now += 1;
  // Without the previous food 2 there are two candidates, 1 and 3, and both picks are tried.
  for (int pick : {1, 2}) {
    // The round before saved a fresh offer, so the expired one is written back: 28800 seconds old
    // is already too old.
    lib_stats::set_stats_data("shop_food_rv", {{"time_1", now - 28800}, {"row_1", 2}}, true);
    dice = {pick};
    const auto offer = draw_food(list);
    ASSERT_TRUE(offer);
    EXPECT_NE(*offer, 2);
  }
}

TEST_F(ShelfRules, FoodOfferCandidatesFollowPriceFlagsPacksAndLocks) {
  settings::set("item_packs", {{"christmas", false}, {"birthday", true}});
  const Json list = {food(1, "fruit", 4),                                  // too cheap
                     food(2, "meal", 10, 0, {{"no_rewarded", true}}),      // never offered
                     food(3, "row1", 10),                                  // a type the offer doesn't take
                     food(4, "sweet", 10, 0, {{"pack", "christmas"}}),     // its pack is off
                     food(5, "sweet", 10, 0, {{"pack", "birthday"}}),
                     food(6, "vege", 5)};
  // A price of 5 is enough and 4 is not. Food 5 passes because its pack is on.
  EXPECT_EQ(shops::food_offer_candidates(list, std::nullopt, 1), (std::vector<int>{5, 6}));
  EXPECT_EQ(shops::food_offer_candidates(list, 6, 1), (std::vector<int>{5}));

  // Three locked candidates or more: only those (a new game owns foods 1 to 3).
  const Json locked = {food(11, "fruit", 10), food(12, "meal", 10, 3), food(13, "sweet", 10, 4),
                       food(14, "vege", 10, 5), food(15, "meal", 10, 2)};
  // At level 2, foods 12 to 14 need levels 3 to 5 and are locked. Food 15 needs just level 2 and
  // food 11 none, so they drop out.
  EXPECT_EQ(shops::food_offer_candidates(locked, std::nullopt, 2), (std::vector<int>{12, 13, 14}));
  // An owned food isn't locked: two left, so any candidate.
  lib_stats::inc_food_qty(13);
  // Only 12 and 14 are still locked, fewer than three, so the whole list counts again, the owned
  // 13 included.
  EXPECT_EQ(shops::food_offer_candidates(locked, std::nullopt, 2), (std::vector<int>{11, 12, 13, 14, 15}));
}

TEST_F(ShelfRules, WithoutACandidateNothingIsOfferedOrSaved) {
  EXPECT_FALSE(draw_food(Json::array({food(1, "fruit", 3)})));
  // A failed draw leaves no record, so the next draw isn't held back by an empty offer.
  EXPECT_TRUE(saved().is_null());
}

TEST_F(ShelfRules, ASavedTimeAheadOfTheClockCountsAsChosenNow) {
  const Json list = {food(1, "fruit", 10), food(2, "meal", 20)};
  lib_stats::set_stats_data("shop_food_rv", {{"time_1", now + 100000}, {"row_1", 2}}, true);
  EXPECT_EQ(draw_food(list), 2);
  // The offer itself is kept and its time pulled back to the clock; otherwise it would last 100000
  // seconds longer than it should.
  EXPECT_EQ(saved()["time_1"], now);
  now += 28800;
  dice = {1};
  EXPECT_EQ(draw_food(list), 1) << "eight hours after the clock came back";
}

TEST_F(ShelfRules, BadSavedOffersAreDrawnAnew) {
  const Json list = {food(1, "fruit", 10), food(2, "meal", 20)};
  // In turn: a number, an array, a food that isn't in the list, and an id that is text. Each must
  // be replaced by a proper record, not just passed over.
  for (const Json& bad : {Json(5), Json::array({1, 2}), Json{{"time_1", now}, {"row_1", 99}},
                          Json{{"time_1", now}, {"row_1", "abc"}}}) {
    lib_stats::set_stats_data("shop_food_rv", bad, true);
    dice = {1};
    EXPECT_EQ(draw_food(list), 1) << bad.dump();
    EXPECT_EQ(saved()["row_1"], 1) << bad.dump();
  }
}

TEST_F(ShelfRules, PotionRowsHaveTheirOwnOfferAndNeverPotion54) {
  const Json list = {food(53, "potion_big", 3), food(54, "potion_big", 3), food(55, "potion_special", 5),
                     food(98, "potion_bad", 10), food(7, "fruit", 10)};
  // 54 has the same type and price as 53, so its id alone keeps it out.
  EXPECT_EQ(shops::potion_offer_candidates(list, std::nullopt, 1), (std::vector<int>{53}));
  EXPECT_EQ(shops::potion_offer_candidates(list, std::nullopt, 2), (std::vector<int>{55, 98}));
  EXPECT_EQ(shops::potion_offer_candidates(list, 55, 2), (std::vector<int>{98}));

  auto draw = [&](int row) {
    shops::OfferDraw d;
    d.stats_key = "shop_potions_rv";
    d.row = row;
    d.now = now;
    d.candidates = [row](const Json& l, std::optional<int> p) { return shops::potion_offer_candidates(l, p, row); };
    return shops::choose_offer(list, d);
  };
  ASSERT_EQ(draw(1), 53);
  now += 10000;
  ASSERT_EQ(draw(2), 55);
  // Row 1 expires first; row 2 keeps its offer.
  now += 18800;
  EXPECT_FALSE(draw(1)) << "53 was the previous offer and 54 is never offered";
  EXPECT_EQ(draw(2), 55);
  EXPECT_EQ(saved("shop_potions_rv")["time_2"], now - 18800);
}

TEST_F(ShelfRules, LocksAndMarksFollowTheLevelAndOwnership) {
  const struct {
    // A food is locked when its level is above the player's and it isn't owned. The mark shows an
    // unowned food whose level has just been reached, so one with level 0 gets none.
    int locked, level;
    bool owned, is_locked, mark;
  } cases[] = {{3, 3, false, false, true}, {4, 3, false, true, false}, {4, 3, true, false, false},
               {3, 3, true, false, false}, {0, 1, false, false, false}};
  int id = 11;  // not among the foods a new game owns
  for (const auto& c : cases) {
    if (c.owned) lib_stats::inc_food_qty(id);
    const auto s = shops::food_lock(food(id, "fruit", 10, c.locked), c.level);
    EXPECT_EQ(s.locked, c.is_locked) << "case " << id;
    EXPECT_EQ(s.mark, c.mark) << "case " << id;
    ++id;
  }
}

TEST_F(ShelfRules, EffectTexts) {
  EXPECT_EQ(shops::effect_text(10, false), "+10%");
  EXPECT_EQ(shops::effect_text(100, true), "100%");
  // A full 100 goes without the plus that smaller gains carry; a loss keeps its minus.
  EXPECT_EQ(shops::effect_text(-20, true), "-20%");
  EXPECT_EQ(shops::effect_text(50, true), "+50%");
  EXPECT_EQ(shops::effect_text(2.5, true), "+2.5%");
}

TEST_F(ShelfRules, ShelfRowsByType) {
  for (const char* t : {"warm_drink", "sweet", "fruit", "row1"}) EXPECT_EQ(shops::food_row(t), 1) << t;
  for (const char* t : {"meal", "vege", "cold_drink", "row2"}) EXPECT_EQ(shops::food_row(t), 2) << t;
  // Row 0 means no food shelf: types of other shops, a missing type and one that isn't text all
  // end there.
  for (const Json& t : {Json("vending"), Json("potion_big"), Json(), Json(3)}) EXPECT_EQ(shops::food_row(t), 0) << t;
  EXPECT_EQ(shops::potion_row("potion_small"), 1);
  EXPECT_EQ(shops::potion_row("potion_bad"), 2);
  EXPECT_EQ(shops::potion_row("fruit"), 0);
}
