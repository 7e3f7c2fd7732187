// Golf: the hole generator over many seeded holes, the ground polygons, the
// scoring table, and the scene played: held and tapped shots, the power
// meter, the slow ball, a holed ball and the next hole, a hole in one, the
// wind, lost balls, the continue and the game over.
#include <random>
#include <set>

#include "game/audio/sounds.hpp"
#include "game/character/lib_character.hpp"
#include "game/core/settings.hpp"
#include "game/display/host.hpp"
#include "game/display/object_def.hpp"
#include "game/minigames/physics/minigame_golf.hpp"
#include "platform/audio/audio.hpp"
#include "platform/bmfont/bitmap_text.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/physics/physics.hpp"
#include "tests/game/display/wav_fixture.hpp"
#include "tests/game/minigames/minigame_fixture.hpp"

namespace g = minigame_golf;

namespace {
// The engine sits behind a shared pointer so that copies of the returned function go on drawing
// from one sequence; an engine captured by value would be copied with its state and repeat its
// draws. Both bounds are inclusive. The standard does not fix how the distribution maps numbers,
// so a seed may give other holes on another standard library, and the tests check rules instead of
// exact profiles.
g::Rand seeded(unsigned seed) {
  auto rng = std::make_shared<std::mt19937>(seed);
  return [rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(*rng); };
}
}  // namespace

