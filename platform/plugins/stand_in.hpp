#pragma once
// What every stand-in plugin shares: how it is set to answer (a JSON object
// from a documents-folder file or given by a test), the calls it was asked
// in order (also appended as JSON lines to "plugin_calls.jsonl" with the
// frame time in `ms`), and answers
// that come on a later frame of the frame clock.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/timers.hpp"

namespace platform::plugins {

struct PluginCall {
  std::string plugin;
  std::string op;
  nlohmann::json args = nlohmann::json::object();
};

class StandIn {
 public:
  StandIn(std::string plugin, std::string file) : plugin_(std::move(plugin)), file_(std::move(file)) {}
  virtual ~StandIn() = default;

  static constexpr const char* kJournal = "plugin_calls.jsonl";

  const std::string& plugin() const { return plugin_; }
  const std::string& file() const { return file_; }
  // Reads the documents-folder file: absent leaves the defaults; one that is
  // not a JSON object gives a warning line and the defaults.
  bool load_answers();
  // A test's answers; null clears them.
  void configure(nlohmann::json config);
  const nlohmann::json& config() const { return config_; }
  bool configured() const { return config_.is_object(); }
  // Config lookups with a fallback.
  bool flag(std::string_view key, bool fallback) const;
  double number(std::string_view key, double fallback) const;
  std::string text(std::string_view key, std::string_view fallback) const;
  const nlohmann::json* get(std::string_view key) const;

  // Keeps one call. Secret values (keys, secrets, installation ids and
  // tokens) are masked before they are kept or written.
  void record(std::string op, nlohmann::json args = nlohmann::json::object());
  const std::vector<PluginCall>& calls() const { return calls_; }
  std::vector<PluginCall> find(std::string_view op) const;

  // Runs `fn` after `ms` of frame time (0: on a later frame); a negative
  // delay never answers.
  void later(double ms, std::function<void()> fn);
  // Forgets the answers, the calls and every answer still to come.
  virtual void reset();

 private:
  std::string plugin_, file_;
  nlohmann::json config_;
  std::vector<PluginCall> calls_;
  std::vector<anim::TimerHandle> pending_;
  bool journal_failed_ = false;
};

// "****" followed by the last two characters of a text of eight or more, else "****".
std::string mask_secret(std::string_view secret);
// The journals of calls and events ("plugin_calls.jsonl", "analytics.jsonl")
// stay under this size: past it the oldest lines go, leaving the newest half.
inline constexpr std::uintmax_t kMaxJournalBytes = 1u << 20;
// Appends one JSON line to a documents-folder file, within kMaxJournalBytes;
// false when it cannot.
bool append_json_line(std::string_view file, const nlohmann::json& line);

}  // namespace platform::plugins
