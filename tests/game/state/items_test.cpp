#include "tests/game/state/state_fixture.hpp"

namespace {

using Json = nlohmann::json;

TEST_F(StateTest, OwnedItemsAreKeptAsTextIdsAndWrittenAtOnce) {
  start();
  EXPECT_TRUE(lib_stats::is_item_owned("special", "phone", 1));  // from the default list
  EXPECT_FALSE(lib_stats::is_item_owned("furniture", "sofa", 3));
  lib_stats::save_owned_item("furniture", "sofa", 3);
  EXPECT_TRUE(lib_stats::is_item_owned("furniture", "sofa", "3"));
  lib_stats::save_owned_item("food", "x", 1);
  EXPECT_FALSE(lib_stats::is_item_owned("food", "x", 1));
  auto file = state_env::load_table("lib_stats_owned.json");
  ASSERT_TRUE(file);
  EXPECT_EQ((*file)["furniture"]["sofa"]["3"]["owned"], true);
}

TEST_F(StateTest, FoodQuantitiesNeverGoBelowZero) {
  start();
  EXPECT_EQ(lib_stats::inc_food_qty(52, 2), 2);
  EXPECT_TRUE(lib_stats::is_food_owned(52));
  EXPECT_EQ(lib_stats::inc_food_qty(52, -9999999), 0);
  EXPECT_EQ(lib_stats::inc_food_qty(61, 1, true), 1);
  EXPECT_FALSE(lib_stats::is_food_owned(61));
  lib_stats::reset_for_tests();
  start();
  EXPECT_EQ(lib_stats::get_food_qty(61), 1);
}

TEST_F(StateTest, PotionFactorAddsExtraUnits) {
  start();
  settings::set("potions_amount_factor", 2.6);
  EXPECT_EQ(lib_stats::get_potions_amount_factor({{"potion_def", {{"item_id", 52}}}, {"auto_add_extra_potions", true}}), 3);
  EXPECT_EQ(lib_stats::get_food_qty(52), 2);
  EXPECT_EQ(lib_stats::get_potions_amount_factor({{"potion_def", Json::object()}, {"auto_add_extra_potions", true}}), 3);
  EXPECT_TRUE(platform::log::contains("without item_id"));
  settings::set("potions_amount_factor", "many");
  EXPECT_EQ(lib_stats::get_potions_amount_factor(), 1);
}

TEST_F(StateTest, MinigamesOwnedOrFreeByPriceFactor) {
  start();
  EXPECT_FALSE(lib_stats::is_minigame_owned("minigame_golf"));
  lib_stats::set_minigame_unlock("minigame_golf");
  EXPECT_TRUE(lib_stats::is_minigame_owned("minigame_golf"));
  settings::set("price_factors", {{"minigames", 0}});
  EXPECT_TRUE(lib_stats::is_minigame_owned("minigame_memory"));
}

TEST_F(StateTest, RentsStartExpireAndRestartAfterAClockJump) {
  start();
  record("rented_item_event");
  lib_stats::save_rented_item("wardrobe", "hats", 4);
  EXPECT_TRUE(lib_stats::is_item_rented("wardrobe", "hats", 4));
  EXPECT_EQ(lib_stats::rented_item_end_time("wardrobe", "hats", "4"), now + 12 * 3600);
  // The end timer fires at the earliest end.
  advance(12 * 3600 * 1000.0 - 1000);
  EXPECT_TRUE(heard["rented_item_event"].empty());
  advance(2000);
  EXPECT_EQ(heard["rented_item_event"].size(), 1u);
  // An ended rent still tells its end until asked, then it is gone.
  now += 12 * 3600;
  EXPECT_EQ(lib_stats::rented_item_end_time("wardrobe", "hats", 4), now);
  EXPECT_FALSE(lib_stats::is_item_rented("wardrobe", "hats", 4));
  EXPECT_EQ(lib_stats::rented_item_end_time("wardrobe", "hats", 4), 0);
  // A start in the future (clock set back) begins again now.
  lib_stats::save_rented_item("minigames", "minigames", "minigame_golf");
  now -= 5000;
  EXPECT_TRUE(lib_stats::is_item_rented("minigames", "minigames", "minigame_golf"));
  EXPECT_EQ(lib_stats::rented_item_end_time("minigames", "minigames", "minigame_golf"), now + 12 * 3600);
  auto file = state_env::load_table("lib_stats_rented.json");
  ASSERT_TRUE(file);
  EXPECT_EQ((*file)["minigames"]["minigames"]["minigame_golf"]["start_time"], now);
}

TEST_F(StateTest, DailyRewardRecord) {
  start();
  auto d = lib_stats::get_daily_reward_dates();
  EXPECT_TRUE(d.just_created);
  EXPECT_EQ(d.count, 0);
  EXPECT_EQ(d.start, now);
  lib_stats::set_daily_reward_date(now + 10);
  d = lib_stats::get_daily_reward_dates();
  EXPECT_FALSE(d.just_created);
  EXPECT_EQ(d.count, 1);
  EXPECT_EQ(d.dates, Json::array({now + 10}));
}

TEST_F(StateTest, DirtMessesTheHairOnlyWhenWorn) {
  start();
  lib_stats::set_character_dirty(true);
  EXPECT_EQ(lib_stats::get_game_data("is_dirty", true), true);
  EXPECT_TRUE(lib_stats::get_character_data("messy_hair").is_null());
  lib_stats::set_character_data("hair", 2);
  lib_stats::set_character_dirty(true, {{"messy_hair_level", 3}});
  EXPECT_EQ(lib_stats::get_character_data("messy_hair"), 3);
  lib_stats::set_character_dirty(false);
  EXPECT_EQ(lib_stats::get_game_data("is_dirty", true), false);
}

}  // namespace
