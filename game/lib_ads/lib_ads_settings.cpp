// Constants, the ad settings document (file, default, download), validation
// and the road map built from it.
#include <algorithm>
#include <cctype>

#include "game/core/globals.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/lib_ads/lib_ads_net.hpp"
#include "game/lib_ads/lib_ads_utils.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "platform/device/device.hpp"
#include "platform/log/log.hpp"
#include "platform/plugins/ad_plugins.hpp"
#include "platform/net/net.hpp"

namespace lib_ads_v2 {
namespace {

constexpr const char* kSettingsFile = "lib_ads_settings.json";
constexpr const char* kDefaultSettings = "lib_ads/lib_ads_settings.json";
constexpr const char* kConfigModule = "lib_ads/lib_ads_config.json";
constexpr const char* kSettingsPath = "/ads/get_settings_v3.php";
// A settings document is a few kilobytes; anything far larger is not one.
constexpr std::size_t kMaxSettingsBytes = std::size_t{1} << 20;

// Null when `j` is no object or lacks the key. The pointer leads into `j`, so it is good only
// while that document lives unchanged.
const Json* field(const Json& j, const char* key) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}
// A number also reads as "", so callers treat it like a missing text.
std::string text_field(const Json& j, const char* key) {
  const Json* v = field(j, key);
  return v && v->is_string() ? v->get<std::string>() : "";
}
// A hook value that counts as set for `par`: present, not null, not false.
bool has_value(const Json& hook, const std::string& key) {
  // Zero and the empty string count as set.
  auto it = hook.find(key);
  return it != hook.end() && !it->is_null() && !(it->is_boolean() && !it->get<bool>());
}

// Maps each usable network to its module name, "admob" to "lib_ads_admob". With no mode or an
// unknown one the map is empty, and parse_settings then drops all hooks for want of a provider.
std::map<std::string, std::string> providers_for(const std::optional<std::string>& mode) {
  std::map<std::string, std::string> out;
  auto add = [&](const std::string& n) { out[n] = "lib_ads_" + n; };
  if (!mode) return out;
  if (*mode == "fyber") {
    add("fyber");
    add("admob");
  } else if (*mode == "appodeal") {
    add("appodeal");
    add("chartboost");
  } else if (*mode == "config") {
    auto cfg = utils::loadTable(kConfigModule, platform::fs::Folder::Resource);
    if (!cfg || !cfg->is_object()) {
      debug("network configuration missing or not JSON: no networks");
      return out;
    }
    // The configuration is split by store, and only a literal true switches a network on:
    // {"admob": true, "kidoz": false} gives admob alone.
    const Json* store = field(*cfg, settings::text("targetPlatform").c_str());
    if (!store || !store->is_object()) return out;
    for (auto& [name, on] : store->items())
      if (on.is_boolean() && on.get<bool>()) add(name);
  }
  return out;
}

}  // namespace

// Accepts a number or a text that is a number from end to end: "12.5" gives 12.5, while "12px"
// fails because just two of its four characters were used. Leading space is refused beforehand, as
// stod would skip it. The exceptions stod throws for other text or for a value out of range become
// nullopt.
std::optional<double> as_number(const Json& v) {
  if (v.is_number()) return v.get<double>();
  if (!v.is_string()) return std::nullopt;
  const std::string& s = v.get_ref<const std::string&>();
  if (s.empty() || std::isspace(static_cast<unsigned char>(s.front()))) return std::nullopt;
  try {
    std::size_t used = 0;
    double d = std::stod(s, &used);
    if (used != s.size()) return std::nullopt;
    return d;
  } catch (...) {
    return std::nullopt;
  }
}

std::int64_t now() { return globals().now_seconds ? globals().now_seconds() : 0; }

// Positions count from 1, so position 1 is hooks[0] and 0 gives null. The pointer does not survive
// a change to the list.
Json* RoadMap::hook_at(int position) {
  if (position < 1 || position > static_cast<int>(hooks.size())) return nullptr;
  return &hooks[static_cast<std::size_t>(position - 1)];
}

