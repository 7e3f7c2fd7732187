// Hill racing: the segment generator over many seeded segments, the motor
// rules, the monitor, fuel, flips, the car's variants, the continue
// placement, and the scene driven: gas and brake together, coins and fuel
// cans, a flip, each way a run ends, the continue and leaving.
#include <algorithm>
#include <random>

#include "game/core/startup_globals.hpp"
#include "game/kit/kit.hpp"
#include "game/minigames/physics/minigame_hill_racing.hpp"
#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"
#include "platform/physics/physics.hpp"
#include "tests/game/minigames/minigame_fixture.hpp"

namespace hr = minigame_hill_racing;

namespace {
// The integer and the fraction function share one engine, so their draws interleave in a single
// sequence for the seed. They hold the engine themselves and stay usable after the Seeded object
// is gone.
struct Seeded {
  std::shared_ptr<std::mt19937> rng;
  explicit Seeded(unsigned seed) : rng(std::make_shared<std::mt19937>(seed)) {}
  hr::Rand rand() const {
    auto r = rng;
    return [r](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(*r); };
  }
  hr::Fraction fraction() const {
    auto r = rng;
    // Draws from 0 up to but not including 1, which is why the stretch of a normal segment is
    // checked to be below 1.2 and not equal to it.
    return [r] { return std::uniform_real_distribution<double>(0, 1)(*r); };
  }
};
}  // namespace

TEST(HillRacingTrack, SegmentsOverManySeedsKeepTheirRules) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    Seeded rng(seed);
    // One set of counters runs through the 120 segments of a seed, because plan_segment decides on
    // cans, bridges and jumps by what came before.
    hr::Counters k;
    bool gas_due = false;
    for (int index = 1; index <= 120; ++index) {
      SCOPED_TRACE("seed " + std::to_string(seed) + " segment " + std::to_string(index));
      // Read before the call: plan_segment sets it back to 0 when it places a can, and the old
      // value tells whether one was due.
      const int before_gas = k.since_gas;
      const auto row = hr::difficulty_for(index);
      // The first three segments have fixed heights 0, 1 and 2. From the fourth on an empty value
      // leaves the height to the draw.
      std::optional<int> opening = index <= 3 ? std::optional<int>(index - 1) : std::nullopt;
      const auto pl = hr::plan_segment(index, opening, k, rng.rand(), rng.fraction());
      if (index == 1) { EXPECT_EQ(pl.h, 0); }
      if (opening) { EXPECT_EQ(pl.h, *opening); }
      if (index < 20) {
        EXPECT_EQ(pl.hill_type, "normal");
        EXPECT_TRUE(pl.rock_angles.empty());
      }
      if (index <= 3) { EXPECT_EQ(pl.coin_count, 0); }
      if (index == 4) { EXPECT_GT(pl.coin_count, 0); }
      if (index < 5) { EXPECT_EQ(pl.gas_step, 0); }
      if (index == 5) { EXPECT_GT(pl.gas_step, 0); }
      // A can that is due waits for a normal segment, which then has no coins.
      if (before_gas + 1 > row.gass_delay) gas_due = true;
      // The due mark outlasts bridges and jumps. The first normal segment after them must take the
      // can on steps 3 to 17, give up its coins and start the count again.
      if (gas_due && pl.hill_type == "normal") {
        EXPECT_GE(pl.gas_step, 3);
        EXPECT_LE(pl.gas_step, 17);
        EXPECT_TRUE(pl.coin_angles.empty());
        EXPECT_EQ(k.since_gas, 0);
        gas_due = false;
      } else if (pl.hill_type != "normal") {
        // A gas step of 0 means no can. Bridges and jumps carry no coins or rocks either.
        EXPECT_EQ(pl.gas_step, 0);
        EXPECT_TRUE(pl.coin_angles.empty());
        EXPECT_TRUE(pl.rock_angles.empty());
      }
      // There may be fewer coins than drawn, because the row stops at the end of the segment.
      EXPECT_LE(static_cast<int>(pl.coin_angles.size()), pl.coin_count);
      for (int a : pl.coin_angles) {
        // Coins sit on every second step of 20 degrees, beyond the step the row was drawn to start
        // at.
        EXPECT_EQ(a % 40, 0);
        EXPECT_GT(a, 20 * pl.coin_start);
      }
      if (pl.rock_angles.size() == 2) { EXPECT_NE(pl.rock_angles[0], pl.rock_angles[1]); }
      if (pl.hill_type == "normal") {
        EXPECT_GE(pl.stretch, 0.5);
        EXPECT_LT(pl.stretch, 1.2);
        EXPECT_LT(pl.h, row.hill_height);
      }
      if (pl.hill_type == "jump") {
        EXPECT_TRUE(pl.h >= 10 && pl.h <= 40);
        // The higher the jump, the smaller its stretch: 1.5 to 2.5 below height 20, 0.75 to 1.75
        // below 30, and 0.5 to 1 from there to 40.
        EXPECT_TRUE(pl.h < 20 ? pl.stretch >= 1.5 && pl.stretch <= 2.5
                              : pl.h < 30 ? pl.stretch >= 0.75 && pl.stretch <= 1.75 : pl.stretch >= 0.5 && pl.stretch <= 1);
      }
    }
  }
}

