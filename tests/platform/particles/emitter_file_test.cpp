/*
 * Loads particle emitters from JSON files written on the spot, then checks how many particles live
 * and where they are drawn. Time is the fixture's own number: run_for moves now forward in frames
 * and passes it to pp::update, so no test waits for a real clock. Counts come from the emitter
 * itself, positions from a draw list built from the group that holds it. The resource folder, the
 * log and the particle system are shared by all tests, so SetUp prepares them and TearDown
 * restores the folder.
 */
#include "platform/particles/emitter_file.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/display/draw_list.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/texture.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"

namespace pp = platform::particles;
namespace pd = platform::display;
namespace fs = std::filesystem;

namespace {

class EmitterFile : public ::testing::Test {
 protected:
  fs::path dir;
  std::string old_base;
  // In milliseconds, and 0 again for each test.
  double now = 0;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("emitter_files_" + std::to_string(::getpid()));
    fs::create_directories(dir / "fx");
    old_base = pd::base_dir(pd::BaseDir::Resource);
    pd::set_base_dir(pd::BaseDir::Resource, dir.string());
    // A picture of 4 by 4 pixels with four bytes each, all opaque white.
    std::vector<std::uint8_t> px(4 * 4 * 4, 255);
    ASSERT_TRUE(pd::save_png((dir / "fx" / "spark.png").string(), 4, 4, px));
    platform::log::clear();
    pp::cleanup();
    // The clock starts again at 0, below the time an earlier test reached, so the remembered frame
    // time has to go before the update that sets the new starting point.
    pp::reset_last_frame_time();
    pp::update(now);
  }
  void TearDown() override {
    pd::set_base_dir(pd::BaseDir::Resource, old_base);
    fs::remove_all(dir);
  }
  void write(const std::string& name, const std::string& text) { std::ofstream(dir / "fx" / name) << text; }
  void run_for(double ms) {
    double end = now + ms;
    // The small margin absorbs rounding, so 250 ms is 15 frames of 1000/60 ms and not 15 plus a
    // tiny extra one.
    while (now + 1e-9 < end) {
      now = std::min(end, now + 1000.0 / 60.0);
      pp::update(now);
    }
  }
};

struct Drawn {
  float x, y, width;
};
// Where each particle is drawn, in the coordinates of `root`.
std::vector<Drawn> drawn(const pd::Node& root) {
  pd::DrawList list;
  list.build(root);
  std::vector<Drawn> out;
  // Each particle is drawn as four corners in a row. Their mean is the centre and the distance
  // between the first and the last is the width, both of which also hold for a turned square.
  for (std::size_t i = 0; i + 3 < list.vertices.size(); i += 4) {
    const auto* v = &list.vertices[i];
    out.push_back({(v[0].x + v[1].x + v[2].x + v[3].x) / 4, (v[0].y + v[1].y + v[2].y + v[3].y) / 4,
                   std::hypot(v[3].x - v[0].x, v[3].y - v[0].y)});
  }
  return out;
}

// The cap is reached over one lifespan: 50 particles in 1 s make 50 a second, so the run of 0.5 s
// emits about 25.
const char* kFile = R"({"maxParticles": 50, "duration": 0.5, "emitterType": 0, "particleLifespan": 1.0,
  "sourcePositionx": 0, "sourcePositiony": 0, "speed": 0, "angle": 90, "gravityx": 0, "gravityy": 0,
  "startParticleSize": 8, "finishParticleSize": 8, "textureFileName": "spark.png",
  "blendFuncSource": 770, "blendFuncDestination": 1})";

TEST_F(EmitterFile, DurationEndsTheEmissionAndParticlesLiveTheirLifespan) {
  write("a.json", kFile);
  auto e = pp::load_emitter_file("fx/a.json");
  EXPECT_FALSE(platform::log::contains("WARNING"));
  EXPECT_EQ(e->blend, pd::BlendMode::Add);
  e->start();
  run_for(250);
  EXPECT_TRUE(e->is_active());
  std::size_t half = e->live_count();
  EXPECT_NEAR(static_cast<double>(half), 12, 2);  // 50 per second of lifespan
  // At 550 ms the run of 500 ms is over.
  run_for(300);
  EXPECT_FALSE(e->is_active());
  std::size_t all = e->live_count();
  EXPECT_NEAR(static_cast<double>(all), 25, 2);
  run_for(300);
  EXPECT_EQ(e->live_count(), all);  // no new ones; none has lived 1 s yet
  // At 1650 ms even a particle born at the end of the run, at 500 ms, is past its 1 s.
  run_for(800);
  EXPECT_EQ(e->live_count(), 0u);
}

