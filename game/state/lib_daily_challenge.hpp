#pragma once
// The daily challenge: one task a day, counted from "daily_challenge" events,
// with a streak of days. Kept in "lib_challenge_data.json"; the tasks given
// recently in "lib_challenge_used.json".
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace lib_daily_challenge {

using Json = nlohmann::json;

inline constexpr const char* kDataFile = "lib_challenge_data.json";
inline constexpr const char* kUsedFile = "lib_challenge_used.json";

// A tracker record of the right shape (null counts: no task yet). A record of
// another shape is kept aside by init() and replaced by a new task.
bool valid_record(const Json& rec);
// First load: subscribes to "daily_challenge" once and loads or chooses the day's task.
void init();
// Today's record or null: {current_date, current_day, index, task, is_completed, progress, ...}.
Json get_challenge();
std::string get_challenge_name();
// The record is today's and its task is within the player's level.
bool is_challenge_valid();
// Picks today's task and streak day, saves, and 500 ms later marks the HUD.
void choose_new_task();
// The handler of "daily_challenge" events.
void challenge_listen_funciton(const Json& event);
void reset_for_tests();

}  // namespace lib_daily_challenge
