// Pop balloons: level rows by score, catch boxes and a tap passing through
// to the balloon behind, points per pop and catch, a blast popping all with
// no score and two bombs costing one life, the shake ending even when its
// stopping pop waited for an earlier blast, and the round through a continue
// to its end.
#include <cmath>
#include <filesystem>
#include <unistd.h>

#include "game/minigames/arcade/minigame_pop_balloons.hpp"
#include "platform/physics/physics.hpp"
#include "tests/game/minigames/minigame_fixture.hpp"

using minigame_pop_balloons::PopBalloons;

TEST(PopBalloonsRules, RowsAndCatchBoxes) {
  using minigame_pop_balloons::next_row;
  struct Case {
    int row, score, next;
  } cases[] = {{1, 10, 1}, {1, 11, 2}, {2, 60, 3}, {8, 251, 9}, {9, 100000, 9}, {3, 50, 3}};
  for (const auto& c : cases) EXPECT_EQ(next_row(c.row, c.score), c.next) << c.row << " " << c.score;
  EXPECT_EQ(minigame_pop_balloons::pop_balloons_levels(2).time_to_spawn, 400);
  using minigame_pop_balloons::in_catch_box;
  // A food of row 1 at scale 1: 22.5 x 30 half sizes, centre 3 above.
  EXPECT_TRUE(in_catch_box(100, 100, 100, 100, 22.5f, 30, 3));
  EXPECT_TRUE(in_catch_box(122, 70, 100, 100, 22.5f, 30, 3));
  EXPECT_FALSE(in_catch_box(123, 100, 100, 100, 22.5f, 30, 3));
  EXPECT_FALSE(in_catch_box(100, 127.1f, 100, 100, 22.5f, 30, 3));
}

namespace {

class PopBalloonsTest : public MinigameTest {
 protected:
  PopBalloons* game() {
    auto* s = mscene();
    return s ? dynamic_cast<PopBalloons*>(s->game.object.get()) : nullptr;
  }
  void enter() {
    go("minigame_pop_balloons");
    ASSERT_TRUE(game());
    game()->cancel_timer("spawner");  // the test places its own balloons
    // Keep balloons where they are put.
    platform::physics::world().set_gravity(0, 0);
  }
  void tap_balloon(int i) {
    auto c = h->find("touch_circle" + std::to_string(i));
    ASSERT_TRUE(c) << i;
    const auto p = c->local_to_content(0, 0);
    h->tap_at(p.x, p.y);
  }
};

}  // namespace

TEST_F(PopBalloonsTest, PopsCatchesAndPassThrough) {
  enter();
  auto* g = game();
  const int plain = g->spawn(1, 1, 100, 150, "");
  const int food = g->spawn(2, 1, 300, 150, "food");
  h->advance(300);
  tap_balloon(plain);
  EXPECT_EQ(g->score, 1);
  EXPECT_FALSE(g->balloon(plain));
  tap_balloon(food);
  EXPECT_EQ(g->score, 3);
  auto f = g->food(food);
  ASSERT_TRUE(f);
  // A balloon behind the falling food: a tap outside the food's box pops it.
  h->advance(100);
  const int behind = g->spawn(3, 1, f->x + 40, f->y + 10, "");
  h->advance(250);
  const float tw = f->fields.value("touch_w", 0.f);
  auto c = h->find("touch_circle" + std::to_string(behind));
  const auto cp = c->local_to_content(0, 0);
  if (std::fabs(cp.x - f->x) >= tw) {
    h->tap_at(cp.x, cp.y);
    EXPECT_FALSE(g->balloon(behind));
    EXPECT_EQ(g->score, 4);
  }
  // The food caught inside its box: 3 more.
  const int before = g->score;
  h->tap_at(f->x, f->y - f->fields.value("touch_off", 0.f));
  EXPECT_EQ(g->score, before + 3);
  EXPECT_FALSE(g->food(food));
}

