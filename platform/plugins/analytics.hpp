#pragma once
// Stand-in for the three analytics plugins (app analytics, screen analytics,
// design events) as one sink. Every record is appended as one JSON line to
// "analytics.jsonl" in the documents folder as it comes; only the most
// recent ones stay in memory, so a long run holds a small window.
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

  static constexpr std::size_t kRecent = 64;
  static constexpr const char* kJournal = "analytics.jsonl";

  // The most recent records (at most kRecent), oldest first.
  const std::vector<AnalyticsRecord>& records() const { return records_; }
  // Of the recent records, those of one operation, oldest first.
  std::vector<AnalyticsRecord> find(std::string_view op) const;
  // Records sent since the start (or the last clear()).
  std::size_t total() const { return total_; }
  // Forgets the recent records; the journal file stays.
  void clear() {
    records_.clear();
    total_ = 0;
    journal_failed_ = false;
  }

 private:
  std::vector<AnalyticsRecord> records_;
  std::size_t total_ = 0;
  bool journal_failed_ = false;
  void add(std::string service, std::string op, std::string name, nlohmann::json params = nlohmann::json::object());
};

AnalyticsSink& analytics();

}  // namespace platform::plugins
