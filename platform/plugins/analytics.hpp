#pragma once
// Stand-in for the three analytics plugins (app analytics, screen analytics,
// design events) as one sink that keeps what it was sent. It can write what
// it holds as JSON lines into the documents folder.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform::plugins {

struct AnalyticsRecord {
  std::string service;  // "firebase", "google_analytics", "gameanalytics"
  std::string op;       // "init", "event", "typed_event", "error", "screen", "design"
  std::string name;     // event name, screen name, design event id, error text
  nlohmann::json params = nlohmann::json::object();
};

class AnalyticsSink {
 public:
  // App analytics.
  void firebase_init(bool debug_mode);
  void firebase_log_event(std::string_view name, const nlohmann::json& params);
  void firebase_log_event_typed(std::string_view name, const nlohmann::json& params);
  void firebase_log_error(std::string_view text);
  void firebase_set_screen(std::string_view name);
  // Screen analytics.
  void ga_init(std::string_view app_name, std::string_view tracking_id);
  void ga_screen(std::string_view name);
  // Design events. The secret key is used, never kept.
  void gameanalytics_init(std::string_view game_key, std::string_view secret_key, std::string_view build,
                          const nlohmann::json& options);
  void gameanalytics_design(const nlohmann::json& event, std::string_view category);

  const std::vector<AnalyticsRecord>& records() const { return records_; }
  // Records of one operation, oldest first.
  std::vector<AnalyticsRecord> find(std::string_view op) const;
  void clear() { records_.clear(); }
  // Appends every record as one JSON line to `name` in the documents folder
  // (the whole file is rewritten atomically).
  bool write_json_lines(std::string_view name = "analytics.jsonl") const;

 private:
  std::vector<AnalyticsRecord> records_;
  void add(std::string service, std::string op, std::string name, nlohmann::json params = nlohmann::json::object());
};

AnalyticsSink& analytics();

}  // namespace platform::plugins
