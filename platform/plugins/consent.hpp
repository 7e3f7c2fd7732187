#pragma once
// Stand-ins for the two consent providers. Each answers `init` on a later
// frame the way its file ("google_ump.json", "sfbx.json") or a test sets it:
//   answer_ms     delay of the answer (default 0: the next frame); negative:
//                 the provider never answers
//   results       one `result` per init call in turn ("success", "failed",
//                 or "not_a_record": an answer that is a bare text); after the
//                 list the last entry, without one "success"
// A consent given is remembered in "<provider>_state.json", so the next run
// finds it and answers after `remembered_ms` (default 0).
// Google: consent_status (given on success, default "OBTAINED"),
//   can_request_ads (default true once given), privacy_options ("REQUIRED").
// SFBX: is_subject_to_gdpr (default true), consent_given (default true once
//   answered with success), all_consents_accepted (the same), consentables,
//   extra_vendors (lists). Like the real plugin it raises its own global event
//   "cmp_event" {action "present_notice"} when an init puts its notice up (no
//   consent stored yet) and {action "consent_changed"} when the answer stores one.
#include <functional>

#include <nlohmann/json.hpp>

#include "platform/plugins/stand_in.hpp"

namespace platform::plugins {

using ConsentListener = std::function<void(const nlohmann::json& answer)>;

class ConsentProvider : public StandIn {
 public:
  ConsentProvider(std::string plugin, std::string file) : StandIn(std::move(plugin), std::move(file)) {}
  void set_debug_mode(bool on) { record("set_debug_mode", {{"on", on}}); }
  // The stored consent of an earlier run (null when none).
  nlohmann::json stored() const;
  void reset() override;

 protected:
  // The result of the n-th init call (from 1).
  std::string result_of(int n) const;
  // Answers `listener` on a later frame with `answer`; on "success" the
  // state is stored first.
  void answer(const ConsentListener& listener, nlohmann::json answer, const nlohmann::json& state);
  int inits_ = 0;
  nlohmann::json state_;  // what was given in this run, or null
};

class GoogleUmp : public ConsentProvider {
 public:
  GoogleUmp() : ConsentProvider("google_ump", "google_ump.json") {}
  void init(const nlohmann::json& options, ConsentListener listener);
  std::string get_consent_status() const;
  bool can_request_ads() const;
  std::string get_privacy_options_requirement_status() const;
  void show_privacy_options_form() { record("show_privacy_options_form"); }
  nlohmann::json get_stored_consent_preferences() const;
};

class Sfbx : public ConsentProvider {
 public:
  Sfbx() : ConsentProvider("sfbx", "sfbx.json") {}
  void init(const nlohmann::json& options, ConsentListener listener);
  bool is_subject_to_gdpr() const;
  bool consent_given() const;
  bool all_consents_accepted() const;
  void display_consent(bool settings) { record("display_consent", {{"settings", settings}}); }
  nlohmann::json get_all_consentables() const;
  nlohmann::json get_all_extra_vendors() const;
  nlohmann::json get_firebase_consent() const;
};

GoogleUmp& google_ump();
Sfbx& sfbx();

}  // namespace platform::plugins
