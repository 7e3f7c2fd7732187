#pragma once
// The game's parts of the run report (--report and the scripts' report
// steps): the saved-game record as the store holds it, the session record
// with its secrets redacted, the player's pet and the sound ids playing.
#include <nlohmann/json.hpp>

namespace play_report {

// Hands the parts to the platform's report.
void install();

nlohmann::json record();
nlohmann::json session();
nlohmann::json pet();
nlohmann::json sounds();

// The session record with the value of every secret-looking key replaced by
// "<redacted>" (at any depth).
nlohmann::json redacted(const nlohmann::json& record);

}  // namespace play_report
