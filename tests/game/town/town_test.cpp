// The town's circle: table angles, windows across the wrap, parallax, the
// sea's no-walk section, map positions and the world's motion per frame.
#include <gtest/gtest.h>

#include "game/state/lib_stats.hpp"
#include "game/town/town_data.hpp"
#include "game/town/town_world.hpp"
#include "platform/display/stage.hpp"

namespace hz = home_zorarerar;
using Json = nlohmann::json;

namespace {
// Returns the angle of the first row with that name. A missing name marks the test as failed but
// lets it go on, and -1 is no angle on the map, so the comparison fails too.
float angle_of(const Json& map, const std::string& name) {
  for (const auto& r : map)
    if (r["name"] == name) return r["angle"].get<float>();
  ADD_FAILURE() << name << " is not on the map";
  return -1;
}
}  // namespace

TEST(TownData, WorldSizeRoundsUpOnlyBeyondOneTurn) {
  struct Case {
    // A sum below one turn still gives a full 360. Above it the size goes up to the next ten, so
    // 361 gives 370.
    float sum, size;
  } cases[] = {{200, 360}, {359.5f, 360}, {360, 360}, {361, 370}};
  for (const auto& c : cases) EXPECT_EQ(hz::world_size_for(c.sum), c.size) << c.sum;
}