TEST(HillRacingTrack, CoinStepsGapsRocksAndPolygons) {
  // Draws in order: r, the coin start and count, the stretch, the rocks.
  auto scripted = [](std::vector<int> values) {
    auto v = std::make_shared<std::vector<int>>(std::move(values));
    auto at = std::make_shared<std::size_t>(0);
    // Hands out the listed numbers in order and the lower bound once they run out. The bounds are
    // not applied to listed numbers, so a script has to keep within them itself. The position is
    // shared, so a copied function goes on where the last draw stopped.
    return hr::Rand([v, at](int lo, int) { return *at < v->size() ? (*v)[(*at)++] : lo; });
  };
  auto half = [] { return 0.5; };
  struct Case {
    int start, count;
    std::vector<int> angles;
  };
  // The first coin is at the first multiple of 40 above 20 times the start. Start 12 gives 240, so
  // coins stand at 280, 320 and 360 and the other five of the 8 have no room. Start 7 gives 140,
  // so the row begins at 160.
  const Case cases[] = {{12, 8, {280, 320, 360}}, {1, 3, {40, 80, 120}}, {1, 8, {40, 80, 120, 160, 200, 240, 280, 320}},
                        {7, 3, {160, 200, 240}}};
  for (const auto& c : cases) {
    // New counters for each case keep one plan from bringing a fuel can, and so no coins, into the
    // next.
    hr::Counters k;
    // Index 4 of row 1: r, coins (start, count), the height draw, rocks never (> 50 is impossible).
    auto pl = hr::plan_segment(4, std::nullopt, k, scripted({1, c.start, c.count, 1, 1, 1}), half);
    EXPECT_EQ(pl.coin_angles, c.angles) << c.start;
  }
  // Row 60 (rock chances 8 in 10 and 3 in 10): the second rock on the first one's step is refused.
  hr::Counters k;
  // Keeps a fuel can far from due through both plans.
  k.since_gas = -100;
  // The last four numbers are two pairs, each ending in a rock's step. Step 9 is 9 * 20 = 180
  // degrees; the second 9 falls on the same place and is dropped. In the next script the second
  // pair ends in 4 and gives 80.
  auto pl = hr::plan_segment(60, std::nullopt, k, scripted({1, 5, 3, 10, 10, 9, 10, 9}), half);
  ASSERT_EQ(pl.hill_type, "normal");
  EXPECT_EQ(pl.rock_angles, std::vector<int>({180}));
  pl = hr::plan_segment(60, std::nullopt, k, scripted({1, 5, 3, 10, 10, 9, 10, 4}), half);
  EXPECT_EQ(pl.rock_angles, std::vector<int>({180, 80}));
  // r = 10 in row 40: a bridge once more than 4 normal segments came, else a jump when its counters allow.
  hr::Counters ready{5, 6, 0};
  EXPECT_EQ(hr::plan_segment(40, std::nullopt, ready, scripted({10, 1}), half).hill_type, "bridge");
  hr::Counters after_bridge{3, 6, 0};
  // The same r of 10 with 3 in the first counter, not 5, is too early for a bridge, so the jump
  // gets its turn.
  EXPECT_EQ(hr::plan_segment(40, std::nullopt, after_bridge, scripted({10, 10}), half).hill_type, "jump");
  // Gaps and rows.
  EXPECT_FALSE(hr::step_has_ground("bridge", 5));
  EXPECT_TRUE(hr::step_has_ground("bridge", 14));
  EXPECT_FALSE(hr::step_has_ground("jump", 8));
  EXPECT_TRUE(hr::step_has_ground("jump", 16));
  const std::pair<int, int> rows[] = {{1, 1}, {19, 1}, {20, 20}, {39, 20}, {40, 40}, {79, 60}, {80, 80}, {500, 80}};
  // An index takes the row with the highest key not above it: 39 still has row 20, 79 has row 60,
  // and everything from 80 on stays on row 80.
  for (auto [index, key] : rows) EXPECT_EQ(hr::difficulty_for(index).key, key) << index;
  const auto p0 = hr::surface_point(100, 240, 30, 0.5, 0), p180 = hr::surface_point(100, 240, 30, 0.5, 180);
  EXPECT_FLOAT_EQ(p0.y, 240);
  // At 180 degrees the surface is at its crest, twice the height above the base: 240 - 2 * 30 =
  // 180. A stretch of 0.5 makes the 180 degrees 360 points long, hence x = 100 + 360.
  EXPECT_FLOAT_EQ(p180.y, 180);
  EXPECT_FLOAT_EQ(p180.x, 460);
  EXPECT_EQ(hr::step_polygon({0, 0}, {40, -10}).size(), 4u);
  EXPECT_TRUE(hr::step_polygon({5, 5}, {5, 5}).empty()) << "a step the physics refuses has no polygon";
}

