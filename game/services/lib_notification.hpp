#pragma once
// Local notifications: a series of up to sixteen reminders at growing
// intervals (1 hour to 7 weeks) with texts from the setting `notifications`
// (in the language's `notifications` texts when it has them), drawn without
// repeat; the Android notification permission; and, through
// lib_notification_smart, the garden's crops-ready notification while the
// game is in the background. All of it only with `push_notifications` on and
// while the session's `notifications` switch is on.
#include <array>
#include <functional>

#include <nlohmann/json.hpp>

namespace lib_notification {

using Json = nlohmann::json;

struct InitOptions {
  bool dont_register = false;  // do not schedule the series after initialising
  bool user_initiated = false;  // the player asked: the permission may be asked at once
};

// Slot -> seconds after scheduling (debug builds: slot x 20 s).
std::array<double, 16> time_def();
// Sets the native side up (once per run).
void load();
bool loaded();
bool initialized();
bool notifications_enabled(bool require_init = false);
bool init(const InitOptions& options = {});
bool register_notifications();
void cancel_notifications();
// {text, delay (s), title, group, tag, image, url_params, payload, unique_id,
// notification_id} -> the native id (null without a native side), or false
// when not enabled, not initialised or without text or delay.
Json set_notification(const Json& params);
// {tag} or {group}.
void clear_notifications(const Json& params);
void set_smart_notifications(const std::string& kind);
bool check_android_permission();
void request_android_permission(std::function<void(const Json& answer)> listener);

// The settings screen's switch: stores and saves the session's
// `notifications`, then schedules (asking the permission as the player's
// request) or cancels everything.
void set_switch(bool on);

void reset();

}  // namespace lib_notification

namespace lib_notification_smart {

// "garden" or "all" schedule the garden notification, "clear" removes it.
void set_smart_notifications(const std::string& kind = "all");
void set_garden_notification();
void clear_smart_notifications();

}  // namespace lib_notification_smart
