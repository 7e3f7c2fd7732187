#pragma once
// The one door to the analytics, remote-value and installation plugin, and a
// guard that keeps a failing plugin from breaking the game: a failing call
// answers false instead of raising, a failure saying "not initialized"
// switches every later call off for the run (analytics included), and only
// the first other failure is reported.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace lib_firebase {

using Json = nlohmann::json;
using FetchCallback = std::function<void(const std::string& result, const std::string& info)>;

// Loading the module (once per run, at start-up): takes the plugin (outside
// the simulator, with `kestroEnterprise`), runs init() and hands the rest of
// the game its guarded calls.
void load();
// The load-time set-up has run.
bool initialised();
// The load-time set-up: the plugin's debug mode from the setting `debug`.
void init();
// Runs `op` guarded as the plugin's function `name`; false when the call was
// refused (switched off, no plugin, no such function) or failed.
bool guarded(std::string_view name, const std::function<void()>& op);
bool switched_off();
bool has_plugin();

void init_remote_config(const Json& params = Json::object());
void set_remote_config_defaults(const Json& defaults);
// fetch_remote_config_with_timeout(callback, 60).
void fetch_remote_config(FetchCallback callback);
// Fetches and activates; `callback` runs exactly once: the plugin's result,
// "failed" at once without the plugin or when the call fails, or ("failed",
// "fetch timeout") after `seconds` (default the setting
// `firebase_remote_config_timeout`, else 10).
void fetch_remote_config_with_timeout(FetchCallback callback, std::optional<double> seconds = std::nullopt);
void remote_config_fetch_only(std::function<void(const std::string& result)> callback);
void activate_last_fetched(std::function<void(const std::string& result)> callback);
// nullopt without the plugin, when switched off or when the call fails.
std::optional<Json> get_remote_config_value(std::string_view key, std::string_view kind);
void set_remote_config_cache_expiration(double seconds);
// The plugin's answer ({installation_id} / {installation_auth_token}); not
// called back when the plugin lacks the operation.
void get_firebase_installation_id(std::function<void(const Json& answer)> callback);
void get_firebase_installation_auth_token(std::function<void(const Json& answer)> callback);
void deny_consent_mode_v2();
// Developer aid (debug builds only): asks, then mails the installation data.
void send_installation_data_to_email(const std::string& address);

void reset();

}  // namespace lib_firebase
