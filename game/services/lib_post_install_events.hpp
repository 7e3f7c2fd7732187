#pragma once
// Post-install milestones. Counts the game's openings ("post_install_event"
// with `kind` "game_opened", also during the tutorial) in
// "post_install_events.json"; the second and third openings send the
// attribution events "early_retained" and "early_very_retained", each once.
#include <nlohmann/json.hpp>

namespace lib_post_install_events {

using Json = nlohmann::json;

inline constexpr const char* kFile = "post_install_events.json";

// Reads the file and subscribes (once).
void load();
void post_install_event(const Json& event);
// Sends a milestone once (marked as sent even when attribution is off).
void log_event(const std::string& name);
const Json& data();
void reset();

}  // namespace lib_post_install_events
