#pragma once
// The helpers the ad library and every network adapter share: the hashed
// test-device lists (build data), the advertising id and its file
// "adid.json", the consent flags handed to each network's start, whether the
// native Android plugins may be used, and the status log that turns displays
// and clicks into analytics events.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lib_ads_utils {

using Json = nlohmann::json;

inline constexpr const char* ADID_FILENAME = "adid.json";

extern std::optional<std::string> ADID;
extern bool gdpr_request;
extern bool gdpr_consent;
extern bool use_android_plugins;
inline constexpr bool vungle_restrict_device_id = true;
// Extra parameters merged into "ad_impression" for each decoded impression.
extern std::function<Json(const Json& impression)> get_ironsource_ad_impression_extras;

// Reads the settings once (the module's load); tests call it again after a reset.
void load();
void reset();

// The hashed ids of the maker's test devices for a store ("amazon" and
// "huawei" use the "play" list); empty for other stores and when the build ships none.
std::vector<std::string> get_test_devices(const std::optional<std::string>& store = std::nullopt);
// This device's id in the test-list form, or nullopt (with a debug line why).
std::optional<std::string> get_admob_test_device_id();
// Whether the maker's native-utilities plugin may be used here.
bool native_utils_available();

// The id in "adid.json" (and ADID set), nullopt when there is none.
std::optional<std::string> load_adid();
void save_adid(const std::optional<std::string>& adid, bool uuid = false);
void delete_adid();

// The network status log: {category "ads_<network>", action, label}.
void log(const Json& record);

// Prints the network configuration table of every network on "play" and "amazon".
void get_lib_ads_config_json();

}  // namespace lib_ads_utils
