#pragma once
// Where the install came from ("organic", "paid", "crosspromo", "other" or
// "unknown"), decided from the store's install referrer and the device
// attribution, kept in the session keys that begin with "install_type" and
// logged once per run after the remote configuration is in (the first run
// waits up to 5000 ms for the attribution).
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace lib_install_type {

using Json = nlohmann::json;

struct StartOptions {
  // Called with (type, source) whenever the decided type changes.
  std::function<void(const std::string& type, const std::string& source)> on_change;
};
void start(const StartOptions& options = {});
bool started();
void set_remote_config_loaded();
bool remote_config_loaded();
// The session's `install_type`, or nullopt.
std::optional<std::string> get();
// (parameter names sorted and joined with ",", `utm_source` value or nullopt).
std::pair<std::string, std::optional<std::string>> get_referrer_info(const Json& referrer);
std::optional<std::string> get_network(const Json& attribution);
std::optional<std::string> get_singular_type(const Json& attribution);
// One attribution answer (the listener of "singular_device_attribution").
void on_attribution(const Json& attribution);

// "none", "answer", "timeout" or "late"; the wait's length in ms.
const std::string& wait_result();
double wait_ms();
bool waiting();

inline constexpr double singular_wait_time = 5000;
void reset();

}  // namespace lib_install_type
