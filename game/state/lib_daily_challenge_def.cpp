/*
 * Loads the task table on first use into one shared static, and rebuilds it against the source's
 * minigame list when fix_minigame_levels is called.
 */
#include "game/state/lib_daily_challenge_def.hpp"

#include <algorithm>

#include "game/core/record.hpp"
#include "game/state/state_defs.hpp"

namespace lib_daily_challenge_def {

namespace {
struct Defs {
  Json tasks;  // null until first asked for
  std::function<Json()> minigames;
};
Defs& d() {
  static Defs x;
  return x;
}
}  // namespace

const Json& tasks() {
  if (d().tasks.is_null()) {
    const Json& t = state_defs::table("lib_daily_challenge_def");
    d().tasks = t.is_array() ? t : Json::array();
  }
  return d().tasks;
}

void fix_minigame_levels() {
  // Starts from a fresh copy of the table, so a repeated call does not build on earlier raised
  // levels or disabled marks.
  Json base = state_defs::table("lib_daily_challenge_def");
  if (!base.is_array()) base = Json::array();
  Json list = d().minigames ? d().minigames() : Json();
  if (list.is_array()) {
    for (auto& task : base) {
      if (!task.is_object() || !task.contains("minigame") || !task["minigame"].is_string()) continue;
      const Json* found = nullptr;
      for (auto& m : list)
        if (m.is_object() && record::text(m, "scene_name") == task["minigame"].get<std::string>()) found = &m;
      // A missing or non-numeric `locked` counts as 0: level 3 stays 3, while `locked` 5 raises it
      // to 5.
      int locked = found && (*found).contains("locked") && (*found)["locked"].is_number() ? (*found)["locked"].get<int>() : 0;
      if (!found || locked < 0) {
        // Marked rather than erased, so later tasks keep their positions.
        task["disabled"] = true;
        continue;
      }
      task["level"] = std::max(static_cast<int>(record::number(task, "level", 1)), locked);
    }
  }
  d().tasks = std::move(base);
}

// Takes effect at the next fix_minigame_levels; tasks() does not ask the source.
void set_minigames_source(std::function<Json()> source) { d().minigames = std::move(source); }

void reset() { d() = Defs{}; }

}  // namespace lib_daily_challenge_def
