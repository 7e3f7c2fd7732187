/*
 * Records attribution calls and, when a start asks for it and the settings hold an attribution,
 * sends that attribution out on the event bus after a delay.
 */
#include "platform/plugins/attribution.hpp"

#include "platform/input/event_bus.hpp"

namespace platform::plugins {

using Json = nlohmann::json;

void Attribution::init(const Json& start) {
  record("init", start);
  started_ = true;
  const Json* data = get("device_attribution");
  if (!data || !(start.is_object() && start.value("device_attribution", false) == true)) return;
  // Copied, as the callback runs after init has returned and must not lean on a pointer into the
  // settings.
  Json sent = *data;
  later(number("attribution_ms", 0), [this, sent] {
    record("device_attribution", {{"data", sent}});
    input::bus().dispatch("singular_event", Json{{"action", "device_attribution"}, {"data", sent}});
  });
}

void Attribution::set_limit_data_sharing(bool limit) {
  limit_ = limit;
  record("set_limit_data_sharing", {{"limit", limit}});
}

bool Attribution::log_event(const Json& event) {
  record("log_event", event);
  return !flag("refuse_events", false);
}

void Attribution::reset() {
  StandIn::reset();
  started_ = limit_ = false;
}

Attribution& attribution() {
  static Attribution p;
  return p;
}

}  // namespace platform::plugins
