// The hall's rules as tables: where the pet comes back to, which seat it
// takes, which door lets it in, where a bought food lands and how long it
// falls, the clock's hands, and what is made of damaged saved data.
#include <gtest/gtest.h>

#include "game/core/settings.hpp"
#include "game/hospital/reception_room.hpp"
#include "game/minigames/dream/minigame_nightmare.hpp"

namespace hr = hospital_reception;
using Json = nlohmann::json;

// A scene without its own row in the rule gets a common place: the unrelated home scene and the
// empty name both give camera 210, pet 115, turned.
TEST(HallRules, TheReturnPlaceFollowsThePreviousScene) {
  struct Case {
    const char* previous;
    float camera, pet;
    bool turned;
  } cases[] = {{"hospital_fever", 600, -400, false}, {"hospital_stomach", 100, 200, true},
               {"hospital_head", -180, 380, false},  {"hospital_tail", -500, 735, false},
               {"hospital_eye", -800, 995, false},   {"hospital_potions", -650, 850, false},
               {"home_zorarerar", 210, 115, true},   {"", 210, 115, true}};
  for (const auto& c : cases) {
    const auto at = hr::return_position(c.previous);
    EXPECT_EQ(at.camera_x, c.camera) << c.previous;
    EXPECT_EQ(at.pet_x, c.pet) << c.previous;
    EXPECT_EQ(at.turned, c.turned) << c.previous;
  }
}

// The offset is measured from the middle of the chairs, and the seats lie at -68, 0 and 68. The
// cut on the left falls between -31 and -30, short of the halfway point 34, so both sides of it
// are pinned.
TEST(HallRules, ThePetSitsOnTheSeatNearestWhereItIsLetGo) {
  struct Case {
    float dx, seat;
  } cases[] = {{-31, -68}, {-30, 0}, {20, 0}, {30, 0}, {40, 68}};
  for (const auto& c : cases) EXPECT_EQ(hr::seat_offset(c.dx), c.seat) << c.dx;
}

TEST(HallRules, APetEntersOnlyTheDoorOfItsOwnDisease) {
  // Entry needs a disease record and a door number that are both present and equal; a null on
  // either side refuses.
  const Json fever = {{"disease_id", 3}, {"name", "fever"}};
  EXPECT_TRUE(hr::enters_without_potion(fever, 3));
  EXPECT_FALSE(hr::enters_without_potion(fever, 2)) << "another door offers its potion";
  EXPECT_FALSE(hr::enters_without_potion(nullptr, 3)) << "a healthy pet gets the offer";
  EXPECT_FALSE(hr::enters_without_potion(fever, std::nullopt)) << "a door without its treatment record";
}

TEST(HallRules, TheClockShowsTheHourAndMinute) {
  struct Case {
    int h, m;
    float hour, minute;
  } cases[] = {{15, 30, 105, 180}, {0, 0, 0, 0}, {12, 0, 0, 0}, {23, 59, 359.5f, 354}};
  for (const auto& c : cases) {
    const auto [h, m] = hr::hand_angles(c.h, c.m);
    EXPECT_FLOAT_EQ(h, c.hour) << c.h << ":" << c.m;
    EXPECT_FLOAT_EQ(m, c.minute) << c.h << ":" << c.m;
  }
}

// Short ways share a floor of 250, so even a prop let go at its own place takes that long.
TEST(HallRules, ACarriedPropFliesHomeInTimeWithItsDistance) {
  EXPECT_EQ(hr::park_time(0), 250);
  EXPECT_EQ(hr::park_time(200), 250);
  EXPECT_EQ(hr::park_time(600), 450);
}

