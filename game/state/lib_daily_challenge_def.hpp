#pragma once
// The daily-challenge tasks (data/lib_daily_challenge_def.json): a list, from
// 1, of {index (text number in the language list "daily_challenge"), event,
// kind, goal, level, minigame, distinct_subtasks, text}. Kinds: "count",
// "timed" (seconds between "began" and "ended"), and for "minigame_end":
// "minigame_count", "minigame_hiscore", "minigame_score", "minigame_level",
// "earn_coins", "play_different", "play_same".
#include <functional>

#include <nlohmann/json.hpp>

namespace lib_daily_challenge_def {

using Json = nlohmann::json;

// The tasks as they stand after fix_minigame_levels.
const Json& tasks();
// Raises the level of every task that names a minigame to that minigame's
// unlock level and leaves out tasks of minigames that cannot be played
// (`locked` -1 or absent from the minigame list).
void fix_minigame_levels();
// Where the minigame list comes from (the minigame menu's definitions:
// records with `scene_name` and `locked`). Unset: tasks stay as defined.
void set_minigames_source(std::function<Json()> source);
void reset();

}  // namespace lib_daily_challenge_def
