#pragma once
// Switches and counters from the maker's configuration endpoint, written
// into the build settings and announced as "remote_config_event" {status
// "refresh", response, one field per applied setting} or {status "error",
// info}. Each fetch is made by a request object from new_config().
//
// The endpoint's host comes from the setting `remote_config_host` (and
// `remote_config_local_host` for the local mode); without one, get_config()
// answers "error" at once and sends nothing.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/node.hpp"
#include "platform/net/net.hpp"

namespace lib_remote_config {

using Json = nlohmann::json;

class Config {
 public:
  Config();
  ~Config();
  Config(const Config&) = delete;
  Config& operator=(const Config&) = delete;

  std::string app_id;  // from `more_games_app_id`
  std::string mode = "remote";
  std::vector<std::string> exclude_settings;

  std::string get_url() const;
  // "local" only with the setting `debug` on; anything else is "remote".
  void set_mode(std::string_view mode);
  // Cancels a request in flight and sends a new one; the outcome comes only
  // as "remote_config_event".
  void get_config();
  // Applies an answer object to the settings and raises the event.
  void parse_config(const Json& answer);
  void notify(const std::string& status, const Json& fields = Json::object());
  void cancel_request();
  void destroy();
  bool loading() const { return download_request_ != 0; }

 private:
  platform::net::Handle download_request_ = 0;
  std::shared_ptr<bool> alive_;
};

std::shared_ptr<Config> new_config();

// The request that start-up sends (once per run); kept alive until it answers.
void request_startup_config();
// The first-run dialog's own request, sent once the age is known: it leaves
// the start-up request in flight, and each raises its own event.
void request_dialog_config();

// A developer aid nothing in the game opens: a group at (x, y) with "Get
// config" and "Mode: <mode>" buttons on a request object of its own.
platform::display::NodePtr test(float x = 0, float y = 0);

}  // namespace lib_remote_config
