/*
 * Drives the particle module by hand and compares what it produces with figures worked out from
 * the settings. A typical test registers a type, attaches it to an emitter, starts that emitter,
 * calls step() for the first emission and then moves a simulated clock forward in short frames.
 * Types, emitters, fields and particles are global to the module and found by name or index, so
 * the fixture cleans up before and after each test, and tests that run several cases clean up
 * between them. The sound tests add a temporary folder with a wave file and look at which audio
 * channel is busy.
 */
#include "platform/particles/particles.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

#include "platform/audio/audio.hpp"
#include "platform/display/draw_list.hpp"
#include "platform/display/stage.hpp"
#include "platform/log/log.hpp"
#include "tests/platform/audio/wav_files.hpp"

namespace pp = platform::particles;
namespace pd = platform::display;

namespace {

class Particles : public ::testing::Test {
 protected:
  pd::NodePtr group;
  // Simulated time in milliseconds. It starts at 0 for each test and moves forward only when the
  // test says so, so results do not depend on how fast the machine is.
  double now = 0;
  void SetUp() override {
    pp::cleanup();
    // The module's last frame time outlives a test while `now` starts again at 0. After this
    // reset, the update() at the end of SetUp sets a new base without moving anything.
    pp::reset_last_frame_time();
    pd::stage().reset();
    // Tests search the log for a message; lines left by an earlier test would let such a check
    // pass wrongly.
    platform::log::clear();
    group = pd::new_group();
    pp::update(now);
  }
  void TearDown() override { pp::cleanup(); }
  // Advances the frame clock by `ms` in 60 Hz frames.
  void run_for(double ms) {
    double end = now + ms;
    // The last frame is cut short so the clock lands on `end`: run_for(20) makes one frame of
    // 16.67 ms and one of 3.33 ms. The tolerance avoids an extra, almost empty frame when six
    // frames add up to a hair under 100 ms.
    while (now + 1e-9 < end) {
      now = std::min(end, now + 1000.0 / 60.0);
      pp::update(now);
    }
  }
  // Registers the type as "P_" plus the name and puts an emitter at (240, 160) into `group`. Both
  // names must be unused since the last cleanup, because the module refuses names it already
  // knows. The caller still has to start the emitter.
  pp::EmitterPtr emitter(const std::string& name, const pp::TypeSettings& s, float rate, double dur,
                         double delay = 0, bool loop = false) {
    EXPECT_TRUE(pp::create_type("P_" + name, s));
    auto e = pp::create_emitter(name, 240, 160, 0, false, loop);
    EXPECT_TRUE(e);
    group->insert(e);
    EXPECT_TRUE(e->attach("P_" + name, rate, dur, delay));
    return e;
  }
  // Base settings for particles that stay put and outlive most runs, so a changed count or
  // position comes from what the test itself sets.
  static pp::TypeSettings still(double life = 10000) {
    pp::TypeSettings s;
    s.lifeTime = life;
    // Some tests move particles a long way, such as the fall of 490 points, and must still find
    // them afterwards.
    s.killOutsideScreen = false;
    return s;
  }
};

TEST_F(Particles, ExistingNamesAreRefusedAndKeepTheFirst) {
  pp::TypeSettings a;
  a.lifeTime = 111;
  ASSERT_TRUE(pp::create_type("P", a));
  pp::TypeSettings b;
  b.lifeTime = 222;
  EXPECT_FALSE(pp::create_type("P", b));
  EXPECT_FALSE(pp::create_type("P", pp::Json{{"lifeTime", 333}}));
  EXPECT_EQ(pp::find_type("P")->settings.lifeTime, 111);

  auto e = pp::create_emitter("E", 1, 2, 0, false, true);
  ASSERT_TRUE(e);
  // Position and loop flag differ from the first call, so the checks below would show it if the
  // refused call had altered the existing emitter.
  EXPECT_FALSE(pp::create_emitter("E", 5, 5, 90, false, false));
  EXPECT_EQ(pp::find_emitter("E"), e);
  EXPECT_TRUE(e->loop);
  EXPECT_EQ(e->x, 1);

  ASSERT_TRUE(pp::create_field("F", {}));
  EXPECT_FALSE(pp::create_field("F", {}));
  EXPECT_TRUE(platform::log::contains("exists"));

  EXPECT_EQ(pp::find_type("none"), nullptr);
  EXPECT_EQ(pp::find_emitter("none"), nullptr);
  EXPECT_EQ(pp::find_field("none"), nullptr);
  EXPECT_FALSE(pp::delete_emitter("none"));
  EXPECT_FALSE(pp::delete_type("none"));
}

// In a burst the rate is a number of particles, not a number per second: 10 + 25 = 35 at first,
// then 4 + 25 = 29 once one rate is changed.
TEST_F(Particles, BurstEmitsRateParticlesOfEachTypeAtOnceThenStops) {
  auto e = emitter("E_DUST", still(), 10, 1000);
  ASSERT_TRUE(pp::create_type("P_SPARK", still()));
  ASSERT_TRUE(e->attach("P_SPARK", 25, 0));
  e->start(true);
  // start(true) only arms the burst. The particles appear in the next step(), after which the
  // emitter goes inactive by itself.
  EXPECT_TRUE(e->is_active());
  pp::step();
  EXPECT_EQ(pp::live_count(), 35u);
  EXPECT_FALSE(e->is_active());
  run_for(500);
  EXPECT_EQ(pp::live_count(), 35u);
  // A changed rate is used by the next burst.
  EXPECT_TRUE(e->set_rate("P_E_DUST", 4));
  // Removes the 35 living particles, so the next count is that of the second burst alone.
  e->clear();
  EXPECT_EQ(pp::live_count(), 0u);
  e->start(true);
  pp::step();
  EXPECT_EQ(pp::live_count(), 29u);
}

// Without the burst flag the rate counts per second: 100 a second for 100 ms gives 10 particles.
// The run goes on to 300 ms to show that nothing more is emitted after the duration.
TEST_F(Particles, ContinuousRunEmitsAtTheRateAndANonLoopingEmitterStops) {
  auto e = emitter("E", still(), 100, 100);
  e->start();
  run_for(300);
  EXPECT_EQ(pp::live_count(), 10u);
  EXPECT_FALSE(e->is_active());
}

TEST_F(Particles, LoopingEmitterRestartsAfterItsDelay) {
  // The delay applies to every round, and a round emits at its beginning: first particle at 500
  // ms, end of the round at 1500, next particle at 500 + 1000 + 500 = 2000. The lifetime of 60
  // seconds keeps both alive, so the live count equals the number emitted.
  auto e = emitter("E", still(60000), 1, 1000, 500, true);
  e->start();
  run_for(490);
  EXPECT_EQ(pp::live_count(), 0u);
  run_for(20);
  EXPECT_EQ(pp::live_count(), 1u);
  run_for(1000);  // the first run ends at 1500 ms; the second emits at 2000 ms
  EXPECT_EQ(pp::live_count(), 1u);
  run_for(470);
  EXPECT_EQ(pp::live_count(), 1u);
  run_for(30);
  EXPECT_EQ(pp::live_count(), 2u);
  EXPECT_TRUE(e->is_active());
  e->stop();
  // Long enough for further rounds at 3500, 5000 and 6500 ms, had the loop gone on.
  run_for(5000);
  EXPECT_EQ(pp::live_count(), 2u);  // stopped: living particles go on
  EXPECT_FALSE(e->is_active());
}

TEST_F(Particles, DeathsAreReportedWithTheirReason) {
  struct Case {
    const char* name;
    pp::TypeSettings settings;
    const char* reason;
    double before, after;  // ms of age: alive at `before`, dead at `after`
  };
  pp::TypeSettings fade = still();
  fade.fadeOutSpeed = -1;
  fade.fadeOutDelay = 500;  // alpha 1 -> 0 over one second after 500 ms
  pp::TypeSettings shrink = still();
  // Half size shrinking by 1 a second takes 500 ms after the 200 ms delay, so death is due at 700
  // ms, in the middle of the tested window.
  shrink.scaleStart = 0.5f;
  shrink.scaleOutSpeed = -1;
  shrink.scaleOutDelay = 200;
  pp::TypeSettings life = still(300);
  // Uses the default settings because still() switches off the outside check. From y = 160 at 1000
  // points a second, the particle is at about 60 after 100 ms and at -40 after 200 ms.
  pp::TypeSettings outside;
  outside.velocityStart = 1000;  // straight up, out of the content area
  const Case cases[] = {
      {"fade", fade, "faded", 1450, 1550},
      {"shrink", shrink, "scaled", 650, 750},
      {"life", life, "life", 290, 320},
      {"outside", outside, "outside", 100, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pp::cleanup();
    // The fresh group keeps display nodes of the previous case out of this one.
    group = pd::new_group();
    std::vector<pp::DeathEvent> deaths;
    auto e = emitter(c.name, c.settings, 1, 0);
    e->set_death_listener([&](const pp::DeathEvent& d) { deaths.push_back(d); });
    e->start(true);
    pp::step();
    run_for(c.before);
    EXPECT_TRUE(deaths.empty());
    run_for(c.after - c.before);
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0].reason, c.reason);
    EXPECT_EQ(deaths[0].typeName, std::string("P_") + c.name);
    EXPECT_EQ(pp::live_count(), 0u);
  }
}

