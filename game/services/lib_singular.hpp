#pragma once
// Attribution. No attribution plugin exists on this platform: init() marks
// the module started and sends nothing, log_event() answers false.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace lib_singular {

using Json = nlohmann::json;

struct InitParams {
  bool limit_data_sharing = false;
};
// Once per run; does nothing without the plugin or without key and secret.
void init(const InitParams& params);
bool started();
// False when the plugin is not ready (always here).
bool log_event(std::string_view name, const Json& params = Json::object());
// The switch of the "analytics_event" forwarder; nothing sets it.
extern bool on_analytics_event_enabled;
// The event the forwarder would send for an "analytics_event", or null when
// it would send none: only while the switch is on, only for `log_name`s
// listed in `singular_forwarded_events`, typed values replaced by their
// `value` and `_timestamp` added.
Json forwarded(const Json& analytics_event, std::int64_t now_seconds);
void reset();

}  // namespace lib_singular