// A caught food leaves a puff that, while it shows, knocks away a balloon
// beside it; the puff and its body are gone once it has faded.
TEST_F(PopBalloonsTest, ACaughtFoodsPuffKnocksTheBalloonBesideIt) {
  enter();
  auto* g = game();
  const int food = g->spawn(2, 1, 240, 150, "food");
  h->advance(300);
  tap_balloon(food);
  auto f = g->food(food);
  ASSERT_TRUE(f);
  h->advance(50);
  const int beside = g->spawn(3, 1, f->x + 30, f->y, "");
  auto b = g->balloon(beside);
  h->frames(1);
  const float bx = b->x, by = b->y;
  h->tap_at(f->x, f->y - f->fields.value("touch_off", 0.f));
  ASSERT_FALSE(g->food(food));
  auto puff = h->find("smoke" + std::to_string(food));
  ASSERT_TRUE(puff);
  EXPECT_TRUE(platform::physics::world().body_of(*puff));
  h->advance(150);
  // Its own drift moves it a few points at most in that time.
  EXPECT_GT(std::hypot(b->x - bx, b->y - by), 12.f);
  h->advance(300);
  EXPECT_FALSE(h->find("smoke" + std::to_string(food)));
  EXPECT_FALSE(platform::physics::world().body_of(*puff));
}

// The clouds drift a couple of points a second; a star keeps sparkling while
// its balloon rises and while it falls, and stops once it is gone.
TEST_F(PopBalloonsTest, CloudsDriftSlowlyAndTheStarSparklesUntilCaught) {
  enter();
  auto* g = game();
  auto cloud = h->find("cloud1");
  ASSERT_TRUE(cloud);
  const float x0 = cloud->x;
  h->advance(1000);
  ASSERT_EQ(h->find("cloud1"), cloud);
  EXPECT_GT(std::fabs(cloud->x - x0), 1.0f);
  EXPECT_LT(std::fabs(cloud->x - x0), 3.5f);

  const int star = g->spawn(1, 1, 240, 150, "star");
  const std::string replay = "star_replay" + std::to_string(star);
  h->advance(300);
  EXPECT_TRUE(g->timers->count(replay));
  tap_balloon(star);
  EXPECT_TRUE(g->timers->count(replay)) << "the falling star still sparkles";
  h->advance(500);
  EXPECT_TRUE(g->timers->count(replay));
  // Caught, or fallen past the bottom: the sparkle stops.
  g->remove_food(star, false, false);
  EXPECT_FALSE(g->timers->count(replay));
  // A star whose balloon leaves the screen goes with it.
  const int gone = g->spawn(1, 1, 240, 150, "star");
  h->advance(300);
  g->remove_balloon(gone, true, false, false);
  EXPECT_FALSE(g->timers->count("star_replay" + std::to_string(gone)));
}