TEST(HillRacingRules, MotorMonitorFuelFlipsVariantsAndPlacement) {
  const float f = 0.5f;
  struct M {
    double v;
    const char* pedal;
    bool ground;
    double v_after;
    float impulse;
    bool acc;
  };
  // Gas on the ground adds 15 a step. In the air the wheels lose 7.5 a step and a pedal also turns
  // the car, gas by -15 and brake by 15. The brake on the ground takes 32.5. A speed does not fall
  // below 0, so 10 without a pedal becomes 0.
  const M motors[] = {
      {400, "forward", false, 400 + 15 - 7.5, -15, true},  // gas in the air below 500: +30 f and -15 f
      {600, "forward", false, 592.5, -15, false},
      {2990, "forward", true, 3005, 0, true},              // one step past the top at most
      {3005, "forward", true, 3005, 0, false},
      {1000, "backward", true, 967.5, 0, false},
      {1000, "backward", false, 992.5, 15, false},
      {0, "backward", false, 0, 0, false},                 // the brake at rest turns nothing
      {10, "non", true, 0, 0, false},
      {1000, "non", false, 992.5, 0, false},
  };
  for (const auto& m : motors) {
    const auto r = hr::motor_step(m.v, m.pedal, m.ground, f);
    EXPECT_DOUBLE_EQ(r.v, m.v_after) << m.pedal << " " << m.v;
    EXPECT_EQ(r.angular_impulse, m.impulse) << m.pedal << " " << m.v;
    EXPECT_EQ(r.accelerating, m.acc) << m.pedal << " " << m.v;
  }
  // The needle moves evenly from -85 at rest to 85 at speed 3000, passing 0 at 1500, and stays at
  // 85 beyond that.
  EXPECT_FLOAT_EQ(hr::monitor_angle(0), -85);
  EXPECT_FLOAT_EQ(hr::monitor_angle(1500), 0);
  EXPECT_FLOAT_EQ(hr::monitor_angle(3000), 85);
  EXPECT_FLOAT_EQ(hr::monitor_angle(9000), 85);

  double fuel = 1;
  bool warned = false;
  int frames = 0;
  // At rest a step burns 0.0005, so 60 steps take 0.03. With gas a step burns 0.001, twice as
  // much.
  for (; frames < 60; ++frames) fuel = hr::fuel_step(fuel, false, f, false).value;
  EXPECT_NEAR(fuel, 0.97, 1e-9);  // 0.03 of the tank a second at rest
  EXPECT_NEAR(hr::fuel_step(1, true, f, false).value, 0.999, 1e-12);
  // Starts just above the warning level and goes on until the warning comes. At 0.0005 a step it
  // has to come as the tank passes 0.33, not later.
  for (fuel = 0.3305; !warned; ++frames) {
    const auto r = hr::fuel_step(fuel, false, f, false);
    warned = r.warn;
    fuel = r.value;
  }
  EXPECT_LT(fuel, 0.33);
  EXPECT_GT(fuel, 0.329);
  // The last argument says the warning was given already, so a tank well below the level stays
  // quiet.
  EXPECT_FALSE(hr::fuel_step(0.2, false, f, true).warn);
  // 0.0004 is less than one step burns. The tank is reported empty and its value is held at
  // 0.0001, not taken to zero or below.
  const auto dry = hr::fuel_step(0.0004, false, f, true);
  EXPECT_TRUE(dry.empty);
  EXPECT_DOUBLE_EQ(dry.value, 0.0001);

  // The turn is the landing rotation less the one at takeoff and must be more than 270 either way.
  // From 30 to -700 is -730, which still counts as a single flip.
  EXPECT_EQ(hr::flip_kind(0, -271), "back");
  EXPECT_EQ(hr::flip_kind(0, 271), "front");
  EXPECT_EQ(hr::flip_kind(0, -270), "");
  EXPECT_EQ(hr::flip_kind(30, -700), "back");  // two turns: one flip

  platform::log::clear();
  // A missing value gives variant 1 without a log line, since nothing was set wrongly.
  EXPECT_EQ(hr::car_variant(nullptr, 8, "body"), 1);
  EXPECT_FALSE(platform::log::contains("town car"));
  EXPECT_EQ(hr::car_variant(3, 8, "body"), 3);
  // The number of variants is itself a valid choice: 6 of 6 is kept.
  EXPECT_EQ(hr::car_variant(6, 6, "wheel"), 6);
  for (const auto& bad : {nlohmann::json("abc"), nlohmann::json(0), nlohmann::json(-2), nlohmann::json(99),
                          nlohmann::json(2.5)}) {
    // Cleared for each value, so that each has to bring its own line.
    platform::log::clear();
    EXPECT_EQ(hr::car_variant(bad, 8, "body"), 1) << bad.dump();
    EXPECT_TRUE(platform::log::contains("town car")) << bad.dump();
  }

  // A car that fell into a gap goes past the end of the segment it fell in;
  // one on a normal segment stays; one on a jump goes past it.
  const std::vector<hr::Span> spans = {{-100, 300, false}, {300, 700, false}, {700, 1000, true}};
  // The shift goes by the middle of the car. 400 and 500 give 450, inside the segment that ends at
  // 700, so the car moves 250 to the end and 50 beyond. On the jump the middle is 800, and 1000 -
  // 800 + 50 makes 250.
  EXPECT_FLOAT_EQ(hr::continue_shift(400, 500, true, spans), 700 - 450 + 50);
  EXPECT_FLOAT_EQ(hr::continue_shift(400, 500, false, spans), 0);
  EXPECT_FLOAT_EQ(hr::continue_shift(750, 850, false, spans), 1000 - 800 + 50);
}