TEST_F(EmitterFile, PauseHoldsEmissionAndAgeingUntilStart) {
  write("b.json", R"({"maxParticles": 10, "duration": -1, "particleLifespan": 2, "speed": 100,
    "angle": 90, "startParticleSize": 4, "finishParticleSize": 4})");
  // With a duration of -1 the run has no end, so emission can still go on after several seconds.
  auto e = pp::load_emitter_file("fx/b.json", {.scale = 2});
  e->start();
  run_for(500);
  std::size_t n = e->live_count();
  EXPECT_GT(n, 0u);
  e->pause();
  // More than twice the lifespan of 2 s, so an unchanged count shows that the held particles did
  // not age.
  run_for(5000);
  EXPECT_EQ(e->live_count(), n);
  e->start();
  run_for(1000);
  EXPECT_GT(e->live_count(), n);
}

TEST_F(EmitterFile, ResumeGoesOnWithTheHeldParticlesAndTheSameRun) {
  write("c.json", R"({"maxParticles": 20, "duration": 0.5, "particleLifespan": 2, "speed": 100,
    "angle": 90, "startParticleSize": 4, "finishParticleSize": 4})");
  auto group = pd::new_group();
  auto e = pp::load_emitter_file("fx/c.json");
  group->insert(e);
  e->start();
  run_for(300);
  auto before = drawn(*group);
  ASSERT_FALSE(before.empty());
  e->pause();
  EXPECT_TRUE(e->is_paused());
  EXPECT_FALSE(e->is_active());
  run_for(3000);  // longer than the lifespan: nothing ages either
  auto held = drawn(*group);
  ASSERT_EQ(held.size(), before.size());
  for (std::size_t i = 0; i < held.size(); ++i) {
    // Compared exactly, because a paused particle must not move by even a rounding error.
    EXPECT_EQ(held[i].x, before[i].x);
    EXPECT_EQ(held[i].y, before[i].y);
  }
  e->resume();
  EXPECT_FALSE(e->is_paused());
  EXPECT_TRUE(e->is_active());
  run_for(100);
  auto moved = drawn(*group);
  ASSERT_GE(moved.size(), before.size());
  // Up the screen at 100 points a second, from where they were held.
  EXPECT_NEAR(moved[0].y, before[0].y - 10, 0.5);
  EXPECT_NEAR(moved[0].x, before[0].x, 1e-3);
  // 300 + 300 ms of the 500 ms run have passed: resuming did not begin a new run.
  run_for(300);
  EXPECT_FALSE(e->is_active());
}

TEST_F(EmitterFile, SourceVarianceAndParticleCapSetAfterLoadingApplyToNewParticles) {
  write("d.json", R"({"maxParticles": 50, "particleLifespan": 1, "sourcePositionVariancex": 0,
    "sourcePositionVariancey": 0, "sourcePositionx": 10, "sourcePositiony": 20, "startParticleSize": 4,
    "finishParticleSize": 4})");
  // The variance is given in points: the load's scale does not apply to it.
  auto group = pd::new_group();
  // The scale does apply to the position in the file, so the source at 10, 20 ends up at 20, 40.
  auto e = pp::load_emitter_file("fx/d.json", {.scale = 2});
  group->insert(e);
  EXPECT_EQ(e->max_particles(), 50);
  EXPECT_EQ(e->source_variance().x, 0);
  e->set_source_variance(90, 0);
  e->set_max_particles(10);
  EXPECT_EQ(e->source_variance().x, 90);
  EXPECT_EQ(e->max_particles(), 10);
  e->start();
  run_for(500);
  // Ten a second now, so five after half a second (fifty a second before).
  EXPECT_NEAR(static_cast<double>(e->live_count()), 5, 1);
  run_for(2000);
  EXPECT_LE(e->live_count(), 10u);
  auto ps = drawn(*group);
  ASSERT_FALSE(ps.empty());
  float lo = 1e9f, hi = -1e9f;
  for (const auto& p : ps) {
    lo = std::min(lo, p.x);
    hi = std::max(hi, p.x);
    EXPECT_FLOAT_EQ(p.y, 40);  // no vertical spread
  }
  // The limits are 90 points around x = 20. Had the variance been scaled too, particles could lie
  // up to 180 away.
  EXPECT_GE(lo, 20 - 90.0f);
  EXPECT_LE(hi, 20 + 90.0f);
  EXPECT_GT(hi - lo, 40);  // spread across the source, not on one spot
  // A negative cap is raised to 0.
  e->set_max_particles(-3);
  EXPECT_EQ(e->max_particles(), 0);
}