TEST(GolfCourse, HolesOverManySeedsKeepTheirRules) {
  int windy_early = 0, ramp_high = 0, ramp_tries = 0, twenty_six = 0;
  for (unsigned seed = 1; seed <= 60; ++seed) {
    for (bool ramp : {false, true}) {
      auto rnd = seeded(seed);
      // The heights p and c carry the line from hole to hole: plan_level takes them as the start
      // and leaves the two ends of block 20 in them.
      int p = 8, c = 8, step = 1;
      int prev_right20 = 8;
      for (int hole = 1; hole <= 40; ++hole) {
        // Kept before the call, because plan_level overwrites p and the redraw rule below goes by
        // the height the hole started from.
        const int p0 = p;
        const g::Plan pl = g::plan_level(hole, ramp, step, p, c, rnd);
        const auto& pr = pl.profile;
        SCOPED_TRACE("seed " + std::to_string(seed) + " hole " + std::to_string(hole) + (ramp ? " ramp" : ""));
        const int H = pl.hole_block;
        ASSERT_GE(H, 13);
        ASSERT_LE(H, 17);
        EXPECT_TRUE(g::flat(pr, H));
        EXPECT_EQ(pr.left[1], prev_right20);  // the line goes on from the last hole
        prev_right20 = pr.right[20];
        EXPECT_EQ(p, pr.left[20]);
        EXPECT_EQ(c, pr.right[20]);
        // Hole 1 is level at 8 but for a dip of one unit at the cup. With H = 15, blocks 1 to 13
        // and 17 to 20 stay at 8, block 14 ends at 7, the cup's block is flat at 7 and block 16
        // starts at 7.
        if (hole == 1) {
          for (int i = 1; i <= 20; ++i)
            if (i < H - 1 || i > H + 1) { EXPECT_TRUE(pr.left[i] == 8 && pr.right[i] == 8) << i; }
          EXPECT_EQ(pr.left[H], 7);
          EXPECT_EQ(pr.right[H - 1], 7);
          EXPECT_EQ(pr.left[H + 1], 7);
          EXPECT_FALSE(pl.windy);
        }
        if (!ramp && hole <= 5) windy_early += pl.windy;
        for (int i = 1; i <= 20; ++i) {
          // Heights stay within 6 and 14, and one block rises or falls by one unit at most. The
          // dip of hole 1 gives it the tighter lower limit of 7.
          EXPECT_GE(std::min(pr.left[i], pr.right[i]), hole == 1 ? 7 : 6);
          EXPECT_LE(std::max(pr.left[i], pr.right[i]), 14);
          EXPECT_LE(std::abs(pr.left[i] - pr.right[i]), 1);
          if (i > 1 && hole > 1) {
            // The product is below zero only when neighbouring blocks slope opposite ways, so it
            // catches a fall after a rise too. A flat block between them gives 0 and is allowed.
            const int before = pr.right[i - 1] - pr.left[i - 1], now = pr.right[i] - pr.left[i];
            EXPECT_FALSE(before * now < 0) << "a rise right after a fall at block " << i;
          }
        }
        EXPECT_TRUE(g::flat(pr, 3) && g::flat(pr, 4));
        EXPECT_EQ(pr.left[3], pr.right[2]);
        // A start of 10 or more must end over 3 units lower or below 9. From 12, an end at 9 fails
        // both (12 - 9 is 3, and 9 is not below 9) and is redrawn, while 8 passes. The 26th
        // attempt is kept whatever it gives. A lower start takes its first draw.
        if (p0 >= 10) {
          EXPECT_TRUE(p0 - pr.right[20] > 3 || pr.right[20] < 9 || pr.attempts == 26);
          twenty_six += pr.attempts == 26;
        } else {
          EXPECT_EQ(pr.attempts, 1);
        }
        EXPECT_GE(pl.bonus_block, 6);
        EXPECT_LE(pl.bonus_block, 12);
        EXPECT_GE(pl.bonus_rise, 50);
        EXPECT_LE(pl.bonus_rise, 110);
        // Far enough below block 3 that the first cactus passes the spacing check.
        int last = -10;
        for (auto [block, kind] : pl.cactuses) {
          EXPECT_NE(block, H);
          EXPECT_NE(block, 4);
          EXPECT_TRUE(block >= 3 && block <= 18) << block;
          EXPECT_TRUE(g::flat(pr, block)) << block;
          // Cactuses come in rising order with at least one block free between two of them.
          EXPECT_GE(block - last, 2);
          EXPECT_TRUE(kind >= 1 && kind <= 5);
          last = block;
        }
        if (pl.windy) {
          // Must be asked with the step plan_level was given, so it has to come before the step is
          // raised at the end of the pass.
          const int d = g::get_level_difficulty(hole, ramp, step);
          EXPECT_TRUE(d > 3 ? pl.strength >= 2 && pl.strength <= 3 : pl.strength >= 1 && pl.strength <= 2);
          EXPECT_TRUE(pl.direction == 1 || pl.direction == -1);
        }
        if (ramp && hole >= 6) {
          int top = 0;
          for (int k : pr.candidates) top = std::max(top, pr.left[k]);
          ++ramp_tries;
          // Compares heights, not block numbers, so a cup level with the highest candidate counts
          // as well.
          ramp_high += pr.left[H] == top;
        }
        // Raised after the hole is checked: hole 5 still runs at step 1 and hole 6 is the first at
        // step 2.
        if (hole % 5 == 0) ++step;
      }
    }
  }
  EXPECT_EQ(windy_early, 0) << "holes 1 to 5 are calm without the ramp";
  EXPECT_GT(ramp_high, ramp_tries / 2) << "the ramp moves the cup to the highest candidate about half the time";
  (void)twenty_six;
}

TEST(GolfCourse, AHighStartIsRedrawnUntilItFallsOrTheTwentySixthAttempt) {
  // From 14 units a profile must end at or below 10, or below 9.
  for (unsigned seed = 1; seed <= 40; ++seed) {
    // The last two heights are the start: from 14, an end at 10 passes because the fall of 4 is
    // more than 3, and an end at 11 does not.
    auto pr = g::draw_profile(10, 10, 14, 14, seeded(seed));
    EXPECT_TRUE(pr.right[20] < 9 || 14 - pr.right[20] > 3 || pr.attempts == 26) << seed;
  }
  // A draw that never changes a height keeps failing: the 26th attempt stands.
  auto still = [](int lo, int hi) { return lo == 1 && hi == 10 ? 10 : hi; };
  // Each attempt ends where it began, at 12, so the fall is 0 and the end is not below 9. Only the
  // limit on attempts ends the redrawing.
  auto pr = g::draw_profile(10, 3, 12, 12, still);
  EXPECT_EQ(pr.attempts, 26);
  EXPECT_EQ(pr.right[20], 12);
}

