/*
 * Reads the saved session record, or builds a new one, and puts it in order before other code uses
 * it. On the load path ill-typed fields are replaced first and missing ones filled next; on both
 * paths the activity count runs last. The settings come first, because the file name, several
 * defaults and the debug switch are taken from them. The key catalogue serves both the type check
 * and the refusal of popup names that match a record key.
 */
#include "game/core/session.hpp"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "game/core/globals.hpp"
#include "game/core/languages.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "platform/log/log.hpp"
#include "platform/text/file_faults.hpp"

namespace session {

namespace {

std::tm local_tm(std::int64_t t) {
  std::time_t tt = static_cast<std::time_t>(t);
  std::tm out{};
  localtime_r(&tt, &out);
  return out;
}

// Exactly `n` ASCII digits. count_activity compares days and hours as text, which gives the
// numeric order only for digit strings of equal width.
bool digits(const std::string& s, std::size_t n) {
  if (s.size() != n) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

void debug(const std::string& message) {
  if (settings::flag("debug")) platform::log::debug("SESSION", message);
}

// What a stored value must be, from the catalogue's description of its key.
struct Kind {
  // The starting state accepts everything, so a field whose description kind_of does not recognise
  // is left unchecked.
  enum { Any, Boolean, Number, Text, List, Map } of = Any;
  double min = -HUGE_VAL, max = HUGE_VAL;
  bool or_text = false;  // a number, or a text ("time_manipulated")
};

// The start of the description picks the kind, and phrases anywhere in it set the bounds: "number
// from 0 to 1" gives 0 and 1, "number from 1" gives a minimum of 1 and no maximum.
Kind kind_of(std::string_view type) {
  Kind k;
  auto starts = [&](std::string_view p) { return type.substr(0, p.size()) == p; };
  if (starts("boolean")) k.of = Kind::Boolean;
  else if (starts("text")) k.of = Kind::Text;
  else if (starts("list")) k.of = Kind::List;
  else if (starts("map")) k.of = Kind::Map;
  else if (starts("number")) {
    k.of = Kind::Number;
    if (type.find("0 to 1") != std::string_view::npos) k.min = 0, k.max = 1;
    else if (type.find("from 1") != std::string_view::npos) k.min = 1;
    k.or_text = type.find("or the text") != std::string_view::npos;
  }
  return k;
}

const char* kind_name(const Kind& k) {
  switch (k.of) {
    case Kind::Boolean: return "true or false";
    case Kind::Number:
      if (k.min == 0 && k.max == 1) return "a number from 0 to 1";
      return k.min == 1 ? "a number from 1" : "a number";
    case Kind::Text: return "a text";
    case Kind::List: return "a list";
    case Kind::Map: return "a map";
    case Kind::Any: break;
  }
  return "a value";
}

// Both bounds are inclusive, and whole and fractional numbers count alike. With `or_text` set, a
// text passes before the bounds are looked at.
bool fits(const Json& v, const Kind& k) {
  switch (k.of) {
    case Kind::Boolean: return v.is_boolean();
    case Kind::Number:
      if (k.or_text && v.is_string()) return true;
      return v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= k.min && v.get<double>() <= k.max;
    case Kind::Text: return v.is_string();
    case Kind::List: return v.is_array();
    case Kind::Map: return v.is_object();
    case Kind::Any: break;
  }
  return true;
}

}  // namespace

// Keys that the catalogue does not list stay as they are. If it describes `music_volume` as a
// number from 0 to 1, a stored 3 becomes 0.5 and the warning text gains "music_volume (not a
// number from 0 to 1)".
void check_fields(Json& rec, std::string_view file) {
  if (!rec.is_object()) return;
  const Json defaults = new_record();
  std::string wrong;
  for (const Json& e : record::list_or_empty(catalogue(), "keys")) {
    const std::string key = record::text(e, "key");
    if (key.empty()) continue;
    auto it = rec.find(key);
    if (it == rec.end()) continue;
    const Kind k = kind_of(record::text(e, "type"));
    if (fits(*it, k)) continue;
    wrong += (wrong.empty() ? "" : ", ") + key + " (not " + kind_name(k) + ")";
    // The loop walks the catalogue, not `rec`, so erasing here cannot upset the iteration. An
    // erased field counts as missing in the steps that follow.
    if (defaults.contains(key)) *it = defaults[key];
    else rec.erase(it);
  }
  platform::text::tell_wrong_fields("SESSION", file, wrong);
}

// tm_year counts from 1900 and tm_mon from 0, so 5 March 2024 arrives as 124, 2, 5 and becomes
// "20240305". The zero padding makes text order equal date order.
std::string day_text(std::int64_t t) {
  std::tm tm = local_tm(t);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  return buf;
}

std::string hour_text(std::int64_t t) {
  std::tm tm = local_tm(t);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d", tm.tm_hour);
  return buf;
}

// Leaves out `first_run`, which is how count_activity recognises a first start.
Json new_record() {
  return {{"music", true},
          {"sound", true},
          {"music_volume", 0.5},
          {"sound_volume", 1},
          {"music_index", 1},
          {"show_video", settings::flag("showAds") || settings::flag("force_show_rewarded")},
          {"notifications", settings::flag("push_notifications")},
          {"gpgs", false},
          {"language_index", languages::get_device_language()}};
}

// Only absent keys are filled; a stored value stays. An older record takes `gpgs` from the
// setting, whereas a new record starts with false.
void migrate(Json& rec) {
  if (!rec.contains("gpgs")) rec["gpgs"] = settings::flag("game_services_enabled");
  if (!rec.contains("language_index")) rec["language_index"] = languages::get_device_language();
}

// Adds one for a later day, however many days lie between: with 4 stored for "20240305", a start
// on "20240309" gives 5. A second start on the same day changes nothing. A count that yields no
// number is taken as 1.
void count_activity(Json& rec) {
  std::int64_t now = globals().now_seconds();
  std::string today = day_text(now), hour = hour_text(now);
  if (!rec.contains("first_run")) {
    rec["first_run"] = now;
    rec["last_active_day"] = today;
    rec["last_active_hours"] = hour;
    rec["active_days"] = 1;
    utils::saveSession();
    return;
  }
  std::string day = record::text(rec, "last_active_day");
  std::string stored_hour = record::text(rec, "last_active_hours");
  bool day_known = digits(day, 8), hour_known = digits(stored_hour, 2);
  const Json* count = record::find(rec, "active_days");
  // The text marker is final here: once it has replaced the count, later days no longer add to it.
  bool manipulated = count && count->is_string() && count->get<std::string>() == "time_manipulated";
  if (!manipulated) {
    // A record from another version without a readable day counts as a new day.
    if (!day_known || today > day) rec["active_days"] = record::number(count).value_or(1) + 1;
    else if (today < day) rec["active_days"] = "time_manipulated";
  }
  // Hours matter only within the same day: stored "14" and now "13" logs the event but leaves the
  // count alone. Without a readable stored day nothing is judged to be behind.
  bool behind = day_known && (today < day || (today == day && hour_known && hour < stored_hour));
  if (behind) utils::logEvent("time_manipulated", {{"was_manipulated", true}});
  // Written even when the clock went back, so the next start is compared with this one and not
  // with the later date.
  rec["last_active_day"] = today;
  rec["last_active_hours"] = hour;
  utils::saveSession();
}

void load_or_create() {
  std::string name = settings::text("session_data_file");
  std::optional<Json> loaded;
  if (!name.empty() && platform::fs::exists(name, platform::fs::Folder::Documents)) {
    // Mended: JSON that is no map holds no record to go on with, so like any unreadable file it is kept aside and a new record starts.
    loaded = utils::loadTable(name, platform::fs::Folder::Documents, utils::Shape::Object);
  }
  Json& s = globals().session;
  // The record must be in globals() before saving, because saveSession writes from there. An empty
  // file name also leads here.
  if (!loaded) {
    s = new_record();
    utils::saveSession();
  } else {
    s = std::move(*loaded);
    check_fields(s, name);
    migrate(s);
  }
  count_activity(s);
}

// Read on first use and kept for the run. After a failed load it stays an empty map, so
// check_fields finds no keys to test.
const Json& catalogue() {
  static const Json table = [] {
    auto t = utils::loadTable("core/session_keys.json", platform::fs::Folder::Resource);
    if (!t) platform::log::debug("SESSION", "ERROR: core/session_keys.json missing");
    return t.value_or(Json::object());
  }();
  return table;
}

// The first underscore needs something on both sides: "promo_12" passes, while "promo", "_12" and
// "promo_" do not.
bool is_safe_popup_name(std::string_view name) {
  std::size_t underscore = name.find('_');
  if (underscore == 0 || underscore == std::string_view::npos || underscore + 1 >= name.size()) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  auto ends_with = [&](std::string_view suffix) {
    return name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
  };
  // Refused by pattern, whether or not the catalogue lists them: "shop_enabled" and
  // "install_type_x" both fail.
  if (ends_with("_enabled") || ends_with("_disabled_by_user") || ends_with("_debug_override")) return false;
  if (name.substr(0, 12) == "install_type") return false;
  for (const Json& e : record::list_or_empty(catalogue(), "keys"))
    if (record::text(e, "key") == name) return false;
  return true;
}

bool mark_popup_shown(std::string_view name) {
  // Made safe: the name comes from the remote configuration, so one that could overwrite the record's own keys is refused.
  if (!is_safe_popup_name(name)) {
    debug("WARNING: popup name refused as a session key: " + std::string(name));
    return false;
  }
  Json& s = globals().session;
  // Subscripting a null value with a text key would turn it into a map, and other kinds would
  // throw, so nothing is written unless a record exists.
  if (!s.is_object()) return false;
  s[std::string(name)] = true;
  utils::saveSession();
  return true;
}

}  // namespace session