// One particle a second (the cap is reached over one lifespan), none dying
// within the test's few seconds.
const char* kSlow = R"("maxParticles": 5, "particleLifespan": 5, "startParticleSize": 8, "finishParticleSize": 8)";

TEST_F(EmitterFile, ScaleMultipliesSizesPositionsAndSpeeds) {
  write("s.json", std::string("{") + kSlow + R"(, "sourcePositionx": 10, "sourcePositiony": 20,
    "speed": 50, "angle": 0})");
  for (float k : {1.0f, 2.5f}) {
    SCOPED_TRACE(k);
    auto group = pd::new_group();
    auto e = pp::load_emitter_file("fx/s.json", {.scale = k});
    group->insert(e);
    EXPECT_FLOAT_EQ(e->x, 10 * k);
    EXPECT_FLOAT_EQ(e->y, 20 * k);
    e->start();
    // Particles leave at about 1 s and 2 s, so there is exactly one at 1100 ms and still one at
    // 1600 ms. Both readings therefore show the same particle.
    run_for(1100);
    auto a = drawn(*group);
    ASSERT_EQ(a.size(), 1u);
    run_for(500);
    auto b = drawn(*group);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_NEAR(b[0].width, 8 * k, 1e-3);
    // Over the 500 ms between the readings, a scale of 2.5 gives 50 * 2.5 * 0.5 = 62.5 points.
    EXPECT_NEAR(b[0].x - a[0].x, 50 * k * 0.5, 0.01);  // angle 0 is to the right
    EXPECT_NEAR(b[0].y, a[0].y, 1e-3);
  }
}

TEST_F(EmitterFile, RadialParticlesCircleTheSourceWhileTheRadiusShrinks) {
  // Speed and gravity belong to the other mode and must not move these.
  write("r.json", std::string("{") + kSlow + R"(, "emitterType": 1, "maxRadius": 100, "minRadius": 20,
    "rotatePerSecond": 90, "speed": 500, "gravityx": 1000, "gravityy": 1000})");
  for (float k : {1.0f, 2.0f}) {
    SCOPED_TRACE(k);
    auto group = pd::new_group();
    auto e = pp::load_emitter_file("fx/r.json", {.scale = k});
    group->insert(e);
    // Moves the emitter after loading, so the circle has to follow its present place, which the
    // distances below are measured from.
    e->x = 200;
    e->y = 150;
    e->start();
    run_for(1100);
    auto a = drawn(*group);
    run_for(500);
    auto b = drawn(*group);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    float ra = std::hypot(a[0].x - 200, a[0].y - 150), rb = std::hypot(b[0].x - 200, b[0].y - 150);
    EXPECT_LE(ra, 100 * k + 1e-3);
    // The particle is about 0.1 s old here and has lost only some 1.6 of its 100 points of radius.
    EXPECT_GT(ra, 90 * k);
    // From 100 to 20 over the 5 s lifespan: 16 a second.
    EXPECT_NEAR(ra - rb, 16 * k * 0.5, 0.01);
    float turn = std::atan2(b[0].y - 150, b[0].x - 200) - std::atan2(a[0].y - 150, a[0].x - 200);
    // The angle from atan2 jumps at 180 degrees. A turn from 170 to -145 reads as -315, which this
    // brings back to 45.
    turn = std::remainder(turn, 2 * 3.14159265f);
    // Half a second at 90 degrees a second; the direction of the turn is left open.
    EXPECT_NEAR(std::fabs(turn) * 180 / 3.14159265f, 45, 0.1);
  }
}

