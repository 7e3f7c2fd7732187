/*
 * Schedules a series of local reminders through the platform's notification plugin, and posts a
 * garden reminder when the game exits or is suspended. load() picks the native side and copies the
 * build settings into the shared State; init() then passes the start delay and the permission, and
 * finish_init() arms the timer that runs register_notifications(). That call cancels what was
 * scheduled and draws a new series from the usable entries. System events reach
 * lib_notification_smart through set_smart_notifications(), which stays closed until finish_init()
 * has linked it. The session's switch is checked again at each scheduling step, so it must be on
 * before init() or registering can do anything.
 */
#include "game/services/lib_notification.hpp"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "game/core/globals.hpp"
#include "game/core/languages.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "game/state/state_defs.hpp"
#include "platform/anim/timers.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/native/native.hpp"
#include "platform/plugins/notifications.hpp"

namespace lib_notification {
namespace {

namespace anim = platform::anim;
using platform::plugins::Notifications;

constexpr double kHour = 3600, kDay = 86400;
// A suspension must last longer than this before the resume rebuilds the series; after a shorter
// one the scheduled reminders stay as they are.
constexpr double kResumeRescheduleSeconds = 1800;
constexpr const char* kPermissionTitle = "Notifications permission required";

// Decides which native calls apply: Apple uses the ios_ functions, Plugin the general ones. With
// None the native pointer stays null, and scheduling and cancelling do nothing.
enum class Side { None, Plugin, Apple };

// Everything the module remembers between calls. reset() replaces it whole, so a new field is
// cleared with it, but anything registered elsewhere, like the timer and the listener, has to be
// released first.
struct State {
  bool loaded = false, initialized = false, smart_linked = false;
  Side side = Side::None;
  Notifications* native = nullptr;
  anim::TimerHandle register_timer;
  // Empty until the first suspend, so a resume without one never rebuilds the series.
  std::optional<double> suspended_at;
  // Running seconds at the first init() that had to wait; set once, so later tries measure from
  // the same point.
  std::optional<double> first_attempt;
  platform::input::ListenerId system_listener = 0;
  // Positions in the usable entries not yet drawn in the current round, not positions in
  // `entries`.
  std::vector<std::size_t> pool;
  // Build settings taken when the module loads; later changes count from the next run.
  bool smart = false, duplicates = false;
  double start_delay = 0;
  Json entries = Json::array();
};
State g;

void debug(const std::string& m) {
  if (settings::flag("debug")) platform::log::debug("LIB_NOTIFICATION", m);
}
Json& ses() { return state_env::session(); }
double now() { return globals().now_seconds ? static_cast<double>(globals().now_seconds()) : 0; }
// Whole seconds, rounded down: 59,999 ms still count as 59, so a minimum of 60 is met only at
// 60,000 ms.
double running_seconds() { return std::floor((globals().run_time_ms ? globals().run_time_ms() : 0) / 1000); }
bool simulator() { return globals().is_simulator && globals().is_simulator(); }
// Asks for the build's target and not for g.side, so it is also true in the simulator, where the
// side stays None.
bool apple() { return settings::text("targetPlatform") == "itunes"; }

Json typed(const Json& v, const char* kind) { return {{"value", v}, {"kind", kind}}; }

// The entries of the series that may be used, as (index from 1, entry).
std::vector<std::pair<std::size_t, Json>> usable_entries() {
  std::vector<std::pair<std::size_t, Json>> out;
  const Json& list = g.entries;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& e = list[i];
    if (!e.is_object() || record::is_true(e, "disabled")) continue;
    // Keeps the position in the full list, because language_text() looks the text up by it. With
    // the second of three entries disabled, the pairs carry 1 and 3.
    out.emplace_back(i + 1, e);
  }
  return out;
}

// The language text of the entry at `index` (from 1), or nullopt when the
// language has none for it.
// Mended: a language list shorter than the entries keeps the entry's own text rather than sending it out empty.
std::optional<std::string> language_text(std::size_t index) {
  const Json* texts = record::find(globals().curr_lang, "notifications");
  if (!texts) return std::nullopt;
  const Json* e = nullptr;
  // The language may hold its texts as a list or as an object keyed by the number as text: index 3
  // reads element 2 of a list, or the key "3" of an object.
  if (texts->is_array() && index >= 1 && index <= texts->size()) e = &(*texts)[index - 1];
  else if (texts->is_object()) e = record::find(*texts, std::to_string(index));
  const Json* text = e ? record::find(*e, "text") : nullptr;
  if (!text || !text->is_string() || text->get<std::string>().empty()) return std::nullopt;
  return text->get<std::string>();
}

// Expects "alert" to be settled by the caller. Apple receives the entry as it stands; the plugin
// gets a new object in which "alert" becomes "text".
void schedule_entry(const Json& entry, double delay) {
  if (!g.native) return;
  if (g.side == Side::Apple) {
    g.native->ios_schedule(delay, entry);
    return;
  }
  // Optional fields the entry lacks go out as null, and the style is "image" only for an image
  // that is not null.
  Json n = {{"title", entry.value("title", Json())},
            {"text", record::text(entry, "alert")},
            {"delay", delay},
            {"style", entry.contains("image") && !entry["image"].is_null() ? "image" : "default"},
            {"image", entry.value("image", Json())},
            {"url_params", entry.value("url_params", Json())},
            {"payload", entry.value("payload", Json())},
            {"unique_id", record::is_true(entry, "unique_id")},
            {"notification_id", entry.value("notification_id", Json())}};
  g.native->schedule_notification(n);
}

// Exit and suspend post the garden reminder and resume takes it away, so it is meant to be pending
// only while the player is out of the game.
void on_system_event(const Json& e) {
  const std::string type = record::text(e, "type");
  auto& desc = globals().utils.error_description;
  // Describes the event only while it is being handled; the reset at the end keeps later errors
  // from carrying this event's name.
  desc = "Notification: " + type + " " + record::number_text(globals().run_time_ms ? globals().run_time_ms() : 0);
  if (type == "applicationExit") {
    set_smart_notifications("all");
  } else if (type == "applicationSuspend") {
    g.suspended_at = now();
    set_smart_notifications("all");
  } else if (type == "applicationResume") {
    if (settings::flag("push_notifications")) {
      if (g.side == Side::Apple && g.native) g.native->ios_set_badge(0);
      // The absolute difference lets a clock that was set back count as well: 3600 seconds in
      // either direction rebuild the series, exactly 1800 do not.
      if (g.suspended_at && std::abs(now() - *g.suspended_at) > kResumeRescheduleSeconds) register_notifications();
    }
    set_smart_notifications("clear");
  }
  desc.reset();
}

// The common end of both routes through init(), whether the permission was already there or has
// just been granted. The session's switch must be on by now, since the timer's
// register_notifications() checks it again.
void finish_init(const InitOptions& options) {
  g.initialized = true;
  double delay = 0;
  if (g.side == Side::Apple && g.native) {
    g.native->ios_set_badge(0);
    delay = 1000;
  }
  // From here on set_smart_notifications() passes its calls on; before this they are dropped.
  if (g.smart) g.smart_linked = true;
  if (!options.dont_register) {
    // An earlier timer is cancelled first, so that one registration at most is pending.
    g.register_timer.cancel();
    g.register_timer = anim::timers().perform_with_delay(delay, [](anim::TimerEvent&) { register_notifications(); });
  }
  // An id of 0 means no listener. Without this check a second pass would handle each system event
  // twice.
  if (!g.system_listener)
    g.system_listener = platform::input::bus().add("system", [](const Json& e) {
      on_system_event(e);
      return false;
    });
  debug("initialized");
}

// The Apple store's start delay: true while initialisation must wait.
bool first_run_delay_pending() {
  const double wait = g.start_delay;
  if (!apple() || wait <= 0 || record::is_true(ses(), "notifications_alert_shown")) return false;
  // The wait runs from the first attempt and not from the launch: with a delay of 30 and a first
  // try at second 12, tries up to second 41 are held back and second 42 passes. No timer is set
  // here, so it takes another init() call to get through.
  if (!g.first_attempt) g.first_attempt = running_seconds();
  if (running_seconds() - *g.first_attempt < wait) return true;
  // Stored in the session, so the wait is served once and later calls pass at the first check.
  ses()["notifications_alert_shown"] = true;
  utils::saveSession();
  return false;
}

}  // namespace

