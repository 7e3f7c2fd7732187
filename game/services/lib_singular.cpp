#include "game/services/lib_singular.hpp"

#include "game/core/globals.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"

namespace lib_singular {

bool on_analytics_event_enabled = false;

namespace {
bool g_started = false;
platform::input::ListenerId g_forwarder = 0;
}  // namespace

void init(const InitParams& params) {
  if (g_started) return;
  g_started = true;
  if (settings::text("singular_key").empty() || settings::text("singular_secret").empty())
    platform::log::debug("LIB_SINGULAR", "INFO: no key and secret; attribution not started");
  else
    platform::log::debug("LIB_SINGULAR", "INFO: no attribution plugin on this platform");
  g_forwarder = platform::input::bus().add("analytics_event", [](const Json& e) {
    Json out = forwarded(e, globals().now_seconds ? globals().now_seconds() : 0);
    if (!out.is_null()) log_event(record::text(e, "log_name"), out);
    return false;
  });
}

bool started() { return g_started; }

bool log_event(std::string_view name, const Json& params) { return false; }

Json forwarded(const Json& event, std::int64_t now_seconds) {
  if (!on_analytics_event_enabled || !event.is_object()) return nullptr;
  std::string name = record::text(event, "log_name");
  bool listed = false;
  for (const Json& n : record::list_or_empty(globals().mirtal_settings, "singular_forwarded_events"))
    listed = listed || (n.is_string() && n.get<std::string>() == name);
  if (!listed) return nullptr;
  Json data = Json::object();
  for (const auto& [k, v] : record::object_or_empty(event, "log_params").items())
    data[k] = v.is_object() && v.contains("value") ? v["value"] : v;
  data["_timestamp"] = now_seconds;
  return data;
}

void reset() {
  g_started = false;
  on_analytics_event_enabled = false;
  if (g_forwarder) platform::input::bus().remove(g_forwarder);
  g_forwarder = 0;
}

}  // namespace lib_singular