class HillRacingScene : public MinigameTest {
 protected:
  lib_object::ObjectPtr game() { return mscene() ? mscene()->game.object : nullptr; }
  hr::Snapshot snap() { return hr::snapshot(game()); }
  std::int64_t finger = 700;
  // Returns the finger's number so that several presses can be held together and lifted in any
  // order. Only x matters for the pedal: 440 and 460 are gas, 20 is the brake, and 240 is neither.
  std::int64_t press(float x) {
    platform::input::touch("began", x, 160, ++finger, 0);
    return finger;
  }
  void lift(std::int64_t id, float x) { platform::input::touch("ended", x, 160, id, 0); }
};


TEST_F(HillRacingScene, GasAndBrakeHeldTogetherTheLastPressDrivesAndASecondGasPressKeepsOneLoop) {
  go("minigame_hill_racing");
  ASSERT_TRUE(game());
  EXPECT_TRUE(platform::input::multitouch());
  EXPECT_EQ(snap().segments, static_cast<int>(snap().plans.size()));
  EXPECT_NEAR(snap().monitor, -85, 1e-3);
  const auto gas = press(460);
  // Long enough for the speeding-up sound to give way to the steady gas loop, which is the one
  // counted below.
  h->advance(1300);
  EXPECT_EQ(snap().pedal, "forward");
  EXPECT_EQ(snap().gas_loops, 1);
  EXPECT_EQ(snap().idle_loops, 1);
  EXPECT_GT(snap().speed, 1000);
  EXPECT_GT(snap().monitor, -85);
  const auto again = press(440);  // another finger on the gas
  h->frames(1);
  EXPECT_EQ(snap().gas_loops, 0) << "the loop held stops before it starts again";
  EXPECT_EQ(snap().acc_loops, 1);
  h->advance(1300);
  EXPECT_EQ(snap().gas_loops, 1);
  // Two fingers are still on the gas; the brake wins because it was pressed last.
  const auto brake = press(20);
  h->frames(1);
  EXPECT_EQ(snap().pedal, "backward");
  lift(brake, 20);
  h->frames(1);
  // The gas fingers were not lifted, so the car drives forward again without a new press.
  EXPECT_EQ(snap().pedal, "forward");
  EXPECT_EQ(snap().gas_loops, 0) << "letting go of any pedal stops the gas loop";
  EXPECT_EQ(snap().acc_loops, 0);
  // Both fingers have to go before the pedal is free.
  lift(again, 440);
  lift(gas, 460);
  h->frames(1);
  EXPECT_EQ(snap().pedal, "non");
  // A press in the middle strip belongs to neither pedal.
  press(240);
  h->frames(1);
  EXPECT_EQ(snap().pedal, "non");
}

