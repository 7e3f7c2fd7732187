/*
 * Checks the item side of lib_stats: owned items, food counts, potions, minigames, timed rents,
 * daily rewards and dirt. A case calls start() before it uses the state; the one about stored
 * files plants its file first, because the load is what it tests. Calling reset_for_tests() and
 * then start() stands for a new run over the same documents folder. Results are read through the
 * getters and, for owned items and rents, also from the JSON tables on disk.
 */
#include "tests/game/state/state_fixture.hpp"

#include <fstream>

namespace {

using Json = nlohmann::json;

TEST_F(StateTest, OwnedItemsAreKeptAsTextIdsAndWrittenAtOnce) {
  start();
  EXPECT_TRUE(lib_stats::is_item_owned("special", "phone", 1));  // from the default list
  EXPECT_FALSE(lib_stats::is_item_owned("furniture", "sofa", 3));
  lib_stats::save_owned_item("furniture", "sofa", 3);
  // Saved with the number 3 and asked for with the text "3": both must reach the same key.
  EXPECT_TRUE(lib_stats::is_item_owned("furniture", "sofa", "3"));
  // Food is not owned through this call; its counts go through inc_food_qty.
  lib_stats::save_owned_item("food", "x", 1);
  EXPECT_FALSE(lib_stats::is_item_owned("food", "x", 1));
  // No save is asked for before this read, so the table must already be on disk.
  auto file = state_env::load_table("lib_stats_owned.json");
  ASSERT_TRUE(file);
  EXPECT_EQ((*file)["furniture"]["sofa"]["3"]["owned"], true);
}

TEST_F(StateTest, FoodQuantitiesNeverGoBelowZero) {
  start();
  EXPECT_EQ(lib_stats::inc_food_qty(52, 2), 2);
  EXPECT_TRUE(lib_stats::is_food_owned(52));
  // 2 - 9999999 stops at 0 instead of going negative.
  EXPECT_EQ(lib_stats::inc_food_qty(52, -9999999), 0);
  // With the third argument true the count rises to 1, yet the food does not become owned.
  EXPECT_EQ(lib_stats::inc_food_qty(61, 1, true), 1);
  EXPECT_FALSE(lib_stats::is_food_owned(61));
  lib_stats::reset_for_tests();
  start();
  EXPECT_EQ(lib_stats::get_food_qty(61), 1);
}

// A stored owned-items file is checked as it is read: a file of another
// shape is kept aside and a new game's items take its place; an entry of
// another type takes its default, and the rest stays. One line each time.
TEST_F(StateTest, AnOwnedItemsFileOfAnotherShapeOrWithBadEntriesGivesDefaultsWithOneLine) {
  auto lines = [] {
    int n = 0;
    for (const auto& l : platform::log::recent()) n += l.find("lib_stats_owned.json") != std::string::npos;
    return n;
  };
  // An ofstream creates a file but not its folder, so the folder has to exist first.
  std::filesystem::create_directories(home / "documents");
  const auto owned = platform::fs::root(platform::fs::Folder::Documents) / "lib_stats_owned.json";
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // start() reads it. It is valid JSON, but a list where an object is expected.
  std::ofstream(owned) << "[1, 2]";
  start();
  EXPECT_TRUE(lib_stats::is_item_owned("special", "phone", 1)) << "a new game's items";
  EXPECT_EQ(lines(), 1);
  bool kept = false;
  // The name goes on after the prefix, so only its beginning is compared.
  for (const auto& e : std::filesystem::directory_iterator(owned.parent_path()))
    kept |= e.path().filename().string().rfind("lib_stats_owned.json.unreadable-", 0) == 0;
  EXPECT_TRUE(kept);

  lib_stats::reset_for_tests();
  // Without this the line from the first load would be counted again below.
  platform::log::clear();
  std::ofstream(owned) << R"({"food": {"52": {"owned": true, "qty": "lots"}, "53": {"qty": -5}, "54": {"qty": 1e300},
                              "55": {"owned": true, "qty": 4}, "56": 7},
                              "furniture": {"sofa": {"3": {"owned": "yes"}, "4": {"owned": true}}, "bed": 1}, "x": 2,
                              "minigames": {"minigame_golf": {"owned": true}, "minigame_memory": {"owned": "no"}}})";
  start();
  // Several entries are bad, but the whole file gets a single line.
  EXPECT_EQ(lines(), 1);
  EXPECT_EQ(lib_stats::get_food_qty(55), 4) << "good entries stay";
  for (int id : {52, 53, 54, 56}) EXPECT_EQ(lib_stats::get_food_qty(id), 0) << id;
  EXPECT_TRUE(lib_stats::is_item_owned("furniture", "sofa", 4));
  EXPECT_FALSE(lib_stats::is_item_owned("furniture", "sofa", 3));
  EXPECT_TRUE(lib_stats::is_minigame_owned("minigame_golf")) << "the minigames hold their items without categories";
  EXPECT_FALSE(lib_stats::is_minigame_owned("minigame_memory"));
  EXPECT_EQ(lib_stats::inc_food_qty(54, 2), 2) << "a count past its range counts from its default";
}

