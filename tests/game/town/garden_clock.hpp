#pragma once
// The clocks of a garden test: the wall clock the garden reads and the timers
// and animations that run its effects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "game/core/globals.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_defs.hpp"
#include "platform/anim/timers.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/log/log.hpp"

class GardenClock : public ::testing::Test {
 protected:
  static constexpr std::int64_t kStart = 1'800'000'000;
  std::int64_t clock = kStart;
  double ms = 0;
  void SetUp() override {
    lib_stats::reset_for_tests();
    platform::anim::transitions().reset();
    platform::anim::timers().reset();
    platform::log::clear();
    globals().now_seconds = [this] { return clock; };
  }
  void TearDown() override {
    platform::anim::transitions().reset();
    platform::anim::timers().reset();
    state_defs::reset();
    reset_globals();
  }
  // Runs the timers and animations for `seconds` of play in 50 ms steps; with
  // `wall` the wall clock moves with them.
  void play(double seconds, bool wall = false) {
    const double end = ms + seconds * 1000;
    while (ms < end) {
      ms = std::min(end, ms + 50);
      if (wall) clock = kStart + static_cast<std::int64_t>(ms / 1000);
      platform::anim::timers().update(ms);
      platform::anim::transitions().update(ms);
    }
  }
};