std::array<double, 16> time_def() {
  std::array<double, 16> t = {1 * kHour, 6 * kHour, 12 * kHour, 1 * kDay,  2 * kDay,  3 * kDay,  4 * kDay,  5 * kDay,
                              6 * kDay,  7 * kDay,  14 * kDay,  21 * kDay, 28 * kDay, 35 * kDay, 42 * kDay, 49 * kDay};
  // Debug squeezes the series into minutes: the first slot comes after 20 seconds and the
  // sixteenth after 320 instead of 49 days.
  if (settings::flag("debug"))
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<double>(i + 1) * 20;
  return t;
}

void load() {
  if (g.loaded) return;
  g.loaded = true;
  g.smart = settings::flag("push_notifications_smart");
  g.duplicates = settings::flag("push_notifications_duplicates");
  g.start_delay = settings::number("push_notifications_delay", 0);
  g.entries = record::list_or_empty(globals().mirtal_settings, "notifications");
  const std::string target = settings::text("targetPlatform");
  // The simulator still gets the settings and entries read above, but no native side, so nothing
  // is scheduled there.
  if (simulator()) return;
  if (target == "itunes") {
    g.side = Side::Apple;
  } else if ((target == "play" || target == "amazon" || target == "huawei") && settings::flag("kestroEnterprise")) {
    g.side = Side::Plugin;
  }
  if (g.side == Side::None) return;
  // Set only together with a side, so a non-null pointer implies Apple or Plugin. The plugin
  // object is not owned here.
  g.native = &platform::plugins::notifications();
  g.native->load_answers();
  if (g.side == Side::Plugin) {
    g.native->SetDebugMode(settings::flag("debug"));
    g.native->SetExactMode(false);
  }
}

