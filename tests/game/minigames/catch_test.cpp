// Catch: the speed and hedgehog thresholds by object count, points per
// streak, a caught ball grazing a corner, lives lost to a missed ball and a
// caught hedgehog, the pause holding the hedgehog's life loss, a round
// played to a continue and a final loss with its coins and best score, a
// round left without an error report, a finger at either edge of a screen
// wider than the background, and the streak multiplier's text.
#include "game/minigames/arcade/minigame_catch.hpp"

#include <algorithm>

#include "game/display/osd.hpp"
#include "game/kit/kit.hpp"
#include "platform/bmfont/bitmap_text.hpp"
#include "platform/display/stage.hpp"
#include "tests/game/minigames/minigame_fixture.hpp"

using minigame_catch::Catch;

namespace {

class CatchTest : public MinigameTest {
 protected:
  Catch* game() {
    auto* s = mscene();
    return s ? dynamic_cast<Catch*>(s->game.object.get()) : nullptr;
  }
  // Puts the object in play on the pet's paws (or past the right edge).
  void into_paws() {
    auto b = game()->ball();
    ASSERT_TRUE(b);
    auto cl = game()->cat_layer();
    b->x = cl->x - 48;
    b->y = cl->y;
    b->fields["velocity_x"] = 0;
    b->fields["velocity_y"] = 0;
    h->frames(1);
  }
  void past_edge() {
    auto b = game()->ball();
    ASSERT_TRUE(b);
    b->x = 1000;
    b->y = 160;
    b->fields["velocity_y"] = 0;
    h->frames(1);
  }
  void wait_ball() {
    for (int i = 0; i < 200 && !(game()->ball() && !game()->ball()->fields.value("is_caught", false)); ++i)
      h->advance(50);
    ASSERT_TRUE(game()->ball());
  }
};

}  // namespace

TEST(CatchRules, ThresholdsAndStreakPoints) {
  // The factor of object k is 0.75 + 0.0075 (k - 1); the threshold moves
  // after the 100th and the 167th object, the speed stops after the 301st.
  double f = 0.75;
  int threshold = 8;
  // drawn[k]: the threshold object k is drawn with, and its speed factor.
  std::map<int, std::pair<int, double>> drawn;
  for (int k = 1; k <= 320; ++k) {
    drawn[k] = {threshold, f};
    if (f < 3) f += 0.0075;
    threshold = minigame_catch::next_threshold(threshold, f);
  }
  EXPECT_EQ(drawn[100].first, 8);
  EXPECT_EQ(drawn[101].first, 7);
  EXPECT_EQ(drawn[167].first, 7);
  EXPECT_EQ(drawn[168].first, 6);
  EXPECT_NEAR(drawn[301].second, 0.75 + 0.0075 * 300, 1e-9);
  EXPECT_NEAR(drawn[302].second, 3.0075, 1e-9);
  EXPECT_NEAR(drawn[320].second, 3.0075, 1e-9);
  const int points[16] = {0, 15, 15, 15, 15, 20, 20, 20, 20, 20, 25, 25, 25, 25, 25, 30};
  for (int n = 1; n <= 15; ++n) EXPECT_EQ(minigame_catch::points_for_streak(n), points[n]) << n;
}

TEST_F(CatchTest, CatchesStreaksLivesContinueAndResults) {
  settings::set("minigame_coins_factor", 2);
  lib_stats::set_stats_data("diamonds", 1);
  const double before = coins();
  go("minigame_catch");
  ASSERT_TRUE(game());
  wait_ball();
  EXPECT_EQ(game()->ball()->fields["name"], "cotton");  // the first object is a ball

  // A spinning ball that only grazes a corner of the catch zone is caught.
  {
    auto b = game()->ball();
    auto rect = h->find("catch_rect");
    const auto rb = rect->content_bounds();
    b->rotation = 45;
    const float half = (b->content_bounds().xMax - b->content_bounds().xMin) / 2;
    b->x = rb.xMin - half + 0.5f;
    b->y = rb.yMin - half + 0.5f;
    b->fields["velocity_x"] = 0;
    b->fields["velocity_y"] = 0;
    b->fields["rotate_amount"] = 0;
    h->frames(1);
    EXPECT_TRUE(b->fields.value("is_caught", false));
  }
  EXPECT_EQ(game()->score, 15);
  // Four more: the fifth of the streak scores 20.
  int hedgehogs = 0;
  while (game()->catch_streak < 5) {
    wait_ball();
    if (game()->ball()->fields["name"] == "hedgehog") {
      ++hedgehogs;
      past_edge();  // a hedgehog let through costs nothing
      continue;
    }
    into_paws();
  }
  EXPECT_EQ(game()->score, 15 * 4 + 20);
  EXPECT_EQ(game()->points_per_catch, 20);
  EXPECT_EQ(game()->lives, 3);

  // A missed ball costs a life and the streak; a caught hedgehog too, and a
  // pause holds its life loss until the resume.
  while (game()->lives == 3) {
    wait_ball();
    if (game()->ball()->fields["name"] == "hedgehog") past_edge();
    else past_edge();
  }
  EXPECT_EQ(game()->catch_streak, 0);
  EXPECT_EQ(game()->points_per_catch, 15);
  while (game()->lives > 0) {
    wait_ball();
    const bool hedgehog = game()->ball()->fields["name"] == "hedgehog";
    if (hedgehog) {
      into_paws();
      mscene()->functions["onApplicationEvent"]("suspend");
      EXPECT_EQ(ui()->current_state, "pause");
      const int lives = game()->lives;
      h->advance(2000);
      EXPECT_EQ(game()->lives, lives);
      ASSERT_TRUE(h->tap("pause_resume"));
      h->advance(700);
      EXPECT_EQ(game()->lives, lives - 1);
    } else {
      past_edge();
    }
  }
  h->advance(1200);
  EXPECT_EQ(ui()->current_state, "continue");
  ASSERT_TRUE(h->tap("cnt_price_button"));
  h->advance(1500);
  EXPECT_EQ(ui()->current_state, "game");
  EXPECT_EQ(game()->lives, 1);
  const int score = game()->score;
  wait_ball();
  past_edge();
  h->advance(1500);
  // No second diamond: straight to the results.
  h->advance(5000);
  EXPECT_EQ(ui()->current_state, "game_over");
  EXPECT_EQ(minigame_lib_ui::scores::best("minigame_catch"), score);
  EXPECT_EQ(coins() - before, static_cast<int>(score * 3.2 / 100) * 2);
  (void)hedgehogs;
}

