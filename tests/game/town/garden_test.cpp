// The garden: phases from the planting time, the record other readers rely
// on, harvests, speed-ups, bad records, the countdown bar and seed prices.
#include <gtest/gtest.h>

#include "game/core/globals.hpp"
#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_defs.hpp"
#include "game/town/dialog_garden.hpp"
#include "game/town/garden.hpp"
#include "platform/anim/timers.hpp"
#include "platform/anim/transitions.hpp"
#include "tests/game/town/garden_clock.hpp"

namespace hg = home_lib_garden;
namespace hi = home_lib_interface;
using Json = nlohmann::json;

namespace {

// The tests steer time through the inherited clock and play. Writing to clock changes only the
// time that the code reads, so nothing ripens until an event or timer looks at it; play also lets
// due timers and animations happen.
class Garden : public GardenClock {
 protected:
  // Reads the phase from the first crop's own display object, not from the plot, so a test can
  // tell the stored phase from the picture that follows it. Needs a planted plot, because front()
  // on an empty crop list is undefined. Gives -1 when the item is not a Crop.
  static int phase_shown(hg::GardenPlot& p) {
    auto c = std::dynamic_pointer_cast<hg::Crop>((*p.items)[p.crops.front()]);
    return c ? c->phase : -1;
  }
};

}  // namespace

// Both limits belong to the later phase: of 7200 seconds, 3599 is still phase 1, 3600 is phase 2
// and 7200 is phase 3. Elapsed time below zero, as after a clock set back, counts as just planted,
// and a grow time of 0 is ripe from the start.
TEST(GardenRules, PhasesFollowHalfAndFullGrowTime) {
  struct Case {
    double elapsed, grow;
    int phase;
  } cases[] = {{0, 7200, 1}, {3599, 7200, 1}, {3600, 7200, 2}, {7199, 7200, 2}, {7200, 7200, 3}, {0, 0, 3},
               {-100, 7200, 1}};
  for (const auto& c : cases) EXPECT_EQ(hg::phase_at(c.elapsed, c.grow), c.phase) << c.elapsed << " of " << c.grow;
}

// The value is time left / grow time * price, so 1440 of 3600 seconds at 3 diamonds gives 1.2. The
// comparison allows a tiny error because 0.4 and 0.3 have no exact binary form.
TEST(GardenRules, TheVideoIsWorthTheShareLeftOfThePrice) {
  EXPECT_NEAR(hg::remaining_value(0.4 * 3600, 3600, 3), 1.2, 1e-9) << "40 % left of a 3-diamond crop: no video";
  EXPECT_NEAR(hg::remaining_value(0.3 * 3600, 3600, 3), 0.9, 1e-9) << "30 % left: a video may be offered";
  EXPECT_EQ(hg::remaining_value(100, 0, 3), 0) << "no grow time, no division";
}

// 3909 seconds is 3600 + 5 * 60 + 9, hence 01:05:09. Hours neither wrap at a day nor stop at two
// digits, and a negative rest shows as zero.
TEST(GardenRules, TheCountdownShowsHoursMinutesSeconds) {
  struct Case {
    std::int64_t seconds;
    const char* text;
  } cases[] = {{3000, "00:50:00"}, {3599, "00:59:59"}, {3909, "01:05:09"}, {360000, "100:00:00"}, {-5, "00:00:00"}};
  for (const auto& c : cases) EXPECT_EQ(hi::countdown_text(c.seconds), c.text);
}

TEST_F(Garden, TheBarEmptiesAndEndsOnceWithoutDividingByZero) {
  // The bar takes a start time and a length: begun 600 seconds ago and 3600 long, it has 3000
  // seconds left.
  auto bar = hi::new_progress_timer(clock - 600, 3600);
  EXPECT_EQ(bar->text(), "00:50:00");
  EXPECT_NEAR(bar->fill(), 3000.0 / 3600, 1e-6);
  // The fill empties towards its left end inside the bar's pill-shaped mask.
  auto group = bar->find("fill_group");
  // Stops the test here if a part is missing, since the next lines dereference the mask and its
  // texture.
  ASSERT_TRUE(group && group->mask() && group->mask()->texture);
  EXPECT_NE(group->mask()->texture->file.find("ui_mg_bar2_mask"), std::string::npos);
  EXPECT_EQ(bar->find("fill")->parent(), group.get());
  // No timer runs here, so the new text shows that the bar works out its rest from the clock when
  // asked.
  clock += 1;
  EXPECT_EQ(bar->text(), "00:49:59");
  int ends = 0;
  // The bar has already ended when it is returned, before on_end is set. The handler still gets
  // its call because that comes from a later timer, which play(1.2) reaches.
  auto zero = hi::new_progress_timer(clock, 0);
  zero->on_end = [&] { ++ends; };
  EXPECT_TRUE(zero->ended) << "a zero length ends at its first redraw";
  // An ended bar keeps a fill of 0.001 instead of 0.
  EXPECT_FLOAT_EQ(zero->fill(), 0.001f);
  EXPECT_EQ(zero->text(), "00:00:00");
  play(1.2);
  EXPECT_EQ(ends, 1) << "the holder closes a second after the end";
  auto late = hi::new_progress_timer(clock - 100, 50);
  EXPECT_TRUE(late->ended) << "a bar built after its end time ends at once";
}

