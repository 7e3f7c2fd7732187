/*
 * Steps the global timers and transitions through one shared update and checks their order within
 * a frame, then that one reset empties both.
 */
#include "platform/anim/anim.hpp"

#include <gtest/gtest.h>

namespace anim = platform::anim;

TEST(AnimLoop, TimersStepBeforeTransitionsAndResetClearsBoth) {
  anim::reset();
  auto f = std::make_shared<anim::Fields>();
  f->values["x"] = 0;
  std::vector<double> seen_by_timer;
  anim::transitions().to(f, {.time = 100, .props = {{"x", 100}}});
  // Fires at 50 and 100 ms. The first firing reads 0 before x moves to 50, the second reads 50
  // before x reaches 100.
  anim::timers().perform_with_delay(50, [&](anim::TimerEvent&) { seen_by_timer.push_back(f->values["x"]); }, 2);
  anim::update(50);
  anim::update(100);
  // Each firing sees the value of the frame before: the transition steps after it.
  EXPECT_EQ(seen_by_timer, (std::vector<double>{0, 50}));
  EXPECT_EQ(f->values["x"], 100);

  anim::transitions().to(f, {.time = 100, .props = {{"x", 0}}});
  anim::timers().perform_with_delay(10, [&](anim::TimerEvent&) { seen_by_timer.push_back(-1); });
  anim::reset();
  // Well past both due times: a surviving timer would add -1 and a surviving transition would pull
  // x to 0.
  anim::update(500);
  EXPECT_EQ(seen_by_timer.size(), 2u);
  EXPECT_EQ(f->values["x"], 100);
  EXPECT_EQ(anim::timers().running_count() + anim::transitions().running_count(), 0u);
}