TEST_F(PopBalloonsTest, BlastsTwoBombsOneLifeAContinueAndTheEnd) {
  settings::set("minigame_coins_factor", 1);
  lib_stats::set_stats_data("diamonds", 1);
  const double before = coins();
  enter();
  auto* g = game();
  std::vector<int> others;
  for (int k = 0; k < 5; ++k) others.push_back(g->spawn(1 + k, 0.8, 60.f + 80 * k, 120, k == 2 ? "food" : ""));
  const int bomb = g->spawn(5, 0.8, 240, 250, "bomb");
  const int bomb2 = g->spawn(6, 0.8, 420, 250, "bomb");
  h->advance(300);
  tap_balloon(bomb);
  EXPECT_TRUE(g->shaking());
  h->advance(200);
  // A second bomb inside 750 ms, while the newest balloon (the second
  // bomb's) still waits for the first blast: this blast has no pop of its
  // own to end the shake.
  ASSERT_TRUE(g->balloon(bomb2));
  g->blast(420, 250);
  h->advance(2000);
  EXPECT_FALSE(g->shaking()) << "the shake must end";
  for (int i : others) EXPECT_FALSE(g->balloon(i)) << i;
  EXPECT_EQ(g->score, 0);  // a blast scores nothing
  EXPECT_EQ(g->lives, 2);  // two bombs, one life
  EXPECT_EQ(g->pending_blast_pops, 0);

  // Two more blasts: the last heart empties, the round ends 1250 ms later.
  g->spawn(1, 1, 240, 160, "bomb");
  h->advance(300);
  g->blast(240, 160);
  h->advance(1500);
  g->spawn(1, 1, 240, 160, "bomb");
  h->advance(300);
  g->blast(240, 160);
  h->advance(800);
  EXPECT_EQ(g->lives, 0);
  EXPECT_TRUE(g->over);
  h->advance(1300);
  // A continue with one life; popped balloons score again; the next blast
  // ends the round for good.
  ASSERT_EQ(ui()->current_state, "continue");
  ASSERT_TRUE(h->tap("cnt_price_button"));
  h->advance(2500);
  EXPECT_EQ(g->lives, 1);
  EXPECT_FALSE(g->over);
  g->cancel_timer("spawner");
  for (int k = 0; k < 16; ++k) {
    const int b = g->spawn(4, 0.8, 80.f + 100 * (k % 4), 80.f + 50 * (k / 4), "");
    h->advance(200);
    tap_balloon(b);
  }
  const int score = g->score;
  EXPECT_EQ(score, 16);  // a plain balloon: 1
  g->spawn(1, 1, 240, 160, "bomb");
  h->advance(300);
  g->blast(240, 160);
  h->advance(800 + 1300 + 6000);
  EXPECT_EQ(ui()->current_state, "game_over");
  EXPECT_EQ(minigame_lib_ui::scores::best("minigame_pop_balloons"), score);
  EXPECT_EQ(coins() - before, std::floor(score * 6.7 / 100));
}


// The newest balloon, whose pop would end the shake, leaves the screen before
// the blast reaches it: the shake still ends once the other pops are done,
// and taps count again.
TEST_F(PopBalloonsTest, ShakeEndsWhenItsStoppingPopNeverComes) {
  enter();
  auto* g = game();
  const int bomb = g->spawn(1, 0.8, 100, 200, "bomb");
  const int near = g->spawn(2, 0.8, 170, 200, "");
  const int newest = g->spawn(3, 0.8, 440, 80, "");
  h->advance(300);
  tap_balloon(bomb);
  ASSERT_TRUE(g->shaking());
  g->remove_balloon(newest, true, false, false);  // as at a wall
  h->advance(1000);
  EXPECT_FALSE(g->balloon(near));
  EXPECT_FALSE(g->shaking()) << "the shake must end";
  EXPECT_EQ(g->pending_blast_pops, 0);
  const int next = g->spawn(4, 0.8, 300, 160, "");
  h->advance(300);
  tap_balloon(next);
  EXPECT_EQ(g->score, 1);
}


// A blast drawn on the GL renderer: the balloons shake and the flash
// brightens the whole screen.
class PopBalloonsPicture : public PopBalloonsTest {
 protected:
  void SetUp() override {
    gl = true;
    PopBalloonsTest::SetUp();
  }
};

TEST_F(PopBalloonsPicture, BlastFlashesTheScreen) {
  enter();
  auto* g = game();
  for (int k = 0; k < 6; ++k) g->spawn(1 + k, 0.8, 60.f + 70 * k, 150, k == 3 ? "bomb" : "");
  h->advance(300);
  const auto before = h->pixel(240, 60);
  g->blast(270, 150);
  // Wait for a bright step of the flash.
  auto flash = h->find("flash_rect");
  ASSERT_TRUE(flash);
  for (int i = 0; i < 20 && flash->alpha < 0.6f; ++i) h->frames(1);
  ASSERT_GE(flash->alpha, 0.6f);
  h->frames(1);
  const auto during = h->pixel(240, 60);
  ASSERT_TRUE(before && during);
  EXPECT_GT(during->r + during->g + during->b, before->r + before->g + before->b + 0.3f);
  auto out = std::filesystem::temp_directory_path() / ("pomsi-blast-" + std::to_string(getpid()) + ".png");
  EXPECT_TRUE(h->screenshot_png(out.string()));
  EXPECT_GT(std::filesystem::file_size(out), 1000u);
  std::filesystem::remove(out);
}
