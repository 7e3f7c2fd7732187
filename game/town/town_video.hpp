#pragma once
// The rewarded video that ends a wait in the town (a growing crop, the
// resting cow): played when the placement is ready, else the HUD's
// watch-video dialog in its error state.
#include <functional>
#include <string>

#include <memory>

namespace home_zorarerar {

struct SpeedupVideo {
  std::string placement;  // the rewarded-video placement
  std::string reward;     // the analytics reward name
  std::string location;   // the speed-up log's location
  // The video's end: true when it was watched to the end.
  std::function<void(bool watched)> done;
};

// Shows the video with the HUD's video_callback waiting for its end. The
// answer is the handler's token (null when no video could be played):
// setting it false drops the reward of a video still playing.
std::shared_ptr<bool> play_speedup_video(const SpeedupVideo& v);

}  // namespace home_zorarerar