TEST_F(Particles, GameKillsAndEditsLiveParticles) {
  auto e = emitter("E", still(), 3, 0);
  std::vector<pp::DeathEvent> deaths;
  e->set_death_listener([&](const pp::DeathEvent& d) { deaths.push_back(d); });
  e->start(true);
  pp::step();
  ASSERT_EQ(pp::live_count(), 3u);
  pp::Particle* p = pp::particle(1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->type_name(), "P_E");
  EXPECT_FLOAT_EQ(p->screen().x, 240);
  EXPECT_DOUBLE_EQ(p->dies - p->born, 10000);
  // Indices count from zero, so with three particles the last valid one is 2; beyond it the lookup
  // gives null.
  EXPECT_EQ(pp::particle(3), nullptr);
  p->kill();
  EXPECT_EQ(pp::live_count(), 2u);
  // Live velocities are in points per millisecond, unlike velocityStart, which is per second: 0.1
  // * 100 ms moves it 10 points, from 160 to 170.
  pp::particle(0)->vy = 0.1f;  // 100 points a second downwards
  run_for(100);
  ASSERT_EQ(deaths.size(), 1u);
  EXPECT_EQ(deaths[0].reason, "killed");
  EXPECT_NEAR(pp::particle(0)->y, 170, 0.01);
}