Constants constants_for() {
  Constants c;
  const bool dbg = settings::flag("debug");
  const bool iron = settings::flag("ironsource_mediation");
  if (dbg) {
    c.MAX_SUSPEND_TIME = 600;
    c.NO_FILL_RETRY_TIME = 10;
  }
  if (iron) c.ROUND_RETRY_TIME = 5;
  c.CHANGE_SCENE_MAX_COUNTER = settings::number("change_scene_max_counter", 7);
  c.PRELOAD_AFTER_TIME = {{"banner", settings::number("preload_time_banner", 1)},
                          {"interstitial", settings::number("preload_time_interstitial", 7)},
                          {"video", settings::number("preload_time_video", 5)},
                          {"panel", settings::number("preload_time_panel", 5)}};
  c.PRELOAD_DELAY = {{"interstitial", 1}, {"video", 0.1}};
  c.DEFAULT_CAP = {{"interstitial", 1}, {"video", 1}};
  // Has to follow the assignments above: with ironSource mediation these fixed times replace the
  // configured ones, so an interstitial preload time of 7 becomes 10.
  if (iron) {
    c.PRELOAD_AFTER_TIME["interstitial"] = 10;
    c.PRELOAD_AFTER_TIME["video"] = 12;
    c.PRELOAD_DELAY["video"] = 2;
  }
  c.BANNER_BORDER_OFFSET = settings::text("orientation") == "landscape" ? -8 : 0;
  return c;
}

// The constants come first, because refresh_mirtal_settings at the end writes into them.
Layer::Layer() {
  C = constants_for();
  debug_at_load = settings::flag("debug");
  simulated = settings::flag("debug") && settings::flag("force_simulated_ads");
  if (const Json* m = settings::get("ads_provider_mode"); m && m->is_string()) provider_mode = m->get<std::string>();
  PROVIDERS = providers_for(provider_mode);
  banner_border_enabled = settings::flag("banner_border");
  // These members are the replaceable entry points; lib_ads_rv_delay puts its wrappers here.
  // Calling show_video or show_interstitial directly goes around such wrappers. They capture
  // `this`, so the layer has to stay at its address.
  show_video_fn = [this](const std::optional<std::string>& h) { show_video(h); };
  is_video_ready_fn = [this](const std::optional<std::string>& h, bool check_only) { return is_video_ready(h, check_only); };
  show_interstitial_fn = [this](const Json& h, bool f, bool p, bool c) { return show_interstitial(h, f, p, c); };
  refresh_mirtal_settings();
}

// Can be called again when parameters change, as it sets each value afresh.
void Layer::refresh_mirtal_settings() {
  banners_disabled = settings::flag("banners_disabled");
  rewarded_videos_disabled = settings::flag("rewarded_videos_disabled");
  show_rewarded = settings::flag("force_show_rewarded");
  const Json& ip = settings::params("interstitial_params");
  const Json* cse = field(ip, "change_scene_enabled");
  change_scene_enabled = cse && cse->is_boolean() && cse->get<bool>();
  // Mended: remote parameters that no longer carry a counter bring back the build's, not the last remote one.
  C.CHANGE_SCENE_MAX_COUNTER = settings::number("change_scene_max_counter", 7);
  // The sources are applied from weakest to strongest: with 7 from the build, "9" from the remote
  // parameters and 3 from the debug ones, the result is 3. A value that is no number leaves the
  // previous one standing.
  if (const Json* m = field(ip, "change_scene_max_counter"))
    if (auto n = as_number(*m)) C.CHANGE_SCENE_MAX_COUNTER = *n;
  // Mended: a debug maximum set by hand is not lost when the next start refreshes the settings.
  if (debug_params.contains("change_scene_max_counter"))
    if (auto n = as_number(debug_params["change_scene_max_counter"])) C.CHANGE_SCENE_MAX_COUNTER = *n;
}

// Checks a document and also rewrites it: `pr` becomes a number, so "10" turns into 10. On failure
// the hooks before the bad one may already be converted, so a refused document is to be discarded,
// as the callers here do.
bool Layer::validate_settings(Json& document) const {
  if (!document.is_object()) return false;
  const Json* a = field(document, "a");
  const Json* app = settings::get("more_games_app_id");
  // The ids are compared as JSON values, type included: the number 12 does not match the text
  // "12".
  if (!a || !app || *a != *app) return false;
  const Json* s = field(document, "s");
  const std::string store = settings::text("targetPlatform");
  // An empty list for this store is valid; it means a document with no hooks.
  if (!s || !s->is_object() || !s->contains(store) || !(*s)[store].is_array()) return false;
  for (Json& hook : document["s"][store]) {
    if (!hook.is_object()) return false;
    for (const char* key : {"p", "pid", "pr", "ty"})
      if (!has_value(hook, key)) return false;
    auto pr = as_number(hook["pr"]);
    if (!pr) return false;
    hook["pr"] = *pr;
  }
  return true;
}

