// The games list, its two data files, the icon cache and the showing order.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "game/core/globals.hpp"
#include "game/core/languages.hpp"
#include "game/core/lib_cache.hpp"
#include "game/core/load_save.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/core/startup_globals.hpp"
#include "game/core/utils.hpp"
#include "game/display/lib_loading.hpp"
#include "game/lib_ads/lib_ads_net.hpp"
#include "game/promotions/crosspromo_menu_config.hpp"
#include "game/promotions/crosspromo_menu_state.hpp"
#include "game/promotions/lib_crosspromo_icon.hpp"
#include "game/services/lib_installed_apps.hpp"
#include "platform/fs/fs.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/native/native.hpp"

namespace crosspromo_menu {

namespace detail {

// The static local is built on the first call and lives to the end of the program, so pointers
// into it, such as the slot a pending list request holds, stay valid while the request is under
// way.
State& state() {
  static State s;
  return s;
}

void debug(const std::string& message) { platform::log::debug("CROSSPROMO_MENU", message); }

}  // namespace detail

// While no clock is set this gives 0, and a stored list with a date of 0 or later then counts as
// fresh in generate(), since date plus period is above 0.
std::int64_t now() { return globals().now_seconds ? globals().now_seconds() : 0; }

void raise_new_apps(bool status) { platform::input::bus().dispatch("new_crosspromo_apps", {{"status", status}}); }

using namespace detail;

namespace {

namespace fs = platform::fs;

// The store address counts as an address, so it may carry a loopback port like the icon addresses,
// but it is left out of kIconFields because it names no picture.
const char* const kAddressFields[] = {"url_icon", "url_icon_hd", "url_icon_xhd", "url_store"};
const char* const kIconFields[] = {"url_icon", "url_icon_hd", "url_icon_xhd"};

bool is_address_field(const std::string& key) {
  for (const char* f : kAddressFields)
    if (key == f) return true;
  return false;
}

// A ":" in an address is the data file's separator; the only one let through
// is the port of a loopback host (a local test server) at its start.
bool colon_allowed(const std::string& key, const std::string& value) {
  if (!is_address_field(key)) return false;
  const std::string host = value.substr(0, value.find('/'));
  // A colon after the host part would still split the entry when the file is read back, even if
  // the host itself is allowed.
  if (value.find(':', host.size()) != std::string::npos) return false;
  const auto colon = host.find(':');
  if (colon == std::string::npos || host.find(':', colon + 1) != std::string::npos) return false;
  const std::string port = host.substr(colon + 1);
  return !port.empty() && std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
         lib_ads_net::is_loopback_host(host);
}

void request_list() {
  // The address lambda reads the version back from this file when the request is built, so a first
  // request goes out with version 0.
  if (!fs::exists(kVersionFile, fs::Folder::Documents)) write_version(0, 0, false);
  send_list_request(
      state().list_request, [] { return list_url(record::number(version_record(), "version", 0)); }, on_list_answer,
      debug);
}

// The check every 500 ms after a download was started.
void check() {
  State& s = state();
  // Counted before the tests, so the first tick is check 1 and the twentieth, after 20 x 500 ms,
  // is the one that ends the wait.
  ++s.check_counter;
  // A platform stand-in: a build that names no cross-promotion server sends no list request, so the shipped
  // list shows at the first check rather than after ten seconds of dots.
  const bool can_load = !settings::text("crosspromo_host").empty();
  // all_icons_present() reads the stored list from the file on each tick and is false without one,
  // so this waits for the list answer and for its icons alike.
  if (can_load && !all_icons_present() && s.check_counter < kChecks) return;
  // The timer has to stop before generate() runs, because generate() may start a new one through
  // askForDownload(), and a later cancel would stop that one.
  s.check_timer.cancel();
  if (!can_load || s.check_counter >= kChecks) {
    auto fallback = read_list(resource_list_name(), true);
    if (!fallback) {
      debug("no resource list " + resource_list_name() + "; the grid keeps waiting");
      return;
    }
    debug("the list did not come in time; showing " + resource_list_name());
    s.current = std::move(*fallback);
    // With the flag off, the next answer is not compared with the stored list, so on_list_answer
    // marks no game as new after a run on the shipped list.
    set_list_from_web(false);
    build_grid(true);
    return;
  }
  // generate() decides again from the files: it shows the stored list, or starts another round
  // when that list is still out of date.
  generate();
}

}  // namespace

// --- entries and files ----------------------------------------------------------

const std::vector<std::string>& entry_fields() {
  static const std::vector<std::string> f = {"app_id",   "app_name",    "app_sku",      "url_icon",
                                             "url_icon_hd", "url_icon_xhd", "url_store"};
  return f;
}

// Copies the known fields into a fresh object, so unknown fields fall away. `why` may be null and
// is written only on a refusal; one bad field refuses the whole game, not just that field.
std::optional<Json> accept_entry(const Json& entry, std::string* why, bool key_value_file) {
  auto refuse = [why](const std::string& reason) -> std::optional<Json> {
    if (why) *why = reason;
    return std::nullopt;
  };
  if (!entry.is_object()) return refuse("not an object");
  Json out = Json::object();
  for (const std::string& key : entry_fields()) {
    const Json* v = record::find(entry, key);
    // A null counts as absent; the check for url_icon further down then decides whether the game
    // can do without it.
    if (!v || v->is_null()) continue;
    if (!v->is_string() && !v->is_number()) return refuse(key + " is not text");
    // An id sent as 123 and one sent as "123" both become the text "123", which is what
    // mark_new_games compares.
    const std::string text = v->is_string() ? v->get<std::string>() : record::to_text(*v);
    // Made safe: a server value holding the data file's separators would write entries of its own into the file.
    if (key_value_file && (text.find('~') != std::string::npos || text.find("<=>") != std::string::npos ||
                           (text.find(':') != std::string::npos && !colon_allowed(key, text))))
      return refuse(key + " holds \":\" or \"~\": " + text);
    out[key] = text;
  }
  // Mended: a game without an icon address had no picture and no file to wait for: an empty square in the grid.
  if (!out.contains("url_icon")) return refuse("no url_icon");
  // The two larger sizes may be missing, but one that is present must give a usable file name,
  // whatever suffix the current screen has.
  for (const char* key : kIconFields)
    if (out.contains(key) && !lib_crosspromo_icon::cache_file_name(out[key].get<std::string>()))
      return refuse(std::string(key) + " has no plain .png file name");
  // Matters for entries read back from the file, where the mark has to survive; read_list_answer
  // takes it off entries that come from the server.
  if (record::is_true(entry, "new")) out["new"] = true;
  return out;
}

std::optional<Json> read_list(const std::string& name, bool resource) {
  // Mended: the fields read back as text, so a stored id of digits still matches the answer's id, text or number.
  auto map = load_save::Load(name, resource ? fs::Folder::Resource : fs::Folder::Documents, entry_fields());
  if (!map) return std::nullopt;
  // Sorted by number, not by text: write_list_file names its entries "1", "2" and so on, and as
  // text "10" would come before "2". Two keys with the same number leave the later one.
  std::map<double, Json> ordered;
  for (auto& [key, value] : map->items()) {
    auto n = record::parse_number(key);
    std::string why;
    // `why` stays empty when the key is no number or the value no object, and the debug line then
    // gives no reason.
    auto entry = n && value.is_object() ? accept_entry(value, &why) : std::nullopt;
    if (!entry) {
      debug("entry " + key + " of " + name + " skipped" + (why.empty() ? "" : " (" + why + ")"));
      continue;
    }
    ordered[*n] = std::move(*entry);
  }
  // An empty list has to read as missing, because icons_present would find nothing lacking in it
  // and report it complete.
  if (ordered.empty()) {
    debug("ERROR: " + name + " holds no games; read as missing");
    return std::nullopt;
  }
  Json list = Json::array();
  for (auto& e : ordered) list.push_back(std::move(e.second));
  return list;
}

// The file comes first: when it cannot be written, data() keeps the earlier list and the icon
// chain goes on with that one.
bool save_list(const Json& games) {
  if (!write_list_file(games, debug)) return false;
  state().data = games;
  return true;
}

// Read from the file on each call. A missing file, or a number that does not read, leaves the
// default in its place, so callers can take the three fields without checking.
Json version_record() {
  auto rec = fs::exists(kVersionFile, fs::Folder::Documents) ? load_save::Load(kVersionFile) : std::nullopt;
  Json out = {{"version", 0}, {"last_update", 0}, {"from_web", false}};
  if (!rec) return out;
  if (auto v = record::number(record::find(*rec, "version"))) out["version"] = *v;
  if (auto t = record::number(record::find(*rec, "last_update"))) out["last_update"] = *t;
  out["from_web"] = record::is_true(*rec, "from_web");
  return out;
}

// Replaces the whole record. A caller that means to change one field must read the others first,
// as set_list_from_web does.
bool write_version(double version, std::int64_t last_update, bool from_web) {
  return load_save::Save({{"version", version}, {"last_update", last_update}, {"from_web", from_web}}, kVersionFile);
}

void set_list_from_web(bool flag) {
  const Json v = version_record();
  write_version(v["version"].get<double>(), static_cast<std::int64_t>(v["last_update"].get<double>()), flag);
}

std::string resource_list_name() {
  return std::string(kResourceFolder) + "/crossPromo_" + settings::text("targetPlatform") + ".data";
}

const Json& data() { return state().data; }
const Json& current_list() { return state().current; }

const std::string& scheme() {
  State& s = state();
  // The setting is read once and then kept, so later changes to it have no effect while a scheme
  // is held. Its text goes in front of the host as it is and must include the "://".
  if (!s.scheme) s.scheme = settings::text("network_mode", "https://");
  return *s.scheme;
}

void set_network_mode(bool secure) { state().scheme = secure ? "https://" : "http://"; }

std::string icon_address(const Json& entry) {
  const std::string& suffix = startup_globals().suffix;
  const char* key = suffix == "-xhd" ? "url_icon_xhd" : suffix == "-hd" ? "url_icon_hd" : "url_icon";
  return record::text(entry, key);
}

std::optional<std::string> icon_file(const Json& entry) {
  return lib_crosspromo_icon::cache_file_name(icon_address(entry));
}

std::string download_address(const std::string& address) {
  std::string out = address;
  constexpr std::string_view from = "/icons/", to = "/new_icons/";
  // The search goes on behind the inserted text. "host/icons/a.png" becomes
  // "host/new_icons/a.png", and an address that already has "/new_icons/" stays as it is, since
  // "/icons/" does not occur in that.
  for (std::size_t at = out.find(from); at != std::string::npos; at = out.find(from, at + to.size()))
    out.replace(at, from.size(), to);
  return out;
}

bool all_icons_present() { return icons_present(read_list(), kCacheFolder, state().chain); }

platform::net::Handle download_icon(const std::string& folder, const std::string& address, const std::string& file,
                                    std::function<void(IconOutcome)> done) {
  auto url = lib_ads_net::checked_url(scheme() + download_address(address), {}, "more-games icon");
  // On this path `done` is not called; the caller has to act on the 0, as next_icon does.
  if (!url) return 0;
  lib_cache::ensure_dir(folder);
  debug("downloading icon " + *url);
  const std::string path = folder + "/" + file;
  return platform::net::download(*url, path, fs::Folder::Caches, [path, done](const platform::net::Response& r) {
    // A network error is reported apart from a refusal so that the icon can be asked for again
    // later.
    if (r.is_error) {
      debug("Network error - download failed");
      if (done) done(IconOutcome::network_error);
      return;
    }
    // Mended: an error page saved as the icon would pass for it for a month; it is deleted and not asked again.
    if (!lib_ads_net::is_answer_status(r.status) || !lib_ads_net::is_png_file(path, fs::Folder::Caches)) {
      debug("icon refused (status " + std::to_string(r.status) + ", not a PNG): " + r.url);
      // The file must go before `done` runs: the chain goes by whether a file exists, and a
      // leftover would count as a finished icon.
      fs::remove(path, fs::Folder::Caches);
      if (done) done(IconOutcome::refused);
      return;
    }
    if (done) done(IconOutcome::stored);
  });
}

void icon_chain() {
  State& s = state();
  // data() is null until a list is saved in this run, and then nothing is fetched. Passing
  // icon_chain as the next step makes each finished icon start a new look at data(), so a list
  // replaced meanwhile is picked up at the next icon.
  if (s.data.is_array()) next_icon(s.chain, s.data, kCacheFolder, icon_chain);
}

// --- requests ---------------------------------------------------------------------

std::optional<std::string> list_url(double version) {
  const std::string host = settings::text("crosspromo_host");
  if (host.empty()) {
    debug("INFO: no cross-promotion host is set; the games list is not requested");
    return std::nullopt;
  }
  return lib_ads_net::checked_url(scheme() + host + kListPath,
                                  {{"store", settings::text("targetPlatform")},
                                   {"app", settings::text("more_games_app_id")},
                                   {"version", record::number_text(version)}},
                                  "games list");
}

std::optional<std::string> version_url() {
  const std::string host = settings::text("crosspromo_host");
  if (host.empty()) return std::nullopt;
  return lib_ads_net::checked_url(scheme() + host + kVersionPath, {{"store", settings::text("targetPlatform")}},
                                  "games list version");
}

void on_list_answer(bool network_error, long status, const std::string& body) {
  if (network_error) {
    debug("games list request failed");
    return;
  }
  auto answer = read_list_answer(status, body, true, debug);
  if (!answer) return;
  // Must be read before write_version sets from_web to true. Read afterwards, the first download
  // over a list that did not come from the web would be compared with it and its games marked new.
  const bool stored_from_web = fs::exists(kListFile, fs::Folder::Documents) && record::is_true(version_record(), "from_web");
  // Written even when the answer holds no games: the new date makes the stored list count as fresh
  // for another period.
  write_version(answer->version, now(), true);
  if (answer->games.empty()) {
    debug("the answer holds no games; the stored list stays");
    return;
  }
  // The stored list is read here while the file still holds the old games; save_list below
  // overwrites it. The marks are saved with the games, so generate() can raise the event again in
  // a later run.
  if (stored_from_web && mark_new_games(answer->games, read_list().value_or(Json::array()))) raise_new_apps(true);
  // save_list also sets data(), which icon_chain walks, so the order of these two calls matters.
  save_list(answer->games);
  icon_chain();
}

// Version 0 asks for what is lacking: the icons when a list is held in this run, else the list.
// Any other value asks for a newer list. On a failed network test nothing is started, neither dots
// nor checks.
bool askForDownload(int version) {
  State& s = state();
  if (!network_or_alert()) return false;
  if (version == 0) {
    if (s.data.is_array()) {
      icon_chain();
    } else {
      // Done before request_list, which reads the version back from the file: the request then
      // carries 0 instead of the stored version. The current date keeps generate() from taking the
      // list for an old one while the answer is awaited.
      write_version(0, now(), record::is_true(version_record(), "from_web"));
      request_list();
    }
  } else {
    request_list();
  }
  // Repeated rounds keep the dots that are already showing, and without an open grid there is
  // nowhere to put them.
  if (s.group && !s.dots) {
    lib_loading::DotsOptions o;
    o.cnt = 5;
    o.time = 1000;
    s.dots = lib_loading::new_loading_dots(o);
    s.dots->name = "more_games_loading";
    s.dots->x = s.col_x + 2.5f * s.params.offset_x;
    s.dots->y = s.row_y - s.params.offset_y / 3;
    s.group->insert(s.dots);
  }
  // Counter and timer restart together; a timer left over from an earlier round would advance the
  // same counter and shorten the wait.
  s.check_counter = 0;
  s.check_timer.cancel();
  s.check_timer = platform::anim::timers().perform_with_delay(kCheckMs, [](platform::anim::TimerEvent&) { check(); }, kChecks);
  return true;
}

void generate() {
  State& s = state();
  // Emptied first, so that the grid built at the end shows no games of an earlier list while a
  // download is awaited.
  s.current = Json::array();
  // With a period of 86400, a list dated 1000000 is out of date from 1086400 on. Offline, or once
  // the refreshes are used up, an old list still goes on to the icon test and can be shown.
  const std::int64_t period = s.params.refresh_seconds > 0 ? s.params.refresh_seconds : crosspromo_menu_config::refresh_seconds;
  if (!fs::exists(kListFile, fs::Folder::Documents)) {
    askForDownload(0);
  } else if (static_cast<std::int64_t>(record::number(version_record(), "last_update", 0)) + period <= now() &&
             utils::testNetworkConnection() && s.refreshes < kMaxRefreshes) {
    // Bounds a loop: when the old list has all its icons, the first check calls generate() again,
    // which finds the list still out of date until the answer is in and asks once more.
    ++s.refreshes;
    askForDownload(1);
  } else if (all_icons_present()) {
    // Taking the value unchecked relies on all_icons_present() having just been true, which it is
    // not without a stored list.
    s.current = *read_list();
    if (std::any_of(s.current.begin(), s.current.end(), [](const Json& e) { return record::is_true(e, "new"); }))
      raise_new_apps(true);
  } else {
    // A list is stored but lacks an icon. If this run has not loaded a list yet, the list is
    // requested again before its icons.
    askForDownload(0);
  }
  build_grid(false);
}

// --- installed games and order ---------------------------------------------------

bool crosspromo_switch(const std::string& key, bool fallback) {
  const Json* v = record::find(settings::params("crosspromo_params"), key);
  // Only a real boolean counts; a 1 or the text "true" gives the fallback.
  return v && v->is_boolean() ? v->get<bool>() : fallback;
}

int hide_threshold() {
  auto n = record::number_or_numeric_text(record::find(settings::params("crosspromo_params"), "more_games_hide_threshold"));
  if (!n) return 100;
  // Rounds halves up and keeps the result within 0 to 100: 49.5 gives 50, -5 gives 0 and 250 gives
  // 100.
  return static_cast<int>(std::clamp(std::floor(*n + 0.5), 0.0, 100.0));
}

bool installed_detection_on() {
  std::string reason;
  if (record::truthy(settings::get("more_mirtal_games_installed_apps_disabled")))
    reason = "more_mirtal_games_installed_apps_disabled";
  else if (crosspromo_switch("more_games_installed_disabled", false))
    reason = "more_games_installed_disabled";
  if (reason.empty()) return true;
  debug("WARNING: installed apps disabled by " + reason);
  return false;
}

void refresh_installed_list() {
  State& s = state();
  // Cleared first, so with detection off no list remains and is_installed answers false for every
  // game.
  s.installed.reset();
  if (installed_detection_on()) s.installed = lib_installed_apps::get_installed_apps().first;
}

bool is_installed(const Json& entry) {
  const State& s = state();
  if (!s.installed) return false;
  const std::string sku = record::text(entry, "app_sku");
  // An entry without a sku counts as not installed, even if the installed list held an empty text.
  return !sku.empty() && std::find(s.installed->begin(), s.installed->end(), sku) != s.installed->end();
}

// Works from the list refresh_installed_list() last fetched. For four games with the second and
// fourth installed, the order is 0, 2, 1, 3 with split 2; with hiding on it is 0, 2, also with
// split 2.
Order visible_order(const Json& list) {
  Order out;
  std::vector<bool> installed;
  std::size_t count = 0;
  for (const Json& e : list) {
    installed.push_back(is_installed(e));
    count += installed.back();
  }
  const std::size_t n = installed.size();
  bool hide = crosspromo_switch("more_games_hide_installed", false);
  // Hiding is given up once the installed share reaches the threshold. At 50, four of ten
  // installed (40) are hidden, but five of ten (50) are shown. At the default of 100 this happens
  // only when every game is installed. The test of n keeps the division from 0.
  if (hide && n > 0 && hide_threshold() <= 100.0 * static_cast<double>(count) / static_cast<double>(n)) hide = false;
  if (!crosspromo_switch("more_games_sort_installed", true)) {
    for (std::size_t i = 0; i < n; ++i)
      if (!(hide && installed[i])) out.indexes.push_back(i);
    // Without sorting the list order stays and split remains 0, so split does not tell how many
    // games are not installed here.
    return out;
  }
  for (std::size_t i = 0; i < n; ++i)
    if (!installed[i]) out.indexes.push_back(i);
  out.split = out.indexes.size();
  if (!hide)
    for (std::size_t i = 0; i < n; ++i)
      if (installed[i]) out.indexes.push_back(i);
  return out;
}

// --- first opening ----------------------------------------------------------------

void detail::first_opening_cleanup() {
  lib_cache::ensure_dir(kCacheFolder);
  lib_cache::cleanup(kCacheFolder);
  remove_documents_icons(read_list());
}

// --- shared with the carousel and the list screen ------------------------------------

bool write_list_file(const Json& games, DebugLine debug) {
  Json map = Json::object();
  int i = 0;
  // Keys count from 1 in list order. The JSON object itself sorts them as text, so the order is
  // restored by read_list, which sorts by number.
  for (const Json& g : games) map[std::to_string(++i)] = g;
  // The entries were checked on arrival; an address may carry a test
  // server's port, which Save's stricter rule would refuse.
  if (!fs::write_file(kListFile, fs::Folder::Documents, load_save::encode(map))) {
    debug("ERROR: could not write " + std::string(kListFile));
    return false;
  }
  return true;
}

std::optional<ListAnswer> read_list_answer(long status, const std::string& body, bool key_value_file, DebugLine debug) {
  // Mended: an error page's body is no list, even when it reads as JSON.
  auto answer = lib_ads_net::is_answer_status(status) ? record::parse(body) : std::nullopt;
  if (!answer || !answer->is_object()) {
    debug("games list answer ignored (status " + std::to_string(status) + ", not a JSON object)");
    return std::nullopt;
  }
  ListAnswer out;
  out.version = record::number_or_numeric_text(record::find(*answer, "version")).value_or(0);
  for (const Json& g : record::list_or_empty(*answer, "games")) {
    std::string why;
    if (auto e = accept_entry(g, &why, key_value_file)) {
      // Whether a game is new is decided here by comparison with the stored list, not by the
      // server's word.
      e->erase("new");
      out.games.push_back(std::move(*e));
    } else {
      debug("game dropped (" + why + ")");
    }
  }
  return out;
}

bool network_or_alert() {
  if (utils::testNetworkConnection()) return true;
  // Mended: the alert speaks the player's language, as every other text does; the English table holds these
  // texts word for word.
  platform::native::show_alert(
      languages::text("intf_add_games", "More games"),
      languages::text("more_games_offline", "You need working internet connection to see other games!"),
      {languages::text("native_ok", "OK")}, [](int) {});
  return false;
}

bool mark_new_games(Json& games, const Json& known) {
  std::set<std::string> ids;
  // Ids are compared as text. An empty `known` marks every game, which is why on_list_answer first
  // makes sure that a web list was stored.
  for (const Json& e : known) ids.insert(record::text(e, "app_id"));
  bool any = false;
  for (Json& g : games)
    if (!ids.count(record::text(g, "app_id"))) {
      g["new"] = true;
      any = true;
    }
  return any;
}

void send_list_request(platform::net::Handle& in_flight, const std::function<std::optional<std::string>()>& url,
                       void (*on_answer)(bool, long, const std::string&), DebugLine debug) {
  // Mended: one request at a time; each check of a stale list would otherwise send the same request again.
  if (in_flight) {
    debug("a list request is under way; no second one");
    return;
  }
  // Asked for only once no request is under way, so the version in the address is the one stored
  // at that moment. Without an address nothing is sent and the slot stays 0.
  auto address = url();
  if (!address) return;
  debug("requesting the games list: " + *address);
  // The callback writes through this pointer when the answer arrives, so the handle must outlive
  // the request; a local variable would not do. It is cleared before on_answer runs, which lets
  // that start another request.
  platform::net::Handle* slot = &in_flight;
  in_flight = platform::net::get(*address, [slot, on_answer](const platform::net::Response& r) {
    *slot = 0;
    on_answer(r.is_error, r.status, r.body);
  });
}

bool icons_present(const std::optional<Json>& list, const std::string& folder, const IconChain& chain) {
  if (!list) return false;
  for (const Json& e : *list) {
    auto file = icon_file(e);
    // An icon refused in this run is settled: it never comes, and waiting for it would hold the grid back.
    if (!file || chain.refused.count(*file)) continue;
    if (!lib_cache::file_exists(folder + "/" + *file)) return false;
  }
  return true;
}

void next_icon(IconChain& chain, const Json& list, const std::string& folder, std::function<void()> walk) {
  // The walk may be started from several places, such as a list answer and a new round of waiting;
  // this keeps it to one download at a time.
  if (chain.request) return;
  // A platform stand-in: without a server the lists are the shipped ones, with their own pictures, whose icon
  // addresses name no real host: nothing is asked.
  if (settings::text("crosspromo_host").empty() && settings::text("crosspromo_endpoint_server").empty()) return;
  // Each step looks from the start of the list again, passing over icons already in the cache or
  // refused, so no position has to be kept between downloads.
  for (const Json& e : list) {
    auto file = icon_file(e);
    if (!file || chain.refused.count(*file) || lib_cache::file_exists(folder + "/" + *file)) continue;
    IconChain* c = &chain;
    const std::string name = *file;
    chain.request = download_icon(folder, icon_address(e), name, [c, name, walk](IconOutcome outcome) {
      // Cleared before `walk`, which would otherwise return at once at the check for a request
      // under way.
      c->request = 0;
      // The icon is not put among the refused, so a later call of the chain tries it again.
      if (outcome == IconOutcome::network_error) return;
      if (outcome == IconOutcome::refused) c->refused.insert(name);
      if (walk) walk();
    });
    if (chain.request) return;
    // A 0 means the address was refused and no callback will come. The icon is settled here and
    // the loop goes on to the next one.
    chain.refused.insert(name);
  }
}

void remove_documents_icons(const std::optional<Json>& list) {
  if (!list) return;
  Json names = Json::array();
  // Looks at all three sizes of each game, not just the one for this screen.
  for (const Json& e : *list)
    for (const char* key : kIconFields)
      if (auto name = lib_crosspromo_icon::removable_documents_picture(record::text(e, key))) names.push_back(*name);
  if (!names.empty()) lib_cache::remove_documents_files(names);
}

}  // namespace crosspromo_menu