TEST_F(Particles, WeightSpeedAndDirectionFollowTheSettings) {
  pp::TypeSettings s = still();
  s.velocityStart = 100;
  auto e = emitter("E", s, 1, 0);
  // Changed after the emitter was made but before the burst, so it shows that the direction is
  // read at emission. Rotation 0 is straight up and 90 is to the right; 100 points a second for
  // half a second gives the 50 points checked below.
  e->rotation = 90;  // to the right
  e->start(true);
  pp::step();
  run_for(500);
  pp::Particle* p = pp::particle(0);
  EXPECT_NEAR(p->x, 240 + 50, 0.5);
  EXPECT_NEAR(p->y, 160, 0.01);

  // Deletes the first particle, so index 0 further down belongs to emitter "F".
  pp::cleanup();
  group = pd::new_group();
  s.velocityStart = 0;
  s.weight = 1;
  auto f = emitter("F", s, 1, 0);
  f->start(true);
  pp::step();
  run_for(1000);
  // 980 pt/s^2 for one second, stepped per frame: about 490 points.
  EXPECT_NEAR(pp::particle(0)->y - 160, 490, 10);
}

TEST_F(Particles, WanderingTurnsByAtMostItsAmountAtItsInterval) {
  pp::TypeSettings s = still();
  s.velocityStart = 100;
  s.wander = true;
  s.wanderAmount = 10;
  s.wanderInterval = 150;
  auto e = emitter("E", s, 1, 0);
  e->start(true);
  pp::step();
  auto heading = [] {
    const pp::Particle* p = pp::particle(0);
    // Degrees clockwise from straight up. The y axis points down, hence the minus sign: a velocity
    // of (1, 0) gives 90.
    return std::atan2(p->vx, -p->vy) * 180 / 3.14159265358979;
  };
  // Straight up until the first new direction is drawn.
  run_for(140);
  EXPECT_NEAR(heading(), 0, 1e-3);
  double last = heading(), turned = 0;
  // At 1.25 degrees a frame, 120 frames turn at most 150 degrees. Past 180 the result of atan2
  // would jump to the negative side and break the comparison with the previous frame.
  for (int frame = 0; frame < 120; ++frame) {
    run_for(1000.0 / 60.0);
    const double h = heading();
    // Each frame eases an eighth of the way to a target at most 10 degrees off.
    EXPECT_LE(std::abs(h - last), 10.0 / 8 + 1e-3) << "frame " << frame;
    turned = std::max(turned, std::abs(h));
    last = h;
  }
  // The limit above also holds for a particle that does not turn at all; this check proves that
  // wandering took place.
  EXPECT_GT(turned, 0.1);
}

