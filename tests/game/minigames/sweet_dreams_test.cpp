// Sweet dreams on the stepped loop: the level tables and the geometry of
// stars, pulls and the dark hole's way round, then whole flights — the first
// leap at the right moment lands, a pair turns, a hole's way leads past it
// and a straight leap is swallowed, a clock planet left in time or burst,
// forty landings to the completion title, pauses and a suspension.
#include <filesystem>
#include <cmath>

#include "game/minigames/dream/minigame_sweet_dreams.hpp"
#include "platform/display/stage.hpp"
#include "platform/particles/particles.hpp"
#include "platform/display/texture.hpp"
#include "tests/game/minigames/minigame_fixture.hpp"
#include "tests/support/assets_overlay.hpp"

namespace sd = minigame_sweet_dreams;
using sd::GroupKind;
using sd::SweetDreams;

// Each level is tried with the draws 1 to 10. Every draw yields exactly one group kind, so holes,
// pairs and singles add up to 10 in each row. Exploding is counted on its own from the same draws
// and overlaps with the kinds: level 9 has 2 + 1 + 7 groups, and 2 of its draws also explode.
TEST(SweetDreamsTables, GroupKindsAndExplodingPlanetsByLevel) {
  struct Case {
    int level, holes, pairs, singles, exploding;
  } cases[] = {{2, 0, 0, 10, 0}, {4, 0, 0, 10, 0},  {5, 0, 3, 7, 0},  {6, 0, 3, 7, 1},  {8, 0, 3, 7, 1},
               {9, 2, 1, 7, 2},  {12, 2, 1, 7, 2}, {13, 3, 2, 5, 3}, {19, 4, 1, 5, 4}, {25, 5, 1, 4, 5},
               {60, 5, 1, 4, 5}};
  for (const auto& c : cases) {
    int holes = 0, pairs = 0, singles = 0, exploding = 0;
    for (int r = 1; r <= 10; ++r) {
      const GroupKind k = sd::group_kind(c.level, r);
      holes += k == GroupKind::HoleAndPlanet;
      pairs += k == GroupKind::Pair;
      singles += k == GroupKind::Single;
      exploding += sd::explodes(c.level, r);
    }
    EXPECT_EQ(holes, c.holes) << "level " << c.level;
    EXPECT_EQ(pairs, c.pairs) << "level " << c.level;
    EXPECT_EQ(singles, c.singles) << "level " << c.level;
    EXPECT_EQ(exploding, c.exploding) << "level " << c.level;
  }
  // The highest draws bring the dangerous groups.
  EXPECT_EQ(sd::group_kind(9, 10), GroupKind::HoleAndPlanet);
  EXPECT_EQ(sd::group_kind(9, 8), GroupKind::Pair);
  // Level 6 has a single exploding draw in the table above, so these two lines pin it to draw 10.
  EXPECT_TRUE(sd::explodes(6, 10));
  EXPECT_FALSE(sd::explodes(6, 9));
}