TEST(GolfCourse, DifficultyRowsByHoleWithAndWithoutTheRamp) {
  struct Row {
    int hole, step;
    bool ramp;
    int row;
  };
  // Without the ramp the row follows the step. With it the rows come sooner: hole 4 is on row 2
  // while still at step 1, and hole 13 at step 3 is on row 5.
  const Row rows[] = {{1, 1, false, 1}, {5, 1, false, 1}, {6, 2, false, 2}, {11, 3, false, 3}, {16, 4, false, 4},
                      {21, 5, false, 5}, {40, 8, false, 8}, {1, 1, true, 1}, {3, 1, true, 1}, {4, 1, true, 2},
                      {10, 2, true, 4}, {13, 3, true, 5}};
  for (const auto& r : rows) EXPECT_EQ(g::get_level_difficulty(r.hole, r.ramp, r.step), r.row) << r.hole;
  EXPECT_EQ(g::difficulty_row(1).wind, 0);
  EXPECT_EQ(g::difficulty_row(8).hill, 10);
  EXPECT_EQ(g::difficulty_row(8).wind, 7);
  // Hole 2 changes a block with chance 1 in 10 whatever the row.
  int changed = 0, blocks = 0;
  // 200 seeds with 18 counted blocks make 3600 samples. The expected share, 0.1 times 0.75 or
  // 0.075, lies well inside the accepted 0.045 to 0.095.
  for (unsigned seed = 1; seed <= 200; ++seed) {
    auto pr = g::draw_profile(2, 10, 8, 8, seeded(seed));
    for (int i = 1; i <= 20; ++i) {
      // These two blocks are kept flat, so counting them would pull the share down.
      if (i == 3 || i == 4) continue;
      ++blocks;
      changed += pr.left[i] != pr.right[i];
    }
  }
  // A change is drawn 1 in 10, then the coin tosses move it 3 times in 4.
  EXPECT_NEAR(static_cast<double>(changed) / blocks, 0.07, 0.025);
}

TEST(GolfCourse, LayoutsGroundPolygonsAndPoints) {
  // A level is 20 blocks wide: 570 / 20 gives the 28.5 and 705 / 20 the 35.25 checked below. A
  // screen of 570 still gets the narrow level.
  const auto normal = g::layout_for(480), wide = g::layout_for(640);
  EXPECT_EQ(normal.level_width, 570);
  EXPECT_FLOAT_EQ(normal.w, 28.5f);
  EXPECT_FALSE(normal.wide);
  EXPECT_TRUE(g::layout_for(570).level_width == 570);
  EXPECT_EQ(wide.level_width, 705);
  EXPECT_FLOAT_EQ(wide.w, 35.25f);
  EXPECT_FLOAT_EQ(wide.s, 57.5f);
  EXPECT_FLOAT_EQ(wide.e, 2.75f);
  EXPECT_FLOAT_EQ(wide.g, 40);
  for (float w : {28.5f, 35.25f})
    for (int side : {-1, 0, 1})
      for (int slope : {-1, 0, 1}) {
        std::string why;
        // Asks the physics engine's own check about the 18 combinations of width, side and slope,
        // since a ground shape it refuses could not carry the ball. The last argument is half a
        // block's width.
        EXPECT_TRUE(platform::physics::polygon_ok(g::ground_polygon(side, slope, w / 2), 30, &why))
            << side << " " << slope << " " << why;
      }
  const auto cut = g::ground_polygon(-1, 0, 14.25f);
  ASSERT_EQ(cut.size(), 5u);
  // The cut side stands 3 points in from the block's edge: 14.25 - 3 = 11.25.
  EXPECT_FLOAT_EQ(cut[1].x, 11.25f);
  const std::pair<const char*, int> table[] = {{"star", 30}, {"ball", 15}, {"hole", 15}, {"hole_in_one", 45}};
  for (auto [kind, pts] : table) EXPECT_EQ(g::points(kind, 1), pts) << kind;
  // The hole in one is worth more at a higher step, 45 at step 1 and 60 at step 2, so it matters
  // which step is in force when it is paid.
  EXPECT_EQ(g::points("hole_in_one", 2), 60);
}