// The ground's shade goes by height, not by each step's own top: on a steep
// hill neighbouring steps show one colour at one height, and a step reaching
// above the shaded band is plain light up there.
TEST_F(HillRacingScene, NeighbouringGroundStepsShareTheirShadeAtEveryHeight) {
  go("minigame_hill_racing");
  ASSERT_TRUE(game());
  hr::SegmentPlan plan;
  plan.h = 39;
  plan.stretch = 0.6;
  // Adds the steep segment behind those the scene has made, so the latest hill number names it in
  // the lookup that follows.
  hr::build_segment(game(), plan);
  auto hill = std::dynamic_pointer_cast<lib_object::DisplayObject>(game()->items->at("hill_" + std::to_string(snap().hills_count)));
  ASSERT_TRUE(hill);
  const float bottom = kit::screen().bottom;
  // A ground part's top and bottom in the segment's coordinates.
  struct Span {
    float yMin, yMax;
    float height() const { return yMax - yMin; }
  };
  auto span = [](const platform::display::Polygon& p) {
    // Starts from the first vertex and widens over the rest. Vertices are relative to the polygon,
    // so its own y is added at the end. As y grows downwards, yMin is the top.
    Span b{p.vertices[0].y, p.vertices[0].y};
    for (const auto& v : p.vertices) b = {std::min(b.yMin, v.y), std::max(b.yMax, v.y)};
    return Span{p.y + b.yMin, p.y + b.yMax};
  };
  // The fill's colour (its green) at height y of a ground part: a gradient runs over its bounds.
  auto colour_at = [&span](const platform::display::Polygon& p, float y) {
    const Span b = span(p);
    // Runs from 0 at the top of the part to 1 at its bottom. A plain fill, or a part without
    // height, stays at 0 and so shows the first colour.
    const float t = p.fill.type == platform::display::Paint::Type::Gradient && b.height() > 0
                        ? std::clamp((y - b.yMin) / b.height(), 0.f, 1.f) : 0.f;
    return p.fill.color.g + (p.fill.color2.g - p.fill.color.g) * t;
  };
  int split = 0;
  // The parts are named by their angle in steps of 20. The loop starts at 40 so that the part
  // before it, poly_20, exists.
  for (int a = 40; a <= 360; a += 20) {
    auto here = std::dynamic_pointer_cast<platform::display::Polygon>(hill->items->at("poly_" + std::to_string(a)));
    auto before = std::dynamic_pointer_cast<platform::display::Polygon>(hill->items->at("poly_" + std::to_string(a - 20)));
    ASSERT_TRUE(here && before) << a;
    for (float y : {bottom - 100, bottom - 60, bottom - 20}) {
      if (y < std::max(span(*here).yMin, span(*before).yMin)) continue;  // where both steps have ground
      EXPECT_NEAR(colour_at(*here, y), colour_at(*before, y), 1e-3) << "step " << a << " at " << y;
    }
    EXPECT_NEAR(colour_at(*here, bottom), hr::ground_shade(bottom, bottom).g, 1e-3);
    const Span b = span(*here);
    // A top below the start of the band means the whole step lies in the shade and has no plain
    // part to check.
    if (b.yMin > bottom - hr::kGroundShade + 0.5f) continue;
    // Counted so that the test cannot pass without a step that reaches above the band.
    ++split;
    EXPECT_NEAR(b.yMin, bottom - hr::kGroundShade, 0.5f) << "the shaded part starts at the band, step " << a;
    EXPECT_NEAR(here->fill.color.g, hr::ground_shade(0, bottom).g, 1e-3);
  }
  EXPECT_GT(split, 0) << "a hill this high reaches above the shaded band";
}

