/*
 * Keeps one daily task and its progress in a single Tracker that is written to disk as it changes.
 * init() loads the record, subscribes to the "daily_challenge" events and picks a task if the
 * stored one no longer holds, so it has to run before events can count. choose_new_task() draws
 * among the tasks that fit the player's level and have not been used yet. The listener compares
 * incoming events with the task's definition, updates the counters and, at the goal, hands over to
 * complete().
 */
#include "game/state/lib_daily_challenge.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "game/core/globals.hpp"
#include "game/core/record.hpp"
#include "game/core/session.hpp"
#include "game/state/lib_daily_challenge_def.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "platform/anim/timers.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/text/file_faults.hpp"

namespace lib_daily_challenge {

namespace {

struct Tracker {
  Json data;  // null: no current task
  // 0 means not subscribed; init() and reset_for_tests() both test for it.
  platform::input::ListenerId listener = 0;
  bool loaded = false;
};
Tracker& tr() {
  static Tracker t;
  return t;
}

void debug(const std::string& m) { platform::log::debug("LIB_DAILY_CHALLENGE", m); }

std::string today() { return session::day_text(state_env::now()); }
// Used for the run of days: a task finished on this date lets the day number go up.
std::string yesterday() { return session::day_text(state_env::now() - 86400); }

// Task numbers start at 1, so task 3 is tasks[2]. A missing, non-integer or out-of-range number
// gives a static null value, which is why callers test is_object() before reading a definition.
const Json& task_def(const Json& rec) {
  static const Json none;
  const Json& tasks = lib_daily_challenge_def::tasks();
  if (!rec.is_object() || !rec.contains("task") || !rec["task"].is_number_integer()) return none;
  auto i = rec["task"].get<long long>();
  if (i < 1 || static_cast<std::size_t>(i) > tasks.size()) return none;
  return tasks[i - 1];
}

void save() { state_env::save_table(tr().data, kDataFile); }

// rec must be the tracker's own data, since save() writes that and not the argument. The flag is
// stored before the interface and the log are told, and from then on the listener ignores events
// for this task.
void complete(Json& rec) {
  rec["is_completed"] = true;
  save();
  auto& ui = state_env::interface();
  if (ui.check_show_challenge) ui.check_show_challenge(true);
  state_env::log_event("daily_challenge", {{"day", "day " + std::to_string(static_cast<int>(record::number(rec, "current_day", 1)))},
                                           {"challenge", get_challenge_name()}});
}

// An event without the field counts as 0, so it cannot reach a positive goal.
double num(const Json& e, const char* k) {
  return e.contains(k) && e[k].is_number() ? e[k].get<double>() : 0;
}

}  // namespace

// Checks types, not completeness: an absent field passes, and null passes as "no current task".
// lib_backup uses the same test before an imported tracker file may replace the device's own.
bool valid_record(const Json& rec) {
  if (rec.is_null()) return true;
  if (!rec.is_object()) return false;
  auto is = [&](const char* key, bool (Json::*kind)() const noexcept) {
    const Json* v = record::find(rec, key);
    return !v || ((*v).*kind)();
  };
  // The task must be stored as an integer: 3 passes and 3.0 does not, because task_def() accepts
  // nothing else.
  if (!is("current_date", &Json::is_string) || !is("task", &Json::is_number_integer) ||
      !is("is_completed", &Json::is_boolean) || !is("played", &Json::is_array) ||
      !is("subtasks", &Json::is_array) || !is("rounds", &Json::is_object))
    return false;
  for (const char* key : {"current_day", "index", "progress", "left", "began_time"})
    if (!is(key, &Json::is_number)) return false;
  // The listener does arithmetic on these counts, so one that is not a number spoils the whole
  // record.
  for (const auto& [game, count] : record::object_or_empty(rec, "rounds").items())
    if (!count.is_number()) return false;
  return true;
}

void init() {
  Tracker& t = tr();
  if (t.loaded) return;
  // Set before the work begins, so a second call neither loads nor subscribes again.
  t.loaded = true;
  auto data = state_env::load_table(kDataFile);
  t.data = data ? *data : Json();
  if (!valid_record(t.data)) {
    // The day's task starts afresh; the file stays for whoever can still read it.
    const char* reason = "malformed; today's task is chosen anew";
    if (auto kept = platform::text::keep_aside(kDataFile, platform::fs::Folder::Documents, "LIB_DAILY_CHALLENGE", reason,
                                               state_env::now()))
      utils::unhandledErrorListener(
          {{"errorMessage", std::string("unreadable file ") + kDataFile + " kept aside as " + *kept + " (" + reason + ")"},
           {"stackTrace", ""}});
    // A null record fails is_challenge_valid(), so the last step of init() picks a new task.
    t.data = Json();
  }
  if (!t.listener)
    t.listener = platform::input::bus().add("daily_challenge", [](const Json& e) {
      challenge_listen_funciton(e);
      return false;
    });
  // Installed only when the slot is empty; a function that is already there stays.
  auto& fix = globals().services.fix_minigame_levels;
  if (!fix) fix = [] { lib_daily_challenge_def::fix_minigame_levels(); };
  if (!is_challenge_valid()) choose_new_task();
}

// Returns a copy, so callers cannot change the tracker through it.
Json get_challenge() { return tr().data; }

// Looks first in the current language's list, at the record's "index" rather than its task number;
// index 4 reads entry [3]. If the list is missing, too short or holds no text there, the
// definition's own text is used, and without a task the answer is empty.
std::string get_challenge_name() {
  const Json& rec = tr().data;
  const Json& def = task_def(rec);
  const Json& lang = globals().curr_lang;
  int index = rec.is_object() && rec.contains("index") && rec["index"].is_number() ? rec["index"].get<int>() : 0;
  // Entry `index` of the language's task list: a text entry {text}, or a bare text.
  if (lang.is_object() && lang.contains("daily_challenge") && lang["daily_challenge"].is_array() && index >= 1 &&
      static_cast<std::size_t>(index) <= lang["daily_challenge"].size()) {
    const Json& e = lang["daily_challenge"][index - 1];
    if (e.is_string()) return e.get<std::string>();
    if (e.is_object() && e.contains("text") && e["text"].is_string()) return e["text"].get<std::string>();
  }
  return def.is_object() ? record::text(def, "text") : "";
}

// A task holds if its definition exists, it was chosen today and its level is not above the
// player's. Completion is not looked at, so a finished task stays current for the rest of its day.
bool is_challenge_valid() {
  const Json& rec = tr().data;
  const Json& def = task_def(rec);
  if (!def.is_object() || record::text(rec, "current_date") != today()) return false;
  return record::number(def, "level", 1) <= lib_stats::level(true);
}

void choose_new_task() {
  Tracker& t = tr();
  const Json& tasks = lib_daily_challenge_def::tasks();
  // A file that is no list was kept aside by the load; entries that are no
  // task number are left out, in one line.
  auto used_j = state_env::load_table(kUsedFile, utils::Shape::Array);
  std::set<int> used;
  std::string wrong;
  if (used_j)
    for (std::size_t i = 0; i < used_j->size(); ++i) {
      const Json& u = (*used_j)[i];
      // The bounds are checked on the wide integer before it is narrowed to int. Rejected entries
      // are collected by position, counted from 1, for the single message below.
      if (u.is_number_integer() && u.get<long long>() >= 1 && u.get<long long>() <= 1000000)
        used.insert(u.get<int>());
      else
        wrong += (wrong.empty() ? "entry " : ", ") + std::to_string(i + 1);
    }
  if (!wrong.empty()) platform::text::tell_wrong_fields("LIB_DAILY_CHALLENGE", kUsedFile, wrong + " (not a task number)");
  int lv = lib_stats::level(true);
  // Collects task numbers, not indexes. Disabled tasks and those above the player's level are left
  // out in both passes; skip_used also leaves out the ones already drawn.
  auto pick = [&](bool skip_used) {
    std::vector<int> pool;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
      const Json& d = tasks[i];
      int id = static_cast<int>(i + 1);
      if (!d.is_object() || record::is_true(d, "disabled") || record::number(d, "level", 1) > lv) continue;
      if (skip_used && used.count(id)) continue;
      pool.push_back(id);
    }
    return pool;
  };
  auto pool = pick(true);
  if (pool.empty()) {
    // Clearing the set starts a new cycle: the list saved below then holds just the task drawn
    // now.
    used.clear();  // every task has had its turn
    pool = pick(false);
  }
  if (pool.empty()) {
    debug("WARNING: no daily task fits level " + std::to_string(lv));
    return;
  }
  int id = pool[static_cast<std::size_t>(state_env::random_int(0, static_cast<int>(pool.size()) - 1))];
  // A reference into the tracker, so the day number has to be worked out before t.data is
  // overwritten.
  const Json& prev = t.data;
  int day = 1;
  // Day 3 finished yesterday makes today day 4; an unfinished or older task starts again at day 1.
  // If today's task is being replaced, the next test keeps its day number instead.
  if (prev.is_object() && record::is_true(prev, "is_completed") && record::text(prev, "current_date") == yesterday())
    day = static_cast<int>(record::number(prev, "current_day", 0)) + 1;
  if (prev.is_object() && record::text(prev, "current_date") == today())
    day = static_cast<int>(record::number(prev, "current_day", 1));
  t.data = {{"current_date", today()}, {"current_day", day}, {"task", id},
            {"index", static_cast<int>(record::number(tasks[id - 1], "index", id))}, {"is_completed", false}, {"progress", 0}};
  // Added before the list is saved, so the following draws skip this task until the cycle starts
  // over.
  used.insert(id);
  save();
  state_env::save_table(Json(std::vector<int>(used.begin(), used.end())), kUsedFile);
  // The interface is looked up when the half second is over, not now, so a hook installed in the
  // meantime is used.
  platform::anim::timers().perform_with_delay(500, [](auto&) {
    auto& ui = state_env::interface();
    if (ui.challenge_exclamation) ui.challenge_exclamation();
  });
}