TEST(TownData, WrapAngleIsTheFlooredRemainder) {
  struct Case {
    // The result is never negative: -725 plus three turns is 355, where a plain remainder would
    // give -5. A full turn gives 0, not 360.
    float in, out;
  } cases[] = {{-30, 330}, {725, 5}, {360, 0}, {-725, 355}, {0, 0}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(hz::wrap_angle(c.in, 360), c.out) << c.in;
}

TEST(TownData, WindowsAreStrictAndSeeAcrossTheWrap) {
  bool across = false;
  EXPECT_FALSE(hz::window_angle(0, 38, 360).has_value()) << "exactly 38 is out of view";
  EXPECT_FALSE(hz::window_angle(0, -38, 360).has_value());
  ASSERT_TRUE(hz::window_angle(0, 37.9f, 360).has_value());
  // Rotation and place angle are added and brought back by one turn: 175 + 190 = 365, less 370 is
  // -5. Without the wrap this place would count as far out of view.
  auto a = hz::window_angle(175, 190, 370, &across);
  ASSERT_TRUE(a.has_value());
  EXPECT_FLOAT_EQ(*a, -5);
  EXPECT_TRUE(across);
}

TEST(TownData, ParallaxMovesAPlaceAtItsFactor) {
  // A non-negative map angle is drawn at a * f in the window it is really seen in
  // (a place beyond three quarters of the turn is seen across the wrap).
  struct Case {
    // The expected value is simply a * f, for example 10 * 0.9 = 9 or 12 * 1.1 = 13.2. The place's
    // angle, the rotation and the wrap flag differ between the cases and must not disturb it.
    float a, f, angle, zero;
    bool across;
  } cases[] = {{10, 0.9f, 20, 0, false}, {-20, 0.9f, 200, -180, false}, {12, 1.1f, 300, 50, true},
               {-5, 0.9f, 190, 175, true}};
  for (const auto& c : cases)
    EXPECT_NEAR(hz::parallax(c.a, c.f, c.across, c.angle, 370, c.zero), c.a * c.f, 1e-4) << c.angle;
}

TEST(TownData, TheGivenRowsLandAtTheirAngles) {
  hz::Layout l = hz::compute_layout(hz::town_places());
  EXPECT_TRUE(l.errors.empty());
  // Angles are running sums of the offsets in the place table, so changing one early row shifts
  // the later ones and shows up here.
  const std::pair<const char*, float> rows[] = {
      {"city_1", 180}, {"city_6", 295},       {"pomsi_home", 0}, {"pomsi_mobile", 8},    {"friend_sign", 8},
      {"spa", 22},     {"spa_flowers", 23},   {"hairdresser", 37}, {"hairdresser_sign", 45}, {"city_hairdresser", 37},
      {"sea_1_1", 55}, {"sea_shore_left", 58}, {"hospital", 59},  {"sea_2_1", 59},        {"sea_2", 67},
      {"sea_rocks1", 77}, {"sea_3", 71},      {"sea_12", 103}};
  for (const auto& [n, a] : rows) EXPECT_FLOAT_EQ(angle_of(l.world_map, n), a) << n;
  ASSERT_EQ(l.no_walk.size(), 1u);
  EXPECT_FLOAT_EQ(l.no_walk[0].start, 60);
  // Every sea piece a speech bubble may name lies on the water.
  for (int i = 3; i <= 15; ++i) {
    const float a = angle_of(l.world_map, "sea_" + std::to_string(i));
    // Both ends count as water, in line with can_walk(), which refuses them as well.
    EXPECT_TRUE(a >= l.no_walk[0].start && a <= l.no_walk[0].finish) << "sea_" << i;
  }
  // Strictly rising angles: the zones must be in order and no two may start at the same spot.
  for (std::size_t i = 1; i < l.ambient.size(); ++i) EXPECT_LT(l.ambient[i - 1].angle, l.ambient[i].angle);
  for (std::size_t i = 1; i < l.darkness.size(); ++i) EXPECT_LT(l.darkness[i - 1].angle, l.darkness[i].angle);
  // Follows from the rounding: either one plain turn, or a sum beyond it taken up to at least 370.
  EXPECT_TRUE(l.world_size == 360 || l.world_size > 369);
}

// The pet held in the air spins the world beyond the walking limits of the
// screen it is shown on: on a screen wider than the content area they lie
// 70 points inside the screen's edges, not the content's.
TEST(TownData, SpinEdgesFollowTheScreensWalkingLimits) {
  auto& stage = platform::display::stage();
  stage.set_content_size(320, 480);
  struct Case {
    int pw, ph;
    float left, right;
  };
  // Both screens show the 480 points of height at a scale of 2. The first is exactly 320 wide,
  // giving 70 and 320 - 70. The second is 360 wide, 20 more on each side, so the edges are -20 +
  // 70 = 50 and 340 - 70 = 270.
  for (const Case& c : {Case{640, 960, 70, 250}, Case{720, 960, 50, 270}}) {
    SCOPED_TRACE(c.pw);
    stage.resize(c.pw, c.ph);
    EXPECT_FLOAT_EQ(hz::spin_left_x(), c.left);
    EXPECT_FLOAT_EQ(hz::spin_right_x(), c.right);
  }
  // The stage is shared by the whole process, so its size must not stay changed for later tests.
  stage.reset();
}

TEST(TownData, BadPlaceRecordsAreLeftOutWithALine) {
  // The nameless row and the 42 are left out, each with an error. Row b stays: with its offset
  // counted as 0 it lands on the same 10 degrees as a.
  Json t = Json::array({{{"name", "a"}, {"id", "sea"}, {"angle_offset", 10}}, {{"id", "sea"}}, 42,
                        {{"name", "b"}, {"id", "sea"}, {"angle_offset", "x"}}});
  hz::Layout l = hz::compute_layout(t);
  EXPECT_EQ(l.world_map.size(), 2u);
  EXPECT_EQ(l.errors.size(), 2u);
  EXPECT_FLOAT_EQ(angle_of(l.world_map, "b"), 10) << "an offset of the wrong type counts as 0";
}

class TownWorld : public ::testing::Test {
 protected:
  // A rotation kept by an earlier test would make the world open somewhere else, so it is cleared
  // before each one.
  void SetUp() override { lib_stats::store().viroridi_position = nullptr; }
};

TEST_F(TownWorld, OpensAtTheHouseAndBuildsOnlyWhatIsInView) {
  auto w = hz::World::create();
  EXPECT_FLOAT_EQ(w->world_zero, 0);
  ASSERT_TRUE(w->items.count("pomsi_home"));
  EXPECT_TRUE(w->items["pomsi_home"]->isVisible);
  EXPECT_NEAR(w->items["pomsi_home"]->x, hz::core_x(), 1e-3);
  // sea_12 stands at 103 degrees, far outside the window round the house at 0.
  EXPECT_FALSE(w->items.count("sea_12")) << "beyond 38 degrees nothing is built";
  EXPECT_TRUE(w->items["pomsi_home"]->find("roof") != nullptr);
  w->on_destroy();
}

TEST_F(TownWorld, KeptRotationOpensThereAndIsCleared) {
  lib_stats::store().viroridi_position = -100;
  auto w = hz::World::create();
  // With the world turned by -100, sea_12 at 103 is only 3 degrees from the top and gets built.
  // The kept value is used once and then cleared.
  EXPECT_FLOAT_EQ(w->world_zero, -100);
  EXPECT_TRUE(lib_stats::store().viroridi_position.is_null());
  EXPECT_TRUE(w->items.count("sea_12"));
  w->on_destroy();
}

TEST_F(TownWorld, MapPositionsByNameRandomAndTable) {
  auto w = hz::World::create();
  // A map position is the rotation that brings the place to the top, so it is the negative of its
  // angle: spa at 22 gives -22.
  EXPECT_EQ(w->get_map_position("spa"), -22.f);
  EXPECT_FALSE(w->get_map_position("nowhere").has_value());
  EXPECT_FALSE(w->get_map_position("").has_value());
  EXPECT_TRUE(w->set_map_position("hospital"));
  EXPECT_FLOAT_EQ(w->world_zero, -59);
  // The house is now 59 degrees away, beyond the 38 of the window. It is hidden but stays in
  // items, so it can be shown again.
  EXPECT_FALSE(w->items["pomsi_home"]->isVisible) << "the jump hides what left the window";
  EXPECT_TRUE(w->set_map_position(Json{{"object", "spa"}, {"offset", 5}}));
  // The offset is added to the rotation, not to the place's angle: -22 + 5 = -17.
  EXPECT_FLOAT_EQ(w->world_zero, -17);
  EXPECT_FALSE(w->set_map_position("nowhere"));
  EXPECT_FLOAT_EQ(w->world_zero, -17) << "an unknown name changes nothing";
  // A table has to name an object; an offset alone is refused.
  EXPECT_FALSE(w->set_map_position(Json{{"offset", 5}}));
  EXPECT_TRUE(w->set_map_position("random"));
  w->on_destroy();
}

TEST_F(TownWorld, CanWalkIsFalseOnBothEndsOfTheSea) {
  auto w = hz::World::create();
  ASSERT_EQ(w->no_walk_sections.size(), 1u);
  const auto s = w->no_walk_sections[0];
  EXPECT_TRUE(w->can_walk(59.9f));
  EXPECT_FALSE(w->can_walk(s.start));
  EXPECT_FALSE(w->can_walk(s.finish));
  EXPECT_TRUE(w->can_walk(s.finish + 0.1f));
  // No angle at all counts as free to walk.
  EXPECT_TRUE(w->can_walk(std::nullopt));
  w->on_destroy();
}

TEST_F(TownWorld, SpinTurnsAt28DegreesASecondAndSuspendsSaves) {
  auto w = hz::World::create();
  // Sets the frame clock to the same 0 that t starts from, so the first frame counts as a sixtieth
  // of a second like the rest.
  hz::reset_frame_factor(0);
  ASSERT_TRUE(w->spin(1));
  double t = 0;
  // Sixty frames make one second, so the rotation equals the speed in degrees per second.
  for (int i = 0; i < 60; ++i) w->enterFrame(t += 1000.0 / 60);
  EXPECT_NEAR(w->world_zero, 28, 1e-3);
  EXPECT_TRUE(lib_stats::store().save_disabled);
  w->spin(std::nullopt);
  w->enterFrame(t += 1000.0 / 60);
  EXPECT_FALSE(lib_stats::store().save_disabled) << "the first still frame clears it";
  w->enable_world(false);
  // A disabled world refuses to start spinning and reports it.
  EXPECT_FALSE(w->spin(1));
  w->on_destroy();
}

TEST_F(TownWorld, ATapWalksUntilTheTouchedSpotReachesThePet) {
  auto w = hz::World::create();
  hz::reset_frame_factor(0);
  platform::display::TouchEvent e;
  // A point 20 degrees right of the top of the circle.
  const float a = 20 * 3.14159265f / 180;
  // Built from the world's own centre and radius, so the angle read back from the touch should be
  // 20 again.
  e.x = hz::core_x() + hz::world_radius * std::sin(a);
  e.y = hz::core_y() - hz::world_radius * std::cos(a);
  e.phase = "began";
  e.time = 0;
  w->touch(e);
  e.phase = "ended";
  // Let go after 100 ms, which counts as a tap. The world must turn by -20 to bring a spot at 20
  // to the top.
  e.time = 100;
  w->touch(e);
  ASSERT_TRUE(w->target_rotation.has_value());
  EXPECT_NEAR(*w->target_rotation, -20, 1e-3);
  double t = 0;
  // The limit of six seconds keeps the test from hanging if the walk never stops.
  for (int i = 0; i < 60 * 6 && w->speed != 0; ++i) w->enterFrame(t += 1000.0 / 60);
  EXPECT_EQ(w->speed, 0);
  EXPECT_NEAR(w->world_zero, -19, 0.1) << "stops with less than a degree to go";
  // A hold walks only while held.
  e.phase = "began";
  e.time = 10000;
  w->touch(e);
  e.phase = "ended";
  // Held for 300 ms, so letting go stops the walk at once and no longer leads to a target.
  e.time = 10300;
  w->touch(e);
  EXPECT_EQ(w->speed, 0);
  w->on_destroy();
}

TEST_F(TownWorld, WeatherSpotsAtUnknownPlacesAreSkippedButCounted) {
  auto w = hz::World::create();
  const std::size_t before = w->world_map.size();
  // The middle row names a place that does not exist. It gets no row on the map but uses up its
  // number, so the names go from puddle_1 to puddle_3.
  w->add_weather_spots("rain", Json::array({{{"at", "spa"}, {"angle", 2}, {"id", 3}}, {{"at", "nowhere"}},
                                            {{"at", "grill"}, {"offset", 4}}}));
  ASSERT_EQ(w->world_map.size(), before + 2);
  EXPECT_EQ(w->world_map[before]["name"], "puddle_1");
  // spa at 22 plus the row's own 2 degrees.
  EXPECT_FLOAT_EQ(w->world_map[before]["angle"].get<float>(), 24);
  EXPECT_EQ(w->world_map[before + 1]["name"], "puddle_3");
  // The row's offset is added to the base for weather spots: 4 - 70 = -66.
  EXPECT_FLOAT_EQ(w->world_map[before + 1]["offset"].get<float>(), -66);
  w->on_destroy();
}

TEST_F(TownWorld, DarknessFollowsTheZoneAtTheTopWithARampAtItsStart) {
  // The offsets add up, putting a at 0, b at 100, c at 200 and d at 300. Zones a and c are dark, b
  // is light, and d sets no darkness of its own.
  Json t = Json::array({{{"name", "a"}, {"id", "x"}, {"darkness", {{"value", 1}}}},
                        {{"name", "b"}, {"id", "x"}, {"angle_offset", 100}, {"darkness", {{"value", 0}}}},
                        {{"name", "c"}, {"id", "x"}, {"angle_offset", 100}, {"darkness", {{"value", 1}}}},
                        {{"name", "d"}, {"id", "x"}, {"angle_offset", 100}}});
  auto w = hz::World::create(t);
  struct Case {
    // The ramp takes 20 degrees from the start of a zone. Entering b, 105 is a quarter of the way
    // from 1 to 0, giving 0.75, and 120 is the end. Entering c, 210 is half way up, giving 0.5. At
    // 100 and 200 the old value still holds.
    float top, opacity;
  } cases[] = {{50, 1}, {100, 1}, {105, 0.75f}, {120, 0}, {150, 0}, {200, 0}, {210, 0.5f}, {250, 1}};
  for (const auto& c : cases) {
    w->world_zero = -c.top;
    w->check_darkness();
    EXPECT_NEAR(w->darkness_value, c.opacity, 1e-4) << c.top;
  }
  // The last case left the rotation unchanged, so this call finds nothing to do.
  EXPECT_FALSE(w->check_darkness()) << "nothing is recomputed at the same spot";
  w->on_destroy();
}

TEST_F(TownWorld, AFlungCloudFactorDecaysToItsSign) {
  auto w = hz::World::create();
  w->pending_cloud_factor = -250;
  // The first move takes up the pending factor in full; the decay begins with the next one.
  w->move_clouds(1);
  EXPECT_FLOAT_EQ(w->clouds_speed_factor, -250);
  int frames = 0;
  // An exact comparison on purpose: the factor has to land on -1, not just come close. The frame
  // limit ends the loop if it never does.
  while (w->clouds_speed_factor != -1 && frames < 1000) {
    w->move_clouds(1);
    ++frames;
  }
  EXPECT_FLOAT_EQ(w->clouds_speed_factor, -1);
  // The fling must fade slowly, so reaching -1 within a few frames is wrong too.
  EXPECT_GT(frames, 100);
  w->on_destroy();
}

TEST_F(TownWorld, HillsTurnOnlyWhileTheWorldMovesAndFasterWhenSpun) {
  auto w = hz::World::create();
  ASSERT_EQ(w->hills.size(), 6u);
  auto& h = w->hills[0];
  const float r0 = h->rotation;
  w->move_hills(1);
  EXPECT_FLOAT_EQ(h->rotation, r0) << "still world, still hills";
  // The flags are set by hand to test the hills alone, without a touch or a frame. While walking
  // is on the hills take the walking step, even with spinning also set.
  w->is_spinning = true;
  w->is_walking = true;
  w->direction = 1;
  w->move_hills(1);
  // Written as old minus new because direction 1 lowers the rotation.
  const float walk_step = r0 - h->rotation;
  EXPECT_NEAR(walk_step, 2.9f * hz::speed_scale() * 0.044f, 1e-4);
  // Only the walking flag is dropped, so the same move now counts as a spin and the step grows by
  // spin_factor.
  w->is_walking = false;
  const float r1 = h->rotation;
  w->move_hills(1);
  EXPECT_NEAR(r1 - h->rotation, walk_step * hz::spin_factor, 1e-4);
  w->on_destroy();
}
