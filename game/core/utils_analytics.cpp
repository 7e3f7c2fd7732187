// Analytics: the three members that hand records to the analytics services,
// and the "analytics_event" relay on the event bus.
#include "game/core/globals.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/plugins/analytics.hpp"
#include "platform/plugins/remote_config.hpp"

namespace utils {

namespace {

// Both limits count bytes, not characters, so a key or text in a multi-byte script is cut after
// fewer letters than the number suggests.
constexpr std::size_t kKeyBytes = 40;
constexpr std::size_t kTextBytes = 100;

void debug(const std::string& message) {
  if (settings::flag("debug")) platform::log::debug("UTILS", message);
}

// One parameter of this shape is enough to send its whole event through the typed call in
// logEvent.
bool is_typed(const Json& v) { return v.is_object() && v.contains("value") && v.contains("kind"); }

platform::plugins::AnalyticsSink& sink() { return platform::plugins::analytics(); }

}  // namespace

// Line breaks become spaces before the length is checked. With a limit of 100 and a two-byte
// character at bytes 99 and 100, the cut steps back from 100 to 99, so 99 bytes are kept and the
// character is dropped whole.
std::string firebase_prep_string(std::string_view text, std::size_t max_bytes) {
  std::string s(text);
  for (char& c : s)
    if (c == '\n') c = ' ';
  if (s.size() > max_bytes) {
    std::size_t cut = max_bytes;
    // Mended: a cut inside a character would send invalid UTF-8, so the
    // cut backs up over continuation bytes to the start of that character.
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    s.resize(cut);
  }
  debug("firebase_prep_string: " + s);
  return s;
}

// A call into the analytics side of the Firebase plugin goes through the
// wrapper's guard once it is loaded, so a plugin that is not initialised
// silences analytics with the rest.
void firebase_call(std::string_view op, const std::function<void()>& call) {
  auto& guard = globals().services.firebase_guarded;
  if (!guard) {
    call();
    return;
  }
  // The closure borrows op and call by reference, so it is valid only until firebase_call returns;
  // a guard must run it at once and not store it.
  guard(op, [&] {
    platform::plugins::firebase().check(op);
    call();
  });
}

// True means only that the setting is on. On a simulator, or without kestroEnterprise, nothing is
// started and globals().utils.firebase stays as it was; logEvent and logScreen go by that flag,
// not by this result.
bool init_firebase_analytics() {
  if (!settings::flag("google_firebase")) return false;
  debug("init_firebase");
  if (settings::flag("kestroEnterprise") && !globals().is_simulator()) {
    sink().firebase_init(settings::flag("debug"));
    globals().utils.firebase = true;
  }
  return true;
}

bool init_google_analytics() {
  debug("init_google_analytics");
  std::string id = settings::text("gaId");
  if (id.empty() || !settings::flag("google_analytics")) return false;
  sink().ga_init(settings::text("appName"), id);
  // Set after ga_init, because logScreen calls ga_screen as soon as this flag is on.
  globals().utils.google_analytics = true;
  return true;
}

// With either key empty this returns quietly and the gameanalytics flag is not set, which makes
// log() return false.
void init_gameanalytics(std::string_view scene_manager_kind) {
  std::string game_key = settings::text("gameanalytics_game_key");
  std::string secret = settings::text("gameanalytics_secret_key");
  if (game_key.empty() || secret.empty()) return;
  Json options = {{"debug", settings::flag("debug")},
                  {"run_in_simulator", true},
                  {"submit_system_info", true},
                  {"submit_errors", true},
                  // Our scene manager is the current one; any other kind
                  // selects the older manager's tracking.
                  {"scene_tracking", scene_manager_kind == "scene" ? "current" : "legacy"}};
  if (settings::text("targetPlatform") == "itunes" && settings::flag("ios_use_vendor_identifier_for_gameanalytics"))
    options["vendor_identifier"] = true;
  sink().gameanalytics_init(game_key, secret, settings::text("app_version"), options);
  globals().utils.gameanalytics = true;
}

// False means a null category or null params. True does not mean a service took the event: with
// Firebase off, the bus event below still goes out.
bool logEvent(const Json& category, const Json& params, const Json& extra) {
  if (category.is_null() || params.is_null()) return false;
  std::string name = record::to_text(category);
  debug("logEvent analytics category : " + name + " " + record::to_text(params) +
        (extra.is_null() ? std::string() : " " + record::to_text(extra)));
  if (params.is_object()) print_r(params, "## logEvent: " + name);

  if (globals().utils.firebase) {
    // Error reports arrive as plain text, so this branch accepts params of any type. Under any
    // other name, params that are no object skip Firebase and reach only the bus.
    if (name == "errors") {
      std::string text = record::to_text(params);
      if (!extra.is_null()) text += " " + record::to_text(extra);
      firebase_call("log_error", [&] { sink().firebase_log_error(text); });
    } else if (params.is_object()) {
      Json prepared = Json::object();
      bool typed = false;
      for (auto it = params.begin(); it != params.end(); ++it) {
        // Keys that become equal once shortened share one entry, and the one visited later
        // replaces the earlier.
        std::string key = firebase_prep_string(it.key(), kKeyBytes);
        const Json& v = it.value();
        if (v.is_boolean() || v.is_number()) {
          prepared[key] = v;
        } else if (is_typed(v)) {
          prepared[key] = v;
          typed = true;
        } else {
          prepared[key] = firebase_prep_string(record::to_text(v), kTextBytes);
        }
      }
      firebase_call("log_event", [&] {
        if (typed) sink().firebase_log_event_typed(name, prepared);
        else sink().firebase_log_event(name, prepared);
      });
    }
  }
  // Listeners get the original category and params, not the shortened copy made for Firebase.
  platform::input::bus().dispatch("analytics_event", {{"log_name", category}, {"log_params", params}});
  return true;
}

bool logScreen(const Json& name) {
  if (name.is_null()) return false;
  std::string text = record::to_text(name);
  debug("logScreen analytics screen_name : " + text);
  if (globals().utils.google_analytics) sink().ga_screen(text);
  if (globals().utils.firebase) firebase_call("set_screen", [&] { sink().firebase_set_screen(text); });
  platform::input::bus().dispatch("analytics_event", {{"log_name", "screen_view"}, {"log_params", {{"screen_name", name}}}});
  return true;
}

bool log(const Json& design_event, std::string_view category) {
  if (!globals().utils.gameanalytics) return false;
  // The contains test must come before the lookup, since reading an absent key of a const Json is
  // undefined.
  if (!design_event.is_object() || !design_event.contains("event_id") || design_event["event_id"].is_null()) return false;
  sink().gameanalytics_design(design_event, category);
  return true;
}

}  // namespace utils
