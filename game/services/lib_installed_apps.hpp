#pragma once
// The game's one door to the maker's cross-promotion plugin: the install
// referrer the store kept and its install type, which of the maker's apps
// are installed, opening one, and the store's install sheet in the game.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// --- installed apps, opening and inline install ------------------------------

// Whether the installed-apps side of the plugin is used here: outside the
// simulator, `kestroEnterprise` on, `installed_apps_disabled` not set, on
// "play", "amazon" or "itunes".
bool has_installed_apps();
// {installed, reason}; without the plugin {false, "not available"}.
std::pair<bool, std::string> is_app_installed(const std::string& package);
// {package ids, reason}; without the plugin no list and "not available"
// (a debug simulator run with `simulate_installed_apps` answers
// `debug_installed_apps`, or the built-in list, instead).
std::pair<std::optional<std::vector<std::string>>, std::string> get_installed_apps();
// The store page of a package on the current store: Google Play's details
// page on "play", the App Store page on "itunes" when an app store id is
// given; empty elsewhere.
std::string store_page(const std::string& package, const std::optional<std::string>& app_store_id = std::nullopt);
// Opens the installed app, else its store page (`store_url` when given, else
// the one built for the store). Without the plugin the page opens as an
// address (only https and store links); false when there is none.
bool open_app(const std::string& package, const std::optional<std::string>& app_store_id = std::nullopt,
              const std::optional<std::string>& store_url = std::nullopt);
// Asks the store for its install sheet inside the game; true when it showed
// it (the caller does nothing more), false (always without the plugin) when
// the caller falls back to open_app or the store page.
bool inline_install(const std::string& package, const std::optional<std::string>& app_id = std::nullopt,
                    const std::optional<std::string>& referrer = std::nullopt,
                    const std::optional<std::string>& mode = std::nullopt);
// Takes the plugin handles once (the start-up calls it).
void init();
bool initialised();
void reset();

}  // namespace lib_installed_apps