TEST_F(CatchTest, LeavingTheRoundSendsNoErrorReport) {
  go("minigame_catch");
  ASSERT_TRUE(game());
  h->advance(1500);
  go("minigame_choose_menu");
  EXPECT_FALSE(sent("errors")) << last("errors").dump();
}

// A caught ball: the "+ 15" rides in the pet's layer beside its paws, and the
// blink after the catch ends with the eyes open (it used to end shut, and the
// pet played on with closed eyes until a hedgehog or a continue).
TEST_F(CatchTest, CaughtBallPopupMovesWithThePetAndTheBlinkEndsOpen) {
  go("minigame_catch");
  ASSERT_TRUE(game());
  wait_ball();
  ASSERT_EQ(game()->ball()->fields["name"], "cotton");
  into_paws();
  ASSERT_EQ(game()->score, 15);
  h->frames(2);
  auto cl = game()->cat_layer();
  bool in_pet_layer = false;
  for (const auto& p : osd::items())
    if (p->node && p->node->parent() == cl.get()) in_pet_layer = true;
  EXPECT_TRUE(in_pet_layer);
  EXPECT_FALSE(h->find("eyes_on")->isVisible);  // shut at the catch
  h->advance(1000);
  EXPECT_TRUE(h->find("eyes_on")->isVisible);
  EXPECT_TRUE(h->find("cat_body")->isVisible);
  EXPECT_FALSE(h->find("cat_body_closed")->isVisible);
  EXPECT_FALSE(h->find("eyes_off")->isVisible);
}

TEST_F(CatchTest, AFingerAtEitherEdgeOfAWideScreenMovesThePet) {
  // A screen 780 points wide: wider than the background picture.
  platform::display::stage().set_screen_origin(-150, 0);
  go("minigame_catch");
  ASSERT_TRUE(game());
  const auto s = kit::screen();
  auto cl = game()->cat_layer();
  ASSERT_TRUE(cl);
  for (float x : {s.left + 4, s.right - 4}) {
    SCOPED_TRACE(x);
    const float y = cl->y > s.cy ? s.top + 70 : s.bottom - 70;
    h->tap_at(x, y);
    EXPECT_FLOAT_EQ(cl->y, y);
    EXPECT_FLOAT_EQ(cl->x, s.right - 55);
  }
}

// The fifth ball in a row shows its multiplier at the centre with the number
// and the word apart ("2 Multiply"; it used to read "2Multiply").
TEST_F(CatchTest, TheFifthBallInARowShowsTheMultiplierWithItsWordApart) {
  go("minigame_catch");
  ASSERT_TRUE(game());
  std::vector<std::string> shown;
  while (game()->catch_streak < 5) {
    wait_ball();
    if (game()->ball()->fields["name"] == "hedgehog") {
      past_edge();
      continue;
    }
    into_paws();
    h->frames(2);
    for (const auto& p : osd::items()) {
      if (!p->node) continue;
      for (const auto& c : p->node->children())
        if (auto t = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(c)) shown.push_back(t->text());
    }
  }
  EXPECT_EQ(game()->points_per_catch, 20);
  EXPECT_NE(std::find(shown.begin(), shown.end(), "2 Multiply"), shown.end());
  EXPECT_EQ(std::find(shown.begin(), shown.end(), "2Multiply"), shown.end());
}
