#pragma once
// The remote-value service behind guarded calls: a failing call answers
// false instead of raising, a failure saying "not initialized" switches all
// later calls off for the run, and only the first other failure is reported.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace lib_firebase {

using Json = nlohmann::json;

// Loading the module (start-up, when `firebase_remote_config` is on): the
// start-up's remote values then reach the service through these guarded calls.
void load();
bool loaded();
// Runs `op` guarded; false when it failed or calls are switched off.
bool guarded(std::string_view name, const std::function<void()>& op);
bool switched_off();

void init_remote_config();
// Calls `callback` exactly once: the service's result, or "failed" at once
// when the service is not available or not prepared, or after 60 s.
void fetch_remote_config(std::function<void(const std::string& result)> callback);
// nullopt when the service is not available or the call fails.
std::optional<Json> get_remote_config_value(std::string_view key, std::string_view kind);

void reset();

}  // namespace lib_firebase
