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
// answer is the claim on that callback (null when no video could be played);
// an owner that goes away hands it to release_video, so that a video still
// playing gives nothing.
std::shared_ptr<int> play_speedup_video(const SpeedupVideo& v);  // a home_lib_interface::VideoClaim

}  // namespace home_zorarerar
