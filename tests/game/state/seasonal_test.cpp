/*
 * Checks how seasonal item packs switch on and off, how the marks of packs already applied are
 * kept, and how a game restart reloads the saved data. The suite builds on the shared fixture: it
 * starts a new game, ends the tutorial and puts small furniture, wardrobe and food tables in
 * place. Tests then choose packs through settings and session flags, run the check and read the
 * outcome back from the stats store. The last two tests also drive the global scene manager, so
 * they reset it before and after use.
 */
#include "game/state/lib_backup.hpp"
#include "game/state/lib_seasonal_content.hpp"
#include "platform/scene/scene.hpp"
#include "tests/game/state/state_fixture.hpp"

namespace {

using Json = nlohmann::json;

class SeasonalTest : public StateTest {
 protected:
  void SetUp() override {
    // The base set-up comes first: it resets the store that start() then loads, and it resets
    // state_defs too, so tables set before it would be lost.
    StateTest::SetUp();
    lib_seasonal_content::reset_for_tests();
    start();
    lib_stats::store().tutorial_mode = false;
    settings::set("remote_item_packs", {"christmas", "halloween"});
    // The two packs furnish different rooms, so a test can tell which one is in: sofa 9 means
    // Christmas, table 7 means Halloween.
    lib_seasonal_content::set_furniture_source([](const std::string& pack) {
      return pack == "christmas" ? Json::array({{{"room", "livingroom"}, {"slot", "sofa"}, {"id", 9}}})
                                 : Json::array({{{"room", "kitchen"}, {"slot", "table"}, {"id", 7}}});
    });
    // Item numbers count from 1: the empty first entry is item 1 and the Christmas entry is item
    // 2, which is why the tests expect hat 2 and food 2.
    state_defs::set_table("items_def_wardrobe", {{"hats", Json::array({Json::object(), {{"pack", "christmas"}}})}});
    state_defs::set_table("items_def_food", Json::array({Json::object(), {{"pack", "christmas"}}}));
  }
  void TearDown() override {
    lib_seasonal_content::reset_for_tests();
    StateTest::TearDown();
  }
};

TEST_F(SeasonalTest, PackStartsOnceEndsAndRespectsThePlayer) {
  settings::set("item_packs", {{"christmas", true}, {"halloween", true}});
  // Read before the check, because the pack adds one piece to whatever the new game already holds.
  int food_before = lib_stats::get_food_qty(2);
  EXPECT_EQ(lib_seasonal_content::check(), "christmas");
  EXPECT_EQ(lib_stats::get_stats_data("active_pack"), "christmas");
  EXPECT_EQ(lib_stats::get_room_data("livingroom", "sofa"), 9);
  EXPECT_EQ(lib_stats::get_character_data("hat"), 2);
  EXPECT_TRUE(lib_stats::is_item_owned("wardrobe", "hats", 2));
  EXPECT_EQ(lib_stats::get_food_qty(2), food_before + 1);
  // The player switched Christmas off: Halloween follows; Christmas furniture leaves.
  globals().session["christmas_disabled_by_user"] = true;
  EXPECT_EQ(lib_seasonal_content::check(), "halloween");
  EXPECT_EQ(lib_stats::get_room_data("livingroom", "sofa"), 1);
  EXPECT_EQ(lib_stats::get_room_data("kitchen", "table"), 7);
  // Back to Christmas: already applied once, so the pet is not dressed again.
  globals().session.erase("christmas_disabled_by_user");
  // 0 differs from the pack's hat 2, so a second dressing would show.
  lib_stats::set_character_data("hat", 0);
  EXPECT_EQ(lib_seasonal_content::check(), "christmas");
  EXPECT_EQ(lib_stats::get_character_data("hat"), 0);
}

TEST_F(SeasonalTest, RemoteMarkerNameNeverReachesARealStat) {
  settings::set("item_packs", {{"christmas", true}});
  stats()["coins"] = 321;
  stats()["level"] = 4;
  // The marker is given the name of a real stat. Markers are kept apart from the stats, so coins
  // stays 321 while the marker called coins is set.
  settings::set("item_packs_params", {{"christmas", {{"autoenabled_field", "coins"}}}});
  lib_seasonal_content::check();
  EXPECT_EQ(stat("coins"), 321);
  EXPECT_EQ(stat("level"), 4);
  EXPECT_TRUE(lib_seasonal_content::marker_set("coins"));
}

TEST_F(SeasonalTest, MarkersSavedAsStatsOfTheirOwnAreTakenOverOnLoad) {
  settings::set("item_packs", {{"christmas", true}, {"halloween", true}});
  settings::set("item_packs_params", {{"halloween", {{"autoenabled_field", "coins"}}}});
  // A boolean under a marker's name is taken over as a mark and leaves the stats, while the number
  // 40 under coins stays put although a marker has that name too.
  stats()["christmas"] = true;
  stats()["coins"] = 40;  // a real stat that a marker name shadows stays
  ASSERT_TRUE(lib_database::write_record(lib_stats::store().data));
  ASSERT_TRUE(lib_stats::reload());
  lib_stats::set_character_data("hat", 0);
  EXPECT_EQ(lib_seasonal_content::check(), "christmas");
  EXPECT_EQ(lib_stats::get_character_data("hat"), 0);  // already switched on once: not dressed again
  EXPECT_TRUE(lib_seasonal_content::marker_set("christmas"));
  EXPECT_FALSE(stats().contains("christmas"));
  EXPECT_EQ(stat("coins"), 40);
  // A marker cleared in that form (false) is dropped, and the pack applies again.
  lib_seasonal_content::clear_marker("christmas");
  stats()["christmas"] = false;
  // Christmas has to go inactive first. The check with it switched off moves away from it, so the
  // next one is a real switch to the pack and puts hat 2 on again.
  globals().session["christmas_disabled_by_user"] = true;
  lib_seasonal_content::check();
  globals().session.erase("christmas_disabled_by_user");
  EXPECT_EQ(lib_seasonal_content::check(), "christmas");
  EXPECT_EQ(lib_stats::get_character_data("hat"), 2);
  EXPECT_FALSE(stats().contains("christmas"));
}

TEST_F(SeasonalTest, CheckRunsAtTheNextSceneChangeOutsideTheTutorial) {
  settings::set("item_packs", {{"christmas", true}});
  platform::scene::reset();
  platform::scene::register_scene("a", [] { return std::make_shared<platform::scene::Scene>(); });
  lib_seasonal_content::init();
  lib_seasonal_content::set_check_flag();
  // The first scene change falls in the tutorial, so the request stays pending; the second, after
  // the tutorial, uses it up.
  lib_stats::store().tutorial_mode = true;
  platform::scene::goto_scene("a");
  EXPECT_TRUE(lib_seasonal_content::check_pending());
  lib_stats::store().tutorial_mode = false;
  platform::scene::goto_scene("a");
  EXPECT_FALSE(lib_seasonal_content::check_pending());
  EXPECT_EQ(lib_stats::get_stats_data("active_pack"), "christmas");
  platform::scene::reset();
}

TEST_F(SeasonalTest, RestartSceneReloadsTheStoreAndGoesBack) {
  platform::scene::reset();
  platform::scene::register_scene("home_kitchen", [] { return std::make_shared<platform::scene::Scene>(); });
  bool destroyed = false, achievements = false;
  state_env::interface().destroy_interface = [&] { destroyed = true; };
  state_env::interface().get_achievements = [&] { achievements = true; };
  platform::scene::goto_scene("home_kitchen");
  advance(100);
  stats()["coins"] = 4242;
  ASSERT_TRUE(lib_stats::save());
  stats()["coins"] = 1;  // not saved: the restart reads the saved game
  lib_backup::restart_game();
  // Timers move only when the frame clock is stepped, so the restart gets 500 ms to finish before
  // its results are read.
  advance(500);
  EXPECT_TRUE(destroyed);
  EXPECT_TRUE(achievements);
  EXPECT_EQ(platform::scene::current_name(), "home_kitchen");
  EXPECT_EQ(stat("coins"), 4242);
  EXPECT_TRUE(lib_stats::is_updating());
  platform::scene::reset();
}

}  // namespace
