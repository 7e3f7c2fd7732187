#pragma once
// Consent handling. Without a consent provider (every desktop build) the
// callback comes at once with {result "failed", info} and "lib_cmp_event"
// {phase "init"} is raised; so it does when the setting `show_cmp` or ads
// are off.
#include <functional>

#include <nlohmann/json.hpp>

namespace lib_cmp {

using Json = nlohmann::json;

struct InitParams {
  std::function<void(const Json& result)> callback;
};
void init(const InitParams& params);
bool initialized();
// Whether ads may be requested: false without a provider's answer.
bool can_request_ads();
void reset();

}  // namespace lib_cmp