TEST_F(Particles, FreezeStopsMotionAndWakeResumesFromTheSameState) {
  pp::TypeSettings s = still();
  s.velocityStart = 60;
  s.fadeOutSpeed = -0.1f;
  auto e = emitter("E", s, 1, 0);
  e->start(true);
  pp::step();
  run_for(500);
  pp::Particle* p = pp::particle(0);
  // Copies the values, because `p` refers to the live particle and would show any later change on
  // both sides of the comparison.
  float y = p->y, a = p->alpha;
  double clock = pp::clock_ms();
  pp::freeze();
  // Frames keep coming while frozen, yet neither the particles nor the module's clock may move.
  run_for(5000);
  p = pp::particle(0);
  EXPECT_FLOAT_EQ(p->y, y);
  EXPECT_FLOAT_EQ(p->alpha, a);
  EXPECT_DOUBLE_EQ(pp::clock_ms(), clock);
  pp::wake();
  run_for(500);
  // No catching up on the frozen five seconds: only the 500 ms after wake() count, and 60 points a
  // second makes that 30 points upwards.
  EXPECT_NEAR(pp::particle(0)->y, y - 30, 0.5);
  EXPECT_NEAR(pp::clock_ms(), clock + 500, 1e-6);
}

TEST_F(Particles, ResetOfTheLastFrameTimeSkipsTheGap) {
  pp::TypeSettings s = still();
  s.velocityStart = 100;
  auto e = emitter("E", s, 1, 0);
  e->start(true);
  pp::step();
  run_for(100);
  float y = pp::particle(0)->y;
  // Makes the next update() merely set a new base time. The gap of 30 seconds is longer than the
  // particle's lifetime of 10, so it must not count as time passed.
  pp::reset_last_frame_time();
  now += 30000;  // a full-screen break
  pp::update(now);
  EXPECT_FLOAT_EQ(pp::particle(0)->y, y);
}

TEST_F(Particles, FieldListenerHearsEnterAndLeaveAndDirectionalFieldsPush) {
  pp::TypeSettings s = still();
  s.velocityStart = 100;  // up from (240, 160)
  s.effectId = 7;
  auto e = emitter("E", s, 1, 0);
  std::vector<pp::FieldEvent> events;
  pp::FieldSettings f;
  f.kind = pp::FieldSettings::Kind::Listener;
  f.x = 240;
  f.y = 100;
  // The rectangle is relative to the field's position. Moving up at 100 points a second from 160,
  // the particle enters at the lower edge after 400 ms and leaves at the upper edge after 800 ms.
  f.rect = pd::Bounds{-20, -20, 20, 20};  // y from 80 to 120
  f.effectId = 7;
  f.listener = [&](const pp::FieldEvent& ev) { events.push_back(ev); };
  ASSERT_TRUE(pp::create_field("F", f));
  // The copy shares the listener, so an event from "G" would land in the same vector and break the
  // expected count of two.
  pp::FieldSettings other = f;
  other.effectId = 8;  // does not act on this type
  ASSERT_TRUE(pp::create_field("G", other));
  e->start(true);
  pp::step();
  run_for(1000);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].phase, "enter");
  EXPECT_EQ(events[1].phase, "leave");
  EXPECT_EQ(events[0].field, "F");
  EXPECT_EQ(events[0].typeName, "P_E");
  // One frame covers 1.67 points at this speed, so a crossing noticed a frame late still fits the
  // tolerance of 2.
  EXPECT_NEAR(events[0].y, 120, 2);
  EXPECT_NEAR(events[1].y, 80, 2);

  // A directional field pushing right bends the path.
  pp::cleanup();
  group = pd::new_group();
  auto g = emitter("E2", s, 1, 0);
  pp::FieldSettings push;
  push.x = 240;
  push.y = 160;
  // Large enough to keep the particle inside for the whole test, so the push ends through
  // disable() and not by leaving the field.
  push.radius = 1000;
  push.strength = 1000;
  push.rotation = 90;
  push.effectId = 7;
  ASSERT_TRUE(pp::create_field("P", push));
  g->start(true);
  pp::step();
  run_for(500);
  EXPECT_GT(pp::particle(0)->x, 240 + 100);
  pp::find_field("P")->disable();
  float vx = pp::particle(0)->vx;
  run_for(100);
  // Disabling ends the push but does not take back the speed already gained.
  EXPECT_FLOAT_EQ(pp::particle(0)->vx, vx);
}