bool loaded() { return g.loaded; }
bool initialized() { return g.initialized; }

// Needs the build setting and the session's switch together. Callers that cannot work before
// finish_init() pass require_init.
bool notifications_enabled(bool require_init) {
  return settings::flag("push_notifications") && record::is_true(ses(), "notifications") &&
         (!require_init || g.initialized);
}

// Any side but the plugin answers true, which sends init() straight on to finish_init() without a
// request.
bool check_android_permission() {
  // A platform stand-in: the notifications plugin holds the Android permission here; a build without it has none.
  if (g.side != Side::Plugin || !g.native) return true;
  return g.native->has_permission();
}

// Without the plugin side the listener runs at once, before this function returns; otherwise it is
// handed over with the request.
void request_android_permission(std::function<void(const Json&)> listener) {
  if (g.side != Side::Plugin || !g.native) {
    if (listener) listener({{"granted", true}});
    return;
  }
  // Kept: the language files hold these texts (English word for word as below), so a child reads them in the
  // game's language.
  g.native->request_permission(
      {{"permission", "android.permission.POST_NOTIFICATIONS"},
       {"urgency", "Low"},
       {"rationale_title", languages::text("notifications_permission_title", kPermissionTitle)},
       {"rationale_text",
        languages::text("notifications_permission_why", "This app would like to send you notifications.")},
       {"settings_title", languages::text("notifications_permission_title", kPermissionTitle)},
       {"settings_text", languages::text("notifications_permission_settings",
                                         "This app would like to send you notifications. Please, grant notifications "
                                         "permission within Settings.")}},
      std::move(listener));
}

// Returns whether the module is initialised at this moment. False can also mean that the start
// delay is running or a permission request is open, and the answer may still complete the
// initialisation later.
bool init(const InitOptions& options) {
  load();
  if (!notifications_enabled() || g.initialized) return g.initialized;
  if (first_run_delay_pending()) return false;
  if (check_android_permission()) {
    finish_init(options);
    return g.initialized;
  }
  if (!options.user_initiated) {
    // A request the player did not ask for has to pass both limits. A missing first_run counts as
    // now, so since_first is 0 and any positive fo_delay_notification holds the request back; with
    // the default minimum of 60, a game running for 45 seconds does not ask either.
    const double since_first = now() - record::number(ses(), "first_run", now());
    if (since_first < settings::number("fo_delay_notification", 0) ||
        running_seconds() < settings::number("notifications_request_min_seconds_running", 60))
      return false;
  }
  // With the switch off while the answer is open, notifications_enabled() is false, and further
  // init() calls return early instead of asking a second time.
  ses()["notifications"] = false;
  if (!ses().contains("notifications_was_requested")) ses()["notifications_was_requested"] = true;
  // Saved only with the answer: an app closed while the request shows keeps the player's switch on the device,
  // so the next run asks again.
  utils::logEvent("notifications_requested",
                  {{"requested", typed(true, "boolean")}, {"action", typed("notifications_requested", "string")}});
  // The options are captured by value, because the answer may arrive after init() has returned.
  request_android_permission([options](const Json& answer) {
    // The plugin's current state decides, not the answer's content; the answer only supplies
    // never_ask_again and travels along in the event.
    const bool granted = check_android_permission();
    ses()["notifications"] = granted;
    utils::saveSession();
    utils::logEvent("notifications_permission",
                    {{"allowed", typed(granted, "boolean")},
                     {"action", typed(granted ? "notifications_allowed" : "notifications_denied", "string")}});
    if (granted) {
      // Has to follow the restored switch above, or the registration it starts would find
      // notifications disabled.
      finish_init(options);
    } else if (options.user_initiated && record::is_true(answer, "never_ask_again")) {
      platform::native::show_alert(languages::text("notifications_permission_title", kPermissionTitle),
                                   languages::text("notifications_permission_manual",
                                                   "To enable notifications, please open the settings app manually "
                                                   "and grant notifications permission for this app."),
                                   {languages::text("native_ok", "OK")}, [](int) {});
    }
    // Sent last, so listeners already see the saved switch and the initialised state.
    platform::input::bus().dispatch("lib_notification_event", Json{{"action", "permission_request"},
                                                                   {"has_permission", granted},
                                                                   {"raw_event", answer}});
  });
  return g.initialized;
}