TEST(GolfCourse, ARampOfTheWrongTypeIsOffWithADebugLine) {
  // Emptied first, so that the line found below comes from this reading of the setting.
  platform::log::clear();
  settings::set("minigame_ramp", "yes");
  EXPECT_FALSE(g::ramp_setting());
  EXPECT_TRUE(platform::log::contains("minigame_ramp"));
  // A number is not converted: 1 leaves the ramp off just as the text does, and only a real true
  // turns it on. A null setting is off too.
  settings::set("minigame_ramp", 1);
  EXPECT_FALSE(g::ramp_setting());
  settings::set("minigame_ramp", true);
  EXPECT_TRUE(g::ramp_setting());
  settings::set("minigame_ramp", nullptr);
  EXPECT_FALSE(g::ramp_setting());
}

class GolfScene : public MinigameTest {
 protected:
  lib_object::ObjectPtr game() { return mscene() ? mscene()->game.object : nullptr; }
  // A copy of the state at the moment of the call. Tests call it again after running frames and
  // keep an old one to compare or to remember a place.
  g::Snapshot snap() { return g::snapshot(game()); }
  std::int64_t finger = 500;
  // Stays 0 in these tests, so the length of a hold comes from the frames run between press and
  // lift, not from the touch times.
  double clock = 0;
  // Takes a new finger number for each press. The lift uses the latest number, so it has to follow
  // the press it ends.
  void press() { platform::input::touch("began", 240, 60, ++finger, clock); }
  void lift() { platform::input::touch("ended", 240, 60, finger, clock); }
  // Waits until the ball is ready (at most `ms`).
  bool wait_ready(double ms = 5000) {
    // The state is looked at before a frame is run, so a ball that is ready already costs no time.
    // 5000 ms is about 300 frames.
    for (double t = 0; t < ms; t += 1000.0 / 60) {
      if (snap().ball_state == "ready") return true;
      h->frames(1);
    }
    return snap().ball_state == "ready";
  }
  // Waits for a ball over the cup to score.
  bool drop_in() {
    // Works from a score of 0 only: with points already on the board it returns true at once
    // without running a frame. It gives up after 120 frames.
    for (int i = 0; i < 120 && snap().score == 0; ++i) h->frames(1);
    return snap().score > 0;
  }
};

TEST_F(GolfScene, AHeldPressSwingsAndShoots) {
  go("minigame_golf");
  ASSERT_TRUE(game());
  ASSERT_TRUE(wait_ready());
  press();
  h->advance(500);
  lift();
  h->advance(100);
  EXPECT_NE(snap().ball_state, "ready");
  h->advance(1000);
  EXPECT_EQ(snap().ball_state, "shoot");
  EXPECT_EQ(snap().balls, 9);
}

TEST_F(GolfScene, TheMeterCyclesInTwentyOneTicksAQuickReleaseWaitsATapShootsAtThatPower) {
  go("minigame_golf");
  ASSERT_TRUE(wait_ready());
  press();
  std::vector<int> steps;
  // One reading per 100 ms tick. The meter starts at 1, so the first reading is 2; ticks 10 and 11
  // both read 11, tick 21 reads 1 and tick 22 repeats the first reading.
  for (int tick = 1; tick <= 22; ++tick) {
    h->advance(100);
    steps.push_back(snap().power);
  }
  // Up to 11, held a tick, down to 1 at the 21st tick, up again.
  const std::vector<int> first = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 2};
  EXPECT_EQ(steps, first);
  lift();  // held past 300 ms: the release swings
  h->frames(1);
  EXPECT_EQ(snap().ball_state, "waiting_to_shoot");
}

