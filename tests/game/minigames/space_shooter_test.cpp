// Space shooter: the flight paths' points, the level's bad fields and
// waves, and rounds through the scene: first launch times, a path UFO's
// first point, lasers that score, rams and heals, double fire, the speed-up
// after the last wave, death, a continue that clears the screen, and the
// gravity left behind.
#include <set>

#include "game/minigames/bar/minigame_space_shooter.hpp"
#include "game/minigames/bar/minigame_space_shooter_types.hpp"
#include "platform/physics/physics.hpp"
#include "tests/game/minigames/menu_entry.hpp"
#include "tests/game/minigames/minigame_fixture.hpp"

using minigame_space_shooter::SpaceShooter;
using minigame_space_shooter::Wave;
namespace types = minigame_space_shooter_types;

TEST(SpaceShooterPaths, CountsEdgesAndMirrors) {
  const auto at60 = types::make_paths(0, 480, 0.5), at30 = types::make_paths(0, 480, 1);
  struct Case {
    const std::map<std::string, types::Path>* paths;
    const char* name;
    std::size_t count;
    float first_x, first_y, last_x, last_y;
  } cases[] = {{&at60, "smallCurve", 160, 520, 160, -35.5f, 154.1f},
               {&at30, "diagonalCurve", 100, 520, 0, -38.7f, 319.9f}};
  for (const auto& c : cases) {
    const auto& p = c.paths->at(c.name);
    ASSERT_EQ(p.size(), c.count) << c.name;
    EXPECT_FLOAT_EQ(p.front().x, c.first_x) << c.name;
    EXPECT_FLOAT_EQ(p.front().y, c.first_y) << c.name;
    EXPECT_NEAR(p.back().x, c.last_x, 0.1) << c.name;
    EXPECT_NEAR(p.back().y, c.last_y, 0.1) << c.name;
  }
  EXPECT_NEAR(at60.at("smallCurve")[1].x, 514.0, 0.05);
  EXPECT_NEAR(at60.at("smallCurve")[1].y, 165.9, 0.05);
  for (const auto* paths : {&at60, &at30}) {
    EXPECT_EQ(paths->size(), 8u);
    for (auto [a, b] : {std::pair{"smallCurve", "smallCurveDown"}, std::pair{"largeCurve", "largeCurveDown"}}) {
      const auto &p = paths->at(a), &q = paths->at(b);
      ASSERT_EQ(p.size(), q.size());
      for (std::size_t k = 0; k < p.size(); ++k) {
        EXPECT_FLOAT_EQ(p[k].x, q[k].x);
        EXPECT_NEAR(p[k].y - 160, 160 - q[k].y, 1e-3) << a << " " << k;
      }
    }
  }
  EXPECT_EQ(at60.at("largeCurve").size(), 200u);
  EXPECT_EQ(at30.at("smallCurveDown").size(), 80u);
}

TEST(SpaceShooterLevel, BadFieldsAndWavesAreNamedAndLeftOut) {
  platform::log::clear();
  const auto l = minigame_space_shooter::read_level({{"enemyHealth", "lots"},
                                                     {"health", 80},
                                                     {"levelType", 3},
                                                     {"waves",
                                                      {{"straightLine", 100, 2, 30, 2},
                                                       {"zigZag", 0, 3, 0, 1},
                                                       {"smallCurve", 0, 4},
                                                       {"largeCurve", 0, 2, 0}}}});
  EXPECT_EQ(l.enemyHealth, 100);
  EXPECT_EQ(l.health, 80);
  EXPECT_EQ(l.levelType, "both");
  ASSERT_EQ(l.waves.size(), 2u);
  EXPECT_EQ(l.waves[0].kind, 2);
  EXPECT_EQ(l.waves[1].type, "largeCurve");
  EXPECT_EQ(l.waves[1].kind, 1);
  EXPECT_TRUE(platform::log::contains("level field enemyHealth is \"lots\", not a number"));
  EXPECT_TRUE(platform::log::contains("level field levelType is 3, not a text"));
  EXPECT_TRUE(platform::log::contains("names no flight path; it is left out"));
  EXPECT_TRUE(platform::log::contains("is not {type, y, count, pause, kind}"));
  // Nothing usable: one straight line still flies.
  EXPECT_EQ(minigame_space_shooter::read_level({{"waves", "none"}}).waves.size(), 1u);
  // The shipped level uses every path, straight lines and all three kinds.
  const auto& shipped = minigame_space_shooter::minigame_space_shooter_level();
  std::set<std::string> kinds_and_types;
  for (const auto& w : shipped.waves) kinds_and_types.insert(w.type), kinds_and_types.insert("kind" + std::to_string(w.kind));
  EXPECT_EQ(kinds_and_types.size(), 9u + 3u);
  EXPECT_EQ(shipped.levelType, "both");
}