TEST_F(HillRacingScene, DrivingTakesCoinsAndAFuelCanAndTheTrackGrowsOneSegmentAFrame) {
  lib_gamenetworks::reset();
  // Turned on before the scene starts and off again at the end, so that later tests do not send
  // achievements.
  startup_globals().gamenetworks = true;
  go("minigame_hill_racing");
  press(460);
  int most_added = 0, last = snap().hills_count;
  double lowest = 1;
  // Drives for 25 seconds at most and stops at the first can. The gas stays pressed all along.
  for (int i = 0; i < 60 * 25 && snap().fuel_cans == 0; ++i) {
    h->frames(1);
    const auto s = snap();
    most_added = std::max(most_added, s.hills_count - last);
    last = s.hills_count;
    // The tank is full again after the can, so its low point has to be noted on the way. Below 0.9
    // before and above 0.95 after shows that the can filled it.
    lowest = std::min(lowest, s.fuel);
    ASSERT_FALSE(s.run_over) << "frame " << i;
  }
  EXPECT_GE(snap().fuel_cans, 1);
  EXPECT_GT(snap().fuel, 0.95) << "the can fills the tank";
  EXPECT_LT(lowest, 0.9);
  EXPECT_GT(snap().score, 0);
  EXPECT_EQ(snap().score % 5, 0);
  // Hills are added one at a time even when several frames need more track. The segments kept stay
  // at 6 or fewer however far the count has gone.
  EXPECT_EQ(most_added, 1);
  EXPECT_LE(snap().segments, 6);

  // The visit's fuel cans are sent once, when the scene goes; a visit without
  // one is sent too, with 0.
  const int cans = snap().fuel_cans;
  EXPECT_EQ(lib_gamenetworks::recorded_achievement("achievement_car_driver"), 0);
  // Counts the sends themselves. The second visit sends 0, which leaves the recorded number as it
  // was, so that number alone could not show the send.
  const auto sends = [] {
    const auto& c = lib_gamenetworks::calls();
    return std::count(c.begin(), c.end(), "achievement:achievement_car_driver");
  };
  EXPECT_EQ(sends(), 0);
  ASSERT_TRUE(platform::scene::goto_scene("minigame_choose_menu"));
  h->advance(1000);
  EXPECT_EQ(lib_gamenetworks::recorded_achievement("achievement_car_driver"), cans);
  EXPECT_EQ(sends(), 1);
  go("minigame_hill_racing");
  ASSERT_TRUE(platform::scene::goto_scene("minigame_choose_menu"));
  h->advance(1000);
  EXPECT_EQ(lib_gamenetworks::recorded_achievement("achievement_car_driver"), cans);
  EXPECT_EQ(sends(), 2);
  startup_globals().gamenetworks = false;
  lib_gamenetworks::reset();
}

