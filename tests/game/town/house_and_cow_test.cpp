// The do-not-disturb house's knock series and door scenes, and the cow
// pen's rest after a milking.
#include <gtest/gtest.h>

#include "platform/log/log.hpp"

#include <map>

#include "game/core/globals.hpp"
#include "game/display/lib_object_spine.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/state/lib_stats.hpp"
#include "game/town/dont_disturb.hpp"
#include "game/town/town_popup.hpp"
#include "game/town/town_moving_places.hpp"
#include "game/town/town_data.hpp"
#include "game/town/town_world.hpp"
#include "platform/anim/timers.hpp"
#include "platform/input/event_bus.hpp"

namespace hd = home_lib_dont_disturb;
namespace hz = home_zorarerar;
using Json = nlohmann::json;

namespace {

// Runs on two clocks: clock gives the game's time in seconds, and ms gives the house its knock
// times in milliseconds. Both are read through lambdas that capture the fixture, so a test moves
// time by changing the fields.
class HouseAndCow : public ::testing::Test {
 protected:
  double ms = 0;
  std::int64_t clock = 1'800'000'000;
  std::shared_ptr<hd::DDHouse> house;
  void SetUp() override {
    lib_stats::reset_for_tests();
    platform::anim::timers().reset();
    globals().now_seconds = [this] { return clock; };
    house = hd::new_dd_house({{"id", "rat_house"}, {"name", "rat_house"}});
    house->now_ms = [this] { return ms; };
  }
  // The house goes first, while the timers and globals it was built with still stand.
  // reset_globals then drops the lambda that points into this fixture.
  void TearDown() override {
    house->on_destroy();
    platform::anim::timers().reset();
    reset_globals();
  }
  // Sets the time before the touch, because the house reads now_ms while handling it. The point
  // lies 60 above the house's origin and is turned into content coordinates, as a real touch would
  // carry them.
  void knock(double at) {
    ms = at;
    platform::display::TouchEvent e;
    e.phase = "began";
    const auto p = house->local_to_content(0, -60);
    e.x = p.x;
    e.y = p.y;
    house->touch(e, false);
  }
  // Frames of the house's own clock up to `to_ms`.
  void frames(double to_ms) {
    // Steps of 16 ms start at the current ms, so calling this with a time already passed runs no
    // frame. The last step may fall short of to_ms, but ms ends exactly on it.
    for (double t = ms; t <= to_ms; t += 16) house->enterFrame(t);
    ms = to_ms;
  }
};

}  // namespace

// The town's rat house is built from its row of the place table as the
// do-not-disturb house, not as a plain picture.
TEST_F(HouseAndCow, ThePlaceTablesRatHouseIsTheDoNotDisturbHouse) {
  // Done before the object is built, so that new_map_object gives a DDHouse for this row.
  hd::register_place();
  const Json* row = nullptr;
  for (const Json& r : home_zorarerar::town_places())
    if (r.value("name", "") == "rat_house") row = &r;
  ASSERT_TRUE(row);
  auto built = home_zorarerar::new_map_object(*row);
  EXPECT_TRUE(std::dynamic_pointer_cast<hd::DDHouse>(built)) << row->dump();
  if (built) built->on_destroy();
}

TEST_F(HouseAndCow, KnocksExactly3000MsApartNeverCountUp) {
  // A gap of 3000 ms is already too long to continue a series, so each knock begins a new one and
  // the count never passes 1.
  for (int i = 0; i < 8; ++i) knock(i * 3000.0);
  EXPECT_TRUE(house->enabled) << "the door never opened";
  EXPECT_EQ(house->clip, "knock_knock_day") << "each knock still plays its clip";
  EXPECT_LE(house->knocks_cnt, 1);
}

TEST_F(HouseAndCow, QuickKnocksOpenTheDoorOnADayScene) {
  int knocks = 0;
  while (house->enabled && knocks < 6) knock(100.0 * ++knocks);
  // The loop ends when the house is disabled, which is how an opening door shows. Its cap of six
  // keeps a door that never opens from looping forever, and reaching six fails the upper limit of
  // five.
  EXPECT_GE(knocks, 3) << "the first knocks never open the door";
  EXPECT_LE(knocks, 5);
  EXPECT_FALSE(house->enabled);
  EXPECT_EQ(house->clip.rfind("anim_day_", 0), 0u) << house->clip;
  EXPECT_FALSE(house->last_knock.has_value()) << "the series is over";
}

// With nullopt the house picks the scene itself. Ten picks must give each day clip exactly twice,
// which independent random picks could not promise.
TEST_F(HouseAndCow, TenDoorScenesPlayEachOfTheFiveTwiceAndNightKeepsItsOwnCycle) {
  std::map<std::string, int> seen;
  for (int i = 0; i < 10; ++i) {
    // The night scene is put in the middle of the first round of five. If it used up a turn of the
    // day cycle, the counts below would no longer all be 2.
    if (i == 4) {
      lib_stats::set_game_data("night", 1);
      house->play_animation(std::nullopt);
      EXPECT_EQ(house->clip.rfind("anim_night_", 0), 0u);
      lib_stats::set_game_data("night", 0);
    }
    house->play_animation(std::nullopt);
    ++seen[house->clip];
  }
  ASSERT_EQ(seen.size(), 5u);
  for (const auto& [clip, n] : seen) EXPECT_EQ(n, 2) << clip;
  EXPECT_LE(house->loaded().size(), 3u) << "three clips are held at most";
}