// Replaces the whole series. True means the pass ran to its end, even if no entry was usable or
// had a text.
bool register_notifications() {
  if (!notifications_enabled()) return false;
  // dont_register stops init() from arming a timer that would schedule the same series again right
  // after this call.
  if (!g.initialized) init({.dont_register = true});
  if (!g.initialized) return false;
  // Comes before the new draw, so reminders from an earlier call do not pile up. With no usable
  // entries the old series is gone as well.
  cancel_notifications();
  const auto entries = usable_entries();
  if (entries.empty()) {
    debug("no notification texts to schedule");
    return true;
  }
  // Without duplicates the series is no longer than the usable entries: five of them fill five
  // slots, the last at 2 days. With duplicates the same five are spread over all sixteen.
  const std::size_t slots = g.duplicates ? 16 : std::min<std::size_t>(16, entries.size());
  const auto delays = time_def();
  g.pool.clear();
  for (std::size_t slot = 0; slot < slots; ++slot) {
    // Refilled only when empty, so each entry comes up once per round: five entries fill slots 1
    // to 5 before any of them returns in slots 6 to 10.
    if (g.pool.empty())
      for (std::size_t i = 0; i < entries.size(); ++i) g.pool.push_back(i);
    // The distribution includes both ends, hence size minus one. The refill and the check for
    // empty entries keep the size from being 0, where the subtraction would wrap around.
    std::uniform_int_distribution<std::size_t> pick(0, g.pool.size() - 1);
    const std::size_t at = pick(globals().random);
    const std::size_t chosen = g.pool[at];
    g.pool.erase(g.pool.begin() + static_cast<std::ptrdiff_t>(at));
    Json entry = entries[chosen].second;
    if (auto text = language_text(entries[chosen].first)) entry["alert"] = *text;
    // Mended: an entry without a text is left out, as it would show the player an empty reminder.
    if (!entry.contains("alert") || !entry["alert"].is_string()) {
      platform::log::debug("LIB_NOTIFICATION", "WARNING: notification entry " + std::to_string(entries[chosen].first) +
                                                   " has no alert text; slot " + std::to_string(slot + 1) + " left out");
      // The slot stays empty and the draw is used up; later slots keep their own delays and do not
      // move forward.
      continue;
    }
    schedule_entry(entry, delays[slot]);
  }
  return true;
}

void cancel_notifications() {
  if (!g.native) return;
  if (g.side == Side::Apple) g.native->ios_cancel_all();
  else g.native->cancel_all();
}

Json set_notification(const Json& params) {
  if (!notifications_enabled(true)) return false;
  if (!params.is_object() || !params.contains("text") || !params.contains("delay") || !params["delay"].is_number())
    return false;
  // Valid parameters still give null on the Apple side or without a native side, which lets a
  // caller tell this from the false of a refused request.
  if (!g.native || g.side != Side::Plugin) return nullptr;
  Json n = {{"title", params.value("title", Json())},
            {"text", record::to_text(params["text"])},
            {"delay", params["delay"]},
            {"style", params.contains("image") && !params["image"].is_null() ? "image" : "default"}};
  // Copies only the keys the caller gave, so absent ones stay absent here, while schedule_entry()
  // sends them as null.
  for (const char* k : {"group", "tag", "image", "url_params", "payload", "unique_id", "notification_id"})
    if (params.contains(k)) n[k] = params[k];
  return g.native->schedule_notification(n);
}

