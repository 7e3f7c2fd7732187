#include "platform/plugins/remote_config.hpp"

#include <cmath>
#include <cstdlib>

#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"
#include "platform/text/json.hpp"

namespace platform::plugins {

using Json = nlohmann::json;

namespace {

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
  if (end == begin || (end && *end != '\0') || !std::isfinite(d)) return 0;
  return d;
}

}  // namespace

void RemoteConfig::set_values(Json values) { values_ = values.is_object() ? std::move(values) : Json(); }

bool RemoteConfig::load_file(std::string_view name) {
  values_ = Json();
  auto bytes = fs::read_file(name, fs::Folder::Documents);
  if (!bytes) return false;
  auto parsed = text::parse_json(*bytes);
  Json j = parsed ? std::move(*parsed) : Json();
  if (!j.is_object()) {
    log::debug("remote_config", "WARNING: " + std::string(name) + " is not a JSON object; no remote values");
    return false;
  }
  values_ = std::move(j);
  return true;
}

void RemoteConfig::init() {
  initialised_ = true;
  if (!available()) load_file();
}

void RemoteConfig::fetch(const std::function<void(const std::string&)>& done) const {
  if (done) done(initialised_ && available() ? "success" : "failed");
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
    return Json(t == "1" || t == "true" || t == "t" || t == "yes" || t == "y" || t == "on");
  }
  double d = v.is_number() ? v.get<double>() : number_form(text_form(v));
  if (kind == "integer") return Json(static_cast<long long>(std::trunc(d)));
  if (kind == "double") return Json(d);
  return std::nullopt;
}

void RemoteConfig::reset() {
  values_ = Json();
  initialised_ = false;
}

RemoteConfig& remote_config() {
  static RemoteConfig rc;
  return rc;
}

}  // namespace platform::plugins
