/*
 * Answers consent requests from settings and remembers a consent once given. An init picks its
 * result by its call count, then passes the answer and the state to keep to answer(), which later
 * stores the state on success and tells the listener. The status queries go through stored(),
 * which prefers this run's state over the file.
 */
#include "platform/plugins/consent.hpp"

#include "platform/fs/fs.hpp"
#include "platform/text/json_file.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/text/json.hpp"

namespace platform::plugins {

using Json = nlohmann::json;

namespace {
std::string state_file(const StandIn& s) { return s.plugin() + "_state.json"; }
}  // namespace

Json ConsentProvider::stored() const {
  // A missing file and one without a usable object both end as null, so callers test is_object().
  // The file is read again on each call until an answer succeeds in this run.
  if (state_.is_object()) return state_;
  auto file = text::read_json_file(state_file(*this), fs::Folder::Documents, text::JsonShape::Object, plugin());
  if (!file.present) return nullptr;
  return file.value ? std::move(*file.value) : Json();
}

void ConsentProvider::reset() {
  StandIn::reset();
  inits_ = 0;
  // Clears the copy in memory; stored() then turns to the file again.
  state_ = Json();
}

std::string ConsentProvider::result_of(int n) const {
  const Json* list = get("results");
  if (!list || !list->is_array() || list->empty()) return "success";
  // n counts from 1 and is capped at the last entry: with two results, call 1 reads index 0, and
  // calls 2 and 3 both read index 1. An entry that is not text counts as failed.
  const Json& r = (*list)[std::min<std::size_t>(static_cast<std::size_t>(n - 1), list->size() - 1)];
  return r.is_string() ? r.get<std::string>() : "failed";
}

void ConsentProvider::answer(const ConsentListener& listener, Json answer, const Json& state) {
  // Judged now, not when the answer fires, as the delay depends on whether a consent was there at
  // init.
  const bool remembered = stored().is_object();
  const double ms = remembered ? number("remembered_ms", 0) : number("answer_ms", 0);
  later(ms, [this, listener, answer = std::move(answer), state] {
    // The state is kept before the listener runs, so a listener that asks for the status sees the
    // new one. A bare text or a failed result stores nothing.
    if (answer.is_object() && answer.value("result", "") == "success") {
      state_ = state;
      fs::write_file(state_file(*this), fs::Folder::Documents, state.dump());
    }
    record("answer", answer);
    if (listener) listener(answer);
  });
}

// --- Google ----------------------------------------------------------------

void GoogleUmp::init(const Json& options, ConsentListener listener) {
  record("init", options);
  const std::string result = result_of(++inits_);
  if (result == "not_a_record") {
    answer(listener, "consent form closed", nullptr);
    return;
  }
  Json state = {{"consent_status", text("consent_status", "OBTAINED")}};
  Json a = {{"result", result}};
  if (result == "success") {
    a["consent_status"] = state["consent_status"];
    a["can_request_ads"] = flag("can_request_ads", true);
  } else {
    // A failed init reports the status already stored, or UNKNOWN when there is none.
    a["consent_status"] = get_consent_status();
    a["can_request_ads"] = false;
  }
  answer(listener, std::move(a), state);
}

std::string GoogleUmp::get_consent_status() const {
  Json s = stored();
  return s.is_object() ? s.value("consent_status", "UNKNOWN") : "UNKNOWN";
}

bool GoogleUmp::can_request_ads() const {
  const std::string s = get_consent_status();
  return (s == "OBTAINED" || s == "NOT_REQUIRED") && flag("can_request_ads", true);
}

std::string GoogleUmp::get_privacy_options_requirement_status() const { return text("privacy_options", "REQUIRED"); }

Json GoogleUmp::get_stored_consent_preferences() const {
  Json s = stored();
  return s.is_object() ? s : Json::object();
}

// --- SFBX --------------------------------------------------------------------

void Sfbx::init(const Json& options, ConsentListener listener) {
  record("init", options);
  const std::string result = result_of(++inits_);
  // Stands above the bare text case, so the notice is raised for that result too.
  if (!stored().is_object()) later(0, [] { input::bus().dispatch("cmp_event", Json{{"action", "present_notice"}}); });
  if (result == "not_a_record") {
    answer(listener, "consent form closed", nullptr);
    return;
  }
  // answer() has stored the consent by the time this runs, so handlers of consent_changed can
  // already query it.
  ConsentListener told = [listener](const Json& a) {
    if (a.is_object() && a.value("result", "") == "success")
      input::bus().dispatch("cmp_event", Json{{"action", "consent_changed"}});
    if (listener) listener(a);
  };
  answer(told, {{"result", result}},
         {{"consent_given", flag("consent_given", true)}, {"all_consents_accepted", flag("all_consents_accepted", true)}});
}

bool Sfbx::is_subject_to_gdpr() const { return flag("is_subject_to_gdpr", true); }

bool Sfbx::consent_given() const {
  Json s = stored();
  return s.is_object() && s.value("consent_given", false) == true;
}

bool Sfbx::all_consents_accepted() const {
  Json s = stored();
  return s.is_object() && s.value("all_consents_accepted", false) == true;
}

Json Sfbx::get_all_consentables() const {
  const Json* v = get("consentables");
  return v ? *v : Json::array();
}

Json Sfbx::get_all_extra_vendors() const {
  const Json* v = get("extra_vendors");
  return v ? *v : Json::array();
}

Json Sfbx::get_firebase_consent() const { return {{"analytics_storage", consent_given() ? "granted" : "denied"}}; }

GoogleUmp& google_ump() {
  static GoogleUmp p;
  return p;
}

Sfbx& sfbx() {
  static Sfbx p;
  return p;
}

}  // namespace platform::plugins