// Tries the downloaded file, then the default one, and answers true in either case. The default is
// checked just for being an object, so its hooks may lack fields or hold `pr` as text. If it
// cannot be read, the settings become an empty object, which leads to an empty road map.
bool Layer::load_settings() {
  if (utils::fileExists(kSettingsFile)) {
    if (auto file = utils::loadTable(kSettingsFile); file && validate_settings(*file)) {
      settings = *file;
      debug("remote settings file loaded");
      return true;
    }
    debug("remote settings file invalid: the default settings apply");
  }
  std::string module = kDefaultSettings;
  if (const Json* d = field(debug_params, "default_settings_file"); d && d->is_string()) module = d->get<std::string>();
  auto def = utils::loadTable(module, platform::fs::Folder::Resource);
  settings = def && def->is_object() ? *def : Json::object();
  debug("default settings file loaded");
  return true;
}

Json Layer::get_settings_version() const {
  // Works on a copy because validation rewrites `pr`. The version is the `v` of the store's first
  // hook, or 0 when the document is not valid, the list is empty or `v` is neither number nor
  // text.
  Json copy = settings;
  if (!validate_settings(copy)) return 0;
  const Json& list = copy["s"][settings::text("targetPlatform")];
  if (list.empty()) return 0;
  const Json* v = field(list[0], "v");
  return v && (v->is_number() || v->is_string()) ? *v : Json(0);
}

// A debug run does not wait between downloads, but the debug switch that turns them off is
// honoured first.
bool Layer::should_update_settings() const {
  if (const Json* off = field(debug_params, "get_remote_settings_disabled"); off && off->is_boolean() && off->get<bool>())
    return false;
  const Json* last = field(data, "last_update");
  if (last && last->is_number() && !settings::flag("debug")) {
    const double uh = as_number(settings.value("uh", Json())).value_or(0);
    // The absolute difference lets a clock that was set back count as time passed, so it cannot
    // block downloads for long. With `uh` 2 the wait is 7200 seconds: 1000 seconds either way is
    // too soon, a day either way is enough. Without `uh` the wait is zero.
    const double passed = std::abs(static_cast<double>(now()) - last->get<double>());
    if (passed < 3600 * uh) return false;
  }
  return true;
}

// Nullopt when the store or app id is missing, when neither a debug address nor a host is set, or
// when checked_url refuses the result.
std::optional<std::string> Layer::settings_url() const {
  const std::string store = settings::text("targetPlatform");
  const Json* app = settings::get("more_games_app_id");
  if (store.empty() || !app || app->is_null()) return std::nullopt;
  std::string base;
  // The debug address replaces scheme, host and path together; the query is added to it in the
  // same way.
  if (const Json* u = field(debug_params, "download_settings_url"); u && u->is_string()) {
    base = u->get<std::string>();
  } else {
    const std::string host = settings::text("lib_ads_settings_host");
    if (host.empty()) return std::nullopt;
    base = settings::text("network_mode", "https://") + host + kSettingsPath;
  }
  // dump would put quotation marks around a text, so strings are taken as they are and other
  // values are dumped.
  auto as_text = [](const Json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); };
  const auto build = platform::device::build();
  lib_ads_net::Query q = {{"app", as_text(*app)},
                          {"store", store},
                          {"version", as_text(get_settings_version())},
                          {"app_version", as_text(settings::get("app_version") ? *settings::get("app_version") : Json(""))},
                          {"app_version_string", build.app_version},
                          {"build", build.engine_build}};
  if (platform::device::platform_name() == "android")
    q.emplace_back("api", std::to_string(platform::device::android_api_level()));
  const Json& ses = globals().session;
  // "1" needs an explicit false for `coppa`; a missing or odd value is sent as "0".
  const bool adult = ses.is_object() && ses.contains("coppa") && ses["coppa"].is_boolean() && !ses["coppa"].get<bool>();
  q.emplace_back("as", adult ? "1" : "0");
  if (settings::flag("admob_mediation") || settings::flag("ironsource_mediation")) q.emplace_back("med", "1");
  // Made safe: the values go in encoded and only an https (or loopback) address is asked, so no setting can
  // add parameters or send the request in clear.
  return lib_ads_net::checked_url(base, q, "ad settings");
}

