/*
 * Asks a server for configuration values and writes them into the game's settings. get_config()
 * builds the address from settings, session and device data and keeps one request per Config in
 * flight; a good answer goes on to parse_config(), which follows the catalogue's
 * endpoint_answer_keys rows. The outcome is announced as a "remote_config_event" with the status
 * "refresh" or "error". Startup and dialog each keep their own Config, so neither cancels the
 * other's request, and test() builds a small panel for trying requests by hand.
 */
#include "game/services/lib_remote_config.hpp"

#include <cctype>
#include <cmath>
#include <string_view>

#include "game/core/globals.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/services/endpoint.hpp"
#include "platform/device/device.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"

namespace lib_remote_config {
namespace {

constexpr const char* kPath = "/c/mirtal_rc.php";

void debug(const std::string& message) {
  if (settings::flag("debug")) platform::log::debug("LIB_REMOTE_CONFIG", message);
}

// Made safe: query values go percent-encoded, so an id or version with "&" or a space cannot break the query.
using service_endpoint::query_value;

// A function-local static keeps the Config alive after the call that made it, so a request in
// flight still has its owner when the answer comes.
std::shared_ptr<Config>& startup_request() {
  static std::shared_ptr<Config> c;
  return c;
}

std::shared_ptr<Config>& dialog_request() {
  static std::shared_ptr<Config> c;
  return c;
}

}  // namespace

// The app id is read once, here, while the host and the other query values are read anew for each
// request. alive_ is what the response callback checks before it touches the object.
Config::Config() : app_id(settings::text("more_games_app_id")), alive_(std::make_shared<bool>(true)) {}

// The flag falls before the cancel, so a callback that still runs returns without using the
// object.
Config::~Config() {
  *alive_ = false;
  cancel_request();
}

std::string Config::get_url() const {
  const std::string host = settings::text(mode == "local" ? "remote_config_local_host" : "remote_config_host");
  // Made safe: plain http goes only to this machine; any other host is asked over https.
  const std::string scheme =
      service_endpoint::scheme_for(host, mode == "local" ? "http://" : settings::text("network_mode", "https://"));
  const Json& s = globals().session;
  // Only a stored value that reads "false" sends as=1; without a session or the value, 0 is sent.
  bool older = s.is_object() && s.contains("coppa") && record::to_text(s["coppa"]) == "false";
  const Json* version = settings::get("app_version");
  auto build = platform::device::build();
  return scheme + host + kPath + "?a=" + query_value(app_id) + "&s=" + query_value(settings::text("targetPlatform")) +
         "&v=" + query_value(version ? record::to_text(*version) : "nil") + "&vs=" + query_value(build.app_version) +
         "&b=" + query_value(build.engine_build) + "&as=" + (older ? "1" : "0");
}

// Local mode needs the debug flag; any other name, or "local" without debug, ends up as "remote".
void Config::set_mode(std::string_view m) { mode = settings::flag("debug") && m == "local" ? "local" : "remote"; }

void Config::cancel_request() {
  if (download_request_) platform::net::cancel(download_request_);
  // 0 stands for no request, so a second cancel does nothing.
  download_request_ = 0;
}

void Config::destroy() { cancel_request(); }

// The name and status are written after the caller's fields and replace any of the same name.
void Config::notify(const std::string& status, const Json& fields) {
  Json event = fields.is_object() ? fields : Json::object();
  event["name"] = "remote_config_event";
  event["status"] = status;
  platform::input::bus().dispatch("remote_config_event", event);
}

namespace {
// Mended: a configuration answer is a few kilobytes; anything far larger is refused as a bad answer.
constexpr std::size_t kMaxAnswerBytes = 256 * 1024;
}  // namespace

void Config::get_config() {
  // A new call replaces the pending one, so an older answer cannot arrive later and overwrite
  // newer settings.
  cancel_request();
  std::string host = settings::text(mode == "local" ? "remote_config_local_host" : "remote_config_host");
  // Mended: without a host there is no endpoint to ask; the error event says so instead of a doomed request.
  if (host.empty()) {
    debug("WARNING: no configuration host; nothing is sent");
    notify("error", {{"info", "no configuration host"}});
    return;
  }
  // The callback holds only a weak reference. Once the Config is gone the lock fails, and `this`
  // is not used.
  std::weak_ptr<bool> alive = alive_;
  download_request_ = platform::net::get(get_url(), [this, alive](const platform::net::Response& r) {
    auto a = alive.lock();
    if (!a || !*a) return;
    // Cleared before the answer is handled, because a listener of the resulting event may call
    // get_config() again and must not cancel a finished request.
    download_request_ = 0;
    std::string error;
    std::optional<Json> body;
    if (r.is_error) {
      error = r.error.empty() ? "network error" : r.error;
    } else if (r.status != 200 && r.status != 304) {
      // A 304 goes on like a 200, so it too needs a body with a true "success".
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
    // No error means the last branch ran and found an object, so `body` holds a value here.
    parse_config(*body);
  }, {.max_bytes = kMaxAnswerBytes});
}

// Applies the answer row by row. Settings listed in exclude_settings are neither changed nor
// reported in the event.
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
        // A usable number is stored as it is. Otherwise the setting named with "_default_value" is
        // tried, then the row's own default, and with neither the present value stays: "20" stores
        // 20, while -5 or "abc" takes the fallback.
        auto n = record::number_or_numeric_text(value);
        // Mended: the rows are counts, limits and delays, so a negative or endless number falls back like a text.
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
        // Rows of any other kind are switches: 1 as a number or text turns the setting on, any
        // other value turns it off.
        settings::set(name, record::to_text(*value) == "1");
      }
    } else if (record::is_true(row, "forced") && !settings::get(name) && row.contains("default")) {
      settings::set(name, row["default"]);
    }
    // Reports the value now in force, even if this answer did not change it.
    if (const Json* now = settings::get(name); now && !now->is_null()) fields[name] = *now;
  }
  // Added after the rows, so the full answer wins over a setting that is itself named "response".
  fields["response"] = answer;
  notify("refresh", fields);
}