TEST_F(HouseAndCow, TheDoorMakesAPetOnTheGroundReactOnceThenIdles) {
  int reacted = 0;
  auto id = platform::input::bus().add("stats_update", [&](const Json& e) {
    if (e.value("action", "") == "dont_disturb") ++reacted;
    return false;
  });
  Json state = "floor";
  // The callback reads state by reference, so assigning "boat" later changes what the house is
  // told about the pet.
  house->open_door_callback = [&] { return state; };
  // Puts the house in the disabled state that an opened door leaves, so that finding it enabled
  // afterwards shows that the scene ended.
  house->enable(false);
  house->play_animation(std::nullopt);
  frames(7000);  // past the door and the end of the longest day scene
  EXPECT_EQ(reacted, 1);
  EXPECT_TRUE(house->enabled);
  EXPECT_EQ(house->clip, "idle_day");
  state = "boat";
  house->play_animation(std::nullopt);
  // The second scene runs from 0 again. Without both resets, frames(7000) would start at 7000 and
  // play a single frame.
  house->frame_clock.reset();
  ms = 0;
  frames(7000);
  EXPECT_EQ(reacted, 1) << "a pet in the boat does not react";
  platform::input::bus().remove(id);
}

// The rest left is stamp + rest - now, never below zero: 700 + 600 - 1000 = 300, while 300 + 600
// is already past. A null or text stamp counts as never milked.
TEST_F(HouseAndCow, TheCowRestsAfterMilkingAndAWrongStampCountsAsNone) {
  EXPECT_DOUBLE_EQ(hz::cow_rest_left(1000, nullptr, 600), 0) << "never milked: awake";
  EXPECT_DOUBLE_EQ(hz::cow_rest_left(1000, 700, 600), 300);
  EXPECT_DOUBLE_EQ(hz::cow_rest_left(1000, 300, 600), 0);
  EXPECT_DOUBLE_EQ(hz::cow_rest_left(1000, "soon", 600), 0);
  EXPECT_DOUBLE_EQ(hz::cow_rest_left(1000, 999, 0), 0) << "no rest time keeps the cow awake";
}

TEST_F(HouseAndCow, ACowTouchThatLeadsNowhereLeavesThePenTouchable) {
  lib_stats::set_stats_data("level", 1);  // milking opens at level 3
  auto pen = hz::new_cow_pen({{"id", "cow"},
                              {"name", "cow"},
                              {"action", {{"scene_name", "minigame_milking"}, {"reset_music", true}}}});
  pen->locked = false;  // the world's lock icon is not here; the place touch finds the lock
  platform::display::TouchEvent e;
  e.phase = "began";
  pen->touch(e);
  EXPECT_TRUE(pen->enabled) << "the locked minigame opened a dialog and the pen stays touchable";
  EXPECT_FALSE(home_lib_interface::flags().going_to_minigame);
  // Closes the dialog that the locked touch opened before the pen itself goes.
  hz::destroy_popup();
  pen->on_destroy();
}

TEST_F(HouseAndCow, AClipWithoutItsModuleIsSaidAndLeavesTheHouseOpen) {
  house->enable(false);
  house->play_animation(std::string("anim_day_9"));
  EXPECT_TRUE(platform::log::contains("the rat's house has no clip 'anim_day_9'"));
  // No frame has run since play_animation, so the call itself must enable the house again; waiting
  // for the end of a clip that never starts would leave it disabled.
  EXPECT_TRUE(house->enabled) << "a door scene that cannot play is over at once";
  EXPECT_EQ(house->fields["clip"], "idle_day");
  frames(ms + 500);  // nothing breaks on the next frames
}

// A cow woken in the middle of its sleep does not keep the sleeping pose in
// the bones its awake clip leaves alone: the head comes back up.
TEST_F(HouseAndCow, AWokenCowLiftsItsHeadFromTheSleepingPose) {
  auto pen = hz::new_cow_pen({{"id", "cow"}, {"name", "cow"}});
  ASSERT_TRUE(pen->spine && pen->spine->skeleton);
  auto* head = pen->spine->skeleton->findBone("head");
  ASSERT_TRUE(head && head->data);
  // Runs on through all tries, so the pen never sees its frame time go backwards.
  double t = 0;
  // Asking for "awake" may start another awake clip, so the pen is put to sleep and woken again
  // until awake_1 comes up, at most 40 times.
  for (int tries = 0; tries < 40 && pen->clip != "awake_1"; ++tries) {
    pen->play_animation("sleeping");
    for (const double end = t + 1000; t <= end; t += 16) pen->enterFrame(t);
    // Makes sure that sleeping really moved the bone; otherwise the last check could pass without
    // any pose to undo.
    ASSERT_LT(head->rotation, head->data->rotation - 4) << "asleep, the head hangs";
    pen->play_animation("awake");  // awake_1 moves the ear and the tail only
  }
  ASSERT_EQ(pen->clip, "awake_1");
  // One frame must be enough. awake_1 does not move the head, so only a return to the skeleton's
  // setup rotation can lift it.
  pen->enterFrame(t += 16);
  EXPECT_NEAR(head->rotation, head->data->rotation, 0.01f);
  pen->on_destroy();
}
