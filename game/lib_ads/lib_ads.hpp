#pragma once
// Rewarded videos, interstitials and the banner as the game asks for them.
// Once ads are on (or the library has started) every call goes into the ad
// library (lib_ads_v2.hpp) and its networks. With ads off, and while a test
// drives `test_switch`, a switch answers instead: by default no video is ever
// ready ("not_initialized"), no interstitial ever shows and no banner covers
// the screen. "lib_ads.json" in the documents folder sets the switch while ads
// are off, and is every simulated network's default while they are on (the
// debug menu's "ADS" button toggles the videos at run time):
//   {"video_ready": true,                 every hook has a video
//    "video_reason": "no_fill",           the reason given while none is ready
//    "hooks": {"shop_video": {"video_ready": false, "video_reason": "day_cap_reached"}},
//    "refill": true,                      a no-fill reload (1 s later) finds a video
//    "video_end": "rewarded" | "closed" | "never",  how a shown video ends
//    "video_ms": 2000,
//    "interstitial_ready": true, "interstitial_ms": 1500,
//    "banner": true,                      a banner is on screen where the rules allow
//    "video_unit": true}                  the mediation layer has its rewarded-video unit
// "never" takes the video off the screen without reporting its end.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lib_ads_v2 {
struct Layer;
}

namespace lib_ads {

using Json = nlohmann::json;

struct VideoAnswer {
  bool ready = false;
  std::string reason;  // "unknown" when ready
};

// Whether a rewarded video is ready for the hook, and why not. On "no_fill",
// unless `check_only`, a new load is scheduled 1 s later; it raises
// "rewarded_video_event" {action "preload", success} when it is done.
VideoAnswer is_video_ready(const std::string& hook, bool check_only = false);
// The same answer, never starting a load.
VideoAnswer check_is_video_ready(const std::string& hook);
// Starts the ready video of the hook; its end arrives as "rewarded_video_event"
// {action "playback_ended", success}. False when none is ready.
bool show_video(const std::string& hook);
bool check_will_show_interstitial(const std::string& hook);
bool show_interstitial(const std::string& hook);
// True while a banner is on screen (the top 50 points).
bool is_banner_shown();

// One call the layer was asked, in order, for tests and reports.
struct Call {
  std::string what;  // "is_video_ready", "check_is_video_ready", "show_video", "show_interstitial", "reload"
  std::string hook;
  bool answer = false;
};

struct State {
  bool fullscreen_adverisment_mode = false;
  std::string last_interstitial_provider_shown;  // road_map.interstitial.last_provider_shown
  std::optional<std::string> last_video_hookname;
  std::optional<double> last_video_shown_time;  // ms of the run clock
  Json preload_timers = Json::object();
  // Test switch.
  bool video_ready = false;
  std::string not_ready_reason = "not_initialized";
  // Per hook: {"video_ready": bool, "video_reason": text}; wins over the above.
  Json hooks = Json::object();
  bool refill = false;      // a scheduled reload finds a video
  bool interstitial_ready = false;
  bool banner_available = false;  // a banner is loaded; the banner rules decide if it shows
  bool video_unit = false;        // the mediation layer's "video" unit is enabled (off by default)
  std::string playing_video;  // hook of the video on screen, "" when none
  std::vector<Call> calls;
};
State& state();

namespace test_switch {
// Readies (or takes away) a rewarded video for every hook; raises
// "rewarded_video_event" {action "preload", success}.
void ready_video(bool ready);
// The reason every hook gives while no video is ready (default "not_initialized").
void not_ready_reason(const std::string& reason);
// Readies or takes away the video of one hook, with the reason it then gives;
// raises "preload" like ready_video.
void hook_video(const std::string& hook, bool ready, const std::string& reason = "no_fill");
// Ends the video on screen: uncovers the screen and raises "playback_ended".
void end_video(bool rewarded);
// A full-screen ad comes up or goes (an interstitial closing raises
// "interstitialClose").
void cover(bool on, const std::string& provider = "");
void ready_interstitial(bool ready);
// A banner is loaded (and shown at once) or taken away.
void banner(bool shown);
// The mediation layer's rewarded-video unit on or off.
void video_unit(bool on);
}  // namespace test_switch

// The debug menu's switch: every hook's video ready, or none (raises "preload").
void toggle_video();

// Reads "lib_ads.json" (start-up calls it once; absent: nothing is ready).
void load_stand_in();
void reset();
// A test drives the answers through test_switch (the library is bypassed).
bool switch_engaged();
// The ad library when it answers the game's calls (started, or ads on and
// no test driving the switch); nullptr when the switch answers.
lib_ads_v2::Layer* live();
// "lib_ads.json" as read, or null.
const Json& stand_in();

}  // namespace lib_ads

// The placements live beside the calls that most of their callers also make.
#include "game/lib_ads/lib_interstitial_placements.hpp"
