/*
 * Turns calls from three analytics services into records of one shape. The firebase, ga and
 * gameanalytics methods shape their arguments and hand them to add(), which writes the journal
 * line, counts the record and puts it in the recent window. find() searches that window alone, so
 * it can return fewer records than total() counts. analytics() hands out one shared sink.
 */
#include "platform/plugins/analytics.hpp"

#include "platform/log/log.hpp"
#include "platform/plugins/stand_in.hpp"

namespace platform::plugins {

using Json = nlohmann::json;

void AnalyticsSink::add(std::string service, std::string op, std::string name, Json params) {
  Json line = {{"service", service}, {"op", op}, {"name", name}, {"params", params}};
  // The append is tried for every record, even after a failure; the flag only holds back repeated
  // warnings until clear() resets it.
  if (!append_json_line(kJournal, line) && !journal_failed_) {
    journal_failed_ = true;  // said once; the records still reach the window
    log::debug("analytics", std::string("WARNING: could not append to ") + kJournal);
  }
  ++total_;
  // The oldest record leaves before the new one enters, so the window never passes kRecent: the
  // 65th record pushes out the first while total_ goes to 65.
  if (records_.size() >= kRecent) records_.erase(records_.begin());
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
  // Options that are not an object give way to an empty one, so that a key can be set on it.
  // Neither game_key nor secret_key goes into the record.
  Json p = options.is_object() ? options : Json::object();
  p["build"] = std::string(build);
  add("gameanalytics", "init", "", std::move(p));
}

void AnalyticsSink::gameanalytics_design(const Json& event, std::string_view category) {
  // An event without a text event_id is still recorded, under an empty name.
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

AnalyticsSink& analytics() {
  static AnalyticsSink sink;
  return sink;
}

}  // namespace platform::plugins
