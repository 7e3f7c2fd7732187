/*
 * Wraps the remote-config and installation plugin so that its failures stay inside this module.
 * load() picks the plugin, publishes lambdas in globals().services and then runs init(); until it
 * has run there is no plugin and guarded calls answer false. Plugin operations pass through
 * guarded(), which reads the shared state g and turns exceptions into a false result. Fetches add
 * a timer that competes with the plugin's answer, and whichever comes first reaches the caller.
 */
#include "game/services/lib_firebase.hpp"

#include <exception>
#include <memory>

#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "platform/anim/timers.hpp"
#include "platform/device/device.hpp"
#include "platform/log/log.hpp"
#include "platform/native/native.hpp"
#include "platform/plugins/remote_config.hpp"

namespace lib_firebase {
namespace {

namespace anim = platform::anim;
using platform::plugins::RemoteConfig;

// Both limits are in seconds; the timer is given milliseconds, so 60 becomes 60000.
constexpr double kFetchTimeoutSeconds = 60;
constexpr double kDefaultTimeoutSeconds = 10;
constexpr const char* kMailTitle = "Firebase installation data";

// One state for the whole run. off outlives the failure that set it and is cleared only by
// reset(); warned limits the log to one ordinary failure.
struct State {
  bool initialised = false, off = false, warned = false, remote_config_inited = false;
  // Borrowed: it points at the object platform::plugins::firebase() returns and is not deleted
  // here. Null means that guarded() refuses the call.
  RemoteConfig* plugin = nullptr;
};
State g;

RemoteConfig* plugin() { return g.off ? nullptr : g.plugin; }

}  // namespace

void load() {
  if (g.initialised) return;
  // Set before the work below, so a second load() returns at once and does not install the
  // services again.
  g.initialised = true;
  // An unset is_simulator hook counts as "not a simulator"; testing it first avoids calling an
  // empty function.
  const bool simulator = globals().is_simulator && globals().is_simulator();
  if (!simulator && settings::flag("kestroEnterprise")) g.plugin = &platform::plugins::firebase();
  auto& sv = globals().services;
  sv.firebase_guarded = [](std::string_view name, const std::function<void()>& op) { return guarded(name, op); };
  auto& rc = sv.remote_config;
  rc.init = [] { init_remote_config(); };
  // Narrows the two-argument callback to the one the services table offers. The info text is lost
  // on the way, so a timeout reaches these callers as a plain "failed".
  rc.fetch = [](std::function<void(const std::string&)> cb) {
    fetch_remote_config([cb = std::move(cb)](const std::string& result, const std::string&) {
      if (cb) cb(result);
    });
  };
  rc.value = [](std::string_view key, std::string_view kind) { return get_remote_config_value(key, kind); };
  // Has to follow the choice of plugin above, because init() goes through guarded() and would do
  // nothing while g.plugin is null.
  init();
}

bool initialised() { return g.initialised; }
bool switched_off() { return g.off; }
bool has_plugin() { return plugin() != nullptr; }

bool guarded(std::string_view name, const std::function<void()>& op) {
  // The null test stands before has(), which dereferences the pointer. A name the plugin does not
  // know is refused silently, without using up the one warning.
  if (g.off || !g.plugin || !g.plugin->has(name)) return false;
  try {
    op();
    return true;
  } catch (const std::exception& e) {
    // The text decides how far the failure reaches: "not initialized" anywhere in it ends plugin
    // use for the run, while other texts fail this call alone and leave the next one free to try.
    const std::string what = e.what();
    if (what.find("not initialized") != std::string::npos) {
      g.off = true;
      g.plugin = nullptr;
      platform::log::notice("LIB_FIREBASE", "WARNING: firebase." + std::string(name) +
                                                " - firebase not initialized, firebase disabled: " + what);
    } else if (!g.warned) {
      g.warned = true;
      platform::log::notice("LIB_FIREBASE",
                            "WARNING: firebase." + std::string(name) + " failed (further failures not printed): " + what);
    }
    return false;
  }
}

void init() {
  guarded("set_debug_mode", [] { g.plugin->set_debug_mode(settings::flag("debug")); });
}

void init_remote_config(const Json& params) {
  // A platform stand-in: the remote-config service of this machine takes no options, so `params` goes nowhere.
  (void)params;
  // Kept: the start-up calls this before its defaults and again in its fetch step; the plugin starts once a run.
  if (g.remote_config_inited) return;
  // Stays false when the call is refused or throws, so the later call gets another attempt; only a
  // success blocks repeats.
  g.remote_config_inited = guarded("init_remote_config", [] { g.plugin->init(); });
}

void set_remote_config_defaults(const Json& defaults) {
  // Capturing by reference is fine here because guarded() runs op before it returns and does not
  // keep it.
  guarded("set_defaults", [&] { g.plugin->set_defaults(defaults); });
}

void fetch_remote_config(FetchCallback callback) {
  fetch_remote_config_with_timeout(std::move(callback), kFetchTimeoutSeconds);
}

void fetch_remote_config_with_timeout(FetchCallback callback, std::optional<double> seconds) {
  if (!plugin()) {
    if (callback) callback("failed", "");
    return;
  }
  // Shared by the plugin's answer and the timer, both of which may run after this function has
  // returned; hence the shared_ptr.
  struct Once {
    bool done = false;
    anim::TimerHandle timeout;
    FetchCallback cb;
  };
  auto once = std::make_shared<Once>();
  once->cb = std::move(callback);
  auto finish = [once](const std::string& result, const std::string& info) {
    // The first caller wins. If the timer has already reported "fetch timeout", a late plugin
    // answer stops here and the game's callback does not run twice.
    if (once->done) return;
    once->done = true;
    once->timeout.cancel();
    if (once->cb) once->cb(result, info);
  };
  if (!guarded("fetch_and_activate", [&] { g.plugin->fetch([finish](const std::string& r) { finish(r, ""); }); })) {
    finish("failed", "");
    return;
  }
  // The plugin may answer inside fetch() itself. The timer must not be started then, since
  // finish() has already done its cancelling and nobody would stop it.
  if (once->done) return;
  // An explicit value wins over the setting: 60 gives 60000 ms. With nullopt and a setting of 5
  // the wait is 5000 ms.
  const double s = seconds ? *seconds : settings::number("firebase_remote_config_timeout", kDefaultTimeoutSeconds);
  once->timeout = anim::timers().perform_with_delay(
      s * 1000, [finish](anim::TimerEvent&) { finish("failed", "fetch timeout"); });
}

void remote_config_fetch_only(std::function<void(const std::string&)> callback) {
  // callback is handed over without std::move, because the failure branch after the guarded call
  // still needs it.
  if (!guarded("fetch_only", [&] { g.plugin->fetch_only(callback); }) && callback) callback("failed");
}

void activate_last_fetched(std::function<void(const std::string&)> callback) {
  if (!guarded("activate", [&] { g.plugin->activate(callback); }) && callback) callback("failed");
}

std::optional<Json> get_remote_config_value(std::string_view key, std::string_view kind) {
  std::optional<Json> out;
  guarded("get_value", [&] {
    // An exception from check() skips the read and leaves out empty, so the caller sees nullopt
    // just as it does without a plugin.
    g.plugin->check("get_value");
    out = g.plugin->get_value(key, kind);
  });
  return out;
}

void set_remote_config_cache_expiration(double seconds) {
  guarded("set_cache_expiration", [&] { g.plugin->set_cache_expiration(seconds); });
}

void get_firebase_installation_id(std::function<void(const Json&)> callback) {
  // When guarded() refuses the call, the callback is dropped unused, so callers must not wait for
  // an answer.
  guarded("get_installation_id", [&] { g.plugin->get_installation_id(std::move(callback)); });
}

void get_firebase_installation_auth_token(std::function<void(const Json&)> callback) {
  guarded("get_installation_auth_token", [&] { g.plugin->get_installation_auth_token(std::move(callback)); });
}

void deny_consent_mode_v2() {
  guarded("deny_consent_mode_v2", [] { g.plugin->deny_consent_mode_v2(); });
}

void send_installation_data_to_email(const std::string& address) {
  if (!settings::flag("debug")) return;
  // The steps are chained: id first, then token, then the question. Address and id are captured by
  // value because the answers may come after this function has returned.
  get_firebase_installation_id([address](const Json& id_answer) {
    const std::string id = id_answer.value("installation_id", "");
    get_firebase_installation_auth_token([address, id](const Json& token_answer) {
      const std::string token = token_answer.value("installation_auth_token", "");
      platform::native::show_alert(
          kMailTitle, "Do you want to send Firebase installation data to email?", {"Cancel", "SEND"},
          [address, id, token](int index) {
            // Buttons count from 1, so 2 is "SEND"; any other index ends here without a mail.
            if (index != 2) return;
            // Made safe: the auth token is a credential, so the mail carries
            // only its first characters, enough to tell two tokens apart.
            const std::string shown = token.size() > 6 ? token.substr(0, 6) + "..." : std::string(token.empty() ? "" : "...");
            // A platform stand-in: the desktop build has no bundle identifier of its own; it ships as the sku.
            const std::string body = "Firebase installation data:\ninstallation_id: " + id +
                                     "\ninstallation_auth_token: " + shown + "\nBUNDLE: " + settings::text("sku") +
                                     "\nDEVICE: " + platform::device::model() +
                                     "\nSYSTEM: " + platform::device::platform_name() + " " +
                                     platform::device::platform_version();
            platform::native::compose_mail(address, kMailTitle, body);
          });
    });
  });
}

// Forgets the plugin and the switched-off mark. The lambdas that load() installed are not removed
// here; they answer as without a plugin until load() runs again.
void reset() { g = State{}; }

}  // namespace lib_firebase