void challenge_listen_funciton(const Json& event) {
  Tracker& t = tr();
  if (!t.data.is_object() || record::is_true(t.data, "is_completed")) return;
  const std::string task = record::text(event, "task");
  // While visiting a friend, just these two events count.
  if (lib_stats::store().friend_mode && task != "friend_visit" && task != "hidden_item_friend") return;
  // The day may have changed since the task was chosen. The new task is drawn first, and this
  // event is then matched against it.
  if (!is_challenge_valid()) {
    choose_new_task();
    if (!t.data.is_object()) return;
  }
  Json& rec = t.data;
  const Json& def = task_def(rec);
  if (!def.is_object() || record::text(def, "event") != task) return;
  // A definition without these fields is a plain count with a goal of 1, so the first matching
  // event completes it.
  const std::string kind = record::text(def, "kind", "count");
  const double goal = def.contains("goal") && def["goal"].is_number() ? def["goal"].get<double>() : 1;
  bool done = false;
  // The end of a minigame is judged in two groups: kinds tied to the minigame named in the
  // definition, and kinds open to any minigame, which name none.
  if (task == "minigame_end") {
    const std::string game = record::text(event, "minigame_name");
    const std::string wanted = record::text(def, "minigame");
    if (!wanted.empty() && wanted == game) {
      if (kind == "minigame_count") {
        // Counts down from the goal.
        double left = rec.contains("left") && rec["left"].is_number() ? rec["left"].get<double>() : goal;
        // With a goal of 3 and no "left" yet, the rounds store 2, 1 and 0, and the third one
        // completes the task.
        rec["left"] = left - 1;
        done = left - 1 <= 0;
      } else if (kind == "minigame_hiscore") {
        done = record::is_true(event, "is_hiscore");
      } else if (kind == "minigame_score") {
        done = num(event, "score") >= goal;
      } else if (kind == "minigame_level") {
        done = num(event, "level") >= goal;
      }
    } else if (wanted.empty()) {
      if (kind == "earn_coins") {
        // Coins add up over rounds: with a goal of 100, rounds of 60 and 50 give 110 and complete
        // it.
        rec["progress"] = record::number(rec, "progress", 0) + num(event, "earned");
        done = rec["progress"].get<double>() >= goal;
      } else if (kind == "play_different") {
        Json& played = rec["played"];
        // operator[] adds a missing key as null, which is turned into a list here before the
        // search. A game played twice is listed once.
        if (!played.is_array()) played = Json::array();
        if (!game.empty() && std::find(played.begin(), played.end(), game) == played.end()) played.push_back(game);
        done = static_cast<double>(played.size()) >= goal;
      } else if (kind == "play_same") {
        Json& rounds = rec["rounds"];
        if (!rounds.is_object()) rounds = Json::object();
        // Each game has its own count. Testing the count just raised is enough, since the others
        // did not change.
        rounds[game] = record::number(rounds, game, 0) + 1;
        done = rounds[game].get<double>() >= goal;
      }
    }
  } else if (kind == "timed") {
    const std::string mode = record::text(event, "mode");
    if (mode == "began") {
      // Another "began" overwrites the start, so the time runs from the latest one.
      rec["began_time"] = state_env::now();
    } else if (mode == "ended" && rec.contains("began_time") && rec["began_time"].is_number()) {
      double secs = std::floor(static_cast<double>(state_env::now()) - rec["began_time"].get<double>());
      // Removed so that a further "ended" without a new "began" measures nothing. With a goal of
      // 60, a start at 1000 and an end at 1059 give 59 and fail, while an end at 1060 completes
      // the task.
      rec.erase("began_time");
      done = secs >= goal;
    }
  } else {
    if (record::is_true(def, "distinct_subtasks")) {
      Json& seen = rec["subtasks"];
      if (!seen.is_array()) seen = Json::array();
      Json sub = event.contains("subtask") ? event["subtask"] : Json();
      if (!sub.is_null() && std::find(seen.begin(), seen.end(), sub) == seen.end()) seen.push_back(sub);
      // Progress is the number of different subtasks, so the sequence a, b, a gives 2. An event
      // without a subtask adds nothing.
      rec["progress"] = seen.size();
    } else {
      rec["progress"] = record::number(rec, "progress", 0) + 1;
    }
    done = rec["progress"].get<double>() >= goal;
  }
  // complete() saves the record itself; otherwise the changed counters are saved here, so progress
  // outlives the run.
  if (done) complete(rec);
  else save();
}

void reset_for_tests() {
  // The listener is removed first, because the assignment below discards its id. With loaded false
  // again, the next init() reads the file and subscribes anew.
  if (tr().listener) platform::input::bus().remove(tr().listener);
  tr() = Tracker{};
  lib_daily_challenge_def::reset();
}

}  // namespace lib_daily_challenge