TEST_F(HillRacingScene, AFlipScoresOnceALandingAndTwoSeventyScoresNothing) {
  go("minigame_hill_racing");
  auto& world = platform::physics::world();
  world.pause();  // the landings are reported by hand
  // One flight: a landing reported 300 away is found to be airborne at the next check, which
  // stores the takeoff rotation of 0. The car is then turned and a landing at 131 counts as
  // touching the ground. The wait has to come before the turn, or the takeoff would be stored with
  // the new rotation.
  auto flight = [&](float rotation) {
    hr::place_car(game(), 300, 100, 0, 0, 0);
    hr::land(game(), 300, "floor");  // far below: airborne when checked
    h->advance(100);
    EXPECT_FALSE(snap().on_ground);
    EXPECT_EQ(snap().takeoff_rotation, 0);
    hr::place_car(game(), 300, 100, rotation, 0, 0);
    h->frames(1);
    hr::land(game(), 131, "floor");
  };
  // One degree past 270 scores 50. Exactly 270 adds nothing, and 725 adds 50 once, which makes 100
  // points and 2 flips.
  flight(-271);
  EXPECT_EQ(snap().score, 50);
  EXPECT_TRUE(snap().on_ground);
  flight(-270);
  EXPECT_EQ(snap().score, 50);
  flight(-725);  // two turns
  EXPECT_EQ(snap().score, 100);
  EXPECT_EQ(snap().flips, 2);
  h->advance(200);
  EXPECT_TRUE(snap().on_ground) << "a check near the ground leaves it on the ground";
}

TEST_F(HillRacingScene, ARoofCrashAsksTheInterface2450MsLaterAndAContinueSetsTheCarUpright) {
  lib_stats::set_stats_data("diamonds", 1);
  go("minigame_hill_racing");
  h->advance(500);
  const auto before = snap();
  hr::roof_touch(game());
  EXPECT_TRUE(snap().run_over);
  EXPECT_EQ(snap().animation_state, "crash");
  EXPECT_EQ(snap().idle_loops, 0);
  // Stops 100 ms short of the 2450 to show that the round is still on; the next 150 ms carry it
  // past.
  h->advance(2350);
  EXPECT_EQ(ui()->current_state, "game");
  h->advance(150);
  ASSERT_EQ(ui()->current_state, "continue");
  ASSERT_TRUE(h->tap("cnt_price_button"));
  h->advance(100);
  const auto after = snap();
  EXPECT_FALSE(after.run_over);
  EXPECT_EQ(after.animation_state, "stand");
  EXPECT_NEAR(after.car_rotation, 0, 2);
  EXPECT_NEAR(after.car_x, before.car_x, 30) << "a crash on a normal segment only lifts the car";
  EXPECT_NEAR(after.fuel, 1, 0.01);
}

TEST_F(HillRacingScene, AFallIsContinuedPastTheSegmentAndAnEmptyTankAtRestEndsTheRun) {
  // Enough to pay for the first continue and still have diamonds when the second is offered.
  lib_stats::set_stats_data("diamonds", 5);
  go("minigame_hill_racing");
  h->advance(300);
  const auto s = snap();
  hr::place_car(game(), s.car_x, 400, 0, 0, 0);  // below the screen
  h->frames(2);
  EXPECT_TRUE(snap().run_over);
  // A fall brings the popup far sooner than a roof crash does.
  h->advance(400);
  ASSERT_EQ(ui()->current_state, "continue");
  ASSERT_TRUE(h->tap("cnt_price_button"));
  h->advance(50);
  const auto c = snap();
  EXPECT_FALSE(c.run_over);
  EXPECT_GT(c.car_x, s.car_x) << "put past the end of the segment it fell in";
  EXPECT_LE(c.car_y, 160.f + 1);
  EXPECT_NEAR(c.fuel, 1, 0.01);

  // Lets the car come down and stop, because an empty tank ends the run once the car is at rest.
  h->advance(2000);
  // Little more than the 0.0005 one frame burns at rest, so two frames use it up.
  hr::set_fuel(game(), 0.0006);
  h->frames(2);
  EXPECT_TRUE(snap().run_over);
  h->advance(400);
  EXPECT_EQ(ui()->current_state, "continue");
}

