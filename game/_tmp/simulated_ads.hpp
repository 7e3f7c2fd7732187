#pragma once
// The simulated ad network: one adapter that plays any network by name with
// the real unit events, so the ad library runs whole on a machine without ad
// networks. Tests configure it per network and unit; the running game reads
// "lib_ads.json" in the documents folder, whose top-level switches are every
// network's default:
//   {"video_ready": true, "refill": true, "video_end": "rewarded", "video_ms": 2000,
//    "interstitial_ready": true, "interstitial_ms": 1500, "banner": true,
//    "networks": {"admob": {"video": {"load": "no_fill"}, "interstitial": {...}}}}
// A unit's scenario (every key optional):
//   load: "fill" | "no_fill" | "error" (load failure) | "slow" (answers after
//         slow_ms) | "silent" (never answers); unconfigured: "no_fill"
//   refill: after a no-fill answer the next load fills
//   load_ms: delay of the load answer (default 100)
//   show: "ok" | "display_fail" (closes at once) | "no_display" (nothing comes up)
//   click: a click is reported after the display
//   end (rewarded): "rewarded" | "aborted" (ends without reward) | "closed"
//         (closes without an end) | "never" (stays until its close control)
//   show_ms: time on screen (default 2000 rewarded, 1500 interstitial)
// A shown ad is a plain full-screen placeholder naming the network, unit and
// hook, with a close control and, for rewarded videos, a countdown.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/lib_ads/lib_ads_adapter.hpp"

namespace simulated_ads {

using Json = nlohmann::json;

// {provider} -> the adapter for that network (the registered house-ad
// adapter for "mirtal" when one exists).
lib_ads_adapter::AdapterPtr get_lib_ads_simulated_plugin(const Json& params);
// Makes the simulated network play every network without an adapter of its own.
void install();

// Scenario of one network's unit ("banner", "interstitial", "video"); a
// network of "*" is every network's default.
void configure(const std::string& network, const std::string& unit, const Json& scenario);
// Reads "lib_ads.json" again (install() reads it once).
void load_file();
void reset();

// The debug menu's switch: every network's rewarded videos fill, or none.
void toggle_video();

struct Call {
  std::string network, op, pid;
};
// Every call the library made, in order (the last 500).
const std::vector<Call>& calls();
// The calls of one operation ("load_rewarded_video", "show_interstitial", ...).
int count(const std::string& op, const std::string& network = "");
// A placeholder is on screen.
bool showing();
// Taps the placeholder's close control.
void close_shown();

}  // namespace simulated_ads