TEST_F(GolfScene, AReleaseWithin300MsKeepsTheMeterTheNextPressSwingsAtItsPower) {
  go("minigame_golf");
  ASSERT_TRUE(wait_ready());
  press();
  // Below the 300 ms limit, so the release does not swing: the ball stays ready and the meter goes
  // on running.
  h->advance(250);
  lift();
  h->frames(1);
  EXPECT_EQ(snap().ball_state, "ready");
  h->advance(400);  // six or seven ticks in all
  const int power = snap().power;
  EXPECT_GE(power, 6);
  // Read before the second press, as this is the direction the shot has to take.
  const float aim = snap().aim;
  press();  // the second press is the release
  h->frames(1);
  EXPECT_EQ(snap().ball_state, "waiting_to_shoot");
  // The shot comes at a later moment of the swing, so the wait is bounded by frames, not tied to
  // an exact time.
  for (int i = 0; i < 60 && snap().ball_state != "shoot"; ++i) h->frames(1);
  ASSERT_EQ(snap().ball_state, "shoot");
  h->frames(1);
  const auto s = snap();
  EXPECT_EQ(s.balls, 9);
  // Speed grows by 52.6 for each point of power, within 6 percent: power 7 should give 368.2, give
  // or take about 22.
  EXPECT_NEAR(std::hypot(s.ball_vx, s.ball_vy), 52.6 * power, 0.06 * 52.6 * power);
  // The y axis points down, so adding 90 makes straight up 0 and right 90, the scale the aim is
  // compared on.
  const double heading = std::atan2(s.ball_vy, s.ball_vx) * 180 / 3.14159265 + 90;
  EXPECT_NEAR(heading, aim, 6);
}

TEST_F(GolfScene, ABallSlowFor52FramesIsLostAndTheNextComesAfter850Ms) {
  go("minigame_golf");
  ASSERT_TRUE(wait_ready());
  const auto start = snap();
  // Puts the ball in play at rest without a swing. The count of slow frames then rises by one a
  // frame: 51 frames leave it one short of the limit, and two more pass it.
  g::place_ball(game(), start.ball_x, start.ball_y - 1, 0, 0);
  h->frames(51);
  EXPECT_EQ(snap().ball_state, "shoot");
  EXPECT_EQ(snap().still_time, 51);
  h->frames(2);
  EXPECT_EQ(snap().ball_state, "busy");
  h->advance(900);
  EXPECT_EQ(snap().ball_state, "ready");
  EXPECT_EQ(snap().balls, 9);
}

TEST_F(GolfScene, AHoleInOneScoresOnceTheBallComesBackAndTheNextHoleScrollsIn) {
  go("minigame_golf");
  ASSERT_TRUE(wait_ready());
  const auto s = snap();
  EXPECT_EQ(s.hole, 1);
  // Released at rest 12 points above the cup, with no grass contact before it, so the hole in one
  // is still open.
  g::place_ball(game(), s.hole_x, s.hole_y - 12, 0, 0);
  ASSERT_TRUE(drop_in());
  EXPECT_EQ(snap().score, 15);
  EXPECT_EQ(snap().ball_state, "busy");
  h->advance(500);
  EXPECT_EQ(snap().score, 60);  // 15 and the hole in one's 45
  h->advance(1100);             // the ball settles in the cup: still one hole
  EXPECT_EQ(snap().score, 60);
  // The hole number has gone up already while the change is running; the ball is not ready until
  // the new hole has come in.
  EXPECT_TRUE(snap().changing);
  EXPECT_EQ(snap().hole, 2);
  ASSERT_TRUE(wait_ready(4000));
  EXPECT_EQ(snap().hole, 2);
  EXPECT_EQ(snap().balls, 10);  // the holed ball flew back to the counter
  EXPECT_FALSE(snap().changing);
  auto level = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(ui()->item("level_text"));
  ASSERT_TRUE(level);
  EXPECT_NE(level->text().find("2"), std::string::npos);
}

TEST_F(GolfScene, TheFifthHoleScoresAtTheOldStepAndItsHoleInOneAtTheNew) {
  go("minigame_golf");
  ASSERT_TRUE(wait_ready());
  for (int i = 0; i < 4; ++i) {
    // Skipping leaves the score at 0, which drop_in needs in order to notice the points of hole 5.
    g::skip_hole(game());
    ASSERT_TRUE(wait_ready(4000));
  }
  ASSERT_EQ(snap().hole, 5);
  const auto s = snap();
  g::place_ball(game(), s.hole_x, s.hole_y - 12, 0, 0);
  ASSERT_TRUE(drop_in());
  h->advance(500);
  // The hole pays 15 at step 1, then the step rises, and the hole in one pays the 60 of step 2
  // instead of 45. Paying both at the old step would give 60 in all.
  EXPECT_EQ(snap().score, 15 + 60);
  EXPECT_EQ(snap().step, 2);
}