TEST_F(Particles, ParticlesAreDrawnInTheEmittersParentOrTheTypesDrawParent) {
  auto scroll = pd::new_group(group.get());
  scroll->x = 100;
  auto e = emitter("E", still(), 1, 0);
  // The helper has put the emitter into `group`; it has to come out before it goes into the
  // scrolled group.
  e->remove_self();
  scroll->insert(e);
  e->x = 10;
  e->start(true);
  pp::step();
  // Particle positions are local to the emitter's parent, and screen() adds the offset of the
  // groups above: 10 + 100 = 110.
  EXPECT_FLOAT_EQ(pp::particle(0)->x, 10);
  EXPECT_FLOAT_EQ(pp::particle(0)->screen().x, 110);
  scroll->x = 0;  // the particle travels with its group
  EXPECT_FLOAT_EQ(pp::particle(0)->screen().x, 10);

  auto front = pd::new_group(group.get());
  pp::TypeSettings s = still();
  s.drawParent = front;
  ASSERT_TRUE(pp::create_type("P_FRONT", s));
  ASSERT_TRUE(e->attach("P_FRONT", 1, 0));
  e->clear();
  e->start(true);
  pp::step();
  ASSERT_EQ(pp::live_count(), 2u);
  // The front group receives a single node named "particles" that draws the type's particles, not
  // the emitter itself.
  ASSERT_EQ(front->num_children(), 1u);
  EXPECT_EQ(front->children()[0]->name, "particles");
}

TEST_F(Particles, EmitterFollowsItsTarget) {
  auto target = pd::new_rect(group.get(), 50, 60, 10, 10);
  auto e = emitter("E", still(), 1, 0);
  e->follow(target, 5, -5);
  e->start(true);
  pp::step();
  // The target's position plus the offset, 50 + 5 and 60 - 5, takes the place of the emitter's own
  // (240, 160).
  EXPECT_FLOAT_EQ(pp::particle(0)->x, 55);
  EXPECT_FLOAT_EQ(pp::particle(0)->y, 55);
}

TEST_F(Particles, TouchOnAParticleReachesItsTypesHandler) {
  pp::TypeSettings s = still();
  // Centred on (240, 160), the picture covers x 230 to 250 and y 150 to 170. The touch at (245,
  // 155) falls inside, the one at (300, 300) outside.
  s.imageWidth = s.imageHeight = 20;
  s.onTouch = [](pp::Particle& p, const pd::TouchEvent&) {
    p.kill();
    return true;
  };
  auto e = emitter("E", s, 1, 0);
  std::vector<std::string> reasons;
  e->set_death_listener([&](const pp::DeathEvent& d) { reasons.push_back(d.reason); });
  e->start(true);
  pp::step();
  std::vector<pd::NodePtr> hits;
  pd::stage().root().collect_hits(300, 300, hits);
  EXPECT_TRUE(hits.empty());
  pd::stage().root().collect_hits(245, 155, hits);
  ASSERT_EQ(hits.size(), 1u);
  pd::TouchEvent ev;
  ev.phase = "began";
  ev.x = 245;
  ev.y = 155;
  EXPECT_TRUE(hits[0]->dispatch_touch(ev));
  run_for(20);
  EXPECT_EQ(reasons, std::vector<std::string>{"killed"});
}

