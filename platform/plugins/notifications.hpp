#pragma once
// Stand-ins for the two notification services: the maker's plugin of the
// Android stores and the local notifications of the Apple store. Both keep
// the notifications still pending (what the device would show later). The
// file "notifications.json" (or a test) sets the Android permission:
//   api_level          the system's level (default 33)
//   granted            the permission at the start (default false)
//   permission_answer  "grant" (default), "deny", "deny_forever" (the system
//                      will not ask again) or "silent" (never answers)
//   answer_ms          delay of the answer (default 0: next frame)
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/plugins/stand_in.hpp"

namespace platform::plugins {

struct PendingNotification {
  int id = 0;
  std::string text, title, tag, group;
  double delay = 0;  // seconds after it was scheduled
  nlohmann::json record;
};

class Notifications : public StandIn {
 public:
  Notifications() : StandIn("notifications", "notifications.json") {}
  // The maker's plugin.
  void SetDebugMode(bool on) { record("SetDebugMode", {{"on", on}}); }
  void SetExactMode(bool on) { record("SetExactMode", {{"on", on}}); }
  // {title, text, delay, style, image, group, tag, ...} -> id.
  int schedule_notification(const nlohmann::json& n);
  void cancel_all();
  // {tag} or {group}.
  void clear_notifications(const nlohmann::json& which);
  // The Apple store's local notifications.
  int ios_schedule(double delay_seconds, const nlohmann::json& options);
  void ios_cancel_all();
  void ios_set_badge(int n) { record("ios_set_badge", {{"number", n}}); }

  // Android permission.
  int api_level() const { return static_cast<int>(number("api_level", 33)); }
  bool has_permission() const;
  // Answers {granted, never_ask_again} on a later frame.
  void request_permission(const nlohmann::json& options, std::function<void(const nlohmann::json&)> listener);

  const std::vector<PendingNotification>& pending() const { return pending_; }
  void reset() override;

 private:
  std::vector<PendingNotification> pending_;
  int next_id_ = 1;
  int granted_ = -1;  // -1: as the file says
  int add(const nlohmann::json& n, double delay);
};

Notifications& notifications();

}  // namespace platform::plugins
