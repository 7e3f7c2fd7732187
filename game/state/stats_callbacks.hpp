#pragma once
// Functions carried inside event payloads. A payload is JSON, so a callback
// travels as the number `hold` gives; whoever receives it calls `run` once.
#include <functional>

#include <nlohmann/json.hpp>

namespace stats_callbacks {

using Json = nlohmann::json;
using Fn = std::function<void(const Json& arg)>;

// A handle (a JSON number) for `fn`; null for an empty function.
Json hold(Fn fn);
// Runs and forgets the callback behind `ref`. False when `ref` is no live handle.
bool run(const Json& ref, const Json& arg = Json::object());
void release(const Json& ref);
bool is_handle(const Json& ref);
std::size_t held();
void reset();

}  // namespace stats_callbacks