// False means that nothing was started and on_settings_updated will not be called from here. True
// covers both a request under way and the cases handled on the spot, where on_settings_updated has
// already run before this returns.
bool Layer::get_remote_settings() {
  const std::string store = settings::text("targetPlatform");
  const Json* app = settings::get("more_games_app_id");
  if (store.empty() || !app || app->is_null()) {
    debug("ad settings not requested: no store or app id");
    return false;
  }
  if (settings::text("lib_ads_settings_host").empty() && !field(debug_params, "download_settings_url")) {
    // Mended: with no ad server host set nothing can be fetched; the loaded settings apply as after a failed download.
    debug("no ad server host: the loaded settings apply");
    on_settings_updated();
    return true;
  }
  auto url = settings_url();
  if (!url) {
    // A refused address counts as a network error.
    on_remote_settings(true, 0, "");
    return true;
  }
  debug("requesting ad settings: " + *url);
  platform::net::Options o;
  o.timeout_ms = static_cast<int>(C.SETTINGS_TIMEOUT);
  o.max_bytes = kMaxSettingsBytes;
  // Each request takes the next number, and the callback carries that number instead of `this`,
  // since the layer may be gone when the answer arrives. If request 2 starts while 1 is still
  // open, the answer to 1 is dropped.
  const std::uint64_t request = ++settings_request_;
  platform::net::get(
      *url,
      [request](const platform::net::Response& r) {
        Layer* lib = get();
        // An answer for a library that has since been reset or restarted.
        if (!lib || lib->settings_request_ != request) return;
        lib->on_remote_settings(r.is_error, r.status, r.body);
      },
      o);
  return true;
}

// Whatever the outcome, the flow ends in on_settings_updated, so a failed download goes on with
// the settings already loaded.
void Layer::on_remote_settings(bool network_error, long status, const std::string& body) {
  // Mended: a server's error page (no 2xx or 304) counts as a download error, so a failing server does not
  // hold the next download back for `uh` hours.
  if (network_error || !lib_ads_net::is_answer_status(status)) {
    debug("Remote settings download error! (status " + std::to_string(status) + ")");
  } else {
    // Stamped before the body is looked at: an accepted answer with an unusable or empty body,
    // such as a 304, also starts the wait that should_update_settings measures.
    set_data("last_update", now());
    auto parsed = record::parse(body);
    Json doc = parsed ? std::move(*parsed) : Json();
    if (parsed && validate_settings(doc)) {
      // The document is saved and then read back through load_settings, so what applies now is
      // what the next start will find in the file.
      utils::saveTable(doc, kSettingsFile);
      load_settings();
      debug("Settings updated!");
    } else {
      debug("No updated settings!");
    }
  }
  on_settings_updated();
}

