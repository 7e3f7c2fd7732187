#pragma once
// Stand-in for the attribution plugin. Its file "attribution.json" (or a
// test) sets:
//   device_attribution  the attribution raised after a start that asked for
//                       one: a table, or a text sent as it is (JSON text or
//                       anything else); absent: none ever comes
//   attribution_ms      its delay after the start (default 0: next frame)
//   refuse_events       log_event answers false
// Answers go out as "singular_event" {action "device_attribution", data} on
// the event bus, as the real plugin raises them.
#include <nlohmann/json.hpp>

#include "platform/plugins/stand_in.hpp"

namespace platform::plugins {

class Attribution : public StandIn {
 public:
  Attribution() : StandIn("singular", "attribution.json") {}
  void set_debug_mode(bool on) { record("set_debug_mode", {{"on", on}}); }
  // The start record: api_key, api_secret, logging, odm_enabled,
  // device_attribution, limit_data_sharing ("true"/"false", optional).
  void init(const nlohmann::json& start);
  bool started() const { return started_; }
  void set_limit_data_sharing(bool limit);
  bool get_limit_data_sharing() const { return limit_; }
  // {name, data (JSON text, optional)}.
  bool log_event(const nlohmann::json& event);
  void ironsource_impression(const nlohmann::json& impression) { record("ironsource_impression", impression); }
  void admob_impression(const nlohmann::json& impression) { record("admob_impression", impression); }
  void reset() override;

 private:
  bool started_ = false, limit_ = false;
};

Attribution& attribution();

}  // namespace platform::plugins