namespace {

class SpaceShooterTest : public MinigameTest {
 protected:
  SpaceShooter* game() {
    auto* s = mscene();
    return s ? dynamic_cast<SpaceShooter*>(s->game.object.get()) : nullptr;
  }
  // Into the scene; the count-down ends 3.5 s after the build.
  void start(std::vector<Wave> waves = {}, bool from_menu = false) {
    if (from_menu) {
      ASSERT_TRUE(enter_from_menu(*h, 19));
      ASSERT_EQ(platform::scene::current_name(), "minigame_space_shooter");
    } else {
      go("minigame_space_shooter");
    }
    ASSERT_TRUE(game());
    if (!waves.empty()) game()->level.waves = waves;
  }
  std::size_t count(const char* group, const char* name) { return game()->objects(group, name).size(); }
  void ram() {
    auto* g = game();
    auto e = g->spawn_enemy({"straightLine", 160, 1, 0, 1});
    g->collision(g->ship(), e);
  }
  void collect(int id) {
    auto* g = game();
    g->collision(g->ship(), g->spawn_powerup(id, 100, 100));
  }
};

}  // namespace

TEST_F(SpaceShooterTest, FirstLaunchesAndAPathUfoAtItsSecondPoint) {
  start({{"smallCurve", 0, 2, 0, 1}});
  auto* g = game();
  const auto gravity = platform::physics::world().gravity();
  EXPECT_EQ(gravity.x, 0);
  EXPECT_EQ(gravity.y, 0);
  // go() ran 300 ms: the count-down ends 3200 ms from here.
  h->advance(3200 + 300);
  EXPECT_EQ(count("weapon_group", "laser"), 0u);
  h->advance(150);
  EXPECT_EQ(count("weapon_group", "laser"), 1u);   // 400 ms
  EXPECT_EQ(count("enemy_group", "enemy"), 0u);
  for (int i = 0; i < 10 && count("enemy_group", "enemy") == 0; ++i) h->advance(1000.0 / 60);
  ASSERT_EQ(count("enemy_group", "enemy"), 1u);    // 500 ms
  auto ufo = g->objects("enemy_group", "enemy")[0];
  EXPECT_EQ(ufo->fields["point"], 2);
  const auto& p = *types::path("smallCurve");
  EXPECT_FLOAT_EQ(ufo->x, p[1].x);
  EXPECT_FLOAT_EQ(ufo->y, p[1].y);
  EXPECT_EQ(count("planet_group", "planet"), 0u);
  h->advance(600);
  EXPECT_EQ(count("planet_group", "planet"), 1u);  // 1000 ms
  EXPECT_EQ(count("asteroid_group", "asteroid"), 0u);
  h->advance(3100);
  EXPECT_EQ(count("asteroid_group", "asteroid"), 1u);  // the level's 4000 ms
  // Every second asteroid is aimed at the rocket: half its size and 10 more off its line.
  h->advance(4000);
  auto rocks = g->objects("asteroid_group", "asteroid");
  ASSERT_FALSE(rocks.empty());
  const auto& aimed = rocks.back();
  EXPECT_NEAR(std::abs(aimed->y - g->ship()->y), aimed->width() / 2 + 10, 1.0);
}

TEST_F(SpaceShooterTest, LasersScoreRamsAndHealsAndDoubleFire) {
  start({{"straightLine", 160, 1, 0, 1}});
  auto* g = game();
  // A UFO on the rocket's line meets the lasers: one hit of 100 brings it down.
  h->advance(3200);
  for (int i = 0; i < 600 && g->score == 0; ++i) h->advance(1000.0 / 60);
  EXPECT_EQ(g->score, 10);

  // Four rams leave 20; a heal gives one more.
  for (int i = 0; i < 4; ++i) ram();
  EXPECT_EQ(g->health, 20);
  collect(2);
  EXPECT_EQ(g->health, 40);
  h->advance(300);
  EXPECT_NEAR(ui()->item("bar_fill")->xScale, 0.4, 1e-3);
  ram();
  EXPECT_TRUE(g->active);
  EXPECT_EQ(g->score, 10);  // rams score nothing

  // A second fire power-up within the five seconds starts them again.
  collect(1);
  EXPECT_TRUE(g->double_fire);
  h->advance(3000);
  collect(1);
  h->advance(3000);
  EXPECT_TRUE(g->double_fire);
  h->advance(2200);
  EXPECT_FALSE(g->double_fire);
  // Power-ups pass through lasers.
  auto p = g->spawn_powerup(1, 300, 100);
  g->fire();
  g->collision(g->objects("weapon_group", "laser").back(), p);
  EXPECT_TRUE(p->parent());
  // The heal stops at the ceiling.
  for (int i = 0; i < 6; ++i) collect(2);
  EXPECT_EQ(g->health, 100);
}

TEST_F(SpaceShooterTest, SpeedUpAfterTheLastWave) {
  start({{"straightLine", 100, 1, 0, 1}, {"straightLine", 200, 1, 20, 2}});
  auto* g = game();
  const double speed = g->enemy_speed;
  h->advance(4200);
  for (int i = 0; i < 200 && g->current_wave == 1; ++i) h->advance(17);
  EXPECT_EQ(g->current_wave, 2);
  EXPECT_EQ(g->enemy_speed, speed);
  for (int i = 0; i < 400 && g->current_wave == 2; ++i) h->advance(17);
  EXPECT_EQ(g->current_wave, 1);
  EXPECT_EQ(g->launched, 0);
  EXPECT_DOUBLE_EQ(g->enemy_speed, speed + 0.5);
}

