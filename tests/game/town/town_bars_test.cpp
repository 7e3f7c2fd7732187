// Garden and cow-pen cases the other town tests leave open: every damaged
// garden record names its fault and keeps the record, a countdown of a
// hundred hours, and a resting cow that wakes by itself when its rest ends.
#include <gtest/gtest.h>

#include "game/core/constants.hpp"
#include "game/core/globals.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_defs.hpp"
#include "game/town/dialog_garden.hpp"
#include "game/town/garden.hpp"
#include "game/town/town_moving_places.hpp"
#include "platform/anim/timers.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/log/log.hpp"
#include "tests/game/town/garden_clock.hpp"

namespace hg = home_lib_garden;
namespace hi = home_lib_interface;
namespace hz = home_zorarerar;
using Json = nlohmann::json;

namespace {

// Adds to the garden clock a shorter play() and a ready-made plot. The tests set records relative
// to the base class's clock, and set them before building a plot or pen that reads them.
class TownBars : public GardenClock {
 protected:
  // Wall clock and timers move together.
  void play(double seconds) { GardenClock::play(seconds, true); }
  // The save name is the key the tests write their records under. The plot looks at its record
  // while being built, so the record must be in place first.
  std::shared_ptr<hg::GardenPlot> bed() {
    return hg::new_garden_plot({{"def_name", "field"}, {"id", 1}, {"save_name", "pomsi_garden_field_1"}});
  }
};

}  // namespace

TEST_F(TownBars, EachDamagedGardenRecordIsNamedAndKept) {
  // Each case has one fault. The first has a good id and food, so only its time can be blamed; the
  // last three have a good time. Crops run from 1 to 3, so 0 and 4 fall just outside, and the text
  // "2" is not taken for the number.
  struct Case {
    const char* what;
    Json record;
    const char* line;
  } cases[] = {
      {"word as time", {{"id", 1}, {"t", "yesterday"}, {"kind", "garden"}, {"food_id", 72}}, "has no planting time in seconds"},
      {"time as list", {{"id", 2}, {"t", Json::array({1})}, {"kind", "garden"}}, "has no planting time in seconds"},
      {"id 0", {{"id", 0}, {"t", 0}, {"kind", "garden"}}, "names no crop of the vegetables"},
      {"id 4", {{"id", 4}, {"t", 0}, {"kind", "garden"}}, "names no crop of the vegetables"},
      {"id as text", {{"id", "2"}, {"t", 0}, {"kind", "garden"}}, "names no crop of the vegetables"},
  };
  for (const auto& c : cases) {
    // Cleared for each case, or a line logged for an earlier record would satisfy the check.
    platform::log::clear();
    lib_stats::set_game_data("pomsi_garden_field_1", c.record, true);
    auto b = bed();
    EXPECT_TRUE(platform::log::contains(c.line)) << c.what;
    EXPECT_TRUE(platform::log::contains("pomsi_garden_field_1")) << c.what << ": the line names the plot";
    // The whole record is compared, so a plot that blanked or corrected a record it cannot use
    // would fail here.
    EXPECT_EQ(lib_stats::get_game_data("pomsi_garden_field_1", true), c.record) << c.what << ": nothing lost";
    b->destroy();
  }
}

