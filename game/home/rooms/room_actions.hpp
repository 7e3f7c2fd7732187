#pragma once
// How the room scenes send game actions and daily-challenge tasks: straight
// to the bus, or through the store's need-priority gate.
#include <string>

#include <nlohmann/json.hpp>

#include "game/state/lib_stats.hpp"
#include "platform/input/event_bus.hpp"

namespace home_rooms::actions {

inline void raise(const std::string& action, nlohmann::json extra = nlohmann::json::object()) {
  extra["action"] = action;
  platform::input::bus().dispatch("stats_update", extra);
}
// True when the gate let the action pass (always with `force`).
inline bool gated(const std::string& action, nlohmann::json extra = nlohmann::json::object(), bool force = false) {
  extra["name"] = "stats_update";
  extra["action"] = action;
  return static_cast<bool>(lib_stats::dispatchEvent(extra, force));
}
inline void task(const std::string& name, nlohmann::json extra = nlohmann::json::object()) {
  extra["task"] = name;
  platform::input::bus().dispatch("daily_challenge", extra);
}

}  // namespace home_rooms::actions