void clear_notifications(const Json& params) {
  if (!g.native || g.side != Side::Plugin || !params.is_object()) return;
  // The tag wins when both are given, and the group is then ignored. With neither, nothing is
  // cleared.
  if (params.contains("tag")) g.native->clear_notifications({{"tag", params["tag"]}});
  else if (params.contains("group")) g.native->clear_notifications({{"group", params["group"]}});
}

void set_smart_notifications(const std::string& kind) {
  if (g.smart && g.smart_linked) lib_notification_smart::set_smart_notifications(kind);
}

// The switch is stored before anything else, because init() and register_notifications() both
// check it.
void set_switch(bool on) {
  ses()["notifications"] = on;
  utils::saveSession();
  if (!on) {
    cancel_notifications();
    return;
  }
  if (g.initialized) register_notifications();
  else init({.user_initiated = true});
}

// The timer and the listener are released while their handles still exist; the new State then lets
// load() and init() run afresh.
void reset() {
  g.register_timer.cancel();
  if (g.system_listener) platform::input::bus().remove(g.system_listener);
  platform::plugins::notifications().reset();
  g = State{};
}

}  // namespace lib_notification

namespace lib_notification_smart {

namespace {
// Seconds the food takes to grow, or -1 when the id or its grow_time is unusable. Ids count from
// 1: id 2 with a grow_time of 1.5 reads element 1 and gives 5400.
double grow_seconds(const Json& food_id) {
  const Json& foods = state_defs::table("items_def_food");
  auto id = record::number_or_numeric_text(&food_id);
  // The range is checked before the cast, as converting a negative or too large double to an
  // unsigned type is undefined.
  if (!id || !foods.is_array() || *id < 1 || *id > static_cast<double>(foods.size())) return -1;
  const Json& f = foods[static_cast<std::size_t>(*id) - 1];
  return f.is_object() && f.contains("grow_time") && f["grow_time"].is_number() ? f["grow_time"].get<double>() * 3600 : -1;
}
}  // namespace

void set_smart_notifications(const std::string& kind) {
  if (!lib_notification::g.smart || !lib_notification::notifications_enabled()) return;
  if (kind == "garden" || kind == "all") set_garden_notification();
  else if (kind == "clear") clear_smart_notifications();
}

// Posts a single reminder, timed by the plot that ripens first, however many are growing.
void set_garden_notification() {
  // Removing the old one first keeps repeated suspends from stacking reminders, and clears it even
  // when no crop is left to wait for.
  lib_notification::clear_notifications({{"tag", "garden"}});
  const double now = globals().now_seconds ? static_cast<double>(globals().now_seconds()) : 0;
  std::optional<double> soonest;
  for (const auto& [name, plot] : record::object_or_empty(lib_stats::store().data, "game").items()) {
    if (!plot.is_object() || record::text(plot, "kind") != "garden" || !plot.contains("food_id")) continue;
    const double grow = grow_seconds(plot["food_id"]);
    if (grow < 0) continue;
    const double remaining = grow - (now - record::number(plot, "t", 0));
    // Crops that are already ripe have 0 or less remaining and are passed over, so they cannot
    // hide one still growing.
    if (remaining > 0 && (!soonest || remaining < *soonest)) soonest = remaining;
  }
  if (!soonest) return;
  const Json& texts = record::object_or_empty(globals().curr_lang, "notifications_smart");
  const std::string text = record::text(record::object_or_empty(texts, "crops_ready"), "text");
  // Mended: a language without the crops text posts nothing rather than an empty notification.
  if (text.empty()) return;
  // The margin puts the reminder after the crop is ripe: 5400 seconds remaining become a delay of
  // 5700, or 5410 in debug. The tag lets the next garden reminder replace this one, the group lets
  // clear_smart_notifications() remove it.
  lib_notification::set_notification(
      {{"group", "smart"}, {"tag", "garden"}, {"delay", *soonest + (settings::flag("debug") ? 10 : 300)}, {"text", text}});
}

void clear_smart_notifications() { lib_notification::clear_notifications({{"group", "smart"}}); }

}  // namespace lib_notification_smart