TEST_F(EmitterFile, AbsoluteParticlesStayWhereTheyWereEmittedWhenTheEmitterMoves) {
  write("m.json", std::string("{") + kSlow + "}");
  for (bool absolute : {false, true}) {
    SCOPED_TRACE(absolute);
    auto group = pd::new_group();
    group->x = 1000;  // the parent's own position moves everything alike
    auto e = pp::load_emitter_file("fx/m.json", {.absolute = absolute});
    group->insert(e);
    e->x = 100;
    e->y = 50;
    e->start();
    run_for(1100);
    // The first particle was emitted at x = 100, the second leaves after this move. An absolute
    // first particle stays at 1000 + 100, a relative one goes along to 1000 + 300.
    e->x = 300;
    run_for(1000);
    auto ps = drawn(*group);
    ASSERT_EQ(ps.size(), 2u);
    EXPECT_NEAR(ps[0].x, 1000 + (absolute ? 100 : 300), 1e-3);
    EXPECT_NEAR(ps[1].x, 1300, 1e-3);
    EXPECT_NEAR(ps[0].y, 50, 1e-3);
  }
}

TEST_F(EmitterFile, BadInputGivesAWorkingEmptyEmitterOrAPlaceholder) {
  struct Case {
    const char* file;
    // Null means that the file is not written at all.
    const char* text;
    const char* log;
    bool emits;
  };
  const Case cases[] = {
      {"broken.json", "{\"maxParticles\": 5, ", "is not a JSON table", false},
      {"list.json", "[1, 2]", "is not a JSON table", false},
      {"absent.json", nullptr, "cannot be read", false},
      {"notex.json", R"({"maxParticles": 5, "particleLifespan": 1, "textureFileName": "gone.png"})",
       "image 'fx/gone.png' not found", true},  // a missing picture like any other
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    platform::log::clear();
    if (c.text) write(c.file, c.text);
    auto e = pp::load_emitter_file(std::string("fx/") + c.file);
    // Even an unreadable file gives an emitter, so callers can start it without a check; it just
    // emits nothing.
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(platform::log::contains(c.log));
    e->start();
    run_for(500);
    EXPECT_EQ(e->live_count() > 0, c.emits);
  }
}

// Counts a file cannot mean: a huge cap, one beyond int, a tiny lifespan with
// a huge cap. Loading and a second of running stay quick and bounded.
TEST_F(EmitterFile, ParticleCountsBeyondReasonAreCapped) {
  // The values 1e30 and 1e300 do not fit an int, and converting such a double is undefined in C++,
  // so the cap must act first. In the second file even the capped 5000 over 0.001 s would mean
  // five million particles a second, so the living ones need a bound as well.
  const char* files[] = {
      R"({"maxParticles": 1e30, "particleLifespan": 1})",
      R"({"maxParticles": 2000000000, "particleLifespan": 0.001})",
      R"({"maxParticles": 1e300, "particleLifespan": 1, "startParticleSize": 1e300})",
  };
  for (const char* text : files) {
    SCOPED_TRACE(text);
    platform::log::clear();
    write("huge.json", text);
    auto e = pp::load_emitter_file("fx/huge.json");
    EXPECT_EQ(e->max_particles(), 5000);
    EXPECT_TRUE(platform::log::contains("capped at 5000"));
    e->start();
    run_for(1000);
    EXPECT_LE(e->live_count(), 5000u);
    pp::cleanup();
  }
  // The last file of the loop is still on disk. The setter has to keep the same bounds as loading,
  // 0 below and 5000 above.
  auto e = pp::load_emitter_file("fx/huge.json");
  e->set_max_particles(-3);
  EXPECT_EQ(e->max_particles(), 0);
  e->set_max_particles(1 << 30);
  EXPECT_EQ(e->max_particles(), 5000);
}

TEST_F(EmitterFile, DeeplyNestedFileIsRefusedLikeBrokenJson) {
  // The brackets match, so only the depth is at fault. A parser that calls itself for each level
  // could run out of stack at 100000 of them.
  write("deep.json", "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}");
  auto e = pp::load_emitter_file("fx/deep.json");
  EXPECT_TRUE(platform::log::contains("is not a JSON table"));
  // The refused file leaves an emitter with a cap of 0.
  EXPECT_EQ(e->max_particles(), 0);
}

}  // namespace
