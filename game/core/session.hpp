#pragma once
// The session record `session` (globals().session): the player's device-local
// preferences and bookkeeping, saved whole after every change with
// utils::saveSession().
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace session {

using Json = nlohmann::json;

// Loads the file named by the setting `session_data_file`, or creates a new
// record (a file that is not a JSON map is kept aside first), migrates it,
// counts the active days and saves.
void load_or_create();
Json new_record();
// Gives every catalogued field of `rec` whose value is of another type, or
// out of its range, its default (a new record's value, else none), with one
// warning naming `file` and the field. Mended: a value of another type,
// from a hand-edited or foreign file, would otherwise reach every reader as it is.
void check_fields(Json& rec, std::string_view file);
// Fills `gpgs` and `language_index` when missing; saves nothing.
void migrate(Json& rec);
// First start, or one more calendar day, or a clock set back.
void count_activity(Json& rec);

// Local calendar day "YYYYMMDD" and hour "HH" of an epoch second.
std::string day_text(std::int64_t epoch_seconds);
std::string hour_text(std::int64_t epoch_seconds);

// The key catalogue (assets/core/session_keys.json).
const Json& catalogue();
// A popup name that may become a session key: a kind, "_" and an id, made of
// letters, digits and "_", that is not a key of the record's own.
bool is_safe_popup_name(std::string_view name);
// Records that the special popup `name` has been shown; refused (false) for
// a name that is not safe.
bool mark_popup_shown(std::string_view name);

}  // namespace session
