#pragma once
// The door to the store's knowledge of this install: the install referrer
// the store kept, and the sorting of a referrer query into an install type.
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace lib_installed_apps {

using Json = nlohmann::json;

// Whether the referrer can be asked here (Google Play builds with native
// plugins outside the simulator, `install_referrer_disabled` not set).
bool has_referrer();
// Calls `callback` exactly once, never from inside the call unless the
// plugin raised an error: {referrer, install_time, click_time} or {error,
// info}. Without the plugin {error "not_available"} after 1 ms; {error
// "timeout"} after `timeout_ms`.
void get_install_referrer(std::function<void(const Json& result)> callback, double timeout_ms = 5000);
// "paid", "crosspromo", "organic", "other" or "unknown".
std::string get_install_type(std::string_view referrer);
// "+" as a space, "%XX" as its byte.
std::string url_decode(std::string_view text);
// The house package prefixes (setting `house_package_prefixes`).
std::vector<std::string> house_prefixes();

}  // namespace lib_installed_apps