// Index 1 has its own 7500. The later rows fit 4000 - 30 x index, held at 1500 before the jitter
// is added: index 83 gives 1510, index 84 would give 1480 and is raised to 1500. A jitter of -250
// can therefore still bring the result down to 1250.
TEST(SweetDreamsTables, SpinTimesShortenPerIndexDownTo1500) {
  struct Case {
    int index, jitter;
    double ms;
  } cases[] = {{1, 250, 7500}, {2, 0, 3940}, {2, -250, 3690}, {50, 250, 2750}, {83, 0, 1510},
               {84, -250, 1250}, {84, 250, 1750}, {200, 0, 1500}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(sd::spin_time(c.index, c.jitter), c.ms) << c.index;
}

// Screen coordinates: y grows downwards, so the top of the ring is at -80. Star n of n has made
// the full turn and sits at the top again; star 1 of 4 has made 90 degrees, at half scale 40 to
// the right.
TEST(SweetDreamsTables, RingStepsAndLinePositions) {
  // Ring: equal steps of 360 / n from the top, at 80 x scale.
  const auto top = sd::ring_position(5, 5, 1);
  EXPECT_NEAR(top.x, 0, 1e-9);
  EXPECT_NEAR(top.y, -80, 1e-9);
  const auto quarter = sd::ring_position(1, 4, 0.5);
  EXPECT_NEAR(quarter.x, 40, 1e-9) << "a quarter turn clockwise lies right";
  EXPECT_NEAR(quarter.y, 0, 1e-9);
  // Line: 25 apart about the midpoint; star n nearest the pet's planet.
  struct Case {
    int i, n;
    double x;
  } cases[] = {{1, 3, 125}, {2, 3, 100}, {3, 3, 75}, {1, 4, 137.5}, {4, 4, 62.5}};
  // The midpoint of 200 and 0 is 100. With three stars the middle one sits on it; with four none
  // does, and the outer ones lie 1.5 steps away: 100 + 37.5 and 100 - 37.5.
  for (const auto& c : cases) {
    const auto p = sd::line_position({200, 10}, {0, 10}, c.i, c.n);
    EXPECT_NEAR(p.x, c.x, 1e-9) << c.i << "/" << c.n;
    EXPECT_NEAR(p.y, 10, 1e-9);
  }
  // The stars come in from the last to the first: star 4 of 4 waits 50, star 1 waits 375 longer.
  EXPECT_DOUBLE_EQ(sd::pop_in_wait(4, 4), 50);
  EXPECT_DOUBLE_EQ(sd::pop_in_wait(1, 4), 425);
}

// C is the pet's planet on the left, H the hole and N the planet behind it. Side 1 puts the hole
// above the centre line and N a little below it; side 2 mirrors both, and with them the side of
// the crossing and the sign of the fix angle.
TEST(SweetDreamsTables, TheHolesWayCrossesOnTheFarSideOfEitherSide) {
  struct Case {
    int side, draw;
  } cases[] = {{1, 0}, {1, 15}, {2, 0}, {2, 15}};
  const double cx = 240, cy = 160;
  for (const auto& c : cases) {
    const sd::Point C{cx - 150, cy};
    const sd::Point H{cx, c.side == 1 ? cy - 135 : cy + 135};
    const sd::Point N{cx + 140, c.side == 1 ? cy + 40 : cy - 40};
    const auto p = sd::hole_path(H, C, N, c.draw, cy);
    // Fatal on purpose: without a crossing the point checked below would mean nothing.
    ASSERT_TRUE(p.crossed) << c.side << " " << c.draw;
    // The way bends round the far side of the centre line from the hole.
    if (c.side == 1) EXPECT_GT(p.crossing.y, cy) << c.draw;
    else EXPECT_LT(p.crossing.y, cy) << c.draw;
    EXPECT_GT(p.crossing.x, C.x);
    EXPECT_LT(p.crossing.x, N.x);
    EXPECT_EQ(p.fix_angle, c.side == 1 ? -180 : 180);
    // The stars' curve runs backwards, from the planet behind the hole to the pet's, in line with
    // the last star being the one nearest the pet.
    EXPECT_EQ(p.star_p0, N);
    EXPECT_EQ(p.star_p2, C);
  }
}

TEST(SweetDreamsTables, ContactAndPickUpBoxes) {
  // A hole of scale 0.9 to 1 swallows inside its pull of 93.75.
  for (double scale : {0.9, 1.0}) {
    // Contact begins strictly below the radius plus 20. At scale 1 that is 67.5 + 20 = 87.5, at
    // 0.9 it is 60.75 + 20 = 80.75, so the pull of 93.75 always acts before the hole swallows.
    const double r = 135 * scale / 2;
    EXPECT_TRUE(sd::touches(r + 19.9, r));
    EXPECT_FALSE(sd::touches(r + 20, r));
    EXPECT_LT(r + 20, 93.75) << "the contact lies inside the pull";
  }
  // The box is not centred: 25 to either side, but 50 upwards and only 15 downwards, with all the
  // limits themselves outside.
  struct Case {
    double dx, dy;
    bool hit;
  } cases[] = {{0, 0, true},    {24.9, 0, true},  {25, 0, false},  {-24.9, 0, true}, {-25, 0, false},
               {0, -49.9, true}, {0, -50, false}, {0, 14.9, true}, {0, 15, false}};
  for (const auto& c : cases) EXPECT_EQ(sd::picks_up(100 + c.dx, 100 + c.dy, 100, 100), c.hit) << c.dx << "," << c.dy;
}

TEST(SweetDreamsTables, APoolProbeFindsTheFreeOneOrTakesOverAfter36Steps) {
  std::vector<bool> busy(5, true);
  // The vector counts from 0, the probe from 1: element 1 is slot 2. Starts 3 to 5 reach it only
  // by wrapping past slot 5.
  busy[1] = false;
  for (int start = 1; start <= 5; ++start) EXPECT_EQ(sd::probe_pool(busy, start), 2) << start;
  const std::vector<bool> all(5, true);
  // 37 steps from 3 in a pool of five: (3 + 37 - 1) mod 5 + 1.
  EXPECT_EQ(sd::probe_pool(all, 3), 5);
  for (int start = 1; start <= 5; ++start) {
    const int i = sd::probe_pool(all, start);
    EXPECT_GE(i, 1);
    EXPECT_LE(i, 5);
  }
  // An empty pool gives 0, which is no slot in the one-based count; a modulo by the pool's size
  // must not be reached here.
  EXPECT_EQ(sd::probe_pool({}, 1), 0);
}

namespace {

class SweetDreamsTest : public MinigameTest {
 protected:
  // Looked up afresh on each call, because go() builds a new scene and a kept pointer would belong
  // to the old one. Null when no minigame scene is up or another game runs in it.
  SweetDreams* game() {
    auto* s = mscene();
    return s ? dynamic_cast<SweetDreams*>(s->game.object.get()) : nullptr;
  }
  sd::Player* pet() { return game() ? game()->player.get() : nullptr; }
  // fmod keeps the sign, so the second round lifts negative angles into 0 to 360: -400 becomes
  // -40, then 320.
  double wrapped(double a) { return std::fmod(std::fmod(a, 360) + 360, 360); }
  // Waits until the pet on its planet points its feet at `rotation`.
  void wait_rotation(double rotation) {
    for (int i = 0; i < 2000; ++i) {
      const double d = std::abs(wrapped(pet()->world_rotation() - rotation));
      // The difference is wrapped, so half a degree short of the target reads 359.5; both ends
      // have to count as a hit.
      if (d < 1 || d > 359) return;
      h->advance(1);
    }
    FAIL() << "the pet never turned to " << rotation;
  }
  // Flies until the pet lands, dies or the frames run out.
  void fly(int frames = 240) {
    // Running out of frames is not reported here: the default is 240 x 17 ms, about 4 s, and the
    // caller has to check where the pet ended up.
    for (int i = 0; i < frames && game()->flight_running; ++i) h->advance(17);
  }
  // A leap straight onto `target` (the flight itself skipped): the level
  // steps as after a real landing.
  void hop(const sd::BodyPtr& target) {
    ASSERT_TRUE(target);
    // A leap is only possible once the previous landing has settled; this allows up to 5 s for it.
    for (int i = 0; i < 100 && !pet()->can_jump; ++i) h->advance(50);
    ASSERT_TRUE(pet()->can_jump);
    pet()->jump();
    // jump() has started a real flight. Its frame listener is taken off before the pet is moved by
    // hand, so that the flight does not go on moving it or land it a second time.
    game()->set_enter_frame_listener(false);
    pet()->x = target->x - 50;
    pet()->y = target->y;
    pet()->land(target, 0);
  }
  // The next body the pet can land on.
  sd::BodyPtr next_planet() {
    // Two numbers ahead are enough, as a hole is followed directly by the planet behind it. Of a
    // pair this picks the nearer planet, so a pair takes two landings.
    for (int k = 1; k <= 2; ++k)
      if (auto b = game()->body(pet()->current_planet + k); b && b->planet_type != "dark_hole") return b;
    return nullptr;
  }
  // Replaces the bodies after planet 1 by the given ones.
  void replace_planet_2() {
    // This only clears the place. The caller then creates the bodies from number 2 on and sets
    // planets_count to the highest number, from which the landing code tells whether a new group
    // is due.
    game()->destroy_item("planet_2");
    game()->planets_count = 1;
  }
};

}  // namespace

TEST_F(SweetDreamsTest, TheGameStartsOnPlanetOneAndTheFirstLeapAtNinetyLands) {
  go("minigame_sweet_dreams");
  ASSERT_TRUE(game());
  EXPECT_FLOAT_EQ(ui()->item("bar_fill")->xScale, 0.001f);
  auto p1 = game()->body(1), p2 = game()->body(2);
  ASSERT_TRUE(p1 && p2);
  EXPECT_EQ(game()->current_level, 1);
  EXPECT_EQ(game()->planets_count, 2);
  EXPECT_DOUBLE_EQ(p1->spin_speed, 7500);
  EXPECT_EQ(p1->spin_direction, 1);
  EXPECT_TRUE(p1->stars_imgs.empty() && p2->stars_imgs.empty()) << "level 1 has no stars";
  EXPECT_FLOAT_EQ(p2->alpha, 1) << "nor a fade-in";
  EXPECT_EQ(p1->planet_type, "normal_planet");
  EXPECT_TRUE(p1->items->count("random_animal"));
  EXPECT_TRUE(pet()->can_jump);
  // While standing, the pet's x and y are relative to its planet's centre, so their length is the
  // standing distance.
  EXPECT_NEAR(std::hypot(pet()->x, pet()->y), p1->planet_width + sd::kStandOffset, 0.01);
  wait_rotation(90);
  h->tap_at(240, 300);
  EXPECT_FALSE(pet()->can_jump) << "a tap leaps";
  EXPECT_TRUE(game()->flight_running);
  h->tap_at(240, 300);  // a tap in flight does nothing
  fly();
  EXPECT_EQ(pet()->current_planet, 2) << "straight right onto planet 2";
  EXPECT_EQ(game()->score, 5);
  EXPECT_EQ(game()->current_level, 2);
  EXPECT_EQ(game()->planets_count, 3) << "a single planet comes in at level 2";
  EXPECT_EQ(game()->body(3)->planet_type, "normal_planet");
  h->advance(700);
  EXPECT_FALSE(game()->body(1)) << "planet 1 slid out";
  EXPECT_NEAR(game()->body(2)->x, game()->cx - 150, 0.5) << "the pet's planet in the left slot";
  EXPECT_TRUE(pet()->can_jump);
  // One landing of the forty that fill the bar: 1 / 40 = 0.025.
  EXPECT_NEAR(ui()->item("bar_fill")->xScale, 0.025, 1e-4);
}

TEST_F(SweetDreamsTest, ALandingOnAPairsNearerPlanetTurnsThePairAndTheFartherBringsTheNext) {
  go("minigame_sweet_dreams");
  auto* g = game();
  replace_planet_2();
  auto nearer = g->new_planet(2, g->cx + 35, g->cy - 80, 1, false, false);
  auto farther = g->new_planet(3, g->cx + 145, g->cy + 80, 1, false, false);
  g->planets_count = 3;
  // The farther planet is still ahead after this landing, so the pair only turns and moves left;
  // the next group waits for the landing on the farther one.
  hop(nearer);
  EXPECT_EQ(g->planets_count, 3) << "case A creates no planet";
  const float x2 = nearer->x, x3 = farther->x;
  h->advance(700);
  EXPECT_FALSE(g->body(1));
  EXPECT_LT(nearer->x, x2 - 50);
  EXPECT_LT(farther->x, x3 - 50);
  // Turned counter-clockwise, the nearer planet being the higher one.
  EXPECT_GT(nearer->y, g->cy - 80);
  hop(farther);
  // The two hops have brought the game to level 3, where groups are still single planets, so the
  // count grows by exactly one.
  EXPECT_EQ(g->planets_count, 4) << "case B again";
  h->advance(700);
  EXPECT_FALSE(g->body(2));
  EXPECT_NEAR(farther->x, g->cx - 150, 0.5);
  EXPECT_NEAR(farther->y, g->cy, 0.5);
}

TEST_F(SweetDreamsTest, AHolesWayLeadsPastItAndAStraightLeapIsSwallowed) {
  for (bool along_the_way : {true, false}) {
    go("minigame_sweet_dreams");
    auto* g = game();
    replace_planet_2();
    // The same layout as side 1 in the table test of the way. The hole is given the position of
    // planet 3 before that planet exists, so the two calls must agree on it.
    auto hole = g->new_dark_hole(2, g->cx, g->cy - 135, g->cx + 140, g->cy + 40, 0, 0);
    auto behind = g->new_planet(3, g->cx + 140, g->cy + 40, 1, true, false);
    g->planets_count = 3;
    ASSERT_TRUE(pet()->curve_points);
    EXPECT_DOUBLE_EQ(behind->planet_velocity, 0.85);
    EXPECT_DOUBLE_EQ(hole->pull_distance, 93.75);
    EXPECT_GE(hole->stars_imgs.size(), 3u);
    EXPECT_LE(hole->stars_imgs.size(), 5u);
    h->advance(600);
    if (along_the_way) {
      wait_rotation(pet()->needed_angle);
      pet()->jump();
      EXPECT_TRUE(pet()->jump_curve) << "the leap follows the way";
      fly(400);
      EXPECT_EQ(pet()->current_planet, 3) << "past the hole onto the planet behind it";
      EXPECT_EQ(g->score >= 5, true);
    } else {
      // Feet towards the hole's far side: the head points at it.
      pet()->curve_points.reset();
      // The pet's own x and y are relative to its planet here, so the angle needs its screen
      // position.
      const double towards = platform::math::angle({pet()->screen().x, pet()->screen().y}, {hole->x, hole->y});
      wait_rotation(towards + 90);
      pet()->jump();
      fly(400);
      EXPECT_EQ(pet()->animation_state, "jump_fail") << "swallowed";
      h->advance(900);
      EXPECT_EQ(ui()->current_state, "game_over");
      EXPECT_TRUE(g->paused);
    }
    go("minigame_choose_menu");
  }
}

TEST_F(SweetDreamsTest, AClockPlanetLeftInTimeStaysAndOneStayedOnBursts) {
  for (bool leave : {true, false}) {
    go("minigame_sweet_dreams");
    auto* g = game();
    replace_planet_2();
    // The last argument makes it a clock planet; its countdown lasts one full turn of the planet.
    auto boom = g->new_planet(2, g->cx + 150, g->cy, 1, false, true);
    g->planets_count = 2;
    EXPECT_EQ(boom->planet_type, "exploding_planet");
    EXPECT_FALSE(boom->items->count("random_animal"));
    EXPECT_DOUBLE_EQ(boom->continue_count_time, boom->spin_speed);
    hop(boom);
    EXPECT_TRUE(boom->groups->at("clock_group")->isVisible) << "the clock runs once the pet is on";
    if (leave) {
      h->advance(700);
      pet()->jump();
      // Waits longer than the whole countdown, counted from the leap, so a clock still running
      // would have burst by now. The leap is not timed to a rotation, hence no check of where it
      // lands.
      h->advance(static_cast<int>(boom->continue_count_time) + 200);
      EXPECT_TRUE(boom->layer("planet_back")->isVisible) << "the clock stopped: no burst";
      EXPECT_NE(pet()->animation_state, "jump_fail");
    } else {
      h->advance(static_cast<int>(boom->continue_count_time) + 100);
      EXPECT_FALSE(boom->layer("planet_back")->isVisible) << "burst";
      EXPECT_TRUE(pet()->dying);
      // The burst marks the pet as dying at once; the failed state and the results are checked
      // only after a further 1200 ms.
      h->advance(200);
      auto pop = platform::particles::find_emitter("BalloonPopEmmiter");
      ASSERT_TRUE(pop);
      EXPECT_FALSE(pop->is_active()) << "one burst per start, not a stream";
      h->advance(1000);
      EXPECT_EQ(pet()->animation_state, "jump_fail");
      EXPECT_EQ(ui()->current_state, "game_over");
    }
    go("minigame_choose_menu");
  }
}

TEST_F(SweetDreamsTest, FortyLandingsCompleteTheDreamWithTheFullBarAndTheTitle) {
  go("minigame_sweet_dreams");
  auto* g = game();
  std::vector<int> values;
  for (int landing = 1; landing <= 40; ++landing) {
    auto next = next_planet();
    ASSERT_TRUE(next) << "landing " << landing;
    // Read before the hop, since the landing itself moves the value on to the next one.
    const int value = g->landing_value;
    values.push_back(value);
    const int before = g->score;
    hop(next);
    EXPECT_GE(g->score - before, value);
    if (landing < 40) {
      // Long enough for the planets to slide, yet shorter than the shortest spin time of 1250, so
      // a clock planet does not burst under the pet during this wait.
      h->advance(700);
      ASSERT_FALSE(g->over) << "landing " << landing;
    }
    if (landing == 10) { EXPECT_EQ(g->current_background, 2); }
  }
  for (int i = 0; i < 40; ++i) EXPECT_EQ(values[i], sd::landing_value(i + 1)) << "landing " << i + 1;
  // The list counts from 0: landing 8 still pays 5, landing 9 pays 10 and landing 40 pays 25.
  EXPECT_EQ(values[7], 5);
  EXPECT_EQ(values[8], 10);
  EXPECT_EQ(values[39], 25);
  EXPECT_TRUE(g->completed);
  EXPECT_TRUE(g->stars_faded);
  EXPECT_EQ(g->current_background, 5);
  // Eight landings each at 5, 10, 15, 20 and 25 make 8 x 75 = 600; anything else earned comes on
  // top.
  EXPECT_GE(g->score, 600);
  h->advance(300);
  EXPECT_NEAR(ui()->item("bar_fill")->xScale, 1, 1e-3);
  EXPECT_FALSE(pet()->can_jump);
  h->advance(2800);
  EXPECT_EQ(ui()->current_state, "game_over");
  EXPECT_TRUE(g->paused);
}

TEST_F(SweetDreamsTest, PausingTwiceResumesAndASuspensionPausesBehindThePopup) {
  go("minigame_sweet_dreams");
  auto* g = game();
  auto spin = g->body(1)->layer("planet_player");
  g->pause_callback();
  EXPECT_TRUE(g->paused);
  const float r = spin->rotation;
  h->advance(500);
  EXPECT_FLOAT_EQ(spin->rotation, r) << "the planets hold";
  g->pause_callback();
  EXPECT_FALSE(g->paused);
  h->advance(500);
  EXPECT_NE(spin->rotation, r);
  // A pause in flight brings the flight back on resume.
  pet()->jump();
  g->pause_callback();
  // The flag stays set during a pause, so only the pet's position can show that the flight is
  // held.
  EXPECT_TRUE(g->flight_running);
  const float x = pet()->x;
  h->advance(200);
  EXPECT_FLOAT_EQ(pet()->x, x);
  g->pause_callback();
  h->advance(100);
  EXPECT_NE(pet()->x, x);
  auto* s = mscene();
  s->call("onApplicationEvent", "suspend");
  EXPECT_TRUE(g->paused);
  EXPECT_EQ(ui()->current_state, "pause");
  s->call("onBackButtonPressed");
  EXPECT_FALSE(g->paused);
}

TEST_F(SweetDreamsTest, LeavingHandsThePoolsBackAndADreamFromTheBedroomCreditsSleep) {
  lib_stats::set_stats_data("sleep", 50);
  platform::scene::Options o;
  o.params = {{"return_scene", "home_bedroom"}};
  ASSERT_TRUE(platform::scene::goto_scene("minigame_sweet_dreams", o));
  h->advance(300);
  ui()->item("bar_fill")->xScale = 0.5f;
  // Set again right before leaving, so that a change during the 300 ms in the scene does not
  // count. Nothing was landed: the credit follows from the bar set to half by hand, which takes
  // sleep from 50 to 100.
  lib_stats::set_stats_data("sleep", 50);
  platform::scene::goto_scene("minigame_choose_menu");
  h->advance(50);
  EXPECT_NEAR(lib_stats::get_stats_data("sleep").get<double>(), 100, 0.05);
  h->advance(300);
  // Played again, a second game builds its own pools and burst.
  go("minigame_sweet_dreams");
  ASSERT_TRUE(game());
  EXPECT_EQ(game()->planet_parts["stars"].size(), 35u);
  EXPECT_TRUE(platform::particles::find_emitter("BalloonPopEmmiter"));
}

namespace {
class SweetDreamsDrawn : public SweetDreamsTest {
 protected:
  // Set in the constructor, which runs before SetUp, so the value is in place when the fixture is
  // set up.
  SweetDreamsDrawn() { gl = true; }
};
}  // namespace

TEST_F(SweetDreamsDrawn, APairBeyondAClockPlanetCountingDownUnderThePet) {
  go("minigame_sweet_dreams");
  auto* g = game();
  ASSERT_TRUE(g);
  replace_planet_2();
  auto boom = g->new_planet(2, g->cx, g->cy, 1, false, true);
  g->new_planet(3, g->cx + 110, g->cy - 70, 1, false, false);
  g->new_planet(4, g->cx + 180, g->cy + 70, 1, false, false);
  g->planets_count = 4;
  hop(boom);
  h->advance(700);
  ASSERT_TRUE(boom->groups->at("clock_group")->isVisible) << "counting down";
  // With the 700 ms above, a third of the countdown stays short of its end for any countdown over
  // 1050 ms, and the shortest spin time is 1250.
  h->advance(static_cast<int>(boom->continue_count_time / 3));
  EXPECT_TRUE(boom->layer("planet_back")->isVisible) << "not burst yet";
  const std::string path = testing::TempDir() + "sweet_dreams_pair_clock.png";
  ASSERT_TRUE(h->screenshot_png(path));
  // The picture is not compared with a reference; its size only shows that something substantial
  // was drawn.
  EXPECT_GT(std::filesystem::file_size(path), 5000u);
}

TEST_F(SweetDreamsTest, PoolPicturesMissingDrawPlaceholdersAndTheLeapStillLands) {
  // An empty optional stands for a file that is absent. The overlay has to exist before go() loads
  // the pictures and lasts until the end of the test.
  AssetsOverlay changed({{"images/minigames/minigame_sweet_dreams/bubble_blue.png", std::nullopt},
                         {"images/minigames/minigame_sweet_dreams/black_hole_sheet.png", std::nullopt}},
                        /*files=*/false);
  go("minigame_sweet_dreams");
  ASSERT_TRUE(game());
  EXPECT_TRUE(platform::log::contains("bubble_blue.png' not found")) << "the missing picture is named";
  EXPECT_EQ(game()->planet_parts["planets"].size(), 5u) << "the pool is full all the same";
  wait_rotation(90);
  h->tap_at(240, 300);
  fly();
  EXPECT_EQ(pet()->current_planet, 2);
}
