/*
 * Keeps two views of the install's origin side by side in the session, one from the store referrer
 * and one from the attribution, and derives the final type from both. on_referrer() and
 * on_attribution() write their own keys and then have apply_decision() save the winner, try to log
 * it and tell the callback given to start(). Logging is held back until set_remote_config_loaded()
 * has run and a wait for the attribution, if one is due, has ended. Decisions live in the session;
 * State holds what belongs to one run.
 */
#include "game/services/lib_install_type.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "game/core/globals.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/services/lib_installed_apps.hpp"
#include "game/services/lib_singular.hpp"
#include "game/state/state_env.hpp"
#include "platform/anim/timers.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"

namespace lib_install_type {
namespace {

namespace anim = platform::anim;

// Seconds, as it is compared with now(): 7776000 / 86400 = 90 days.
constexpr double kReferrerMaxAge = 7776000;
constexpr std::size_t kTextLimit = 100;
constexpr int answer_log_days = 2;
// Both network lists are searched for inside a lowercased name, so entries must be lower case.
const char* const organic_networks[] = {"organic", "utm referrer"};
const char* const crosspromo_networks[] = {"mirtal", "crosspromo", "cross-promo", "cross promo"};
// Referrer types weak enough for an attribution to replace; "paid" and "crosspromo" from the
// referrer stand.
const char* const correctable_types[] = {"unknown", "other", "organic"};

struct State {
  bool is_started = false, is_remote_config_loaded = false, is_waiting_for_singular = false;
  // The type last logged in this run: a repeat is dropped, a changed type is logged again.
  std::optional<std::string> logged_type;
  anim::TimerHandle singular_wait_timer;
  double singular_wait_start = 0;
  std::string wait_result = "none";
  double wait_ms = 0;
  int answer_count = 0;
  // Attribution events that came before the remote configuration; set_remote_config_loaded() sends
  // them in order of arrival.
  std::vector<Json> pending_answer_logs;
  StartOptions options;
  platform::input::ListenerId listener = 0;
};
State g;

void debug(const std::string& m) {
  if (settings::flag("debug")) platform::log::debug("LIB_INSTALL_TYPE", m);
}
Json& ses() { return state_env::session(); }
// A value that isn't a string counts as absent, so callers treat a malformed key like a missing
// one.
std::optional<std::string> stored(const char* key) {
  const Json* v = record::find(ses(), key);
  if (!v || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}
std::string cut(std::string s) {
  if (s.size() > kTextLimit) s.resize(kTextLimit);
  return s;
}
double run_ms() { return globals().run_time_ms ? globals().run_time_ms() : 0; }
std::int64_t now() { return globals().now_seconds ? globals().now_seconds() : 0; }
bool simulator() { return globals().is_simulator && globals().is_simulator(); }

std::string lower(std::string s) {
  // The unsigned char cast matters: std::tolower is undefined for negative values, which bytes
  // above 127 can be where char is signed.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// May be called at any moment: it does nothing until no wait runs, a type is stored and the remote
// configuration is in. That is why each place that can clear one of these conditions calls it.
void log_install_type() {
  if (g.is_waiting_for_singular) return;
  auto type = stored("install_type");
  if (!type || !g.is_remote_config_loaded || g.logged_type == type) return;
  g.logged_type = type;
  utils::logEvent("install_type_" + *type,
                  {{"install_type", *type},
                   {"source", record::text(ses(), "install_type_source")},
                   {"referrer_keys", record::text(ses(), "install_type_referrer_keys")},
                   {"referrer_source", record::text(ses(), "install_type_referrer_source")},
                   {"wait_result", g.wait_result},
                   {"wait_ms", g.wait_ms}});
}

// A firm referrer type wins, then the attribution, then a weak referrer type. Referrer "organic"
// with attribution "paid" gives "paid" from "singular"; referrer "crosspromo" with attribution
// "paid" stays "crosspromo" from "referrer"; referrer "unknown" alone gives "unknown".
void apply_decision() {
  auto referrer = stored("install_type_referrer");
  auto singular = stored("install_type_singular");
  std::optional<std::string> type, source;
  const bool correctable =
      referrer && std::any_of(std::begin(correctable_types), std::end(correctable_types), [&](const char* c) { return *referrer == c; });
  if (referrer && !correctable) type = referrer, source = "referrer";
  else if (singular) type = singular, source = "singular";
  else if (referrer) type = referrer, source = "referrer";
  if (!type) return;
  const auto old_type = stored("install_type");
  // Type and source are compared together, so the same type from another source is still saved,
  // though on_change isn't called for it.
  if (old_type == type && stored("install_type_source") == source) return;
  ses()["install_type"] = *type;
  ses()["install_type_source"] = *source;
  utils::saveSession();
  debug("install type " + *type + " from " + *source);
  log_install_type();
  if (old_type != type && g.options.on_change) g.options.on_change(*type, *source);
}

// Reached from both the timer and an answer; whichever comes first closes the wait and the other
// finds the flag cleared.
void end_wait(const std::string& result) {
  if (!g.is_waiting_for_singular) return;
  // Must be cleared before log_install_type() below, which returns while a wait is running.
  g.is_waiting_for_singular = false;
  g.wait_result = result;
  g.wait_ms = std::round(run_ms() - g.singular_wait_start);
  g.singular_wait_timer.cancel();
  // Persisted, so a finished wait, answered or timed out, isn't repeated in later runs.
  ses()["install_type_singular_waited"] = true;
  utils::saveSession();
  log_install_type();
}

// A module that isn't loaded yet still justifies waiting; once loaded, it must have device
// attribution enabled.
bool wait_due() {
  return settings::flag("singular_enabled") && !simulator() &&
         (!lib_singular::loaded() || lib_singular::device_attribution_enabled) && !stored("install_type_singular") &&
         !record::is_true(ses(), "install_type_singular_waited");
}

void on_referrer(const Json& r) {
  // A failed request stores nothing, so "install_type_referrer" stays missing and start() asks
  // again in the next run.
  if (!r.is_object() || r.contains("error")) {
    debug("no install referrer: " + record::dump(r));
    return;
  }
  const std::string referrer = record::text(r, "referrer");
  std::string type = lib_installed_apps::get_install_type(referrer);
  double installed = record::number(r, "install_time", 0);
  // Without a usable install time the first run stands in for it; with neither, the age check is
  // skipped.
  if (installed <= 0) installed = record::number(ses(), "first_run", 0);
  // An install 8000000 s ago is past the limit, so its type becomes "unknown", which an
  // attribution may still correct. The parameter names and source are stored regardless.
  if (installed > 0 && static_cast<double>(now()) - installed > kReferrerMaxAge) type = "unknown";
  auto [keys, source] = get_referrer_info(referrer);
  ses()["install_type_referrer"] = type;
  ses()["install_type_referrer_keys"] = keys;
  if (source) ses()["install_type_referrer_source"] = *source;
  else ses().erase("install_type_referrer_source");
  utils::saveSession();
  apply_decision();
}

}  // namespace

// "utm_source=x&gclid=1" gives "gclid,utm_source" and "x". A repeated name is listed each time it
// occurs, while the last utm_source wins.
std::pair<std::string, std::optional<std::string>> get_referrer_info(const Json& referrer_in) {
  std::string referrer = referrer_in.is_string() ? referrer_in.get<std::string>() : "";
  // Text without "=" may be encoded as a whole ("a%3Db"). Text that has one is split first and
  // decoded piece by piece, so that an encoded "&" inside a value doesn't split it.
  if (referrer.find('=') == std::string::npos) referrer = lib_installed_apps::url_decode(referrer);
  std::vector<std::string> keys;
  std::optional<std::string> source;
  std::size_t start = 0;
  while (start < referrer.size()) {
    std::size_t end = referrer.find('&', start);
    if (end == std::string::npos) end = referrer.size();
    std::string_view part(referrer.data() + start, end - start);
    if (auto eq = part.find('='); eq != std::string_view::npos) {
      std::string key = lib_installed_apps::url_decode(part.substr(0, eq));
      if (key == "utm_source") source = cut(lib_installed_apps::url_decode(part.substr(eq + 1)));
      keys.push_back(std::move(key));
    }
    start = end + 1;
  }
  std::sort(keys.begin(), keys.end());
  std::string joined;
  for (const auto& k : keys) joined += (joined.empty() ? "" : ",") + k;
  // Tells no referrer at all from one without parameters: "hello" gives "(no params)".
  if (keys.empty()) joined = referrer.empty() ? "(empty)" : "(no params)";
  return {cut(joined), source};
}

// The first of these keys that exists decides, even when it is null or empty: {"network": null,
// "source": "x"} gives nullopt, not "x".
std::optional<std::string> get_network(const Json& a) {
  if (!a.is_object()) return std::nullopt;
  for (const char* k : {"network", "network_name", "source", "partner"}) {
    auto it = a.find(k);
    if (it == a.end()) continue;
    if (it->is_null()) return std::nullopt;
    std::string v = record::to_text(*it);
    if (v.empty() || v == "null") return std::nullopt;
    return v;
  }
  return std::nullopt;
}

// Returns nullopt only for input that is no object. A missing network means "organic", and the
// organic names are tried before the cross-promotion ones; "CrossPromo_A" gives "crosspromo", and
// a name matching neither list gives "paid".
std::optional<std::string> get_singular_type(const Json& a) {
  if (!a.is_object()) return std::nullopt;
  if (const Json* o = record::find(a, "is_organic");
      o && ((o->is_boolean() && o->get<bool>()) || (o->is_string() && o->get<std::string>() == "true") ||
            (o->is_number() && o->get<double>() == 1)))
    return "organic";
  auto network = get_network(a);
  if (!network) return "organic";
  const std::string n = lower(*network);
  for (const char* o : organic_networks)
    if (n.find(o) != std::string::npos) return "organic";
  for (const char* c : crosspromo_networks)
    if (n.find(c) != std::string::npos) return "crosspromo";
  return "paid";
}

void on_attribution(const Json& a) {
  if (!a.is_object()) {
    debug("the attribution is not a table; ignored");
    return;
  }
  // Dereferenced without a check because the object test above rules out nullopt.
  const std::string type = *get_singular_type(a);
  const auto network = get_network(a);
  // Done before apply_decision(), whose log entry reads both values. Later answers find "late" and
  // leave the first late time as it is.
  if (g.wait_result == "timeout") {
    g.wait_result = "late";
    g.wait_ms = std::round(run_ms() - g.singular_wait_start);
  }
  const auto previous = stored("install_type_singular");
  const bool changed = previous != type || stored("install_type_network") != network;
  if (changed) {
    ses()["install_type_singular"] = type;
    if (network) ses()["install_type_network"] = *network;
    else ses().erase("install_type_network");
    utils::saveSession();
    apply_decision();
  }
  // Comes after the decision is stored: during a wait apply_decision() can't log, so this call
  // logs the type that includes the answer.
  end_wait("answer");
  const double first_run = record::number(ses(), "first_run", 0);
  // Whole hours, rounded down: 48 h 59 min counts as 48 and is still logged, 49 h is not. An
  // unknown first run gives -1 and is left out, as is a clock set before the first run.
  const double hours = first_run > 0 ? std::floor((static_cast<double>(now()) - first_run) / 3600) : -1;
  if (hours < 0 || hours > answer_log_days * 24) return;
  ++g.answer_count;
  Json params = {{"singular_type", type},
                 {"network", network ? cut(*network) : "none"},
                 {"previous_type", previous ? *previous : "none"},
                 {"changed", changed ? 1 : 0},
                 {"install_type", record::text(ses(), "install_type")},
                 {"answer_n", g.answer_count},
                 {"data_keys", a.size()},
                 {"install_hours", hours},
                 {"session_number", -1}};
  if (g.is_remote_config_loaded) utils::logEvent("singular_attribution", params);
  else g.pending_answer_logs.push_back(std::move(params));
}

void start(const StartOptions& options) {
  if (g.is_started) return;
  g.is_started = true;
  g.options = options;
  Json& s = ses();
  // A type stored without its source is credited to the referrer. Copying it to the referrer key
  // also keeps the request below from being made.
  if (stored("install_type") && !stored("install_type_source")) {
    s["install_type_source"] = "referrer";
    if (!stored("install_type_referrer")) s["install_type_referrer"] = s["install_type"];
    utils::saveSession();
  }
  if (!stored("install_type_referrer")) lib_installed_apps::get_install_referrer(on_referrer);
  g.listener = platform::input::bus().add("singular_device_attribution", [](const Json& e) {
    on_attribution(e.contains("data") ? e["data"] : Json());
    return false;
  });
  // Picks up an attribution that arrived before the listener was added.
  if (lib_singular::loaded() && lib_singular::device_attribution().is_object()) on_attribution(lib_singular::device_attribution());
}

bool started() { return g.is_started; }

void set_remote_config_loaded() {
  if (g.is_remote_config_loaded) return;
  g.is_remote_config_loaded = true;
  for (const Json& p : g.pending_answer_logs) utils::logEvent("singular_attribution", p);
  g.pending_answer_logs.clear();
  // Checked after the flag is set and the queued events are sent; an attribution already in the
  // session means no wait, and the type is logged at once.
  if (wait_due()) {
    g.is_waiting_for_singular = true;
    g.singular_wait_start = run_ms();
    g.singular_wait_timer = anim::timers().perform_with_delay(singular_wait_time, [](anim::TimerEvent&) { end_wait("timeout"); });
    debug("waiting for the attribution");
    return;
  }
  log_install_type();
}

bool remote_config_loaded() { return g.is_remote_config_loaded; }
std::optional<std::string> get() { return stored("install_type"); }
const std::string& wait_result() { return g.wait_result; }
double wait_ms() { return g.wait_ms; }
bool waiting() { return g.is_waiting_for_singular; }

void reset() {
  // The timer and listener must go before the state is overwritten, since their handles are kept
  // there. Session keys are left alone.
  g.singular_wait_timer.cancel();
  if (g.listener) platform::input::bus().remove(g.listener);
  g = State{};
}

}  // namespace lib_install_type