std::shared_ptr<Config> new_config() { return std::make_shared<Config>(); }

platform::display::NodePtr test(float x, float y) {
  namespace pd = platform::display;
  auto group = pd::new_group(nullptr);
  group->name = "remote_config_test";
  group->x = x;
  group->y = y;
  // Each button's listener holds a share of this Config, so it lives as long as the panel's
  // buttons need it.
  auto config = std::shared_ptr<Config>(new_config());
  auto button = [&](const std::string& name, const std::string& label, float by, std::function<void(pd::Text&)> act) {
    auto back = pd::new_rect(group.get(), 0, by, 120, 30);
    back->name = name;
    back->fill.color = {0.2f, 0.2f, 0.2f, 0.8f};
    auto text = pd::new_text(group.get(), label, 0, by, "", 14);
    // A weak reference, so the listener does not keep its label alive; a tap after the label is
    // gone does nothing.
    std::weak_ptr<pd::Text> weak = text;
    back->add_tap_listener([config, weak, act](const pd::TouchEvent&) {
      if (auto t = weak.lock()) act(*t);
      return true;
    });
  };
  button("get_config_button", "Get config", 0, [config](pd::Text&) { config->get_config(); });
  button("mode_button", "Mode: " + config->mode, 40, [config](pd::Text& label) {
    // Without the debug flag set_mode() stays at "remote", so the label, read back from the
    // Config, does not change.
    config->set_mode(config->mode == "local" ? "remote" : "local");
    label.set_text("Mode: " + config->mode);
  });
  return group;
}

namespace {
// A kept request object, made at its first use, sent again.
void send_kept_request(std::shared_ptr<Config>& c) {
  if (!c) c = new_config();
  c->get_config();
}
}  // namespace

void request_startup_config() { send_kept_request(startup_request()); }
void request_dialog_config() { send_kept_request(dialog_request()); }

}  // namespace lib_remote_config