TEST_F(Garden, SeedsAboveTheLevelCostDiamondsUntilUnlocked) {
  const Json seed = {{"price", 25}, {"locked", 5}};
  EXPECT_TRUE(hi::seed_price(seed, 68, 1).diamonds);
  EXPECT_EQ(hi::seed_price(seed, 68, 1).price, 3) << "ceil(25 / 10)";
  EXPECT_FALSE(hi::seed_price(seed, 68, 5).diamonds) << "at its level the seed costs coins";
  EXPECT_EQ(hi::seed_price(seed, 68, 5).price, 25);
  // Adding a quantity of zero still unlocks the food, which is what switches the price to coins at
  // level 1. It has to come last, or the diamond checks above would fail.
  lib_stats::inc_food_qty(68, 0);
  EXPECT_FALSE(hi::seed_price(seed, 68, 1).diamonds) << "unlocked below its level";
}

TEST_F(Garden, APlantedBedSproutsRipensAtItsTimesAndKeepsItsRecord) {
  auto bed = hg::new_garden_plot({{"def_name", "field"}, {"id", 1}, {"save_name", "pomsi_garden_field_1"}});
  EXPECT_FALSE(bed->phase.has_value());
  bed->plant(3);  // pumpkin, food 74, two hours
  const Json r = lib_stats::get_game_data("pomsi_garden_field_1", true);
  // Compares the whole record, so a missing, renamed or additional key fails too. The id is the
  // crop's number within the bed, while food_id is its number in the food table.
  EXPECT_EQ(r, (Json{{"id", 3}, {"t", clock}, {"kind", "garden"}, {"food_id", 74}}));
  EXPECT_EQ(bed->crops.size(), 3u);
  EXPECT_EQ(bed->phase, 1);
  // One second short of half the two hours. The next two seconds bring the elapsed time to 3601,
  // past the limit at 3600.
  play(3599);
  EXPECT_EQ(bed->phase, 1);
  play(2);
  EXPECT_EQ(bed->phase, 2) << "half grown after one hour";
  // The plot's phase changes first and the crops follow with an animation, so the picture is read
  // only after two more seconds.
  play(2);
  EXPECT_EQ(phase_shown(*bed), 2);
  play(3600);
  EXPECT_EQ(bed->phase, 3);
  bed->destroy();
}

TEST_F(Garden, ABuiltPlotCatchesUpWithoutAnimationAndResumesWithTheClock) {
  // The record is stored before the plot is built, as on a return to the town. Four of six hours
  // have passed, which is beyond the half at three.
  lib_stats::set_game_data("pomsi_orchard_1_tree_1", {{"id", 2}, {"t", clock - 4 * 3600}, {"kind", "garden"}, {"food_id", 67}},
                           true);  // pear: six hours
  auto tree = hg::new_garden_plot({{"def_name", "tree"}, {"id", 1}, {"save_name", "pomsi_orchard_1_tree_1"}});
  EXPECT_EQ(tree->phase, 2);
  EXPECT_EQ(phase_shown(*tree), 2) << "shown at once, without animation";
  EXPECT_EQ(tree->crops.size(), 5u);
  clock -= 3 * 3600;  // set back: one hour after planting
  // The resume event makes the plot compare its planting time with the clock again.
  platform::input::bus().dispatch("system", {{"type", "applicationResume"}});
  EXPECT_EQ(tree->phase, 1) << "a clock set back puts the plot back to sprouts";
  // Seven hours after planting, more than the six that a pear needs.
  clock += 6 * 3600;
  platform::input::bus().dispatch("system", {{"type", "applicationResume"}});
  play(2);
  EXPECT_EQ(tree->phase, 3);
  EXPECT_EQ(phase_shown(*tree), 3) << "ripened by the resume with animation";
  tree->destroy();
}