TEST_F(GolfScene, WindTiltsGravityWithTwelveStreaksAndLeavingSetsItBack) {
  go("minigame_golf");
  g::set_wind(game(), true, 3, 1);
  // The sideways pull is the strength with the direction's sign turned round: 3 and 1 give -3, 1
  // and -1 give 1. The downward pull stays at 9.8.
  EXPECT_EQ(snap().gravity_x, -3.f);
  EXPECT_EQ(snap().gravity_y, 9.8f);
  int most = 0, last = 0;
  for (int i = 0; i < 240; ++i) {
    h->frames(1);
    most = std::max(most, snap().streaks_shown);
    last = std::max(last, snap().last_streak_shown);
  }
  EXPECT_LE(last, 12);
  EXPECT_GE(most, 6);
  g::set_wind(game(), true, 1, -1);
  EXPECT_EQ(snap().gravity_x, 1.f);
  ASSERT_TRUE(platform::scene::goto_scene("minigame_choose_menu"));
  h->advance(600);
  // Other minigames use the same world, so a tilt, body or joint left behind would act on the next
  // one.
  EXPECT_EQ(platform::physics::world().gravity().x, 0.f);
  EXPECT_EQ(platform::physics::world().gravity().y, 9.8f);
  EXPECT_EQ(platform::physics::world().body_count(), 0u);
  EXPECT_EQ(platform::physics::world().joint_count(), 0u);
}

TEST_F(GolfScene, BallsLostToTheLastBringTheContinueWhichGivesThreeOnTheSameHole) {
  // Pays for the continue that is tapped below.
  lib_stats::set_stats_data("diamonds", 1);
  go("minigame_golf");
  ASSERT_TRUE(wait_ready());
  const int hole = snap().hole;
  const auto tee = snap();
  for (int shot = 1; shot <= 10; ++shot) {
    ASSERT_TRUE(wait_ready()) << shot;
    // Sends the ball straight to its loss without a swing. The counter drops within three frames,
    // and the next pass waits for the new ball.
    g::place_ball(game(), tee.ball_x, 320 + 60, 0, 0);  // into the bottom wall
    h->frames(3);
    ASSERT_EQ(snap().ball_state, "busy") << shot;
    EXPECT_EQ(snap().balls, 10 - shot);
  }
  // After the tenth loss no ball is left to bring, and the continue comes up in its place.
  h->advance(1000);
  ASSERT_EQ(ui()->current_state, "continue");
  EXPECT_TRUE(snap().paused);
  ASSERT_TRUE(h->tap("cnt_price_button"));
  h->advance(600);
  EXPECT_EQ(ui()->current_state, "game");
  EXPECT_FALSE(snap().paused);
  EXPECT_EQ(snap().balls, 3);
  EXPECT_EQ(snap().ball_state, "ready");
  EXPECT_EQ(snap().hole, hole);
  auto balls = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(ui()->item("balls_text"));
  ASSERT_TRUE(balls);
  EXPECT_EQ(balls->text(), "x 3");
}

TEST_F(GolfScene, AGrassContactAwayFromTheCupEndsTheHoleInOneButTheTeeContactDoesNot) {
  go("minigame_golf");
  ASSERT_TRUE(wait_ready());
  press();
  h->advance(400);
  lift();
  for (int i = 0; i < 60 && snap().ball_state != "shoot"; ++i) h->frames(1);
  ASSERT_EQ(snap().ball_state, "shoot");
  // Gives the contact with the tee time to be reported before the flag is read.
  h->frames(2);
  EXPECT_TRUE(snap().hole_in_one) << "the tee's contact at the shot does not count";
  const auto s = snap();
  // 60 points to the side and 20 above the cup, so the first thing it touches is grass away from
  // the cup.
  g::place_ball(game(), s.hole_x - 60, s.hole_y - 20, 0, 0);  // lands on the grass 60 points short
  for (int i = 0; i < 60 && snap().hole_in_one; ++i) h->frames(1);
  EXPECT_FALSE(snap().hole_in_one);
}

