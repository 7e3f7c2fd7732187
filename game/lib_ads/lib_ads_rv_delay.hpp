#pragma once
// A short, guarded pause in front of every full-screen ad: the library's
// show_video and show_interstitial are wrapped so that a show first lets two
// frames pass with the game's frame logic and touches held back (the game is
// saved on the first), then asks the library. A platform stand-in: this
// runtime has no garbage collector, so there is no collector entry to filter
// or stop; the pause's state, its timers and its fuse report are kept, so the
// same pauses are visible to tests and to the analytics.
#include <string>

#include "game/lib_ads/lib_ads_v2.hpp"

namespace lib_ads_rv_delay {

struct State {
  int skip_frame_count = 0;
  int skip_frame_callback_on_count = 3;
  std::function<void()> skip_frame_callback;
  bool save_databse_on_first_skip = false;
  bool paused = false;  // the collector pause
  bool logged = false;  // A platform stand-in: no collector asks, so it stays false
  int saves = 0;  // database saves made on a first skipped frame
};
State& state();

// Wraps the library's two shows and installs the dispatch filter (once per library).
void load(lib_ads_v2::Layer& lib);
void reset();

}  // namespace lib_ads_rv_delay
