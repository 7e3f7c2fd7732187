#pragma once
// Attribution: starts the attribution plugin with the game's credentials
// (settings `singular_api_key`, `singular_secret`) once consent has
// answered, records the first start of the install in "singular.json",
// sends named events and ad impressions, and passes the device attribution
// on as "singular_device_attribution" {data}. Events and impressions go to
// the plugin as soon as it is loaded, without waiting for init().
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace lib_singular {

using Json = nlohmann::json;

struct InitParams {
  std::optional<bool> limit_data_sharing;
};
// Takes the plugin (once; the start-up does it when `singular_enabled` is on).
void load();
bool loaded();
// Once per run; without the plugin or the credentials it stays undone and
// may run again.
void init(const InitParams& params);
// init() without a limit when the consent record's `consent_status` is
// "OBTAINED" (any letter case), else with the limit.
void init_with_cmp_data(const Json& consent);
bool initialized();
// Detaches the listeners; with `enabled` attaches the attribution listener
// and, when switched on, the ad-counting and analytics-forwarding ones.
void start(bool enabled);
// True when handed to the plugin.
bool log_event(std::string_view name, const Json& data = nullptr);
// "ironsource" or "admob"; true when handed on.
bool log_impression(std::string_view network, const Json& impression);
// "singular.json" as read or made by init() (null before).
const Json& singular_data();
// The last device attribution received (null when none).
const Json& device_attribution();

inline constexpr const char* kFile = "singular.json";

extern bool log_first_open_event;
extern bool device_attribution_enabled;
// The switches of the two optional listeners; nothing in the game sets them.
extern bool on_analytics_event_enabled;
extern bool on_ads_event_enabled;

// The event the forwarder sends for an "analytics_event", or null when it
// sends none: only for `log_name`s listed in `singular_forwarded_events`,
// every parameter as text (a typed one by its `value`), `_timestamp` = now
// unless a parameter gives it.
Json forwarded(const Json& analytics_event, std::int64_t now_seconds);
void reset();

}  // namespace lib_singular
