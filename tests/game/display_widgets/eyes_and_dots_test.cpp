/*
 * Checks that eyes turn their pupil to a touch or a target, that a pair blinks, and that the
 * loading dots light up in turn. An eye reacts to touches as they are sent, but follows a target
 * once a frame, so target tests must run frames before they look. The pupil's x and y are relative
 * to the eye.
 */
#include "widgets_fixture.hpp"

#include <cmath>

#include "game/display/eyes.hpp"
#include "game/display/lib_loading.hpp"
#include "game/display/node_slots.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"

namespace {

using eyes::EyeOptions;

class EyesTest : public WidgetTest {
 protected:
  std::vector<std::shared_ptr<platform::display::Node>> made;
  eyes::EyePtr eye_at(float x, float y, EyeOptions o = {}) {
    auto e = eyes::new_eye(o);
    e->x = x;
    e->y = y;
    platform::display::stage().root().insert(e);
    made.push_back(e);
    return e;
  }
  void touch(const char* phase, float x, float y) { platform::input::touch(phase, x, y, 1, h->loop().now_ms()); }
  void TearDown() override {
    // Some tests destroy their eye themselves and it still stands in made, so Eye::destroy has to
    // bear a second call.
    for (auto& n : made)
      if (auto e = std::dynamic_pointer_cast<eyes::Eye>(n)) e->destroy();
    WidgetTest::TearDown();
  }
};

TEST_F(EyesTest, WhitesAreMadeHiddenOrNotAtAll) {
  EyeOptions with;
  with.white_size = 50;
  auto a = eye_at(100, 100, with);
  ASSERT_NE(a->white, nullptr);
  EXPECT_FALSE(a->white->isVisible);
  auto b = eye_at(100, 100);
  EXPECT_EQ(b->white, nullptr);
  ASSERT_NE(b->black, nullptr);
}

TEST_F(EyesTest, ThePupilLooksAtTheTouchWithinItsReach) {
  struct Case {
    float follow, dx, dy, px, py;
  };
  // The pupil goes towards the touch by the smaller of the distance and the reach. For (30, 40)
  // the distance is 50 and the reach 10, so it lands on (6, 8). A touch on the centre has no
  // direction and must leave the pupil at 0.
  for (const Case& c : {Case{2, 100, 0, 2, 0}, Case{2, 1, 0, 1, 0}, Case{2, 0, 0, 0, 0}, Case{20, 0, -100, 0, -20},
                        Case{10, 30, 40, 6, 8}}) {
    EyeOptions o;
    o.follow_distance = c.follow;
    auto e = eye_at(200, 150, o);
    touch("began", 200 + c.dx, 150 + c.dy);
    EXPECT_NEAR(e->black->x, c.px, 1e-4) << c.dx << "," << c.dy;
    EXPECT_NEAR(e->black->y, c.py, 1e-4) << c.dx << "," << c.dy;
    touch("ended", 200 + c.dx, 150 + c.dy);
    e->destroy();
  }
}

TEST_F(EyesTest, LiftingMovesThePupilHomeAndANewTouchCancelsThat) {
  EyeOptions o;
  o.center_x = 3;
  o.center_y = 4;
  auto e = eye_at(200, 150, o);
  touch("began", 300, 150);
  touch("ended", 300, 150);
  h->advance(50);
  touch("began", 200, 50);  // mid-way home
  float x = e->black->x, y = e->black->y;
  // Longer than the whole way home, which is done within 120 ms further down. If the first return
  // still ran, it would pull the pupil off the new touch.
  h->advance(200);
  EXPECT_FLOAT_EQ(e->black->x, x);
  EXPECT_FLOAT_EQ(e->black->y, y);
  touch("ended", 200, 50);
  h->advance(120);
  EXPECT_FLOAT_EQ(e->black->x, 3);
  EXPECT_FLOAT_EQ(e->black->y, 4);
}

TEST_F(EyesTest, ATargetIsFollowedEveryFrameUnlessUpdatesAreOff) {
  auto ball = platform::display::new_group(nullptr);
  ball->x = 300;
  ball->y = 150;
  EyeOptions o;
  o.target = ball;
  auto e = eye_at(200, 150, o);
  h->frames(1);
  EXPECT_NEAR(e->black->x, 20, 1e-4);
  // The flag is shared by the whole program, so it has to be set back to false before the test
  // ends. While it is true, the ball's jump to the other side must go unseen.
  startup_globals().updating_disabled = true;
  ball->x = 100;
  h->frames(2);
  EXPECT_NEAR(e->black->x, 20, 1e-4);
  startup_globals().updating_disabled = false;
  h->frames(1);
  EXPECT_NEAR(e->black->x, -20, 1e-4);
  // Without an object the pupil stays where it is.
  e->swap_target("target");
  ball->x = 300;
  h->frames(2);
  EXPECT_NEAR(e->black->x, -20, 1e-4);
  e->swap_target("touch");
  touch("began", 200, 250);
  EXPECT_NEAR(e->black->y, 20, 1e-4);
  ball->remove_self();
}

TEST_F(EyesTest, ATouchTargetLimitsWhichTouchesAreFollowed) {
  auto pad = platform::display::new_rect(&platform::display::stage().root(), 50, 50, 40, 40);
  EyeOptions o;
  o.touch_target = pad;
  auto e = eye_at(200, 150, o);
  touch("began", 400, 150);  // not on the pad
  touch("ended", 400, 150);
  EXPECT_FLOAT_EQ(e->black->x, 0);
  touch("began", 50, 50);
  EXPECT_LT(e->black->x, 0);
  touch("ended", 50, 50);
  e->destroy();
  // There is nothing to compare here: the step passes if the touch runs through after the eye is
  // destroyed.
  touch("began", 50, 50);  // no listener left behind
  pad->remove_self();
}

TEST_F(EyesTest, BlinkCallsBackWhileShutAndRestartsFromOpen) {
  auto pair = eyes::new_eyes({{"white_size", 10}, {"left_follow_distance", 3}});
  platform::display::stage().root().insert(pair);
  EXPECT_FLOAT_EQ(pair->left_eye->follow_distance, 3);
  EXPECT_FLOAT_EQ(pair->right_eye->follow_distance, 20);
  EXPECT_FLOAT_EQ(pair->left_eye->anchorX, 1);
  EXPECT_FLOAT_EQ(pair->right_eye->anchorX, 0);
  int called = 0;
  pair->blink([&] { ++called; });
  h->advance(60);
  EXPECT_EQ(called, 0);
  // The restart also drops the first callback. If the first blink went on beside the second,
  // called would reach 2 in the end.
  pair->blink([&] { ++called; });  // restarts from an open eye
  EXPECT_FLOAT_EQ(pair->yScale, 1);
  h->advance(84);
  EXPECT_EQ(called, 1);
  EXPECT_LT(pair->yScale, 0.5f);
  h->advance(120);
  EXPECT_FLOAT_EQ(pair->yScale, 1);
  EXPECT_EQ(called, 1);
  pair->destroy();
  EXPECT_EQ(pair->parent(), nullptr);
}

TEST_F(WidgetTest, LoadingDotsRunAWaveFromLeftToRight) {
  struct Case {
    int cnt;
    std::vector<float> xs;
    std::vector<double> starts;
  };
  // The dots stand 30 apart around 0, so five of them begin at -(5 - 1) * 30 / 2 = -60, and their
  // cycles start 200 ms apart.
  for (const Case& c : {Case{5, {-60, -30, 0, 30, 60}, {0, 200, 400, 600, 800}}, Case{1, {0}, {0}}}) {
    lib_loading::DotsOptions o;
    o.cnt = c.cnt;
    auto dots = lib_loading::new_loading_dots(o);
    platform::display::stage().root().insert(dots);
    ASSERT_EQ(dots->items->size(), c.xs.size());
    for (int i = 0; i < c.cnt; ++i) {
      auto d = dots->items->at("dot_" + std::to_string(i + 1));
      EXPECT_FLOAT_EQ(d->x, c.xs[i]);
    }
    // Each dot flashes to full alpha when its cycle starts.
    double t0 = h->loop().now_ms();
    // A value of -1 means not lit yet, so the first bright frame is the one that counts. The
    // tolerance of 34 ms below allows for about two frames at 60 a second.
    std::vector<double> lit(c.cnt, -1);
    while (h->loop().now_ms() - t0 < 1000) {
      h->frames(1);
      for (int i = 0; i < c.cnt; ++i)
        if (lit[i] < 0 && dots->items->at("dot_" + std::to_string(i + 1))->alpha > 0.9f) lit[i] = h->loop().now_ms() - t0;
    }
    for (int i = 0; i < c.cnt; ++i) EXPECT_NEAR(lit[i], c.starts[i], 34) << i;
    dots->destroy();
  }
}

TEST_F(WidgetTest, DestroyedDotsLeaveNoCycleRunning) {
  auto dots = lib_loading::new_loading_dots();
  platform::display::stage().root().insert(dots);
  // Holding the dot here keeps it readable after destroy. A cycle still running would move its
  // alpha away from 0.25 within the 1500 ms.
  auto last = dots->items->at("dot_3");
  dots->destroy();
  h->advance(1500);
  EXPECT_FLOAT_EQ(last->alpha, 0.25f);
  EXPECT_FALSE(node_slots::timer(*last, "timer").count() > 0);
}

}  // namespace
