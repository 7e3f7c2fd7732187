#include "platform/plugins/analytics.hpp"

#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"

namespace platform::plugins {

using Json = nlohmann::json;

void AnalyticsSink::add(std::string service, std::string op, std::string name, Json params) {
  records_.push_back({std::move(service), std::move(op), std::move(name), std::move(params)});
}

void AnalyticsSink::firebase_init(bool debug_mode) { add("firebase", "init", "", {{"debug", debug_mode}}); }
void AnalyticsSink::firebase_log_event(std::string_view name, const Json& params) {
  add("firebase", "event", std::string(name), params);
}
void AnalyticsSink::firebase_log_event_typed(std::string_view name, const Json& params) {
  add("firebase", "typed_event", std::string(name), params);
}
void AnalyticsSink::firebase_log_error(std::string_view text) { add("firebase", "error", std::string(text)); }
void AnalyticsSink::firebase_set_screen(std::string_view name) { add("firebase", "screen", std::string(name)); }

void AnalyticsSink::ga_init(std::string_view app_name, std::string_view tracking_id) {
  add("google_analytics", "init", std::string(app_name), {{"tracking_id", std::string(tracking_id)}});
}
void AnalyticsSink::ga_screen(std::string_view name) { add("google_analytics", "screen", std::string(name)); }

void AnalyticsSink::gameanalytics_init(std::string_view game_key, std::string_view secret_key, std::string_view build,
                                       const Json& options) {
  (void)game_key;
  (void)secret_key;
  Json p = options.is_object() ? options : Json::object();
  p["build"] = std::string(build);
  add("gameanalytics", "init", "", std::move(p));
}

void AnalyticsSink::gameanalytics_design(const Json& event, std::string_view category) {
  std::string id = event.is_object() && event.contains("event_id") && event["event_id"].is_string()
                       ? event["event_id"].get<std::string>()
                       : std::string();
  add("gameanalytics", "design", id, {{"event", event}, {"category", std::string(category)}});
}

std::vector<AnalyticsRecord> AnalyticsSink::find(std::string_view op) const {
  std::vector<AnalyticsRecord> out;
  for (const auto& r : records_)
    if (r.op == op) out.push_back(r);
  return out;
}

bool AnalyticsSink::write_json_lines(std::string_view name) const {
  std::string text;
  for (const auto& r : records_) {
    Json line = {{"service", r.service}, {"op", r.op}, {"name", r.name}, {"params", r.params}};
    text += line.dump(-1, ' ', false, Json::error_handler_t::replace);
    text += '\n';
  }
  if (fs::write_file(name, fs::Folder::Documents, text)) return true;
  log::debug("analytics", "WARNING: could not write " + std::string(name));
  return false;
}

AnalyticsSink& analytics() {
  static AnalyticsSink sink;
  return sink;
}

}  // namespace platform::plugins
