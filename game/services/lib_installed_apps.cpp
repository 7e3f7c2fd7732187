/*
 * Wraps two native plugins, one for the install referrer and one for installed apps, behind
 * helpers that return null where the build or its settings rule the plugin out. Each public call
 * that needs a plugin asks its helper every time and has its own answer for null, so callers
 * needn't check first. Handles remembers which plugin has been set up, and init() merely does that
 * setup early. Referrer requests are asynchronous and end in one normalised record, whose text
 * get_install_type() can classify.
 */
#include "game/services/lib_installed_apps.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

#include "game/core/globals.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "platform/anim/timers.hpp"
#include "platform/log/log.hpp"
#include "platform/native/native.hpp"
#include "platform/plugins/crosspromo.hpp"
#include "platform/plugins/install_referrer.hpp"
#include "platform/text/codec.hpp"

namespace lib_installed_apps {
namespace {

namespace anim = platform::anim;

void debug(const std::string& m) {
  if (settings::flag("debug")) platform::log::debug("LIB_INSTALLED_APPS", m);
}

// Returns -1 for a character that is no hex digit, which lets url_decode() leave malformed escapes
// alone.
int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct Handles {
  bool initialised = false;
  bool apps_taken = false;
  bool referrer_taken = false;
};
Handles& handles() {
  static Handles h;
  return h;
}

// The referrer handle, taken (and set to the debug mode) the first time.
platform::plugins::InstallReferrer* referrer_plugin() {
  // Tested on each call, so a setting changed later takes effect even after the handle was taken.
  if (!has_referrer()) return nullptr;
  auto& p = platform::plugins::install_referrer();
  if (!handles().referrer_taken) {
    handles().referrer_taken = true;
    p.set_debug_mode(settings::flag("debug"));
  }
  return &p;
}

// Accepts a number or numeric text; anything else becomes 0, which lib_install_type reads as an
// unknown time.
double time_of(const Json& answer, const char* key) {
  auto n = record::number_or_numeric_text(record::find(answer, key));
  return n ? *n : 0;
}

}  // namespace

std::string url_decode(std::string_view text) {
  std::string spaced(text);
  // Plus signs are replaced before the escapes are decoded, so an encoded one survives: "a+b%2Bc"
  // gives "a b+c".
  for (char& c : spaced)
    if (c == '+') c = ' ';
  std::string out;
  out.reserve(spaced.size());
  for (std::size_t i = 0; i < spaced.size(); ++i) {
    // Needs two hex digits after the "%"; otherwise the character is copied as it is, so "%zz" and
    // a trailing "%4" stay unchanged. Decoded output isn't scanned again: "%2541" gives "%41".
    if (spaced[i] == '%' && i + 2 < spaced.size() && hex(spaced[i + 1]) >= 0 &&
        hex(spaced[i + 2]) >= 0) {
      out += static_cast<char>(hex(spaced[i + 1]) * 16 + hex(spaced[i + 2]));
      i += 2;
    } else {
      out += spaced[i];
    }
  }
  return out;
}

std::vector<std::string> house_prefixes() {
  const Json* v = settings::get("house_package_prefixes");
  // Declared outside the branch because v may point into it until the loop below ends.
  std::optional<Json> fb;
  if (!v || !v->is_array()) {
    fb = settings::fallback("house_package_prefixes");
    v = fb && fb->is_array() ? &*fb : nullptr;
  }
  std::vector<std::string> out;
  if (v)
    for (const Json& p : *v)
      if (p.is_string() && !p.get<std::string>().empty()) out.push_back(p.get<std::string>());
  return out;
}

bool has_referrer() {
  const bool simulator = globals().is_simulator && globals().is_simulator();
  return !simulator && settings::flag("kestroEnterprise") && !settings::flag("install_referrer_disabled") &&
         settings::text("targetPlatform") == "play";
}

void get_install_referrer(std::function<void(const Json&)> callback, double timeout_ms) {
  // Shared by the timer and the plugin's callback, which both outlive this call; the last closure
  // holding it frees it.
  struct Once {
    bool done = false;
    anim::TimerHandle timer;
    std::function<void(const Json&)> cb;
  };
  auto once = std::make_shared<Once>();
  once->cb = std::move(callback);
  auto finish = [once](const Json& result) {
    if (once->done) return;
    // Set before the callback runs, so a second result, even one arriving from inside the
    // callback, is ignored.
    once->done = true;
    once->timer.cancel();
    debug("get_install_referrer: " + record::dump(result));
    if (once->cb) once->cb(result);
  };
  auto* referrer = referrer_plugin();
  if (!referrer) {
    debug("plugin_crosspromo not initialised or function not implemented");
    // The short delay keeps the callback from running before this function has returned.
    once->timer = anim::timers().perform_with_delay(1, [finish](anim::TimerEvent&) { finish({{"error", "not_available"}}); });
    return;
  }
  auto& plugin = *referrer;
  plugin.load_answers();
  // Started before the plugin is asked, so that an answer given immediately already finds a timer
  // to cancel.
  once->timer = anim::timers().perform_with_delay(timeout_ms, [finish](anim::TimerEvent&) { finish({{"error", "timeout"}}); });
  try {
    plugin.get_install_referrer([finish](const Json& a) {
      if (!a.is_object()) {
        // Mended: an answer that is no record carries no referrer to read.
        finish({{"error", "not_available"}});
      } else if (a.contains("error")) {
        finish({{"error", record::to_text(a["error"])}, {"info", a.value("info", Json())}});
      } else {
        std::string ref = a.contains("referrerUrl") ? record::to_text(a["referrerUrl"]) : "";
        // The text "null" counts as an empty referrer. That is still a successful result, without
        // "error", and get_install_type() makes it "unknown".
        if (ref == "null") ref.clear();
        finish({{"referrer", ref}, {"install_time", time_of(a, "appInstallTime")}, {"click_time", time_of(a, "referrerClickTime")}});
      }
    });
  } catch (const std::exception& e) {
    debug(std::string("get_install_referrer raised: ") + e.what());
    // Runs the callback inside this call; if an answer was delivered before the exception, the
    // done flag discards this one.
    finish({{"error", "not_available"}});
  }
}

// The first matching rule wins, so their order matters. "gclid=1&utm_medium=organic" is "paid";
// "utm_source=google-play&utm_medium=organic" is "organic"; "utm_source=google-play" alone is
// "unknown"; "utm_source=newsletter" is "other", unless a house prefix matches it.
std::string get_install_type(std::string_view referrer) {
  std::string text(referrer);
  if (text.find('=') == std::string::npos) text = url_decode(text);
  std::map<std::string, std::string> params;
  std::size_t start = 0;
  // With "<=" an empty text or a trailing "&" yields one empty part, which holds no "=" and is
  // skipped.
  while (start <= text.size()) {
    std::size_t end = text.find('&', start);
    if (end == std::string::npos) end = text.size();
    std::string_view part(text.data() + start, end - start);
    // A name starts at the first character that is no "=": "=a=b" holds a=b.
    part.remove_prefix(std::min(part.find_first_not_of('='), part.size()));
    if (auto eq = part.find('='); eq != std::string_view::npos && eq > 0)
      params[url_decode(part.substr(0, eq))] = url_decode(part.substr(eq + 1));
    start = end + 1;
  }
  auto has = [&](const char* k) { return params.count(k) > 0; };
  auto val = [&](const char* k) { return has(k) ? params[k] : std::string(); };
  // Presence is enough here: "gclid=" with no value is still "paid".
  for (const char* k : {"gclid", "gad_source", "gbraid", "wbraid"})
    if (has(k)) return "paid";
  if (val("utm_campaign") == "mg" || val("utm_campaign") == "icon") return "crosspromo";
  const std::string source = val("utm_source");
  for (const std::string& p : house_prefixes())
    if (source.rfind(p, 0) == 0) return "crosspromo";
  if (val("utm_medium") == "organic") return "organic";
  if (has("utm_source") && !source.empty() && source != "(not set)" && source != "google-play") return "other";
  return "unknown";
}

// --- installed apps, opening and inline install ------------------------------

namespace {

void not_available() { debug("plugin_crosspromo not initialised or function not implemented"); }

// The installed-apps handle, taken (and set to the debug mode) the first time.
platform::plugins::CrossPromo* apps_plugin() {
  if (!has_installed_apps()) return nullptr;
  auto& p = platform::plugins::crosspromo();
  // Setup happens once per reset; later calls return the same plugin without reloading its
  // answers.
  if (!handles().apps_taken) {
    handles().apps_taken = true;
    p.load_answers();
    p.set_debug_mode(settings::flag("debug"));
  }
  return &p;
}

// The maker's apps a debug simulator run may pretend are installed.
const std::vector<std::string>& builtin_debug_apps() {
  static const std::vector<std::string> apps = {
      "org.pomsi.garden",  "org.pomsi.bakery",  "org.pomsi.puzzles", "org.pomsi.colors", "org.pomsi.music",
      "net.pomsi.doctor",  "net.pomsi.farm",    "net.pomsi.dress",   "net.pomsi.cars",   "net.pomsi.ocean"};
  return apps;
}

bool is_openable_page(const std::string& url) {
  for (const char* scheme : {"https://", "market://", "itms-apps://"})
    if (url.rfind(scheme, 0) == 0) return true;
  return false;
}

}  // namespace

bool has_installed_apps() {
  const bool simulator = globals().is_simulator && globals().is_simulator();
  const std::string store = settings::text("targetPlatform");
  return !simulator && settings::flag("kestroEnterprise") && !settings::flag("installed_apps_disabled") &&
         (store == "play" || store == "amazon" || store == "itunes");
}

// The reason tells the two kinds of false apart: empty when the plugin was asked and said no, "not
// available" when it couldn't be asked.
std::pair<bool, std::string> is_app_installed(const std::string& package) {
  auto* p = apps_plugin();
  if (!p) {
    not_available();
    return {false, "not available"};
  }
  return {p->is_app_installed({{"package", package}}), ""};
}

std::pair<std::optional<std::vector<std::string>>, std::string> get_installed_apps() {
  std::optional<std::vector<std::string>> list;
  std::string reason;
  if (auto* p = apps_plugin()) {
    // Created even if no ids follow, so an empty list means nothing was found and nullopt means
    // the question couldn't be asked.
    list.emplace();
    for (const Json& id : p->get_installed_apps())
      if (id.is_string()) list->push_back(id.get<std::string>());
  } else {
    not_available();
    reason = "not available";
  }
  const bool simulator = globals().is_simulator && globals().is_simulator();
  if (settings::flag("debug") && simulator && settings::flag("simulate_installed_apps") &&
      !settings::flag("installed_apps_disabled")) {
    // On the simulator the reason still reads "not available" beside this list, so callers should
    // test the list.
    list = builtin_debug_apps();
    if (const Json* d = settings::get("debug_installed_apps"); d && d->is_array()) {
      // A configured array replaces the built-in ids completely; an empty one simulates a device
      // with none of the apps.
      list->clear();
      for (const Json& id : *d)
        if (id.is_string()) list->push_back(id.get<std::string>());
    }
  }
  if (list) {
    std::string names;
    for (const auto& id : *list) names += (names.empty() ? "" : ", ") + id;
    debug("installed apps: [" + names + "]");
  } else {
    debug("installed apps: none (" + reason + ")");
  }
  return {list, reason};
}

std::string store_page(const std::string& package, const std::optional<std::string>& app_store_id) {
  const std::string store = settings::text("targetPlatform");
  if (store == "play") return "https://play.google.com/store/apps/details?id=" + platform::text::url_encode(package);
  if (store == "itunes" && app_store_id && !app_store_id->empty())
    return "https://apps.apple.com/app/id" + platform::text::url_encode(*app_store_id);
  return "";
}

bool open_app(const std::string& package, const std::optional<std::string>& app_store_id,
              const std::optional<std::string>& store_url) {
  // A given store_url is used even when empty; the built page only stands in for nullopt.
  const std::string page = store_url ? *store_url : store_page(package, app_store_id);
  if (auto* p = apps_plugin()) return p->open_app({{"package", package}, {"store_url", page}});
  not_available();
  if (page.empty()) return false;
  // Made safe: a page of another scheme given by a list entry is not opened.
  if (!is_openable_page(page)) {
    debug("open_app: refused store page without https: " + page);
    return false;
  }
  platform::native::open_url(page);
  // Means that the address was handed over, not that a page is known to have opened.
  return true;
}

bool inline_install(const std::string& package, const std::optional<std::string>& app_id,
                    const std::optional<std::string>& referrer, const std::optional<std::string>& mode) {
  auto* p = apps_plugin();
  if (!p) {
    not_available();
    return false;
  }
  Json request = {{"package", package}};
  if (app_id) request["app_id"] = *app_id;
  if (referrer && !referrer->empty()) request["referrer"] = *referrer;
  // Only "store" is passed on; any other mode is dropped and the request goes out without one.
  if (mode && *mode == "store") request["mode"] = "store";
  return p->inline_install(request);
}

void init() {
  if (handles().initialised) return;
  handles().initialised = true;
  // Called for their setup alone; the returned pointers are not needed, and both calls do nothing
  // where the plugin is ruled out.
  apps_plugin();
  referrer_plugin();
}

bool initialised() { return handles().initialised; }

void reset() {
  // Clears the taken flags too, so the next use of each plugin applies the debug setting again.
  handles() = {};
  platform::plugins::crosspromo().reset();
}

}  // namespace lib_installed_apps