TEST_F(Particles, CleanupDeletesEverythingAndKeepsTheUpdateRunning) {
  auto e = emitter("E", still(), 5, 0);
  e->start(true);
  pp::step();
  pp::create_field("F", {});
  // Cleaning up a frozen module must also lift the freeze, or the new emitter at the end would
  // never emit.
  pp::freeze();
  pp::cleanup();
  EXPECT_FALSE(pp::frozen());
  EXPECT_EQ(pp::live_count(), 0u);
  EXPECT_EQ(pp::find_emitter("E"), nullptr);
  EXPECT_EQ(pp::find_type("P_E"), nullptr);
  EXPECT_EQ(pp::find_field("F"), nullptr);
  EXPECT_EQ(group->num_children(), 0u);
  auto again = emitter("E", still(), 2, 0);
  again->start(true);
  // No step() here on purpose: the two particles must come from ordinary frame updates.
  run_for(20);
  EXPECT_EQ(pp::live_count(), 2u);
}

TEST_F(Particles, SettingsTableUsesTheGamesKeys) {
  auto s = pp::settings_from_json(pp::Json::parse(R"({
    "imagePath": ["a.png", "b.png"], "imageWidth": 10, "imageHeight": 43,
    "velocityStart": 10, "velocityVariation": 5, "emissionShape": 3, "emissionRadius": 15,
    "drawArea": {"l": -20, "t": -20, "r": 500, "b": 340}, "colorStart": [189, 128, 66],
    "colorChange": [-100, -100, -100], "lifeTime": 2000, "blendMode": "add", "bogus": 1})"));
  EXPECT_EQ(s.images.size(), 2u);
  // Shapes are given as numbers in the table, and 3 stands for Disc. Colours are scaled from
  // 0..255 to 0..1, and changes keep their sign: -100 becomes about -0.39.
  EXPECT_EQ(s.emissionShape, pp::Shape::Disc);
  EXPECT_FLOAT_EQ(s.drawArea->xMin, -20);
  EXPECT_NEAR(s.colorStart.r, 189 / 255.0, 1e-6);
  EXPECT_NEAR(s.colorChange[0], -100 / 255.0, 1e-6);
  EXPECT_TRUE(s.additive);
  EXPECT_DOUBLE_EQ(s.lifeTime, 2000);
  // An unknown key is logged by name and does not stop the rest of the table from being read.
  EXPECT_TRUE(platform::log::contains("'bogus'"));

  auto t = pp::create_type("T", s);
  EXPECT_TRUE(t->set_property("lifeTime", 500));
  EXPECT_DOUBLE_EQ(t->settings.lifeTime, 500);
  // A value of the wrong kind is refused and the earlier 500 stays in force.
  EXPECT_FALSE(t->set_property("lifeTime", "long"));
  EXPECT_DOUBLE_EQ(t->settings.lifeTime, 500);
}

// The left edge of each drawn particle's picture in sheet coordinates (0..1).
std::vector<float> drawn_u(const pd::Node& root) {
  pd::DrawList list;
  list.build(root);
  std::vector<float> out;
  // Each particle is drawn as four vertices, of which the first gives the left edge. Adding 3 to
  // the index, instead of taking 3 from the size, avoids unsigned wrap-around on an empty list.
  for (std::size_t i = 0; i + 3 < list.vertices.size(); i += 4) out.push_back(list.vertices[i].u);
  return out;
}

