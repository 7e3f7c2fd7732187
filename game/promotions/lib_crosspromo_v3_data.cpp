// The list screen's games list, its files, the icon chain, the download
// checks and the layout.
#include <algorithm>
#include <cmath>

#include "game/core/lib_cache.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/display/utils_screen.hpp"
#include "game/lib_ads/lib_ads_net.hpp"
#include "game/promotions/crosspromo_menu.hpp"
#include "game/promotions/lib_crosspromo_v3_state.hpp"
#include "platform/display/stage.hpp"
#include "platform/fs/fs.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"

namespace lib_crosspromo_v3 {

namespace detail {

State& state() {
  static State s;
  return s;
}

void debug(const std::string& message) { platform::log::debug("MORE MIRTAL GAMES", message); }

std::string image(const std::string& name) { return std::string(kResourceFolder) + "/" + name; }

// The list replaces the one in memory even when writing the file fails. After that either the icon
// downloads start or, when skip_icons is set, the checks stop and the flag is used up, so it
// covers one stored list.
void store_list(const Json& list) {
  State& s = state();
  if (!utils::saveTable(list, kListFile)) debug("ERROR: could not write " + std::string(kListFile));
  s.data = list;
  if (!s.skip_icons) {
    icon_chain();
    return;
  }
  s.check_timer.cancel();
  s.skip_icons = false;
}

}  // namespace detail

using namespace detail;

namespace {

namespace fs = platform::fs;

// A list file holds an array, or an object whose numeric keys are the
// positions (files of older builds).
std::optional<Json> as_list(const std::optional<Json>& file, const std::string& name) {
  if (!file) return std::nullopt;
  std::vector<std::pair<double, const Json*>> entries;
  if (file->is_array()) {
    for (std::size_t i = 0; i < file->size(); ++i) entries.emplace_back(static_cast<double>(i), &(*file)[i]);
  } else if (file->is_object()) {
    // Keys that are not whole numbers, such as "from_web", are not positions and are passed over.
    for (auto it = file->begin(); it != file->end(); ++it)
      if (auto n = record::parse_number(it.key()); n && *n == std::floor(*n)) entries.emplace_back(*n, &it.value());
    // The positions are compared as numbers: keys "1", "10", "2" come out of the object in text
    // order and leave here as 1, 2, 10.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  } else {
    debug("ERROR: " + name + " is no list; read as missing");
    return std::nullopt;
  }
  Json out = Json::array();
  for (const auto& e : entries) {
    std::string why;
    // A refused entry is dropped and the following ones move up, so indexes in the result can
    // differ from those in the file.
    if (auto entry = crosspromo_menu::accept_entry(*e.second, &why, false)) out.push_back(std::move(*entry));
    else debug("entry of " + name + " skipped (" + why + ")");
  }
  return out;
}

// Without a readable version a fresh record is written with version 0 and the present time,
// keeping from_web. This also restarts the day that load_games_list waits before a refresh.
double stored_version() {
  auto rec = utils::loadTable(kVersionFile);
  auto v = rec ? record::number(record::find(*rec, "version")) : std::nullopt;
  if (v) return *v;
  write_version(0, crosspromo_menu::now(), record::is_true(version_record(), "from_web"));
  return 0;
}

void request_list() {
  crosspromo_menu::send_list_request(state().list_request, [] { return list_url(stored_version()); }, on_list_answer,
                                     debug);
}

// Runs each 500 ms after askForDownload. It ends in one of two ways: all icons are there and the
// screen generates itself again from the stored list, or the 20th check (ten seconds) is reached
// and the shipped list is shown.
void check_download() {
  State& s = state();
  ++s.check_count;
  // A platform stand-in: a build that names no server never gets a list, so the shipped list shows at the first check.
  const bool can_load = !settings::text("crosspromo_endpoint_server").empty() || !settings::text("crosspromo_host").empty();
  if (can_load && !all_icons_cached() && s.check_count < kChecks) return;
  s.check_timer.cancel();
  auto screen = s.check_screen.lock();
  // The count is tested again here, so the last check takes the shipped list even if the icons
  // have just become complete.
  if (!can_load || s.check_count >= kChecks) {
    auto fallback = resource_list();
    if (!fallback) {
      debug("no resource list " + resource_list_name() + "; the screen keeps waiting");
      return;
    }
    s.current = std::move(*fallback);
    // The flag must be false before the tiles are built: create_cross_slider stores the list when
    // from_web is true, and the shipped list would then overwrite the downloaded file.
    set_list_from_web(false);
    if (screen && !screen->closed()) screen->create_cross_slider(true);
    return;
  }
  // generate() goes through load_games_list once more, which finds the icons in place and fills
  // the current list.
  if (screen && !screen->closed()) screen->generate();
}

}  // namespace

// --- files ---------------------------------------------------------------------------

Json version_record() {
  Json out = {{"version", 0}, {"last_update", 0}, {"from_web", false}};
  auto rec = utils::loadTable(kVersionFile);
  if (rec && rec->is_object()) {
    if (auto v = record::number(record::find(*rec, "version"))) out["version"] = *v;
    if (auto t = record::number(record::find(*rec, "last_update"))) out["last_update"] = *t;
  }
  // Without a list file there is nothing that could have come from the web, so from_web stays
  // false whatever the record says.
  if (!utils::fileExists(kListFile)) return out;
  const Json* fw = rec && rec->is_object() ? record::find(*rec, "from_web") : nullptr;
  // The record's own flag wins; the field inside the list file is read only when the record has
  // none.
  if (fw && fw->is_boolean()) {
    out["from_web"] = fw->get<bool>();
  } else if (auto list = utils::loadTable(kListFile); list && list->is_object()) {
    out["from_web"] = record::is_true(*list, "from_web");
  }
  return out;
}

void write_version(double version, std::int64_t last_update, bool from_web) {
  if (!utils::saveTable({{"version", version}, {"last_update", last_update}, {"from_web", from_web}}, kVersionFile))
    debug("ERROR: could not write " + std::string(kVersionFile));
}

// Rewrites the record with just the flag changed. Numbers that cannot be read become 0, and a
// last_update of 0 makes the stored list due for a refresh at the next load.
void set_list_from_web(bool from_web) {
  auto rec = utils::loadTable(kVersionFile);
  auto v = rec ? record::number(record::find(*rec, "version")) : std::nullopt;
  auto t = rec ? record::number(record::find(*rec, "last_update")) : std::nullopt;
  write_version(v ? *v : 0, t ? static_cast<std::int64_t>(*t) : 0, from_web);
}

std::optional<Json> read_list() {
  if (!utils::fileExists(kListFile)) return std::nullopt;
  auto file = utils::loadTable(kListFile);
  if (!file) debug("ERROR: " + std::string(kListFile) + " does not read as JSON; read as missing");
  return as_list(file, kListFile);
}

std::string resource_list_name() {
  return std::string(kResourceFolder) + "/crosspromo_v3_" + settings::text("targetPlatform") + ".json";
}

std::optional<Json> resource_list() {
  return as_list(utils::loadTable(resource_list_name(), fs::Folder::Resource), resource_list_name());
}

const Json& data() { return state().data; }
const Json& current_list() { return state().current; }

// Reads the list from its file on each call, not from data(), so it answers for what the next load
// would show.
bool all_icons_cached() { return crosspromo_menu::icons_present(read_list(), kCacheFolder, state().chain); }

void icon_chain() {
  State& s = state();
  // Passes itself on as the continuation, which is how one finished icon leads to the next. Before
  // a list is stored data is null and nothing happens.
  if (s.data.is_array()) crosspromo_menu::next_icon(s.chain, s.data, kCacheFolder, icon_chain);
}

// --- requests ---------------------------------------------------------------------------

std::optional<std::string> list_url(double version) {
  std::string base = settings::text("crosspromo_endpoint_server");
  if (base.empty()) {
    const std::string host = settings::text("crosspromo_host");
    if (host.empty()) {
      debug("INFO: no cross-promotion server is set; the games list is not requested");
      return std::nullopt;
    }
    base = "https://" + host;
  }
  while (!base.empty() && base.back() == '/') base.pop_back();
  // kListPath begins with a slash, so the slashes at the end of the base were cut off first;
  // otherwise the address would hold two in a row.
  return lib_ads_net::checked_url(base + kListPath,
                                  {{"store", settings::text("targetPlatform")},
                                   {"app", settings::text("more_games_app_id")},
                                   {"version", record::number_text(version)}},
                                  "games list");
}

// Takes in the server's answer: the record is updated, new games are marked against the stored
// list, and the result is stored. The screen is not touched here; check_download notices later
// that the icons are complete.
void on_list_answer(bool network_error, long status, const std::string& body) {
  State& s = state();
  if (network_error) {
    debug("Network error!");
    return;
  }
  auto answer = crosspromo_menu::read_list_answer(status, body, false, debug);
  if (!answer) return;
  // Has to be read before write_version below sets the flag to true.
  const bool from_web = record::is_true(version_record(), "from_web");
  // Written before the empty test, so an answer without games also counts as a refresh and moves
  // last_update.
  write_version(answer->version, crosspromo_menu::now(), true);
  if (answer->games.empty()) {
    debug("the answer holds no games; the stored list stays");
    return;
  }
  // The old list must be read before store_list overwrites its file, as it is what the new games
  // are compared with.
  s.current = read_list().value_or(Json::array());
  // Marking needs an earlier list from the web. After a first download, or after the shipped list
  // was shown, no game is announced as new.
  if (from_web && crosspromo_menu::mark_new_games(answer->games, s.current)) crosspromo_menu::raise_new_apps(true);
  store_list(answer->games);
}

// Fills the current list at once when the stored one is recent and its icons are cached; otherwise
// leaves it empty and starts a download, after which check_download comes back through generate().
void load_games_list(const std::weak_ptr<Screen>& screen) {
  State& s = state();
  s.current = Json::array();
  if (!utils::fileExists(kListFile)) {
    askForDownload(0, screen);
    return;
  }
  const Json rec = version_record();
  // With last_update 1000000 the refresh is due from 1086400 on. The limit on refreshes ends a
  // loop: when the server cannot be reached but the old icons are cached, each check generates
  // again, finds the list still old and asks again. After 20 rounds the stored list is shown as it
  // is.
  if (static_cast<std::int64_t>(record::number(rec, "last_update", 0)) + kRefreshSeconds <= crosspromo_menu::now() &&
      s.refreshes < kMaxRefreshes) {
    ++s.refreshes;
    askForDownload(1, screen);
  } else if (all_icons_cached()) {
    s.current = *read_list();
    if (std::any_of(s.current.begin(), s.current.end(), [](const Json& e) { return record::is_true(e, "new"); }))
      crosspromo_menu::raise_new_apps(true);
  } else {
    askForDownload(0, screen);
  }
}

// Version 0 means something is missing: with a list in memory just the icons are fetched, without
// one the whole list. Any other version asks for a newer list and leaves the stored record alone.
void askForDownload(int version, const std::weak_ptr<Screen>& screen) {
  State& s = state();
  if (version == 0) {
    if (s.data.is_array()) {
      icon_chain();
    } else {
      // Version 0 is written before the request because list_url sends the stored version, and
      // without a usable list an old number would be misleading.
      write_version(0, crosspromo_menu::now(), record::is_true(version_record(), "from_web"));
      request_list();
    }
  } else {
    request_list();
  }
  if (auto sc = screen.lock()) sc->show_dots();
  s.check_count = 0;
  // A new download replaces the checks of the one before, so one timer runs at a time and the ten
  // seconds start over.
  s.check_timer.cancel();
  s.check_screen = screen;
  s.check_timer =
      platform::anim::timers().perform_with_delay(kCheckMs, [](platform::anim::TimerEvent&) { check_download(); }, kChecks);
}

// --- layout and module ------------------------------------------------------------------

const Layout& layout() {
  State& s = state();
  if (!s.layout) s.layout = compute_layout();
  return *s.layout;
}

// Columns share the width left after 15 points per column and 20 for the sides. At 480 by 320
// without insets, and with a safe width of 480, six columns give tile_w = (480 - 90 - 20) / 6 =
// 61.7, col_step 76.7, first_x 48.3 and margin_x 10.
Layout compute_layout() {
  const auto& m = platform::display::stage().metrics();
  Layout l;
  const float S = m.actualContentWidth, H = m.actualContentHeight;
  l.portrait = H > S;
  l.columns = l.portrait ? 4 : 6;
  const float safe_w = S - m.safe.left - m.safe.right;
  const float W = std::min({safe_w, S, static_cast<float>(utils::get_safe_width())});
  const float c = static_cast<float>(l.columns);
  l.tile_w = (W - 15 * c - 20) / c;
  l.tile_h = l.tile_w * 130 / 96;
  // Tiles are drawn at 96 by 130 and scaled down to fit. On wide screens the scale stops at 1, and
  // the rest of the width becomes space between the tiles.
  l.scale = std::min(1.f, l.tile_w / 96);
  l.col_step = l.tile_w + 15;
  l.row_step = l.tile_h + 10;
  l.first_x = (l.tile_w + 15) / 2 + 10 + (S - W) / 2;
  l.margin_x = l.first_x - l.col_step / 2;
  // The 60 points on top leave room for the title line, which sits at 40 in the same scroll area.
  l.first_y = (l.tile_h + 10) / 2 + 60;
  return l;
}

void init() {
  State& s = state();
  s.initialized = true;
  if (!s.cleaned) {
    s.cleaned = true;
    lib_cache::ensure_dir(kCacheFolder);
    lib_cache::cleanup(kCacheFolder);
    // Earlier builds kept the icons in the documents folder.
    crosspromo_menu::remove_documents_icons(read_list());
  }
  // init() may run again; the old listener goes first, so a resume is handled once.
  platform::input::bus().remove(s.system_listener);
  s.system_listener = platform::input::bus().add("system", [](const Json& e) {
    if (record::text(e, "type") != "applicationResume") return false;
    auto obj = state().obj.lock();
    // A screen showing the shipped list reads its icons from the resources, so a cleared cache
    // does not concern it.
    if (obj && !obj->closed() && obj->tiles_from_cache && !all_icons_cached()) {
      debug("icons are gone from the cache (resume); closing the list");
      destroy();
    }
    return false;
  });
  s.safe_inset = static_cast<float>(utils::get_safe_offset());
  s.layout = compute_layout();
}

void detail::ensure_init() {
  if (!state().initialized) init();
}

ScreenPtr crosspromo_obj() { return state().obj.lock(); }

void destroy() {
  State& s = state();
  if (auto obj = s.obj.lock()) obj->destroy();
  s.obj.reset();
  s.check_timer.cancel();
}

// The listener id and the request handles live in the state, so they have to be used before it is
// replaced by a fresh one.
void reset() {
  State& s = state();
  destroy();
  platform::input::bus().remove(s.system_listener);
  if (s.list_request) platform::net::cancel(s.list_request);
  if (s.chain.request) platform::net::cancel(s.chain.request);
  s = State{};
}

}  // namespace lib_crosspromo_v3