// Rebuilds the providers and road maps from the loaded settings. It works in stages: the hook
// names, the filtering of this store's hooks, the grouping by network and kind, then the sorting.
// Everything is cleared first, so adapters are requested anew and display counts start from zero.
// The settings and PROVIDERS have to be filled before the call.
void Layer::parse_settings() {
  providers_data.clear();
  road_map.clear();
  hook_names.clear();
  const Json* eu = field(settings, "eu");
  is_eu = eu && (eu->is_string() || eu->is_number()) && record::to_text(*eu) == "1";
  // Shared with the adapters, which read it when they start; Mobvista's init passes it to its
  // plugin.
  lib_ads_utils::gdpr_request = is_eu;

  // Interstitials stay off until `h` names at least one hook. " menu, level_end,," gives the names
  // "menu" and "level_end": spaces are removed first and empty pieces skipped. With showAds off
  // the list is not read at all.
  interstitials_disabled = true;
  if (settings::flag("showAds")) {
    std::string h = text_field(settings, "h");
    h.erase(std::remove_if(h.begin(), h.end(), [](unsigned char c) { return std::isspace(c); }), h.end());
    std::size_t start = 0;
    while (start <= h.size()) {
      std::size_t comma = h.find(',', start);
      std::string name = h.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      if (!name.empty()) {
        hook_names.insert(name);
        interstitials_disabled = false;
      }
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }

  const std::string store = settings::text("targetPlatform");
  Json list = Json::array();
  if (const Json* s = field(settings, "s"); s && s->is_object() && s->contains(store) && (*s)[store].is_array())
    list = (*s)[store];
  Json kept = Json::array();
  // Walks from the back and inserts at the front, so the kept hooks stay in document order: of A,
  // B, C first C is kept, then B C, then A B C. That order later settles equal priorities and
  // which hook sets a provider's first ids.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    Json hook = *it;
    if (!hook.is_object()) continue;
    std::string p = text_field(hook, "p");
    const std::string ty = text_field(hook, "ty");
    // A "_disabled" name is dropped by the provider test below unless PROVIDERS lists that very
    // name, while "mobvista3" and "superawesome2" take over the plain names. This must stay one
    // else-if chain: as separate tests in another order, "mobvista3" would become "mobvista" and
    // then be disabled too.
    if (p == "mobvista") p = "mobvista_disabled";
    else if (p == "mobvista3") p = "mobvista";
    else if (p == "chartboost" && !text_field(hook, "tid").empty()) {
      // A chartboost hook with a `tid` is served by the house network, and the `tid` takes the
      // place of both other ids.
      p = C.HOUSE_NETWORK;
      hook["pid"] = hook["tid"];
      hook["sid"] = hook["tid"];
    } else if (p == "superawesome") p = "superawesome_disabled";
    else if (p == "superawesome2") p = "superawesome";
    hook["p"] = p;
    // The first test that matches gives the reason, and one reason is enough to drop the hook.
    const char* why = nullptr;
    if (!PROVIDERS.count(p)) why = "removing hook due to no provider lib";
    else if (banners_disabled && ty == "banner") why = "removing hook due to disabled banners";
    else if (interstitials_disabled && (ty == "interstitial" || ty == "interstitial_video"))
      why = "removing hook due to disabled interstitials";
    else if (rewarded_videos_disabled && ty == "rewarded_video") why = "removing hook due to disabled rewarded videos";
    else if (check_provider_disabled) {
      if (check_provider_disabled(p)) why = "removing hook due to disabled provider";
    } else if (!settings::flag("showAds") && !(ty == "rewarded_video" && show_rewarded))
      why = "removing hook due to disabled ad unit";
    if (why) {
      debug(std::string(why) + ": " + ty + " / " + p);
      continue;
    }
    kept.insert(kept.begin(), std::move(hook));
  }

  std::map<std::string, Json> kinds;
  for (const Json& original : kept) {
    Json hook = original;
    const std::string p = text_field(hook, "p");
    const std::string ty = text_field(hook, "ty");
    // Reads the hook at the time of the call; an id the hook lacks becomes null.
    auto ids = [&] {
      return Json{{"pid", hook.value("pid", Json())}, {"sid", hook.value("sid", Json())}, {"tid", hook.value("tid", Json())}};
    };
    // There is one record and one adapter per network: its first hook creates them, and later
    // hooks only adjust the init parameters.
    auto rec = providers_data.find(p);
    if (rec == providers_data.end()) {
      Provider pr;
      pr.provider = p;
      pr.lib = simulated ? (p == C.HOUSE_NETWORK && lib_ads_adapter::has_registered(p) ? lib_ads_adapter::make_adapter(p)
                                                                                       : lib_ads_adapter::make_forced_simulated(p))
                         : lib_ads_adapter::make_adapter(p);
      pr.init_params = ids();
      if (p == "appodeal") pr.init_params[ty] = true;
      // These two networks are started with a list of ids, so later hooks append theirs: hooks
      // with sid "a" and "b" give ["a", "b"].
      if (p == "adcolony" || p == "vungle") pr.init_params["sid"] = Json::array({hook.value("sid", Json())});
      providers_data.emplace(p, std::move(pr));
    } else {
      Provider& pr = rec->second;
      // For admob the ids of an interstitial replace those of an earlier hook, and with several
      // interstitials the last one wins.
      if (p == "admob" && ty == "interstitial") pr.init_params = ids();
      else if (p == "appodeal") pr.init_params[ty] = true;
      else if (p == "adcolony" || p == "vungle") {
        if (!pr.init_params["sid"].is_array()) pr.init_params["sid"] = Json::array();
        pr.init_params["sid"].push_back(hook.value("sid", Json()));
      }
    }
    std::string kind;
    // Both interstitial types share one road map and compete there by priority.
    if (ty == "interstitial" || ty == "interstitial_video") kind = "interstitial";
    else if (ty == "banner") kind = "banner";
    else if (ty == "rewarded_video") kind = "video";
    else if (ty == "panel") kind = "panel";
    // A hook of an unknown type leaves here, after its network has already been given a record and
    // init parameters.
    if (kind.empty()) continue;
    // `par` is a JSON object written as text. It fills gaps and does not override: {"cap": 2,
    // "sid": "x"} on a hook with its own sid adds just the cap. A field that is null or false
    // counts as a gap. Text that does not parse to an object is ignored.
    if (const std::string par = text_field(hook, "par"); !par.empty()) {
      Json extra = record::parse(par).value_or(Json());
      if (extra.is_object())
        for (auto& [k, v] : extra.items())
          if (!has_value(hook, k)) hook[k] = v;
    }
    kinds[kind].push_back(std::move(hook));
  }
  for (auto& [kind, hooks] : kinds) {
    RoadMap rm;
    rm.hooks = hooks;
    // Lowest `pr` first, and the stable sort leaves equal ones in document order: A with 2, B with
    // 1 and C with 1 become B, C, A. A `pr` that cannot be read counts as 0, which can happen with
    // the unvalidated default file.
    std::stable_sort(rm.hooks.begin(), rm.hooks.end(), [](const Json& a, const Json& b) {
      return as_number(a.value("pr", Json())).value_or(0) < as_number(b.value("pr", Json())).value_or(0);
    });
    road_map[kind] = std::move(rm);
    // The map has to be stored before this call, because the reset looks it up by its kind.
    reset_road_map(kind);
  }
  if (settings::flag("debug"))
    for (auto& [kind, rm] : road_map) {
      // Made safe: a hook's ids may be an account's keys, so only their last characters are printed.
      Json shown = rm.hooks;
      for (Json& h : shown)
        for (const char* id : {"pid", "sid", "tid"})
          if (h.is_object() && h.contains(id) && !h[id].is_null()) h[id] = platform::plugins::mask_secret(h[id]);
      debug("road map " + kind + ": " + shown.dump());
    }
}

