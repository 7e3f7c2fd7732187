#pragma once
// The house video player: the wrapper of the maker's native video plugin
// "plugin.mirtal.lib_ads.xp_video", which downloads, checks and plays house
// video answers. It loads the plugin only where it can exist, keeps the state
// of the plugin's start, refuses loads until the plugin has reported a good
// start, turns each plugin answer into a Result and passes every plugin event
// on to its one client, the house-ad adapter. It also builds test answers in
// the house video answer format and the debug test panel.
//
// How the house-ad adapter uses it:
//   init(listener, {parental_gate, inline_install})  once the adapter starts;
//       the listener then gets every plugin event (a record with `phase`, see
//       the table in lib_ads_xp_video.cpp), load progress included;
//   ready_for_loads()  before a creative request;
//   load(ad_type, answer text, test, notify URL, click token)  with a video
//       answer; "onAdLoaded" or "onAdFailedToLoad" follow;
//   is_ready(ad_type), show(ad_type, skip_after_s)  to play it;
//   plugin_version()  sent with each request; INLINE_CAMPAIGN for installs.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/node.hpp"

namespace lib_ads_xp_video {

using Json = nlohmann::json;
using Listener = std::function<void(const Json& event)>;

inline constexpr const char* VERSION = "1.11";
// The install campaign of app installs started from a house video.
inline constexpr const char* INLINE_CAMPAIGN = "xpv";
inline constexpr const char* kAdTypes[] = {"interstitial", "rewarded"};
inline const std::vector<std::string> TEST_SCENARIOS = {"ok", "stream", "nofill", "bad_sha", "expired"};

struct Result {
  bool success = false;
  std::string reason;
};

struct InitOptions {
  bool parental_gate = false;
  bool inline_install = false;
};

// The look of the next test answer's end card, set by the test panel.
struct TestEndcard {
  std::optional<std::string> button_color, button_text_color, button_text, button_image;
  std::optional<std::string> mode;  // "no_image", "disabled", "disabled_cta"; unset: the picture
  std::optional<double> cta_x, cta_y, close_x;
  std::optional<std::string> ad_sticker;  // "tr", "bl", "br"; unset: top left
};

// The module's fields.
struct State {
  bool initialized = false;           // a start has begun and has not failed
  std::optional<bool> init_success;   // the plugin's reported outcome; unset while pending
  TestEndcard test_endcard;
};
State& state();

bool available();
std::optional<std::string> plugin_version();
bool ready_for_loads();
// Remembers `client` (replacing an earlier one, also when already started)
// and starts the plugin once.
Result init(Listener client, const InitOptions& options);
Result load(const std::string& ad_type, const std::string& answer, bool test, const std::string& notify_url,
            const std::string& click_token);
bool is_ready(const std::string& ad_type);
// `skip_after_s`: unset keeps the type's default, 0 skippable at once, -1 never.
Result show(const std::string& ad_type, std::optional<double> skip_after_s = std::nullopt);
void set_parental_gate(bool on);
void set_inline_install(bool on);
Result set_cta_defaults(const Json& params = Json());
bool clear_cache();
// The wrapper's plugin listener (the test panel wraps it).
void listener(const Json& event);

// The JSON text of a test answer; the scenario defaults to "ok".
std::string test_response(const std::string& ad_type, const std::string& scenario = "ok");

// What the test panel drives: the house-ad adapter's own operations, which
// the adapter fills when it is installed. Without them the panel starts,
// loads and shows through the player directly.
struct PanelHost {
  std::function<std::string()> version;  // the adapter's VERSION
  std::function<bool()> video_enabled;
  // init with the test parameters, then init_video; both answer what the
  // player's start answered.
  std::function<Result()> init;
  std::function<Result()> init_video;
  // A test answer, or nullopt for a real request to the server.
  std::function<Result(const std::string& ad_type, const std::optional<std::string>& test_response)> test_load;
  std::function<bool()> interstitial_ready, rewarded_ready;
  // show_interstitial or show_rewarded_video with {skip_after_s}.
  std::function<void(const std::string& ad_type, const Json& options)> show;
  std::function<bool()> inline_install_enabled;
};
PanelHost& panel_host();

// The debug test panel at (x, y).
platform::display::NodePtr test(float x, float y);

// Unloads the module: the next call loads it (and the plugin) again. The
// panel host stays as the adapter filled it.
void reset();

}  // namespace lib_ads_xp_video
