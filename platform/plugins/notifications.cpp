#include "platform/plugins/notifications.hpp"

namespace platform::plugins {

using Json = nlohmann::json;

namespace {
std::string field(const Json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : "";
}
}  // namespace

int Notifications::add(const Json& n, double delay) {
  PendingNotification p;
  p.id = next_id_++;
  p.text = field(n, "text");
  if (p.text.empty()) p.text = field(n, "alert");
  p.title = field(n, "title");
  p.tag = field(n, "tag");
  p.group = field(n, "group");
  p.delay = delay;
  p.record = n;
  pending_.push_back(std::move(p));
  return pending_.back().id;
}

int Notifications::schedule_notification(const Json& n) {
  record("schedule_notification", n);
  double delay = n.is_object() && n.contains("delay") && n["delay"].is_number() ? n["delay"].get<double>() : 0;
  return add(n.is_object() ? n : Json::object(), delay);
}

void Notifications::cancel_all() {
  record("cancel_all");
  pending_.clear();
}

void Notifications::clear_notifications(const Json& which) {
  record("clear_notifications", which);
  const std::string tag = which.is_object() ? field(which, "tag") : "";
  const std::string group = which.is_object() ? field(which, "group") : "";
  std::erase_if(pending_, [&](const PendingNotification& p) {
    return (!tag.empty() && p.tag == tag) || (!group.empty() && p.group == group);
  });
}

int Notifications::ios_schedule(double delay_seconds, const Json& options) {
  record("ios_schedule", {{"delay", delay_seconds}, {"options", options}});
  return add(options.is_object() ? options : Json::object(), delay_seconds);
}

void Notifications::ios_cancel_all() {
  record("ios_cancel_all");
  pending_.clear();
}

bool Notifications::has_permission() const {
  if (api_level() < 33) return true;
  return granted_ >= 0 ? granted_ == 1 : flag("granted", false);
}

void Notifications::request_permission(const Json& options, std::function<void(const Json&)> listener) {
  record("request_permission", options);
  const std::string how = text("permission_answer", "grant");
  if (how == "silent") return;
  later(number("answer_ms", 0), [this, how, listener = std::move(listener)] {
    granted_ = how == "grant" ? 1 : 0;
    Json a = {{"granted", how == "grant"}, {"never_ask_again", how == "deny_forever"}};
    record("permission_answer", a);
    if (listener) listener(a);
  });
}

void Notifications::reset() {
  StandIn::reset();
  pending_.clear();
  next_id_ = 1;
  granted_ = -1;
}

Notifications& notifications() {
  static Notifications p;
  return p;
}

}  // namespace platform::plugins
