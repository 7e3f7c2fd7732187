#pragma once
// The simulated ad networks, in two flavours.
//
// The simulated ad network of developer runs: with `debug` and
// `force_simulated_ads` the ad library takes every network's adapter from
// get_lib_ads_simulated_plugin(); a load answers 2 s later (nine interstitials
// in ten fill), a show opens a fake full-screen ad drawn by the game (a
// 3-second countdown for videos, an "X" to close it early) and the adapter
// raises the same unit events a real network raises. Its takeover mode
// (load_simulated_ads, the debug menu's "Simulated ads") answers the library's
// is_video_ready and show_video itself, whatever the ad settings say.
//
// The scripted stand-in: one adapter that plays any network without an
// adapter module of its own with the real unit events, so the ad library runs
// whole on a machine without ad networks. Tests configure it per network and
// unit; the running game reads "lib_ads.json" in the documents folder, whose
// top-level switches are every network's default:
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

#include "game/display/lib_object.hpp"
#include "game/lib_ads/lib_ads_adapter.hpp"
#include "platform/display/node.hpp"

namespace simulated_ads {

using Json = nlohmann::json;

// --- The simulated ad network ------------------------------------------------
// Ad kinds: "rewarded_video", "interstitial", "interstitial_video".

// A network's simulated adapter: the adapter operations over the shared
// readiness flags, plus what it was made with and its fake banner.
struct SimulatedAdapter : lib_ads_adapter::Adapter {
  Json data = Json::object();       // the parameters it was made with
  std::string provider;             // the network, "SimulatedAds" without one
  platform::display::NodePtr banner_obj;  // the fake banner while one exists
  platform::anim::TimerHandle front_timer;
  // Shows the banner again when one exists (the library never calls it).
  lib_ads_adapter::HookOp show_banner;
};

// {provider} -> the network's simulated adapter; "mirtal" (house ads) keeps
// its real adapter when one is registered.
lib_ads_adapter::AdapterPtr get_lib_ads_simulated_plugin(const Json& params);
std::shared_ptr<SimulatedAdapter> new_simulated_adapter(const Json& params);
// Takeover mode on (load) or off. Refused (false) in a release build; also
// refused with a debug line outside the simulator unless `force`, and
// without the ad library.
std::optional<bool> load_simulated_ads(bool force = false, bool load = true);
bool simulated_ads_loaded();
// After `delay_ms` (2000 when absent): the kind's readiness becomes `success`
// and its preload event is raised with `extra`'s fields (a rewarded one
// twice: "rewarded_video_event", then "video_event").
void preload(const std::string& kind, bool success, std::optional<double> delay_ms = std::nullopt,
             const Json& extra = Json::object());
bool is_ready(const std::string& kind);
// Opens a fake full-screen ad of the kind; `network` names the provider line
// and the "displayed" event's provider ("nil" without one).
lib_object::ObjectPtr show_simulated_ad(const std::string& kind, const std::optional<std::string>& network = std::nullopt);
// The fake ad windows open now, oldest first.
std::vector<lib_object::ObjectPtr> open_windows();

// --- The scripted stand-in -----------------------------------------------------

// Makes the scripted stand-in play every network without an adapter of its
// own, and the simulated ad network serve forced simulation.
void install();

// Scenario of one network's unit ("banner", "interstitial", "video"); a
// network of "*" is every network's default.
void configure(const std::string& network, const std::string& unit, const Json& scenario);
// Reads "lib_ads.json" again (install() reads it once).
void load_file();
void reset();

struct Call {
  std::string network, op, pid;
};
// Every call the library made, in order (the last 500).
const std::vector<Call>& calls();
// The calls of one operation ("load_rewarded_video", "show_interstitial", ...).
int count(const std::string& op, const std::string& network = "");
// A scripted placeholder is on screen.
bool showing();
// Taps the placeholder's close control.
void close_shown();

}  // namespace simulated_ads