TEST_F(Particles, SheetParticlesStepThroughTheirFramesAtTheFrameTime) {
  auto sheet = std::make_shared<pd::ImageSheet>();
  // Three frames of 4 units in a sheet 12 wide start at u = 0, 1/3 and 2/3.
  sheet->frames = {{0, 0, 4, 4}, {4, 0, 4, 4}, {8, 0, 4, 4}};
  sheet->sheetWidth = 12;
  sheet->sheetHeight = 4;
  struct Case {
    const char* what;
    std::vector<int> frames;
    std::vector<float> u;  // at 50, 150, 250 and 350 ms of age
  };
  const Case cases[] = {
      {"every frame in turn, then again", {}, {0, 4 / 12.0f, 8 / 12.0f, 0}},
      {"the listed frames in their order", {3, 1}, {8 / 12.0f, 0, 8 / 12.0f, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pp::cleanup();
    auto s = still();
    s.sheet = sheet;
    s.frames = c.frames;
    s.frameTime = 100;
    auto e = emitter("E_SHEET", s, 1, 0);
    e->start(true);
    pp::step();
    ASSERT_EQ(pp::live_count(), 1u);
    std::vector<float> seen;
    // Samples fall in the middle of each 100 ms frame, where small timing errors cannot pick a
    // neighbouring one.
    run_for(50);
    for (int i = 0; i < 4; ++i) {
      auto u = drawn_u(*group);
      ASSERT_EQ(u.size(), 1u);
      seen.push_back(u[0]);
      run_for(100);
    }
    ASSERT_EQ(seen.size(), c.u.size());
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], c.u[i], 1e-5) << "step " << i;
  }
  // A static sheet keeps the frame it was given.
  pp::cleanup();
  auto s = still();
  s.sheet = sheet;
  s.sheetStatic = true;
  s.frameTime = 100;
  auto e = emitter("E_STATIC", s, 1, 0);
  e->start(true);
  pp::step();
  auto first = drawn_u(*group);
  ASSERT_EQ(first.size(), 1u);
  run_for(250);
  // Compared with the first drawing and not with a fixed frame, so the test does not depend on
  // which frame was given. 250 ms would be enough for two changes.
  EXPECT_EQ(drawn_u(*group), first);
}

// The emitter's sound with no audio device: the channel bookkeeping shows
// what would be heard.
class ParticleSound : public Particles {
 protected:
  std::filesystem::path dir;
  void SetUp() override {
    Particles::SetUp();
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir = std::filesystem::temp_directory_path() / ("particle_sound_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    audio_test::write_wav(dir / "whoosh.wav", audio_test::tone(200));
  }
  void TearDown() override {
    // Emitters go first, while audio is still running, because deleting one cuts its sound. The
    // files are removed last.
    Particles::TearDown();
    platform::audio::shutdown();
    std::filesystem::remove_all(dir);
  }
  std::string path(const char* name) const { return (dir / name).string(); }
};

TEST_F(ParticleSound, ARunStartsTheSoundOnChannelOneAndStoppingCutsIt) {
  namespace audio = platform::audio;
  auto e = emitter("E_SND", still(), 5, 0);
  e->sound = path("whoosh.wav");
  e->start();
  // The sound begins in start() itself, before any frame has passed.
  EXPECT_TRUE(audio::is_playing(1));
  run_for(100);
  e->stop();
  EXPECT_FALSE(audio::is_playing(1));
  // Deleting a sounding emitter cuts its sound too.
  e->start();
  EXPECT_TRUE(audio::is_playing(1));
  EXPECT_TRUE(pp::delete_emitter("E_SND"));
  EXPECT_FALSE(audio::is_playing(1));
}

TEST_F(ParticleSound, AnEmitterWithoutItsOwnSoundLeavesChannelOneAlone) {
  namespace audio = platform::audio;
  audio::PlayOptions on1;
  on1.channel = 1;
  on1.loops = -1;
  ASSERT_EQ(audio::play(audio::load(path("whoosh.wav")), on1), 1);
  auto quiet = emitter("E_QUIET", still(), 5, 0);
  quiet->start();
  // stop() may cut only a sound that this emitter started, so the one already on channel 1 has to
  // survive.
  quiet->stop();
  EXPECT_TRUE(audio::is_playing(1));
  // A sound file that cannot be read plays nothing and cuts nothing.
  auto missing = emitter("E_MISSING", still(), 5, 0);
  // path() just joins names, so it also serves for a file that was never written.
  missing->sound = path("gone.wav");
  missing->start();
  EXPECT_TRUE(platform::log::contains("gone.wav"));
  missing->stop();
  EXPECT_TRUE(audio::is_playing(1));
}

}  // namespace