// The landing sound goes by the speed the ball hit the grass with, not the one
// left after the bounce.
TEST_F(GolfScene, ABallLandingOnTheGrassSoundsByItsSpeedBeforeTheBounce) {
  const auto wav = test_wav::fresh_dir("golf_floor") / "floor.wav";
  // A file of the test's own lets the check below tell this sound from others by its path.
  test_wav::write(wav, 20000);
  display_host::session()["sound"] = true;
  go("minigame_golf");
  ASSERT_TRUE(wait_ready());
  // Swapped in once the scene is up, so the landing that follows plays the test's file.
  sounds::create().sounds["golf_ball_floor"] = platform::audio::load(wav.string());
  auto heard = [wav] { return test_wav::playing(wav); };
  const auto s = snap();
  g::place_ball(game(), s.hole_x - 60, s.hole_y - 40, 0, 400);
  bool landed = false;
  // Asks after each frame and stops at the first yes, because a sound that has ended is no longer
  // playing.
  for (int i = 0; i < 60 && !landed; ++i) {
    h->frames(1);
    landed = heard();
  }
  EXPECT_TRUE(landed) << "a ball dropped onto the grass at 400 points a second";
}

TEST_F(GolfScene, AGolferWithoutTheSwingClipShootsAtTheRelease) {
  go("minigame_golf");
  ASSERT_TRUE(wait_ready());
  auto golfer = std::dynamic_pointer_cast<lib_object::DisplayObject>(game()->items->at("pomsi_character"));
  ASSERT_TRUE(golfer && golfer->items->count("cat"));
  auto cat = std::dynamic_pointer_cast<lib_character::Character>(golfer->items->at("cat"));
  ASSERT_TRUE(cat && cat->char_state());
  auto* st = cat->char_state();
  st->on_missing_animation = [](std::string_view) { return false; };
  // Takes the clip out after the handler is set, so the handler is already in place when the swing
  // is asked for.
  st->data()->skeletonData()->removeAnimation("golf_05");
  platform::log::clear();
  press();
  h->advance(400);
  lift();
  // Two frames are enough, since there is no swing to wait for. The other shots allow up to 60.
  h->frames(2);
  EXPECT_EQ(snap().ball_state, "shoot");
  EXPECT_EQ(snap().balls, 9);
  EXPECT_TRUE(platform::log::contains("golf_05"));
}

// The birds are the town's: a packed sheet, its frames at the places its data
// gives (a cut into equal cells would show slices of two birds).
TEST_F(GolfScene, TheBirdsFlyOnTheFramesTheirSheetsDataGives) {
  go("minigame_golf");
  ASSERT_TRUE(game());
  for (int kind = 1; kind <= 3; ++kind) {
    SCOPED_TRACE(kind);
    const std::string k = std::to_string(kind);
    auto bird = std::dynamic_pointer_cast<lib_object::DisplayObject>(game()->items->at("bird_" + k));
    ASSERT_TRUE(bird && bird->items->count("bird"));
    auto sprite = std::dynamic_pointer_cast<platform::display::Sprite>(bird->items->at("bird"));
    ASSERT_TRUE(sprite && sprite->sheet());
    const auto data = object_def::data_module("images.zorarerar.birds.bird_" + k + "_bird_" + k);
    ASSERT_TRUE(data);
    const auto& frames = (*data)["sheet"]["frames"];
    // The sizes must match before the loop, which reads both lists by the same index.
    ASSERT_EQ(sprite->sheet()->frames.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
      const auto& f = sprite->sheet()->frames[i];
      EXPECT_EQ(f.x, frames[i]["x"]) << "frame " << i + 1;
      EXPECT_EQ(f.y, frames[i]["y"]) << "frame " << i + 1;
    }
  }
}