TEST_F(HillRacingScene, OddCarVariantsDriveAsVariantOneAndLeavingCleansTheWorld) {
  // Set before the scene starts, as the variants are read while the car is built. One value is of
  // the wrong type and the other is out of range.
  lib_stats::set_room_data("zorarerar", "pomsi_mobile_body", "abc");
  lib_stats::set_room_data("zorarerar", "pomsi_mobile_wheel_f", 99);
  platform::log::clear();
  go("minigame_hill_racing");
  ASSERT_TRUE(game());
  EXPECT_TRUE(platform::log::contains("town car's body is \"abc\""));
  EXPECT_TRUE(platform::log::contains("town car's front wheel is 99"));
  press(460);
  h->advance(1000);
  ASSERT_TRUE(platform::scene::goto_scene("minigame_choose_menu"));
  h->advance(600);
  // The world and the multitouch switch outlive the scene, so both must be back at their usual
  // state for whatever runs next.
  auto& world = platform::physics::world();
  EXPECT_EQ(world.gravity().x, 0.f);
  EXPECT_EQ(world.gravity().y, 9.8f);
  EXPECT_EQ(world.body_count(), 0u);
  EXPECT_EQ(world.joint_count(), 0u);
  EXPECT_FALSE(platform::input::multitouch());
}

TEST_F(HillRacingScene, ThePauseHoldsTheTrackTheCarAndTheParticles) {
  go("minigame_hill_racing");
  press(460);
  h->advance(1500);
  ASSERT_TRUE(h->tap("pause_button"));
  // Gives the pause time to take hold before the state to compare with is read.
  h->advance(50);
  const auto held = snap();
  EXPECT_TRUE(held.paused);
  EXPECT_TRUE(platform::particles::frozen());
  h->advance(1000);
  // Compared for exact equality: a paused run may not creep even slightly.
  EXPECT_EQ(snap().car_x, held.car_x);
  EXPECT_EQ(snap().hills_x, held.hills_x);
  EXPECT_EQ(snap().fuel, held.fuel);
  ASSERT_TRUE(h->tap("pause_resume"));
  h->advance(500);
  EXPECT_FALSE(snap().paused);
  EXPECT_FALSE(platform::particles::frozen());
  EXPECT_LT(snap().fuel, held.fuel);
}

// The exhaust puffs stay on the track where they came out: they are drawn
// in the track's layer, not carried along inside the car.
TEST_F(HillRacingScene, TheExhaustSmokeIsLeftOnTheTrack) {
  go("minigame_hill_racing");
  auto g = game();
  ASSERT_TRUE(g);
  press(460);
  h->advance(400);
  int smoke = 0;
  platform::particles::for_each_particle([&](platform::particles::Particle& p) {
    if (p.type_name() == "CarSmoke") ++smoke;
  });
  ASSERT_GT(smoke, 0);
  // Counts the particle layers directly inside a group, without looking further down.
  auto drawn_in = [](const platform::display::NodePtr& group) {
    int n = 0;
    for (const auto& c : group->children())
      if (c && c->name == "particles") ++n;
    return n;
  };
  auto car = std::dynamic_pointer_cast<lib_object::DisplayObject>((*g->items)["car"]);
  ASSERT_TRUE(car);
  EXPECT_EQ(drawn_in((*car->groups)["body_group"]), 0);
  EXPECT_EQ(drawn_in((*g->layers)["hills"]), 1);
  // Driving on, the first puffs fall behind the car on the screen.
  h->advance(1200);
  // Larger than any place on the screen, so the first puff replaces it. With no smoke left the
  // comparison at the end fails instead of passing unnoticed.
  float rearmost = 1e9f;
  platform::particles::for_each_particle([&](platform::particles::Particle& p) {
    if (p.type_name() == "CarSmoke") rearmost = std::min(rearmost, p.screen().x);
  });
  const auto now = snap();
  // The car's place is in track coordinates. Adding the track's own offset gives its place on the
  // screen, where the puffs are measured.
  EXPECT_LT(rearmost, now.car_x + now.hills_x - 200);
}
