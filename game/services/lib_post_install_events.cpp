/*
 * Counts game events over the whole install and per play day, and reports a milestone's name once
 * when a count reaches it. load() reads the saved table and drops unusable fields, then init()
 * checks the play day and adds two bus listeners that lead to post_install_event(). That function
 * raises both counts and runs check() on the matching lists, and log_event() sends the name and
 * notes it in events_logged. All of them work on the shared g.data, whose nested tables load() and
 * check_play_day() create before any counting.
 */
#include "game/services/lib_post_install_events.hpp"

#include <utility>
#include <vector>

#include "game/core/globals.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/services/lib_singular.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/text/file_faults.hpp"

namespace lib_post_install_events {
namespace {

constexpr double kDaySeconds = 86400;

using Milestones = std::vector<std::pair<int, const char*>>;

// The thresholds in a list must rise, because check() stops at the first one above the count. A
// kind without a list is still counted but sends nothing.
const Milestones& lifetime(const std::string& kind) {
  static const Milestones tutorial = {{1, "tutorial_completed"}};
  static const Milestones opened = {{2, "early_retained"}, {3, "early_very_retained"}};
  static const Milestones rv = {{1, "ads_viewer_1"}, {3, "ads_viewer_3"}, {6, "ads_viewer_6"}, {12, "ads_viewer_12"}};
  static const Milestones none;
  if (kind == "tutorial_completed") return tutorial;
  if (kind == "game_opened") return opened;
  if (kind == "rv_watched") return rv;
  return none;
}

const Milestones& per_day(const std::string& kind, int day) {
  static const Milestones days[] = {
      {{3, "engaged_day1_3"}, {6, "engaged_day1_6"}, {12, "engaged_day1_12"}},
      {{3, "engaged_day2_3"}, {6, "engaged_day2_6"}, {12, "engaged_day2_12"}},
      {{3, "engaged_day3_3"}, {6, "engaged_day3_6"}, {12, "engaged_day3_12"}},
  };
  static const Milestones none;
  // Play days count from 1, so day 2 reads days[1]; from day 4 on there are no daily milestones.
  if (kind != "user_interacted" || day < 1 || day > 3) return none;
  return days[day - 1];
}
// The kinds whose install-wide counts check_play_day() carries over when it opens the first day.
const char* const kDayKinds[] = {"user_interacted"};

struct State {
  Json data = Json::object();
  platform::input::ListenerId listener = 0, video_listener = 0;
  bool loaded = false;
};
State g;

double now() { return globals().now_seconds ? static_cast<double>(globals().now_seconds()) : 0; }

// Returns a reference into `parent`, putting an empty object where the key is missing or holds
// another type.
Json& object_at(Json& parent, const char* key) {
  if (!parent[key].is_object()) parent[key] = Json::object();
  return parent[key];
}

// Entries of another type start again from nothing, named in one line.
void drop_wrong_fields(Json& data) {
  std::vector<std::string> wrong;
  for (const char* key : {"events_logged", "id_counted", "day_counts", "day_id_counted"})
    if (data.contains(key) && !data[key].is_object()) {
      wrong.push_back(std::string(key) + " (not a table)");
      data.erase(key);
    }
  // Erased numbers fall back to the defaults of their readers; losing day_start_time makes
  // check_play_day() open the day anew.
  for (const char* key : {"play_day", "day_start_time", "tutorial_completed", "game_opened", "rv_watched", "user_interacted"})
    if (data.contains(key) && !data[key].is_number()) {
      wrong.push_back(std::string(key) + " (not a number)");
      data.erase(key);
    }
  platform::text::tell_wrong_fields("LIB_POST_INSTALL_EVENTS", kFile, wrong);
}

// Sends what `count` reaches; true when the list still has a milestone above it.
bool check(const Milestones& list, int count, bool& sent) {
  for (const auto& [at, name] : list) {
    if (at > count) return true;
    // Only an exact hit sends. With 3, 6 and 12 in the list, a count of 6 passes over 3, sends the
    // second name and returns true because of 12. This relies on counts that rise by one at a
    // time.
    if (at == count && !record::is_true(g.data["events_logged"], name)) {
      log_event(name);
      sent = true;
    }
  }
  return false;
}

}  // namespace

void load() {
  if (g.loaded) return;
  g.loaded = true;
  // A file that is no object was kept aside by the load; counting starts anew.
  g.data = utils::loadTable(kFile, utils::Folder::Documents, utils::Shape::Object).value_or(Json::object());
  drop_wrong_fields(g.data);
  // Must exist before init(), since the play-day check and check() go straight into these tables.
  object_at(g.data, "events_logged");
  object_at(g.data, "id_counted");
  // Loaded before the listeners are added, because log_event() marks a milestone as sent even if
  // Singular is not loaded at that time.
  if (settings::flag("singular_enabled")) lib_singular::load();
  init();
}

void init() {
  check_play_day();
  auto& bus = platform::input::bus();
  // Removing the old listeners lets init() run again without counting each event twice.
  if (g.listener) bus.remove(g.listener);
  if (g.video_listener) bus.remove(g.video_listener);
  g.listener = bus.add("post_install_event", [](const Json& e) {
    post_install_event(e);
    return false;
  });
  g.video_listener = bus.add("rewarded_video_event", [](const Json& e) {
    rewarded_video_event(e);
    return false;
  });
}

// Opens the first day, follows a clock that was set back, or moves on to the next day. The day
// number rises by one however long the gap was: a player on day 1 who returns after five days is
// on day 2.
void check_play_day() {
  const double t = now();
  const Json* start = record::find(g.data, "day_start_time");
  bool changed = false;
  if (!start || !start->is_number()) {
    if (!record::find(g.data, "play_day")) g.data["play_day"] = 1;
    g.data["day_start_time"] = t;
    Json& counts = object_at(g.data, "day_counts");
    Json& ids = object_at(g.data, "day_id_counted");
    for (const char* k : kDayKinds) {
      // Without a start time, everything counted so far belongs to the day now opening: four
      // interactions on record become four for today, and their ids are taken along so they do not
      // count again.
      counts[k] = record::number(g.data, k, 0);
      ids[k] = record::object_or_empty(g.data["id_counted"], k);
    }
    changed = true;
  } else if (t < start->get<double>()) {
    // The clock was set back. The day restarts from the present time but keeps its number and
    // counts; otherwise it would last until the clock had caught up.
    g.data["day_start_time"] = t;
    changed = true;
  } else if (t - start->get<double>() >= kDaySeconds) {
    g.data["play_day"] = static_cast<int>(record::number(g.data, "play_day", 1)) + 1;
    g.data["day_start_time"] = t;
    g.data["day_counts"] = Json::object();
    g.data["day_id_counted"] = Json::object();
    changed = true;
  }
  // A saved start time does not guarantee these two tables, as drop_wrong_fields() may have
  // removed them.
  object_at(g.data, "day_counts");
  object_at(g.data, "day_id_counted");
  if (changed) save_data();
}

void post_install_event(const Json& event) {
  const std::string kind = record::text(event, "kind");
  if (kind.empty()) return;
  if (lib_stats::store().tutorial_mode && kind != "tutorial_completed" && kind != "game_opened") return;
  // Comes before the counts are read, so an event that opens a new day is counted in that day.
  check_play_day();
  const Json* id = record::find(event, "id");
  // The reference survives new keys in g.data, because nlohmann's default object is a std::map.
  Json& day_counts = g.data["day_counts"];
  int life = static_cast<int>(record::number(g.data, kind, 0));
  int day = static_cast<int>(record::number(day_counts, kind, 0));
  // An event with an id counts once per install and once per day. An id known from day 1 that
  // returns on day 2 raises the day's count but not the install's; without an id both rise each
  // time.
  if (id && !id->is_null()) {
    const std::string key = record::to_text(*id);
    Json& ever = object_at(g.data["id_counted"], kind.c_str());
    if (!record::is_true(ever, key)) ever[key] = true, ++life;
    Json& today = object_at(g.data["day_id_counted"], kind.c_str());
    if (!record::is_true(today, key)) today[key] = true, ++day;
  } else {
    ++life;
    ++day;
  }
  g.data[kind] = life;
  day_counts[kind] = day;
  bool sent = false;
  const bool more_life = check(lifetime(kind), life, sent);
  const bool more_day = check(per_day(kind, static_cast<int>(record::number(g.data, "play_day", 1))), day, sent);
  // Writes only while a milestone lies ahead or one was just sent. At a count of 12 check()
  // returns false, and `sent` alone gets the last name saved; later counts stay in memory until
  // another save.
  if (sent || more_life || more_day) save_data();
}

void rewarded_video_event(const Json& event) {
  if (record::text(event, "action") != "playback_ended" || !record::truthy(event, "success")) return;
  post_install_event({{"kind", "rv_watched"}});
}

// Marks the name in memory only, so the caller has to save; post_install_event() does that through
// `sent`.
void log_event(const std::string& name, const Json& data) {
  Json& logged = object_at(g.data, "events_logged");
  if (record::is_true(logged, name)) return;
  if (lib_singular::loaded()) lib_singular::log_event(name, data);
  logged[name] = true;
}

bool save_data() { return utils::saveTable(g.data, kFile); }
const Json& data() { return g.data; }

// Drops the state in memory and leaves the saved file alone, so the next load() continues from it.
void reset() {
  auto& bus = platform::input::bus();
  if (g.listener) bus.remove(g.listener);
  if (g.video_listener) bus.remove(g.video_listener);
  g = State{};
}

}  // namespace lib_post_install_events