// Puts a road map back to its beginning: the hooks and their order stay, while counts and
// everything remembered about earlier shows are cleared. An unknown kind or an empty list is left
// alone without a debug line.
void Layer::reset_road_map(const std::string& kind) {
  auto it = road_map.find(kind);
  if (it == road_map.end() || it->second.hooks.empty()) return;
  RoadMap& rm = it->second;
  for (Json& h : rm.hooks) h["displayed"] = 0;
  rm.counter = 0;
  rm.listen_to.reset();
  rm.last_provider_shown.reset();
  rm.skipped.clear();
  rm.mode.reset();
  rm.house_closed.clear();
  debug("reset roadmap for " + kind);
}

// Swaps the ad unit of an ironsource interstitial for one that the remote parameters assign to
// this hook name. The hook is taken by value and handed back, unchanged when nothing applies. A
// swapped hook carries `override` and `success`, the latter telling whether the new unit is ready
// now.
Json Layer::check_remote_hook_settings_override(const std::string& hook_name, Json hook) {
  if (hook_name.empty() || !hook.is_object()) {
    debug("bad input params");
    return hook;
  }
  const std::string p = text_field(hook, "p");
  const std::string ty = text_field(hook, "ty");
  if (p != "ironsource" || ty != "interstitial") return hook;
  const Json* ids = field(settings::params(ty + "_params"), "ad_unit_ids");
  const Json* entry = ids ? field(*ids, hook_name.c_str()) : nullptr;
  // The entry has to name the same network as the hook, since its id means nothing to another one.
  if (!entry || !entry->is_object() || text_field(*entry, "p") != p) return hook;
  auto rec = providers_data.find(p);
  if (rec == providers_data.end() || !rec->second.lib) return hook;
  const Json sid = entry->value("sid", Json());
  // A numeric sid is stored under its digits, 123 as "123", so is_override_ad_unit_id has to be
  // asked with that text. emplace keeps the first entry stored for an id; a later one with the
  // same id does not replace it.
  const std::string key = sid.is_string() ? sid.get<std::string>() : sid.dump();
  override_ad_unit_ids.emplace(key, *entry);
  hook["sid"] = sid;
  hook["override"] = true;
  const auto& lib = rec->second.lib;
  // Asked after the new `sid` is in the hook, so the answer concerns the replacement unit. An
  // adapter without this function counts as not ready.
  const bool ready = lib->is_interstitial_ready && lib->is_interstitial_ready(hook);
  hook["success"] = ready;
  // Loading starts now so that a later request for this hook name can find the unit ready; this
  // call still reports it as not ready.
  if (!ready && lib->load_interstitial) {
    debug("requested ad_unit not available, preloading");
    lib->load_interstitial(hook);
  }
  return hook;
}

// Gives back a copy of the remote entry, or nullopt for an id that was not swapped in by the
// method above.
std::optional<Json> Layer::is_override_ad_unit_id(const std::string& ad_unit_id) const {
  auto it = override_ad_unit_ids.find(ad_unit_id);
  if (it == override_ad_unit_ids.end()) return std::nullopt;
  return it->second;
}

}  // namespace lib_ads_v2
