#include "game/services/lib_remote_config.hpp"

#include <cmath>

#include "game/core/globals.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "platform/device/device.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"

namespace lib_remote_config {
namespace {

constexpr const char* kPath = "/c/mirtal_rc.php";

void debug(const std::string& message) {
  if (settings::flag("debug")) platform::log::debug("LIB_REMOTE_CONFIG", message);
}

std::shared_ptr<Config>& startup_request() {
  static std::shared_ptr<Config> c;
  return c;
}

}  // namespace

Config::Config() : app_id(settings::text("more_games_app_id")), alive_(std::make_shared<bool>(true)) {}

Config::~Config() {
  *alive_ = false;
  cancel_request();
}

std::string Config::get_url() const {
  std::string base = mode == "local" ? "http://" + settings::text("remote_config_local_host")
                                     : settings::text("network_mode", "https://") + settings::text("remote_config_host");
  const Json& s = globals().session;
  bool older = s.is_object() && s.contains("coppa") && record::to_text(s["coppa"]) == "false";
  const Json* version = settings::get("app_version");
  auto build = platform::device::build();
  return base + kPath + "?a=" + app_id + "&s=" + settings::text("targetPlatform") +
         "&v=" + (version ? record::to_text(*version) : "nil") + "&vs=" + build.app_version +
         "&b=" + build.engine_build + "&as=" + (older ? "1" : "0");
}

void Config::set_mode(std::string_view m) { mode = settings::flag("debug") && m == "local" ? "local" : "remote"; }

void Config::cancel_request() {
  if (download_request_) platform::net::cancel(download_request_);
  download_request_ = 0;
}

void Config::destroy() { cancel_request(); }

void Config::notify(const std::string& status, const Json& fields) {
  Json event = fields.is_object() ? fields : Json::object();
  event["name"] = "remote_config_event";
  event["status"] = status;
  platform::input::bus().dispatch("remote_config_event", event);
}

namespace {
// A configuration answer is a few kilobytes; anything far larger is refused as a bad answer.
constexpr std::size_t kMaxAnswerBytes = 256 * 1024;
}  // namespace

void Config::get_config() {
  cancel_request();
  std::string host = settings::text(mode == "local" ? "remote_config_local_host" : "remote_config_host");
  if (host.empty()) {
    debug("WARNING: no configuration host; nothing is sent");
    notify("error", {{"info", "no configuration host"}});
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  download_request_ = platform::net::get(get_url(), [this, alive](const platform::net::Response& r) {
    auto a = alive.lock();
    if (!a || !*a) return;
    download_request_ = 0;
    std::string error;
    std::optional<Json> body;
    if (r.is_error) {
      error = r.error.empty() ? "network error" : r.error;
    } else if (r.status != 200 && r.status != 304) {
      error = "bad response code: " + std::to_string(r.status);
    } else {
      body = record::parse(r.body);
      if (!body || !body->is_object() || !record::truthy(*body, "success")) error = "unsuccessful config response";
    }
    if (!error.empty()) {
      debug("ERROR: " + error);
      notify("error", {{"info", error}});
      return;
    }
    parse_config(*body);
  }, {.max_bytes = kMaxAnswerBytes});
}

void Config::parse_config(const Json& answer) {
  if (!answer.is_object()) {
    notify("error", {{"info", "parse_config: bad config data"}});
    return;
  }
  Json fields = Json::object();
  for (const Json& row : record::list_or_empty(settings::catalogue(), "endpoint_answer_keys")) {
    std::string name = record::text(row, "setting"), key = record::text(row, "answer_key");
    if (name.empty() || key.empty()) continue;
    bool excluded = false;
    for (const auto& e : exclude_settings) excluded = excluded || e == name;
    if (excluded) continue;
    const Json* value = record::find(answer, key);
    bool number_row = record::text(row, "kind") == "number";
    if (value && !value->is_null()) {
      if (number_row) {
        auto n = record::number_or_numeric_text(value);
        // Counts and limits: a negative or endless number is no value.
        if (n && !(std::isfinite(*n) && *n >= 0)) {
          debug("WARNING: " + key + " " + record::to_text(*value) + " is no count; the default is kept");
          n.reset();
        }
        if (n) {
          settings::set(name, *n);
        } else if (const Json* d = settings::get(name + "_default_value"); d && !d->is_null()) {
          settings::set(name, *d);
        } else if (row.contains("default")) {
          settings::set(name, row["default"]);
        }
      } else {
        settings::set(name, record::to_text(*value) == "1");
      }
    } else if (record::is_true(row, "forced") && !settings::get(name) && row.contains("default")) {
      settings::set(name, row["default"]);
    }
    if (const Json* now = settings::get(name); now && !now->is_null()) fields[name] = *now;
  }
  fields["response"] = answer;
  notify("refresh", fields);
}

std::shared_ptr<Config> new_config() { return std::make_shared<Config>(); }

void request_startup_config() {
  auto& c = startup_request();
  if (!c) c = new_config();
  c->get_config();
}

}  // namespace lib_remote_config