TEST_F(SpaceShooterTest, KilledContinuedClearedKilledAndGravityBack) {
  settings::set("minigame_coins_factor", 1);
  lib_stats::set_stats_data("diamonds", 1);
  const double before = coins();
  start({{"straightLine", 60, 3, 0, 3}}, /*from_menu=*/true);
  auto* g = game();
  h->advance(4500);
  g->spawn_asteroid();
  g->score = 90;
  g->set_score("asteroid");
  for (int i = 0; i < 5; ++i) ram();
  EXPECT_FALSE(g->active);
  EXPECT_FALSE(g->ship()->isVisible);
  h->advance(700);
  EXPECT_TRUE(g->paused);
  ASSERT_EQ(ui()->current_state, "continue");
  ASSERT_TRUE(h->tap("cnt_price_button"));
  for (int i = 0; i < 60 && ui()->current_state != "game"; ++i) h->advance(50);
  EXPECT_EQ(ui()->current_state, "game");
  EXPECT_TRUE(g->active);
  EXPECT_TRUE(g->ship()->isVisible);
  EXPECT_EQ(g->health, 100);
  EXPECT_FLOAT_EQ(ui()->item("bar_fill")->xScale, 1);
  EXPECT_EQ(count("asteroid_group", "asteroid"), 0u);
  EXPECT_EQ(count("enemy_group", "enemy"), 0u);
  EXPECT_EQ(g->score, 95);
  for (int i = 0; i < 5; ++i) ram();
  h->advance(6000);
  EXPECT_EQ(ui()->current_state, "game_over");
  EXPECT_EQ(minigame_lib_ui::scores::best("minigame_space_shooter"), 95);
  ASSERT_TRUE(platform::scene::goto_scene("minigame_choose_menu"));
  h->advance(300);
  const auto gravity = platform::physics::world().gravity();
  EXPECT_EQ(gravity.y, 9.8f);
  EXPECT_EQ(coins() - before, 1);  // floor(95 x 1.5 / 100)
}

// An explosion leaves with the end of its sequence, even when the game is paused meanwhile: none stays
// frozen on its last frame through the pause.
TEST_F(SpaceShooterTest, ExplosionGoesWhenItsSequenceEndsPausedOrNot) {
  // Everything flies well above the rocket's line, so no laser adds an explosion of its own.
  start({{"straightLine", 20, 1, 0, 1}});
  auto* g = game();
  h->advance(4200);
  for (bool paused : {false, true}) {
    for (const char* kind : {"enemy", "asteroid"}) {
      auto target = std::string(kind) == "enemy" ? g->spawn_enemy({"straightLine", 20, 1, 0, 1}) : g->spawn_asteroid();
      target->y = 20;
      const std::size_t before = count("overlay_group", "explosion");
      g->show_explision(target);
      ASSERT_EQ(count("overlay_group", "explosion"), before + 1) << kind;
      if (paused) g->pause_callback();
      h->advance(200);
      EXPECT_EQ(count("overlay_group", "explosion"), before + 1) << kind << " still bursting";
      h->advance(300);
      EXPECT_EQ(count("overlay_group", "explosion"), before) << kind << (paused ? " paused" : "");
      if (paused) g->pause_callback();
    }
  }
}

// A suspend in the half second between the rocket's death and the continue popup pauses the game; the resume
// from the pause popup must not bring a dead game back to life (no movement, no second death).
TEST_F(SpaceShooterTest, ASuspendWhileDyingResumesIntoTheDeathNotIntoPlay) {
  settings::set("minigame_coins_factor", 1);
  lib_stats::set_stats_data("diamonds", 1);
  start({{"straightLine", 60, 3, 0, 1}}, /*from_menu=*/true);
  auto* g = game();
  h->advance(4500);
  for (int i = 0; i < 5; ++i) ram();
  ASSERT_FALSE(g->active);
  h->advance(200);
  mscene()->functions["onApplicationEvent"]("suspend");
  ASSERT_EQ(ui()->current_state, "pause");
  ASSERT_TRUE(h->tap("pause_resume"));
  for (int i = 0; i < 20 && g->paused; ++i) h->advance(17);
  ASSERT_FALSE(g->paused);
  auto ufo = g->spawn_enemy({"straightLine", 160, 1, 0, 1});
  const float x = ufo->x;
  h->advance(100);
  EXPECT_FALSE(g->active);
  EXPECT_NEAR(ufo->x, x, 0.01);  // nothing moves while the rocket is dead
  for (int i = 0; i < 40 && ui()->current_state != "continue"; ++i) h->advance(50);
  ASSERT_EQ(ui()->current_state, "continue");
  EXPECT_TRUE(g->paused);
  ASSERT_TRUE(h->tap("cnt_price_button"));
  for (int i = 0; i < 60 && ui()->current_state != "game"; ++i) h->advance(50);
  EXPECT_EQ(ui()->current_state, "game");
  EXPECT_TRUE(g->active);
  EXPECT_FALSE(g->paused);
  EXPECT_EQ(g->health, 100);
}
