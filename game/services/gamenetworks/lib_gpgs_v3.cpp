/*
 * Drives Google Play Games through a plugin whose answers come back in two ways. Answers about
 * init, availability, sign-in and sign-out arrive as "gpgs_event" on the event bus and pass
 * through on_event; leaderboard, achievement and snapshot calls each hand the plugin a listener of
 * their own. Both ways end mostly in a game-services event raised for the game. Calls to the
 * services need is_connected, which needs `initialized`, and on_event sets that from the "init"
 * answer. Login and logout callbacks wait as ids in the module until their event takes them out.
 */
#include "game/services/gamenetworks/lib_gpgs_v3.hpp"

#include "game/core/globals.hpp"
#include "game/core/languages.hpp"
#include "game/core/settings.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/native/native.hpp"
#include "platform/plugins/game_services.hpp"

namespace lib_gpgs_v3 {
namespace {

namespace gs = game_services;
using Json = nlohmann::json;

constexpr const char* kModule = "LIB_GPGS_V3";
void debug(const std::string& m) { gs::debug(kModule, m); }
platform::plugins::GpgsPlugin& plugin() { return platform::plugins::gpgs(); }
bool gpgs_build() { return settings::flag("is_gpgs_platform"); }
// plugin_wanted comes first, so the plugin's config is not consulted on a build that does not use
// it.
bool present() { return plugin_wanted() && plugin().config.present; }
// An event with no "status" reads as "" and so counts as a success.
bool failed(const Json& e) {
  const std::string s = e.value("status", "");
  return s == "error" || s == "fatal_error";
}
// Per-call answers count only "error" as a failure.
bool call_failed(const Json& e) { return e.value("status", "") == "error"; }
// A missing key or a value of another type gives "", where a plain string read of a wrong type
// would throw.
std::string text_of(const Json& e, const char* key) {
  auto it = e.find(key);
  return it != e.end() && it->is_string() ? it->get<std::string>() : "";
}
std::string info(const Json& e) { return text_of(e, "info"); }
// Each call's listener hears only the answer of its own action and mode.
platform::plugins::PluginListener for_call(const char* action, const char* mode, std::function<void(const Json&)> fn) {
  // `action` and `mode` are held as bare pointers until the answer comes, so pass string literals
  // or other text that outlives the call. The comparison is still by content, because value()
  // returns a std::string here.
  return [action, mode, fn = std::move(fn)](const Json& e) {
    if (e.value("action", "") == action && e.value("mode", "") == mode) fn(e);
  };
}

}  // namespace

bool plugin_wanted() {
  // `is_simulator` is a hook that may be unset; unset counts as a real device.
  const bool simulator = globals().is_simulator && globals().is_simulator();
  const Json* enabled = settings::get("game_services_enabled");
  // The setting must be a boolean true: a missing entry, a number or a text leaves the plugin off.
  return enabled && enabled->is_boolean() && enabled->get<bool>() && !simulator && settings::flag("kestroEnterprise") &&
         gpgs_build();
}

bool Module::init() {
  if (!gpgs_build()) return false;
  // A second call, during the wait or after success, adds no listener and sends no second init. A
  // failed "init" answer clears both flags, so init can then be tried again.
  if (initialized || initializing) return true;
  initializing = true;
  // The listener is in place before the plugin's init, so even an immediate answer is heard.
  start(true);
  if (present()) {
    plugin().set_debug_mode(settings::flag("debug"));
    plugin().init();
  } else {
    debug("INFO: the plugin is not part of this build");
  }
  return true;
}

void Module::start(bool on) {
  // Removing the old listener first keeps at most one registered; otherwise a repeated start(true)
  // would handle each event twice. An id of 0 means none.
  if (listener_) platform::input::bus().remove(listener_);
  listener_ = 0;
  if (on)
    listener_ = platform::input::bus().add("gpgs_event", [this](const Json& e) {
      on_event(e);
      return false;
    });
}

void Module::on_event(const Json& e) {
  const std::string action = e.value("action", "");
  if (action == "init") {
    initialized = !failed(e);
    initializing = false;
    gs::raise({.action = "initialized", .status = initialized});
  } else if (action == "plugin") {
    // Ends the wait without setting `initialized`, so a later init is let through.
    initializing = false;
  } else if (action == "availability") {
    // Remembered for later, since the alert is shown on a login or a failed request and not here.
    // A good answer clears both the flag and its text.
    gpgs_unavailable = failed(e);
    gpgs_unavailable_error = gpgs_unavailable ? info(e) : "";
  } else if (action == "sign_in") {
    // The id is taken out and zeroed before the event is raised, so a handler that starts a new
    // login does not have its fresh id wiped afterwards.
    const std::uint64_t cb = login_callback;
    login_callback = 0;
    gs::raise({.action = e.value("mode", "") == "silent" ? "signin" : "user_signin", .status = !failed(e),
               .callback = cb});
  } else if (action == "sign_out") {
    if (failed(e)) return;
    const std::uint64_t cb = logout_callback;
    logout_callback = 0;
    gs::raise({.action = "user_signout", .status = true, .callback = cb});
  } else if (action == "request") {
    // Of the failed requests only this one reason leads to the alert, and the alert still checks
    // the remembered availability.
    if (failed(e) && info(e) == "gpgs_not_available") show_unavailable_alert();
  }
}

void Module::show_unavailable_alert() {
  if (!gpgs_unavailable) return;
  // Kept: the game reads every text a player sees from the language tables (English gives these words
  // exactly), so a German or Spanish player reads it in their tongue.
  std::string message = languages::text("gpgs_unavailable", "Google Play Services are not available on this device.");
  if (!gpgs_unavailable_error.empty())
    message += "\n" + languages::text("gpgs_unavailable_error", "Error: ") + gpgs_unavailable_error;
  platform::native::show_alert("Google Play Services", message, {languages::text("native_ok", "OK")}, {});
}

// Only an initialized, signed-out module sends a sign-in, and then the callback waits for the
// "sign_in" event. In the other cases the callback gets false before login returns.
void Module::login(bool user_prompt, gs::Callback callback) {
  if (initialized && !is_connected()) {
    // Kept before the plugin is called, so an answer that comes during the call finds the id.
    login_callback = gs::keep(std::move(callback));
    plugin().sign_in({{"silent", !user_prompt}});
    return;
  }
  // A silent login never opens the alert; only a login the player asked for does.
  if (!initialized && user_prompt) show_unavailable_alert();
  if (callback) callback(false);
}

void Module::logout(bool full, gs::Callback callback) {
  if (!initialized || !is_connected()) return;
  logout_callback = gs::keep(std::move(callback));
  // "signout" tells that the request is going out; "user_signout" follows from on_event once the
  // plugin confirms it.
  gs::raise({.action = "signout", .status = true});
  plugin().sign_out({{"full_signout", full}});
}

bool Module::is_connected(bool report) {
  // `initialized` is tested first, so the plugin is not asked before its init has succeeded.
  const bool connected = initialized && plugin().is_connected();
  if (report) gs::raise({.action = "check_signin", .status = connected});
  return connected;
}

void Module::show_leaderboard(const std::string& service_id) {
  if (!is_connected()) return;
  // An empty id sends an empty object, with no "leaderboard_id" key at all.
  plugin().leaderboards_show(service_id.empty() ? Json::object() : Json{{"leaderboard_id", service_id}});
}

// False means the id or the score is unusable and no event follows. Without a connection the
// result is true, because the failure has already been answered by an event.
bool Module::submit_leaderboard_score(const std::string& service_id, const Json& score, const std::string& game_id) {
  if (!is_connected()) {
    gs::raise({.action = "set_high_score", .status = false, .real_name = game_id, .value = score});
    return true;
  }
  if (service_id.empty() || !score.is_number()) return false;
  // The listener copies `game_id` and `score`, as it may run after this call has returned. The
  // event carries the game's own id, not the service's.
  plugin().leaderboards_submit({{"leaderboard_id", service_id}, {"score", score}},
                               for_call("leaderboards", "submit", [game_id, score](const Json& e) {
                                 gs::raise({.action = "set_high_score", .status = !call_failed(e),
                                            .real_name = game_id, .value = score});
                               }));
  return true;
}

void Module::show_achievements() {
  if (is_connected()) plugin().achievements_show();
}

void Module::increment_achievement(const std::string& service_id, const Json& steps, const std::string& game_id) {
  // Worked out before the connection check, so the failure event carries the step count too.
  const double n = gs::steps_or_one(steps);
  if (!is_connected()) {
    gs::raise({.action = "increment_achievement", .status = false, .real_name = game_id, .value = n});
    return;
  }
  // When connected, an empty id or a count of zero or less ends here: nothing is sent and no event
  // is raised.
  if (service_id.empty() || n <= 0) return;
  plugin().achievements_increment({{"achievement_id", service_id}, {"steps", n}},
                                  for_call("achievements", "increment", [game_id, n](const Json& e) {
                                    gs::raise({.action = "increment_achievement", .status = !call_failed(e),
                                               .real_name = game_id, .value = n});
                                  }));
}

void Module::unlock_achievement(const std::string& service_id, const std::string& game_id) {
  if (!is_connected()) {
    gs::raise({.action = "unlock_achievement", .status = false, .real_name = game_id});
    return;
  }
  if (service_id.empty()) return;
  plugin().achievements_unlock({{"achievement_id", service_id}},
                               for_call("achievements", "unlock", [game_id](const Json& e) {
                                 // A refused unlock is not answered.
                                 if (!call_failed(e))
                                   gs::raise({.action = "unlock_achievement", .status = true, .real_name = game_id});
                               }));
}

void Module::load_achievements(bool reload) {
  if (!is_connected()) {
    gs::raise({.action = "get_achievements", .status = false});
    return;
  }
  plugin().achievements_load({{"reload", reload}}, for_call("achievements", "load", [](const Json& e) {
                               auto data = e.find("data");
                               // A failed answer or one without "data" is passed on as null.
                               // Otherwise the pointer leads into `e` and holds only during this
                               // call.
                               gs::answer_achievements(call_failed(e) || data == e.end() ? nullptr : &*data, "id",
                                                       "currentSteps");
                             }));
}

void Module::show_snapshots_dialog(const std::string& title) {
  if (!is_connected()) return;
  plugin().snapshots_show({{"title", title.empty() ? "My Savegames" : title},
                           {"allow_add", false},
                           {"allow_delete", false},
                           {"limit", 5}});
}

bool Module::save_snapshot(const std::string& name, const std::string& content, const std::string& description,
                           bool silent) {
  // A filled result is the final return value and nothing is sent; an empty one lets the save go
  // on.
  if (auto refused = gs::save_refused(is_connected(), silent, !name.empty() && !content.empty())) return *refused;
  // The stored snapshot is read first and the write is sent from inside that answer, so the saved
  // contents can still stop it. `create` is false here so that the look itself asks for no new
  // snapshot.
  plugin().snapshots_open(
      {{"filename", name}, {"create", false}},
      for_call("snapshots", "open", [name, content, description, silent](const Json& e) {
        // No snapshot yet is a first save.
        const bool read = !call_failed(e) || info(e) == "SNAPSHOT_NOT_FOUND";
        auto data = e.find("data");
        const std::string saved = data != e.end() && data->is_object() ? text_of(*data, "contents") : "";
        if (!gs::save_may_write(kModule, silent, read, saved, info(e))) return;
        // `create` is true for the write, which lets a first save make its snapshot.
        plugin().snapshots_save(
            {{"description", description}, {"filename", name}, {"create", true}, {"contents", content}},
            for_call("snapshots", "save",
                     [silent](const Json& s) { gs::answer_save(silent, !call_failed(s), info(s)); }));
      }));
  // True says that the request went out; the outcome comes later through answer_save.
  return true;
}

void Module::open_snapshot(const std::string& name, bool check, gs::Callback callback, bool silent) {
  const gs::OpenAnswer answer(check, std::move(callback), silent);
  // The order matters: without a connection even a nameless request is answered as failed, while a
  // connected one is dropped.
  if (!is_connected()) return answer.fail();
  if (name.empty()) return answer.drop();
  plugin().snapshots_open({{"filename", name}, {"create", false}},
                          for_call("snapshots", "open", [answer](const Json& e) {
                            if (call_failed(e)) return answer.fail(info(e));
                            auto data = e.find("data");
                            if (data == e.end() || !data->is_object()) return answer.fail();
                            // A field missing from the data is passed on as null, not as an empty
                            // text.
                            answer.found(data->value("contents", Json()), data->value("description", Json()));
                          }));
}

void Module::reset_state() {
  Backend::reset_state();
  // With the listener gone, a late plugin event no longer reaches on_event. The waiting callback
  // ids are then cleared without being run.
  start(false);
  login_callback = logout_callback = 0;
  gpgs_unavailable = false;
  gpgs_unavailable_error.clear();
}

void Module::load_plugin() {
  if (plugin_wanted()) plugin().load_config();
}

}  // namespace lib_gpgs_v3
