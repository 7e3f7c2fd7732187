/*
 * Serves remote values from a JSON object held in memory and sends the service's callbacks, mostly
 * through the base class's timers. init() reads the answers file unless a configuration is already
 * set, then the values file unless values are already there, so anything set beforehand wins.
 * Operations that can be made to fail record the call before check() may throw, so a failed call
 * still shows in the journal. fetch() answers "failed" until init() has run, while get_value()
 * needs only the values.
 */
#include "platform/plugins/remote_config.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "platform/fs/fs.hpp"
#include "platform/text/json_file.hpp"
#include "platform/log/log.hpp"
#include "platform/text/json.hpp"

namespace platform::plugins {

using Json = nlohmann::json;

namespace {

// A string comes back without quotes and anything else as compact JSON: 1.5 gives "1.5", null
// gives "null". The replace handler keeps invalid UTF-8 from throwing.
std::string text_form(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
  return v.dump(-1, ' ', false, Json::error_handler_t::replace);
}

double number_form(const std::string& s) {
  const char* begin = s.c_str();
  char* end = nullptr;
  double d = std::strtod(begin, &end);
  while (end && (*end == ' ' || *end == '\t')) ++end;
  // The whole text must be one finite number, with only spaces or tabs after it: "12 " gives 12,
  // while "12px", "" and "inf" give 0.
  if (end == begin || (end && *end != '\0') || !std::isfinite(d)) return 0;
  return d;
}

}  // namespace

// Anything but an object is stored as null, which is what available() tests for.
void RemoteConfig::set_values(Json values) {
  values_ = values.is_object() ? std::move(values) : Json();
  file_.clear();
}

bool RemoteConfig::load_file(std::string_view name) {
  // The old values go before the read, so a failed read leaves the service unavailable instead of
  // on stale values.
  values_ = Json();
  file_.clear();
  auto file = text::read_json_file(name, fs::Folder::Documents, text::JsonShape::Object, "remote_config");
  if (!file.value) return false;
  values_ = std::move(*file.value);
  file_ = name;
  return true;
}

void RemoteConfig::init() {
  record("init_remote_config");
  check("init_remote_config");
  initialised_ = true;
  if (!configured()) load_answers();
  if (!available()) load_file();
}

void RemoteConfig::fetch(const std::function<void(const std::string&)>& done) {
  record("fetch_and_activate");
  check("fetch_and_activate");
  // The result is settled here, so values that arrive or vanish during the delay do not change it.
  const std::string result = initialised_ && available() ? text("fetch_result", "success") : "failed";
  // An absent or null fetch_ms answers inside this call; 0 goes through later() and answers on a
  // later frame.
  if (!get("fetch_ms")) {
    if (done) done(result);
    return;
  }
  later(number("fetch_ms", 0), [this, done, result] {
    record("fetch_answer", {{"result", result}});
    if (done) done(result);
  });
}

bool RemoteConfig::has(std::string_view op) const {
  const Json* missing = get("missing");
  // Without a proper list nothing counts as missing; entries that are not strings are skipped.
  if (!missing || !missing->is_array()) return true;
  return std::none_of(missing->begin(), missing->end(), [&](const Json& m) { return m.is_string() && m.get<std::string>() == op; });
}

void RemoteConfig::check(std::string_view op) const {
  const Json* errors = get("errors");
  if (!errors || !errors->is_object()) return;
  auto it = errors->find(op);
  if (it != errors->end() && it->is_string()) throw std::runtime_error(it->get<std::string>());
}

void RemoteConfig::set_debug_mode(bool on) {
  record("set_debug_mode", {{"on", on}});
  check("set_debug_mode");
}

void RemoteConfig::set_defaults(const Json& defaults) {
  record("set_defaults", {{"defaults", defaults}});
  check("set_defaults");
}

void RemoteConfig::fetch_only(const std::function<void(const std::string&)>& done) {
  record("fetch_only");
  check("fetch_only");
  // Unlike fetch(), this looks at neither init() nor fetch_result, and an absent fetch_ms means 0,
  // so the answer does not come inside the call.
  const std::string result = available() ? "success" : "failed";
  later(number("fetch_ms", 0), [done, result] {
    if (done) done(result);
  });
}

void RemoteConfig::activate(const std::function<void(const std::string&)>& done) {
  record("activate");
  check("activate");
  later(0, [done] {
    if (done) done("success");
  });
}

void RemoteConfig::set_cache_expiration(double seconds) {
  record("set_cache_expiration", {{"seconds", seconds}});
  check("set_cache_expiration");
}

void RemoteConfig::deny_consent_mode_v2() {
  record("deny_consent_mode_v2");
  check("deny_consent_mode_v2");
}

void RemoteConfig::get_installation_id(std::function<void(const Json&)> done) {
  record("get_installation_id");
  check("get_installation_id");
  // The answer is built now and carried by the timer, so a later configure() does not alter it.
  Json a = {{"installation_id", text("installation_id", "stand-in-installation")}};
  later(0, [a, done = std::move(done)] {
    if (done) done(a);
  });
}

void RemoteConfig::get_installation_auth_token(std::function<void(const Json&)> done) {
  record("get_installation_auth_token");
  check("get_installation_auth_token");
  Json a = {{"installation_auth_token", text("installation_auth_token", "stand-in-token")}};
  later(0, [a, done = std::move(done)] {
    if (done) done(a);
  });
}

std::optional<Json> RemoteConfig::get_value(std::string_view key, std::string_view kind) const {
  if (!available()) return std::nullopt;
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  const Json& v = *it;
  if (kind == "string") return Json(text_form(v));
  if (kind == "boolean") {
    if (v.is_boolean()) return v;
    std::string t = text_form(v);
    // The match is case-sensitive: "true" and the number 1 (text "1") are true, "TRUE" and 1.0
    // (text "1.0") are false.
    return Json(t == "1" || t == "true" || t == "t" || t == "yes" || t == "y" || t == "on");
  }
  // A JSON boolean goes through its text and gives 0, because "true" is not a number. The string
  // "-3.9" gives -3.9 as a double and -3 as an integer, cut towards zero.
  double d = v.is_number() ? v.get<double>() : number_form(text_form(v));
  if (kind == "integer") return Json(static_cast<long long>(std::trunc(d)));
  if (kind == "double") return Json(d);
  return std::nullopt;
}

void RemoteConfig::reset() {
  StandIn::reset();
  values_ = Json();
  file_.clear();
  initialised_ = false;
}

RemoteConfig& remote_config() {
  static RemoteConfig rc;
  return rc;
}

}  // namespace platform::plugins
