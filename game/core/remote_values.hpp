#pragma once
// Remote values at start-up: the seasonal switches of the maker's endpoint,
// the stored pack switches, and the remote-value service's keys with their
// acceptance rules and A/B assignments.
#include <functional>

#include <nlohmann/json.hpp>

namespace remote_values {

using Json = nlohmann::json;

// The key table (assets/core/remote_values.json), in reading order.
const Json& table();

// Listens for the endpoint's first "remote_config_event" and sends the
// request (unless `disable_remote_config`).
void seasonal_request();
// Christmas switch and promotion popup from the session (only while
// `firebase_remote_config` is off).
void apply_stored_seasonal_switches();
// Pack switches of `remote_item_packs` from the session into `item_packs`.
void apply_stored_remote_settings();
// Fetches the remote values, applies them, raises
// "firebase_remote_config_event" and runs `continuation` exactly once (at
// the latest 60 s after the fetch started).
void load_firebase_remote_config(std::function<void()> continuation);
// Applies each key of the table from the remote-value service.
void apply_remote_values();

// True when the assignment was new and has been logged.
bool log_ab_assignment(const Json& experiment_id, const Json& variant_id);
// Logs every experiment of an `ab_experiments` object; the count of new ones.
int log_ab_assignments(const Json& experiments);

}  // namespace remote_values