TEST_F(Garden, AHarvestAddsTheCropsOnceWithoutUnlockingAndEndsTheRecord) {
  lib_stats::set_game_data("pomsi_bush_1_bush_1", {{"id", 1}, {"t", 0}, {"kind", "garden"}, {"food_id", 69}}, true);
  auto bush = hg::new_garden_plot({{"def_name", "bush"}, {"id", 2}, {"save_name", "pomsi_bush_1_bush_1"}});
  ASSERT_EQ(bush->phase, 3) << "a time of 0 is ripe";
  int stops = 0;
  auto id = platform::input::bus().add("viroridi_stop", [&](const Json&) {
    ++stops;
    return false;
  });
  // Cleared before the harvest so that the achievement counts from zero, and again at the end so
  // that its five steps do not reach another test.
  lib_gamenetworks::reset();
  lib_gamenetworks::load();
  bush->collect();
  EXPECT_EQ(lib_stats::get_food_qty(69), 5);
  EXPECT_EQ(lib_gamenetworks::recorded_achievement("achievement_fruit_mania"), 5) << "one step per crop";
  EXPECT_FALSE(lib_stats::is_food_owned(69));
  EXPECT_TRUE(lib_stats::get_game_data("pomsi_bush_1_bush_1", true).is_null());
  EXPECT_FALSE(bush->phase.has_value());
  EXPECT_FALSE(bush->enabled) << "disabled while the crops fly";
  bush->collect();
  EXPECT_EQ(lib_stats::get_food_qty(69), 5) << "an empty plot harvests nothing";
  EXPECT_EQ(stops, 1);
  play(3);
  EXPECT_TRUE(bush->enabled);
  // The listener holds a reference to the local stops, so it must be gone before the test returns.
  platform::input::bus().remove(id);
  bush->destroy();
  lib_gamenetworks::reset();
}

TEST_F(Garden, FinishingNowRipensAndStoresTimeZero) {
  auto bed = hg::new_garden_plot({{"def_name", "field"}, {"id", 2}, {"save_name", "pomsi_garden_field_2"}});
  bed->plant(1);
  bed->speed_up({{"target", {{"currency", "diamonds"}}}});
  // Read before any time is played: the record changes at once and only the picture waits for the
  // animation. With a planting time of 0 the bed also stays ripe when it is built again.
  EXPECT_EQ(lib_stats::get_game_data("pomsi_garden_field_2", true)["t"], 0);
  play(2);
  EXPECT_EQ(bed->phase, 3);
  EXPECT_EQ(phase_shown(*bed), 3);
  EXPECT_TRUE(bed->enabled);
  bed->destroy();
}

// In order: a time that is no number, a crop number the bed does not show, an id stored as text,
// and a record that is no object. Only the first still names a usable crop. Building the plot must
// not rewrite any of them.
TEST_F(Garden, BadRecordsAreKeptAndShowNothingWrong) {
  struct Case {
    Json record;
    bool crops;
  } cases[] = {
      {{{"id", 1}, {"t", "yesterday"}, {"kind", "garden"}, {"food_id", 72}}, true},  // taken as planted now
      {{{"id", 7}, {"t", 0}, {"kind", "garden"}}, false},
      {{{"id", "1"}, {"t", 0}}, false},
      {"not a record", false},
  };
  for (const auto& c : cases) {
    lib_stats::set_game_data("pomsi_garden_field_1", c.record, true);
    auto bed = hg::new_garden_plot({{"def_name", "field"}, {"id", 1}, {"save_name", "pomsi_garden_field_1"}});
    EXPECT_EQ(!bed->crops.empty(), c.crops) << c.record.dump();
    EXPECT_EQ(lib_stats::get_game_data("pomsi_garden_field_1", true), c.record) << "nothing lost";
    bed->destroy();
  }
  Json foods = state_defs::table("items_def_food");
  // The table is an array counted from 0 while food ids count from 1, so index 71 is food 72. The
  // record below is planted at the current time, so only the missing grow time can make it ripe.
  foods[71].erase("grow_time");
  state_defs::set_table("items_def_food", foods);
  lib_stats::set_game_data("pomsi_garden_field_1", {{"id", 1}, {"t", clock}, {"kind", "garden"}, {"food_id", 72}}, true);
  auto bed = hg::new_garden_plot({{"def_name", "field"}, {"id", 1}, {"save_name", "pomsi_garden_field_1"}});
  EXPECT_EQ(bed->phase, 3) << "a crop without a grow time is ripe at once";
  bed->destroy();
  // The edited food table is shared state and would otherwise stay in force for later tests.
  state_defs::reset();
}
