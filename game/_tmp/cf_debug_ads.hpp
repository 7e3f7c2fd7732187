#pragma once
// The developer's ad panel: a cyan slide-out panel that switches single ad
// networks on and off, shortens the ad library's timings and shows test
// banners of every size. Every switch restarts the ad library 4 s after the
// last press, so the change takes effect at once. Developer runs load it
// with the debug menu; it stays over every scene for the rest of the run.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/_tmp/cf_slide_panel.hpp"
#include "game/lib_ads/lib_ads_adapter.hpp"
#include "platform/anim/timers.hpp"

namespace cf_debug_ads {

using Json = nlohmann::json;

inline constexpr double kRestartMs = 4000, kAutoinitMs = 1000;

struct State {
  bool set_short_timings = false;
  std::map<std::string, bool> providers;  // the panel's networks, on or off
  std::string banner_pos = "top";
  platform::anim::TimerHandle restart_ads_timer;
  cf_slide_panel::PanelPtr panel;
  std::vector<cf_slide_panel::Entry> entries;
  lib_ads_adapter::AdapterPtr admob;  // the test banners' network (none in the simulator)
  std::uint64_t ads_listener = 0, init_listener = 0, dbg_listener = 0;
  std::vector<std::string> messages;  // what the panel showed on screen, in order
};
State& state();

// Builds the panel once (closed) and follows "dbg_event".
void init();
// True when the network is not switched on in the panel (not in its list: off too).
bool check_provider_disabled(const std::string& network);
// Restarts the ad library 4 s from now; a later call moves the restart.
void restart_ads();
// The ad library's timings for the choice: {interstitial_preload_after_time,
// video_preload_after_time, change_scene_max_counter, min_time_between_ads}.
Json timings(bool short_timings);
// The parameters of a test banner of that size (empty: the adapter's default).
Json banner_params(const std::string& size);

// Forgets the panel (tests).
void reset();

}  // namespace cf_debug_ads
