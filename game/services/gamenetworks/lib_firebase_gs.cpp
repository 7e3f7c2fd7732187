/*
 * Turns backend operations into requests to the plugin, and the plugin's replies into raised
 * answers or calls of the caller's callback. init has to succeed first: is_connected needs
 * `initialized`, and signing out, saving and opening all check is_connected before they reach the
 * plugin. A save is a read followed by a write, so that the stored contents can be judged before
 * they are replaced. Achievements do not involve the plugin at all.
 */
#include "game/services/gamenetworks/lib_firebase_gs.hpp"

#include "game/core/settings.hpp"
#include "game/services/gamenetworks/lib_gpgs_v3.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/plugins/game_services.hpp"
#include "platform/text/json.hpp"

namespace lib_firebase_gs {
namespace {

namespace gs = game_services;
using Json = nlohmann::json;

constexpr const char* kModule = "LIB_FIREBASE_GS";
void debug(const std::string& m) { gs::debug(kModule, m); }
platform::plugins::FirebaseGsPlugin& plugin() { return platform::plugins::firebase_gs(); }
// Present on the same builds as the Google Play Games plugin.
bool present() { return lib_gpgs_v3::plugin_wanted() && plugin().config.present; }
bool success(const Json& e) { return e.value("status", "") == "success"; }
// A missing key and a value of another type both give "", so callers cannot tell either from
// stored empty text.
std::string text_of(const Json& e, const char* key) {
  auto it = e.find(key);
  return it != e.end() && it->is_string() ? it->get<std::string>() : "";
}

}  // namespace

bool Module::init() {
  if (!settings::flag("is_gpgs_platform")) return false;
  if (!present()) {
    debug("INFO: the Firebase game-services plugin is not part of this build");
    return false;
  }
  // listener_ is 0 until a listener is added, so a repeated init does not add a second one.
  // reset_state puts it back to 0.
  if (!listener_)
    listener_ = platform::input::bus().add("firebase_gs_event", [](const Json& e) {
      debug("firebase_gs_event: " + e.dump());
      return false;
    });
  plugin().init();
  initialized = true;
  return true;
}

void Module::login(bool user_prompt, gs::Callback callback) {
  if (!initialized || is_connected()) {
    if (callback) callback(false);
    return;
  }
  plugin().sign_in({{"silent", !user_prompt}}, [callback](const Json& e) {
    const bool ok = success(e);
    // The reply's mode, not user_prompt, names the action; a reply without a mode counts as
    // user_signin.
    gs::raise({.action = e.value("mode", "") == "silent" ? "signin" : "user_signin", .status = ok});
    if (callback) callback(ok);
  });
}

void Module::logout(bool, gs::Callback callback) {
  if (!is_connected()) return;
  plugin().sign_out([callback](const Json& e) {
    if (!success(e)) return;
    gs::raise({.action = "user_signout", .status = true});
    if (callback) callback(true);
  });
}

bool Module::is_connected(bool report) {
  const bool connected = initialized && present() && plugin().is_connected();
  if (report) gs::raise({.action = "check_signin", .status = connected});
  return connected;
}

void Module::show_achievements() {
  if (auto& show = gs::hooks().show_achievements) show();
}

void Module::increment_achievement(const std::string&, const Json& steps, const std::string& game_id) {
  // Answered as done straight away under the game's own id, the key the facade counts progress by.
  const double n = gs::steps_or_one(steps);
  gs::raise({.action = "increment_achievement", .status = true, .real_name = game_id, .value = n});
}

bool Module::save_snapshot(const std::string& name, const std::string& content, const std::string& description,
                           bool silent) {
  // A value in `refused` means the save ends here, and that value is the result.
  if (auto refused = gs::save_refused(is_connected(), silent, !content.empty())) return *refused;
  plugin().load_data([=](const Json& loaded) {
    // The write is sent from inside the read's reply, because the decision needs the contents
    // stored now. The lambda copies its strings, since the reply may come after this method has
    // returned.
    if (!gs::save_may_write(kModule, silent, success(loaded), text_of(loaded, "contents"))) return;
    plugin().save_data({{"filename", name}, {"description", description}, {"contents", content}},
                       [silent](const Json& saved) { gs::answer_save(silent, success(saved)); });
  });
  return true;
}

void Module::open_snapshot(const std::string&, bool check, gs::Callback callback, bool silent) {
  const gs::OpenAnswer answer(check, std::move(callback), silent);
  if (!is_connected()) return answer.fail();
  plugin().load_data([answer](const Json& e) {
    const std::string contents = text_of(e, "contents");
    // A reply counts as a save only when it succeeded, is a "load" and holds text that parses as
    // JSON; otherwise the request fails as a whole.
    if (!success(e) || e.value("action", "") != "load" || !platform::text::parse_json(contents)) return answer.fail();
    answer.found(contents, text_of(e, "description"));
  });
}

std::string Module::get_account() { return is_connected() ? plugin().get_account() : ""; }

void Module::reset_state() {
  Backend::reset_state();
  if (listener_) platform::input::bus().remove(listener_);
  listener_ = 0;
}

void Module::load_plugin() {
  if (present()) {
    plugin().load_config();
    plugin().set_debug_mode(settings::flag("debug"));
  }
}

}  // namespace lib_firebase_gs
