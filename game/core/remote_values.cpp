/*
 * Brings values from two remote sources into the settings and the session. With the setting
 * `firebase_remote_config` off, seasonal_request waits for one answer, stores it in the session
 * and copies it into the settings. With it on, load_firebase_remote_config fetches, and
 * apply_remote_values passes each value named in table() to apply_one, which checks it by its
 * rule. A refused value leaves the setting as it was and is gathered in g_refused for one closing
 * report. Experiment assignments from either the markers or the experiment list end in
 * log_ab_assignment, which remembers them in the session.
 */
#include "game/core/remote_values.hpp"

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "game/core/globals.hpp"
#include "game/core/record.hpp"
#include "game/core/session.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "platform/anim/timers.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/plugins/remote_config.hpp"
#include "platform/text/file_faults.hpp"

namespace remote_values {

namespace {

// One minute; after that load_firebase_remote_config goes on as if the fetch had failed.
constexpr double kFetchTimeoutMs = 60000;

void debug(const std::string& message) {
  if (settings::flag("debug")) platform::log::debug("MAIN", message);
}

// Replaces a session that is no object by an empty one, because indexing by key throws on a list
// or a plain value.
Json& session() {
  Json& s = globals().session;
  if (!s.is_object()) s = Json::object();
  return s;
}

std::tm local(std::int64_t t) {
  std::time_t tt = static_cast<std::time_t>(t);
  std::tm out{};
  // The reentrant form fills our own struct, so same_hour can hold two results side by side.
  localtime_r(&tt, &out);
  return out;
}

bool same_hour(std::int64_t a, std::int64_t b) {
  std::tm x = local(a), y = local(b);
  // Compares the clock hour, not the distance: 10:01 and 10:59 match, 10:59 and 11:01 do not.
  return x.tm_year == y.tm_year && x.tm_mon == y.tm_mon && x.tm_mday == y.tm_mday && x.tm_hour == y.tm_hour;
}

void check_ab_marker(const Json& v) {
  const Json* name = record::find(v, "ab_exp_name");
  const Json* var = record::find(v, "ab_exp_var");
  // A parameter map may carry both fields to say which experiment it belongs to; with one of them
  // missing nothing is logged.
  if (name && var) log_ab_assignment(*name, *var);
}

void on_remote_config_event(const Json& ev) {
  std::string status = record::text(ev, "status");
  const Json* response = record::find(ev, "response");
  if (status == "refresh" && response && response->is_object() && !settings::flag("firebase_remote_config")) {
    Json& s = session();
    // Three outcomes: no popup, or null, erases the stored one; an acceptable name replaces it; a
    // refused name leaves the stored one in place.
    const Json* popup = record::find(*response, "popup");
    if (!popup || popup->is_null()) {
      s.erase("promotion_popup");
    } else if (popup->is_string() && session::is_safe_popup_name(popup->get<std::string>())) {
      s["promotion_popup"] = *popup;
    } else {
      // Made safe: the name later becomes a session key of its own, so one that could overwrite the player's data is refused.
      platform::log::debug("MAIN", "WARNING: promotion popup name refused: " + record::to_text(*popup));
    }
    const Json* xmas = record::find(*response, "xmas");
    // Compared as text, so the number 1 and the text "1" both switch it on. Anything else, a
    // missing field and the boolean true included, switches it off.
    s["christmas_enabled"] = xmas && record::to_text(*xmas) == "1";
    utils::saveSession();
    // Must follow both session writes above, since it copies the popup and the christmas switch
    // from the session into the settings.
    apply_stored_seasonal_switches();
    if (globals().services.set_check_flag) globals().services.set_check_flag();
    if (settings::flag("debug")) {
      std::string when = "-";
      if (auto t = record::number(record::find(*response, "t"))) {
        std::tm tm = local(static_cast<std::int64_t>(*t));
        char buf[64];
        // tm_mon counts from 0 and tm_year from 1900, hence the additions.
        std::snprintf(buf, sizeof buf, "%d.%d.%d %02d:%02d:%02d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900, tm.tm_hour,
                      tm.tm_min, tm.tm_sec);
        when = buf;
      }
      debug("remote config: server time " + when + ", xmas " + record::to_text(s["christmas_enabled"]) + ", popup " +
            (popup ? record::to_text(*popup) : std::string("nil")));
    }
  } else if (status == "error") {
    debug("on_remote_config_event error: " + record::text(ev, "info"));
  }
}

// The values of one application refused for their type, told in one line at its end.
std::vector<std::string> g_refused;

// A value's text for the line, cut short.
std::string shown(const Json& v) {
  std::string t = record::to_text(v);
  return t.size() > 40 ? t.substr(0, 40) + "..." : t;
}

std::optional<Json> decode_json(const std::string& key, const Json& v) {
  // Going through text lets a value arrive either as JSON text or already decoded: a container is
  // written out and parsed again. On failure the refusal is already noted here, so callers just
  // return.
  auto decoded = record::parse(record::to_text(v));
  if (!decoded) {
    debug(key + " is not a valid json");
    g_refused.push_back(key + " (not JSON: " + shown(v) + ")");
    return std::nullopt;
  }
  return decoded;
}

bool nothing_or_false(const Json& v) { return v.is_null() || (v.is_boolean() && !v.get<bool>()); }

void reject(const std::string& key, const Json& v) {
  debug("remote value rejected: " + key + " = " + record::to_text(v));
  // Nothing, or false, switches a value off; anything else refused was of another kind.
  if (!nothing_or_false(v)) g_refused.push_back(key + " (refused: " + shown(v) + ")");
}

// Carries out one row of the table. A rule name that matches no branch leaves the value unused,
// without a report.
void apply_one(const std::string& key, const std::string& rule, const Json& v) {
  if (rule == "positive_number") {
    auto n = record::number_or_numeric_text(&v);
    if (!n || *n <= 0) return reject(key, v);
    // A JSON number is stored as it came; numeric text is stored as a number, so "30" becomes 30.0
    // and readers that accept only numbers can use it.
    settings::set(key, v.is_number() ? v : Json(*n));
    if (key == "time_between_ads" && globals().services.set_min_time_between_ads)
      globals().services.set_min_time_between_ads(*n);
  } else if (rule == "text_switch") {
    // The text form makes true, 1, "1" and "true" one case, and likewise false, 0, "0" and
    // "false".
    std::string t = record::to_text(v);
    if (t == "1" || t == "true") settings::set(key, true);
    else if (t == "0" || t == "false") settings::set(key, false);
    else reject(key, v);
  } else if (rule == "two_or_three") {
    auto n = record::number_or_numeric_text(&v);
    if (!n || (*n != 2 && *n != 3)) return reject(key, v);
    // The cast loses nothing, because only exactly 2 or 3 gets this far; 2.5 was rejected.
    settings::set(key, static_cast<int>(*n));
  } else if (rule == "json_object_or_list") {
    // Empty text is caught before decoding, so it is reported as refused rather than as broken
    // JSON.
    if (record::to_text(v).empty()) return reject(key, v);
    auto d = decode_json(key, v);
    if (!d) return;
    if (!d->is_object() && !d->is_array()) return reject(key, v);
    settings::set(key, *d);
  } else if (rule == "json_map") {
    auto d = decode_json(key, v);
    if (!d) return;
    // A decoded null or false gets a debug line only: it is not added to g_refused, and the
    // setting keeps its value.
    if (nothing_or_false(*d)) return debug(key + " is not a valid json");
    // Mended: every reader takes these as parameter maps, so a number or a list would silently drop the build's parameters.
    if (!d->is_object()) return reject(key, v);
    settings::set(key, *d);
    check_ab_marker(*d);
  } else if (rule == "any_present") {
    // No check of type or content here; readers of such a key must cope with any JSON value.
    settings::set(key, v);
  } else if (rule == "minigames_order") {
    auto d = decode_json(key, v);
    if (!d) return;
    if (nothing_or_false(*d)) return debug(key + " is not a valid json");
    // The order is kept in the session rather than in the settings, and it is saved before the
    // scene and the levels are told.
    session()["minigames_order"] = *d;
    utils::saveSession();
    if (globals().services.set_scene_variable) globals().services.set_scene_variable("refresh_minigames_order", true);
    if (globals().services.fix_minigame_levels) globals().services.fix_minigame_levels();
  } else if (rule == "item_packs") {
    auto d = decode_json(key, v);
    if (!d) return;
    if (!nothing_or_false(*d)) check_ab_marker(*d);
    const Json* packs = settings::get("item_packs");
    if (!d->is_object() || !packs || !packs->is_object()) return reject(key, v);
    settings::set("item_packs_params", *d);
    Json& s = session();
    // The build's list decides which packs are touched, and a listed pack missing from the value
    // is switched off. With the list a, b, c and the value {"a": {"enabled": true}, "b": 1},
    // a_enabled and b_enabled become true and c_enabled false. The switches reach `item_packs`
    // itself in apply_stored_remote_settings.
    for (const Json& name : record::list_or_empty(globals().mirtal_settings, "remote_item_packs")) {
      if (!name.is_string()) continue;
      const Json* e = record::find(*d, name.get<std::string>());
      // Mended: the session keeps a pack switch as a boolean; a plain entry counts as on unless null or false.
      bool on = e && (e->is_object() ? record::truthy(*e, "enabled") : record::truthy(e));
      s[name.get<std::string>() + "_enabled"] = on;
    }
    utils::saveSession();
  } else if (rule == "ab_experiments") {
    auto d = decode_json(key, v);
    if (!d) return;
    if (nothing_or_false(*d)) return debug(key + " is not a valid json");
    // Stored as decoded; only an object has experiments to log.
    settings::set(key, *d);
    log_ab_assignments(*d);
  }
}

}  // namespace

const Json& table() {
  // Loaded at the first call and kept for the rest of the run. A missing file leaves an empty
  // object, so apply_remote_values finds no rows and changes nothing.
  static const Json t = [] {
    auto loaded = utils::loadTable("core/remote_values.json", platform::fs::Folder::Resource);
    if (!loaded) platform::log::debug("MAIN", "ERROR: core/remote_values.json missing");
    return loaded.value_or(Json::object());
  }();
  return t;
}

void apply_stored_seasonal_switches() {
  if (settings::flag("firebase_remote_config")) return;
  Json& s = session();
  if (settings::flag("debug")) {
    if (const Json* dx = settings::get("debug_xmas_enabled")) {
      s["xmas_enabled"] = *dx;
      if (record::is_true(s, "xmas_enabled")) {
        std::int64_t now = globals().now_seconds();
        auto last = static_cast<std::int64_t>(record::number(s, "promotion_popup_last_shown", 0));
        // A new popup name is made when the last one dates from another clock hour or is at most 5
        // seconds old. After one at 10:00:00, a call at 10:00:04 makes a new one, a call at 10:20
        // does not, and a call at 11:00 does again.
        if (!same_hour(last, now) || now - last <= 5) {
          s["promotion_popup_last_shown"] = now;
          s["promotion_popup"] = "christmas_" + std::to_string(now);
        } else {
          debug("xmas_WARNING: promotion_popup was shown recently");
        }
      }
    }
  }
  if (const Json* p = record::find(s, "promotion_popup")) settings::set("promotion_popup", *p);
  else globals().mirtal_settings.erase("promotion_popup");
  // Looked up with find first, because indexing a missing key would create it.
  Json* packs = record::find(globals().mirtal_settings, "item_packs") ? &globals().mirtal_settings["item_packs"] : nullptr;
  if (packs && packs->is_object()) {
    bool xmas = record::is_true(s, "christmas_enabled");
    (*packs)["christmas"] = xmas;
    // The christmas pack gets its switch in two places: as a plain boolean in `item_packs` and as
    // this parameter entry, which also carries the popup name when there is one.
    Json entry = {{"enabled", xmas}};
    if (const Json* p = record::find(s, "promotion_popup")) entry["autoenabled_field"] = *p;
    settings::set("item_packs_params", {{"christmas", entry}});
  }
}

void seasonal_request() {
  if (settings::flag("disable_remote_config")) return;
  // The answer stored earlier takes effect at once and holds until a new one arrives.
  apply_stored_seasonal_switches();
  auto& bus = platform::input::bus();
  // Drops a listener still waiting from an earlier request, so one answer is not handled twice.
  if (globals().remote_config_listener) bus.remove(globals().remote_config_listener);
  globals().remote_config_listener = bus.add("remote_config_event", [](const Json& ev) {
    // The listener serves a single event: it is removed and its handle cleared before the event is
    // handled, whatever its status.
    platform::input::bus().remove(globals().remote_config_listener);
    globals().remote_config_listener = 0;
    on_remote_config_event(ev);
    return false;
  });
  // Asked only after the listener is in place, so an answer that comes during this very call is
  // still heard.
  if (globals().services.request_remote_config) globals().services.request_remote_config();
}

void apply_stored_remote_settings() {
  Json& st = globals().mirtal_settings;
  // Without an `item_packs` object in the build there is nothing to switch, and the check flag is
  // not set either.
  if (!record::find(st, "item_packs") || !st["item_packs"].is_object()) return;
  Json& s = session();
  bool debug_build = settings::flag("debug");
  for (const Json& name : record::list_or_empty(st, "remote_item_packs")) {
    if (!name.is_string()) continue;
    std::string n = name.get<std::string>();
    bool on = record::truthy(s, n + "_enabled");
    bool off = record::truthy(s, n + "_disabled_by_user");
    if (debug_build) {
      // In a debug build the override takes the place of the stored remote switch and is written
      // back to the session. It does not touch the player's own switch.
      if (const Json* ov = record::find(s, n + "_debug_override")) {
        on = record::truthy(ov);
        s[n + "_enabled"] = *ov;
      }
    }
    // The player's choice wins: a pack that is enabled remotely but has _disabled_by_user set ends
    // up off.
    st["item_packs"][n] = on && !off;
    debug("INFO: apply_stored_remote_settings: " + n + " " + (on && !off ? "true" : "false"));
  }
  if (globals().services.set_check_flag) globals().services.set_check_flag();
}

void apply_remote_values() {
  const auto& rc = globals().services.remote_config;
  if (!rc.value) return;
  // Cleared before and after the pass, so the report holds only the refusals of this one.
  g_refused.clear();
  for (const Json& row : record::list_or_empty(table(), "keys")) {
    std::string key = record::text(row, "key");
    auto v = rc.value(key, record::text(row, "kind"));
    // A key for which the service gives no value keeps its present setting.
    if (!v) continue;
    apply_one(key, record::text(row, "rule"), *v);
  }
  // The build's own values stay for those; the line names where the values came from.
  const std::string& file = platform::plugins::remote_config().file();
  platform::text::tell_wrong_fields("MAIN", file.empty() ? std::string("remote configuration") : file, g_refused);
  g_refused.clear();
}

void load_firebase_remote_config(std::function<void()> continuation) {
  if (!settings::flag("firebase_remote_config")) {
    // With the switch off the caller goes on immediately, within this call.
    if (continuation) continuation();
    return;
  }
  auto& rc = globals().services.remote_config;
  if (rc.init) rc.init();
  globals().utils.log_ab_assignment = [](const Json& e, const Json& v) { return log_ab_assignment(e, v); };

  // Shared by the timer and the fetch callback, whichever comes first; the shared pointer keeps it
  // alive after this function has returned.
  struct Pending {
    bool done = false;
    platform::anim::TimerHandle timeout;
    std::function<void()> continuation;
  };
  auto pending = std::make_shared<Pending>();
  pending->continuation = std::move(continuation);
  auto finish = [pending](const std::string& result) {
    // The first result wins. If the timeout strikes and the fetch answers later, the late answer
    // is dropped, so the continuation runs only once.
    if (pending->done) return;
    pending->done = true;
    pending->timeout.cancel();
    debug("fetch_remote_config: " + result);
    // Runs after a failure as well, with whatever values the service then gives. The settings are
    // up to date before the event goes out and the continuation starts.
    apply_remote_values();
    platform::input::bus().dispatch("firebase_remote_config_event", {{"action", "update"}});
    if (pending->continuation) pending->continuation();
  };
  // The timer is set before the fetch, because a fetch that answers at once calls finish, which
  // has to find the timer to cancel it.
  pending->timeout =
      platform::anim::timers().perform_with_delay(kFetchTimeoutMs, [finish](platform::anim::TimerEvent&) { finish("failed"); });
  if (rc.fetch) rc.fetch(finish);
  else finish("failed");  // no service: at once
}

bool log_ab_assignment(const Json& experiment_id, const Json& variant_id) {
  if (experiment_id.is_null() || variant_id.is_null()) return false;
  // Both identifiers are compared and stored as text, so variant 2 and variant "2" are the same.
  std::string exp = record::to_text(experiment_id), var = record::to_text(variant_id);
  Json& s = session();
  if (!s.contains("ab_assignments") || !s["ab_assignments"].is_object()) s["ab_assignments"] = Json::object();
  Json& map = s["ab_assignments"];
  // The fallback stands for an experiment not logged yet. It is not "", so an empty variant still
  // counts as new.
  if (record::text(map, exp, "\x01") == var) {
    debug("skipping ab_assignment, already logged: " + exp + " " + var);
    return false;
  }
  // Only the latest variant is remembered: a change from "a" to "b" and back to "a" is logged
  // three times.
  map[exp] = var;
  utils::saveSession();
  Json params = {{"experiment_id", exp}, {"variant_id", var}};
  utils::logEvent("ab_assignment", params);
  if (settings::flag("singular_enabled") && globals().services.singular_log_event)
    globals().services.singular_log_event("ab_assignment", params);
  return true;
}

// Accepts two forms: {"e1": "b"} logs e1 with b, and {"x": {"experiment_id": "e1", "variant_id":
// 2}} logs e1 with "2". The count returned covers only the pairs that were new.
int log_ab_assignments(const Json& experiments) {
  if (!experiments.is_object()) return 0;
  int fresh = 0;
  for (auto it = experiments.begin(); it != experiments.end(); ++it) {
    const Json& v = it.value();
    bool added;
    if (v.is_object()) {
      const Json* id = record::find(v, "experiment_id");
      const Json* var = record::find(v, "variant_id");
      // Without an experiment_id the entry's key names the experiment. Without a variant_id a null
      // is passed, which log_ab_assignment turns down.
      added = log_ab_assignment(id ? *id : Json(it.key()), var ? *var : Json());
    } else {
      added = log_ab_assignment(it.key(), v);
    }
    if (added) ++fresh;
  }
  debug("log_ab_assignments: " + std::to_string(fresh) + " new assignment(s)");
  return fresh;
}

}  // namespace remote_values