TEST_F(TownBars, ACropWhoseFoodIsUnknownOrHasNoGrowTimeRipensAtOnceAndSaysSo) {
  // The pumpkin (crop 3 of a field) is food 74.
  for (const bool drop_row : {false, true}) {
    platform::log::clear();
    // A copy to be damaged and put back through set_table(). Food ids count from 1, so food 74 is
    // row 73, and the size check below guards that index.
    Json foods = state_defs::table("items_def_food");
    ASSERT_GT(foods.size(), 73u);
    if (drop_row) foods[73] = "not a food";
    else foods[73].erase("grow_time");
    state_defs::set_table("items_def_food", foods);
    // Planted at this very second, so with a working grow time the crop could not be ripe. Phase 3
    // can then only come from the missing time.
    const Json rec = {{"id", 3}, {"t", clock}, {"kind", "garden"}, {"food_id", 74}};
    lib_stats::set_game_data("pomsi_garden_field_1", rec, true);
    auto b = bed();
    EXPECT_TRUE(platform::log::contains("food 74 has no grow time")) << drop_row;
    EXPECT_EQ(b->phase, 3) << drop_row;
    EXPECT_EQ(lib_stats::get_game_data("pomsi_garden_field_1", true), rec) << drop_row;
    b->destroy();
    // Brings back the undamaged table, so the second pass breaks a whole row of its own and later
    // tests find the real foods.
    state_defs::reset();
  }
}

TEST_F(TownBars, AHundredHourCountdownShowsAllItsHours) {
  // 360000 seconds. The hours are neither folded into days nor cut to two digits.
  auto bar = hi::new_progress_timer(clock, 100 * 3600);
  EXPECT_EQ(bar->text(), "100:00:00");
  EXPECT_NEAR(bar->fill(), 1.0, 1e-6);
  EXPECT_FALSE(bar->ended);
  // Only the clock is moved and no timer is run: the bar works out its text and fill from the
  // clock whenever it is asked.
  clock += 1;
  EXPECT_EQ(bar->text(), "99:59:59");
  // With the second already gone this makes exactly 50 hours, so half the bar is left.
  clock += 50 * 3600 - 1;
  EXPECT_EQ(bar->text(), "50:00:00");
  EXPECT_NEAR(bar->fill(), 0.5, 1e-6);
}

TEST_F(TownBars, ARestingCowWakesByItselfWhenItsRestEnds) {
  constants::table();
  globals().constants["milking_timeout"] = 600;
  lib_stats::set_game_data("cow_sleep", clock - 100, true);  // milked 100 s ago: 500 s left
  auto pen = hz::new_cow_pen({{"id", "cow"}, {"name", "cow"}});
  // This call is what puts the cow to rest from the saved time, so it has to come before the timer
  // checks.
  ASSERT_TRUE(pen->check_sleeping(true));
  EXPECT_DOUBLE_EQ(pen->rest_left(), 500);
  // One second short of the 500 left. The two seconds played afterwards pass the end without
  // another call to check_sleeping().
  play(499);
  EXPECT_TRUE(pen->is_sleeping);
  EXPECT_FALSE(lib_stats::get_game_data("cow_sleep", true).is_null());
  play(2);
  EXPECT_FALSE(pen->is_sleeping) << "woken by its own timer";
  // Waking also removes the saved time, otherwise the next visit would look at an old rest again.
  EXPECT_TRUE(lib_stats::get_game_data("cow_sleep", true).is_null());
  // Only the start of the name is checked, as there are several awake clips.
  EXPECT_EQ(pen->clip.rfind("awake_", 0), 0u) << pen->clip;
  pen->on_destroy();
}

TEST_F(TownBars, ACowSleepOfAnotherTypeIsNamedAndLeavesTheCowAwake) {
  constants::table();
  globals().constants["milking_timeout"] = 600;
  // A word, a list and an object: each is a value that is present but cannot be read as a time.
  for (const Json& bad : {Json("soon"), Json::array({1}), Json::object()}) {
    platform::log::clear();
    lib_stats::set_game_data("cow_sleep", bad, true);
    auto pen = hz::new_cow_pen({{"id", "cow"}, {"name", "cow"}});
    EXPECT_FALSE(pen->check_sleeping(true)) << bad.dump();
    EXPECT_TRUE(platform::log::contains("cow_sleep is not a time")) << bad.dump();
    // Unlike a rest that has run out, which clears the entry, an unreadable value is left as it
    // was found.
    EXPECT_EQ(lib_stats::get_game_data("cow_sleep", true), bad) << "nothing lost";
    pen->on_destroy();
  }
}
