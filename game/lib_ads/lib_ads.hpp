#pragma once
// Rewarded videos and interstitials of the ad layer as the minigames and
// menus ask for them. No ad network exists on this platform: no video is
// ever ready ("not_initialized"), no interstitial ever shows and nothing
// covers the screen. The test switch below plays a network's part: it
// readies a video, ends a shown one with or without reward, and covers or
// uncovers the screen as a full-screen ad does. The running game takes the
// same part from "lib_ads.json" in the documents folder when one is there:
// {"video_ready": true, "video_end": "rewarded" | "closed" | "never",
//  "video_ms": 2000, "interstitial_ready": true, "interstitial_ms": 1500};
// "never" takes the video off the screen without reporting its end.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace lib_ads {

using Json = nlohmann::json;

struct VideoAnswer {
  bool ready = false;
  std::string reason;  // "unknown" when ready
};

VideoAnswer is_video_ready(const std::string& hook);
VideoAnswer check_is_video_ready(const std::string& hook);
// Starts the ready video of the hook; its end arrives as "rewarded_video_event"
// {action "playback_ended", success}. False when none is ready.
bool show_video(const std::string& hook);
bool check_will_show_interstitial(const std::string& hook);
bool show_interstitial(const std::string& hook);

struct State {
  bool fullscreen_adverisment_mode = false;
  std::string last_interstitial_provider_shown;  // road_map.interstitial.last_provider_shown
  std::optional<std::string> last_video_hookname;
  std::optional<double> last_video_shown_time;  // ms of the run clock
  Json preload_timers = Json::object();
  // Test switch.
  bool video_ready = false;
  bool interstitial_ready = false;
  std::string playing_video;  // hook of the video on screen, "" when none
};
State& state();

namespace test_switch {
// Readies (or takes away) a rewarded video for every hook; raises
// "rewarded_video_event" {action "preload", success}.
void ready_video(bool ready);
// Ends the video on screen: uncovers the screen and raises "playback_ended".
void end_video(bool rewarded);
// A full-screen ad comes up or goes (an interstitial closing raises
// "interstitialClose").
void cover(bool on, const std::string& provider = "");
void ready_interstitial(bool ready);
}  // namespace test_switch

// Reads "lib_ads.json" (start-up calls it once; absent: nothing is ready).
void load_stand_in();
void reset();

}  // namespace lib_ads

namespace lib_interstitial_placements {

using Json = nlohmann::json;

// The placement's value from `interstitial_params.new_placements`; on Android
// builds without that object the built-in default; elsewhere null.
Json get_param(const std::string& placement);
bool is_enabled(const std::string& placement);
// Shows the placement's interstitial when enabled; sends
// "new_placement_interstitial"; returns whether one was shown.
bool show(const std::string& placement, const Json& params = Json::object());

}  // namespace lib_interstitial_placements