TEST(HallRules, ABoughtFoodTurnsLandsAndFallsByItsRuleAndRow) {
  // Angles by the rotate rule and the slot's column.
  EXPECT_EQ(hr::landing_angle(true, -37), 90);
  EXPECT_EQ(hr::landing_angle(true, -10), -90);
  EXPECT_EQ(hr::landing_angle(true, 17), -90);
  EXPECT_EQ(hr::landing_angle("left", 17), -90);
  EXPECT_EQ(hr::landing_angle("right", -37), 90);
  EXPECT_EQ(hr::landing_angle(false, -37), 0);
  // A 40 x 60 food: shown 24 x 36.
  struct Range {
    int angle;
    float lo, hi;
  } ranges[] = {{0, -38, 16}, {-90, -14, 28}, {90, -50, -8}};
  for (const auto& r : ranges) {
    const auto [lo, hi] = hr::landing_range(40, 60, r.angle);
    EXPECT_FLOAT_EQ(lo, r.lo) << r.angle;
    EXPECT_FLOAT_EQ(hi, r.hi) << r.angle;
  }
  // Each unit of height adds 3: from -88 to -126 is 38 units, and 304 + 114 = 418.
  EXPECT_EQ(hr::fall_time(-126), 418);
  EXPECT_EQ(hr::fall_time(-88), 304);
  EXPECT_EQ(hr::fall_time(-50), 190);
  // The assert ends the test on null, before the next line reads through the pointer.
  ASSERT_NE(hr::vending_food(92), nullptr);
  EXPECT_TRUE(hr::vending_food(92)->dont_rotate_on_pickup);
  EXPECT_EQ(hr::vending_food(81), nullptr);
  EXPECT_EQ(hr::vending_foods().size(), 16u);
}

TEST(HallRules, DamagedVendingDataIsNamedAndTheRestKept) {
  settings::set("debug", true);
  EXPECT_EQ(hr::valid_vending_items(nullptr), Json::array());
  EXPECT_EQ(hr::valid_vending_items("abc"), Json::array()) << "not a list";
  const Json good = {{"id", 82}, {"x", -20}, {"y", -20}, {"r", 90}};
  // One bad entry drops only itself: text for x, an id with no vending food, a turn of 45, or a
  // bare number leave the good entry unchanged.
  const Json stored = Json::array({good,
                                   {{"id", 82}, {"x", "far"}, {"y", -20}, {"r", 0}},
                                   {{"id", 81}, {"x", 0}, {"y", -20}, {"r", 0}},
                                   {{"id", 98}, {"x", 0}, {"y", -20}, {"r", 0}},
                                   {{"id", 90}, {"x", 0}, {"y", -20}, {"r", 45}},
                                   7});
  EXPECT_EQ(hr::valid_vending_items(stored), Json::array({good}));
  struct Count {
    Json stored;
    int read;
  } counts[] = {{nullptr, 0}, {true, 1}, {0, 0}, {3, 3}, {7, 0}, {"abc", 0}, {-1, 0}, {9, 0}, {1.5, 0}};
  for (const auto& c : counts) EXPECT_EQ(hr::stored_count(c.stored, "vending_machine_coins"), c.read) << c.stored;
}

TEST(NightmareRules, TheWaterComesFasterAndRoomsScoreMore) {
  struct Case {
    int room;
    double deadline;
  } cases[] = {{2, 1734.58}, {10, 1427.92}, {20, 1044.58}, {30, 661.25}};
  for (const auto& c : cases) EXPECT_NEAR(minigame_nightmare::water_deadline(c.room), c.deadline, 0.01) << c.room;
  EXPECT_EQ(minigame_nightmare::room_points(1), 54);
  EXPECT_EQ(minigame_nightmare::room_points(30), 112);
  // The sum also guards the rooms between the two ends: steps of 2 from 54 to 112 give 30 * (54 +
  // 112) / 2 = 2490.
  int total = 0;
  for (int k = 1; k <= 30; ++k) total += minigame_nightmare::room_points(k);
  EXPECT_EQ(total, 2490);
}

TEST(NightmareRules, ASwipeGoesVerticalFirst) {
  struct Case {
    float dx, dy;
    const char* dir;
  } cases[] = {{40, 20, "bottom"}, {40, -16, "top"}, {-16, 10, "left"}, {16, 0, "right"}, {15, 15, ""}, {3, -4, ""}};
  for (const auto& c : cases) EXPECT_EQ(minigame_nightmare::swipe_direction(c.dx, c.dy), c.dir) << c.dx << "," << c.dy;
}