TEST_F(StateTest, PotionFactorAddsExtraUnits) {
  start();
  settings::set("potions_amount_factor", 2.6);
  // The factor 2.6 comes back as 3, and the units added are one fewer: 3 - 1 = 2.
  EXPECT_EQ(lib_stats::get_potions_amount_factor({{"potion_def", {{"item_id", 52}}}, {"auto_add_extra_potions", true}}), 3);
  EXPECT_EQ(lib_stats::get_food_qty(52), 2);
  // Without an item_id nothing can be added, but the factor is still returned.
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
  // A price factor of 0 makes a minigame count as owned though it was never unlocked.
  settings::set("price_factors", {{"minigames", 0}});
  EXPECT_TRUE(lib_stats::is_minigame_owned("minigame_memory"));
}

TEST_F(StateTest, RentsStartExpireAndRestartAfterAClockJump) {
  start();
  // Listening has to begin before the rent is saved, or its event could be missed.
  record("rented_item_event");
  lib_stats::save_rented_item("wardrobe", "hats", 4);
  EXPECT_TRUE(lib_stats::is_item_rented("wardrobe", "hats", 4));
  EXPECT_EQ(lib_stats::rented_item_end_time("wardrobe", "hats", "4"), now + 12 * 3600);
  // The end timer fires at the earliest end.
  advance(12 * 3600 * 1000.0 - 1000);
  EXPECT_TRUE(heard["rented_item_event"].empty());
  // The first step stopped one second short of the end; this one passes it by a second. advance()
  // drives the timers only and leaves `now` where it was.
  advance(2000);
  EXPECT_EQ(heard["rented_item_event"].size(), 1u);
  // An ended rent still tells its end until asked, then it is gone.
  now += 12 * 3600;
  // The order matters: is_item_rented drops the ended rent, after which the end time reads 0.
  EXPECT_EQ(lib_stats::rented_item_end_time("wardrobe", "hats", 4), now);
  EXPECT_FALSE(lib_stats::is_item_rented("wardrobe", "hats", 4));
  EXPECT_EQ(lib_stats::rented_item_end_time("wardrobe", "hats", 4), 0);
  // A start in the future (clock set back) begins again now.
  lib_stats::save_rented_item("minigames", "minigames", "minigame_golf");
  now -= 5000;
  // The stored start is now 5000 seconds ahead; this call moves it to `now`, giving a full 12
  // hours again.
  EXPECT_TRUE(lib_stats::is_item_rented("minigames", "minigames", "minigame_golf"));
  EXPECT_EQ(lib_stats::rented_item_end_time("minigames", "minigames", "minigame_golf"), now + 12 * 3600);
  auto file = state_env::load_table("lib_stats_rented.json");
  ASSERT_TRUE(file);
  EXPECT_EQ((*file)["minigames"]["minigames"]["minigame_golf"]["start_time"], now);
}

TEST_F(StateTest, DailyRewardRecord) {
  start();
  // The first request creates the record, with `now` as its start.
  auto d = lib_stats::get_daily_reward_dates();
  EXPECT_TRUE(d.just_created);
  EXPECT_EQ(d.count, 0);
  EXPECT_EQ(d.start, now);
  lib_stats::set_daily_reward_date(now + 10);
  d = lib_stats::get_daily_reward_dates();
  EXPECT_FALSE(d.just_created);
  EXPECT_EQ(d.count, 1);
  EXPECT_EQ(d.dates, Json::array({now + 10}));
  // A save that lost its counter keeps the times it holds.
  lib_stats::store().data.erase("num_of_daily_reward_given");
  // A missing counter alone must not make the record look new, or the stored time would be lost.
  d = lib_stats::get_daily_reward_dates();
  EXPECT_FALSE(d.just_created);
  EXPECT_EQ(d.dates, Json::array({now + 10}));
}

TEST_F(StateTest, DirtMessesTheHairOnlyWhenWorn) {
  start();
  lib_stats::set_character_dirty(true);
  EXPECT_EQ(lib_stats::get_game_data("is_dirty", true), true);
  // No hair is set yet, so there is nothing to mess up.
  EXPECT_TRUE(lib_stats::get_character_data("messy_hair").is_null());
  lib_stats::set_character_data("hair", 2);
  // With hair worn, the given level 3 is what gets stored as messy_hair.
  lib_stats::set_character_dirty(true, {{"messy_hair_level", 3}});
  EXPECT_EQ(lib_stats::get_character_data("messy_hair"), 3);
  lib_stats::set_character_dirty(false);
  EXPECT_EQ(lib_stats::get_game_data("is_dirty", true), false);
}

}  // namespace
