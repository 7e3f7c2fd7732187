#pragma once
// The rewarded video that ends a wait in the town (a growing crop, the
// resting cow): played when the placement is ready, else the HUD's
// watch-video dialog in its error state.
#include <functional>
#include <string>

#include "platform/input/event_bus.hpp"

namespace home_zorarerar {

struct SpeedupVideo {
  std::string placement;  // the rewarded-video placement
  std::string reward;     // the analytics reward name
  std::string location;   // the speed-up log's location
  // The video's end: true when it was watched to the end.
  std::function<void(bool watched)> done;
};

// The listener that waits for the video's end (0 when no video could be
// played). Removing it drops the reward of a video still playing.
platform::input::ListenerId play_speedup_video(const SpeedupVideo& v);

}  // namespace home_zorarerar
