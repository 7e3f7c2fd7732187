// The creatives list, its picture cache and the visible list.
#include <algorithm>
#include <cmath>
#include <limits>

#include "game/audio/sounds.hpp"
#include "game/core/globals.hpp"
#include "game/core/lib_cache.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/display/lib_display_metrics.hpp"
#include "game/display/utils_screen.hpp"
#include "game/lib_ads/lib_ads_extras.hpp"
#include "game/lib_ads/lib_ads_net.hpp"
#include "game/promotions/lib_crosspromo_icon_state.hpp"
#include "game/services/lib_installed_apps.hpp"
#include "platform/fs/fs.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"

namespace lib_crosspromo_icon {

namespace detail {

State& state() {
  static State s;
  return s;
}

// The module's lines read "LIB CROSSPROMO ICON: (<seconds>): <message>".
void debug(const std::string& message) {
  if (settings::flag("debug")) platform::log::debug("LIB CROSSPROMO ICON:", message);
}

std::int64_t now() { return globals().now_seconds ? globals().now_seconds() : 0; }

bool pending(const platform::anim::TimerHandle& timer) { return timer && !timer.is_expired(); }

// The result refers into `list`, or to a shared empty array when there is none, so the list must
// outlive it and must not be changed while it is in use.
const Json& assets(const Json& list) {
  static const Json empty = Json::array();
  const Json* a = record::find(list, "assets_data");
  return a && a->is_array() ? *a : empty;
}

void check_show_banner(const std::string& phase) {
  if (lib_banners_logic::loaded()) lib_banners_logic::check_show_banner("crosspromo", phase);
}

void button_sound() {
  if (auto* m = sounds::manager()) m->play_sound("button_sound");
}

void release_focus_within(const platform::display::Node& owner, std::optional<std::int64_t> finger) {
  if (!finger) return;
  // Walks up from the focused node and lets go only if `owner` is that node or one of its
  // ancestors, so a finger whose focus has moved elsewhere keeps it.
  for (auto* n = platform::input::focus(*finger).get(); n; n = n->parent())
    if (n == &owner) {
      platform::input::set_focus(nullptr, *finger);
      return;
    }
}

}  // namespace detail

using namespace detail;

namespace {

namespace fs = platform::fs;

std::string text_of(const Json* v) {
  if (!v) return "";
  if (v->is_string()) return v->get<std::string>();
  if (v->is_number()) return record::to_text(*v);
  return "";
}

// The record's address by the suffix rule ("" when it has none).
std::string record_url(const Json& picture) {
  const bool hd = image_suffix() == "-hd";
  return record::text(picture, hd ? "image_hd" : "image");
}

const Json& full_screen_record(const Json& creative) {
  return record::object_or_empty(creative, orientation() == "portrait" ? "image_portrait" : "image_landscape");
}

// Either switch turns detection off: the setting by any truthy value, the `crosspromo_params` one
// only by a boolean true.
bool detection_off(std::string* which = nullptr) {
  if (record::truthy(settings::get("crosspromo_icon_installed_apps_disabled"))) {
    if (which) *which = "crosspromo_icon_installed_apps_disabled";
    return true;
  }
  if (crosspromo_switch("xp_icon_installed_disabled", false)) {
    if (which) *which = "xp_icon_installed_disabled";
    return true;
  }
  return false;
}

// A size the creative may leave out (the icon's) or must carry (the full
// screen's); numeric text is taken as its number.
bool size_ok(Json& picture, const char* key, bool required) {
  // Null counts as absent. Text such as "34" is replaced in place by the number 34, so later
  // readers find a number.
  Json* v = picture.is_object() && picture.contains(key) ? &picture[key] : nullptr;
  if (!v || v->is_null()) return !required;
  auto n = record::number_or_numeric_text(v);
  if (!n) return false;
  *v = *n;
  return true;
}

// Why a creative cannot be shown on this device ("" when it can): every
// creative must name its app and carry the pictures this screen needs under
// plain file names, with numeric sizes. The slider and the button rely on it:
// they open the app by its app_sku and size its pictures by these numbers.
std::string unusable(Json& c) {
  if (!c.is_object()) return "not an object";
  // text_of would take a numeric app_sku as text, hence the separate string check. The order
  // matters too: the second find is dereferenced only after the first test has proved that the
  // member is there.
  if (text_of(record::find(c, "app_sku")).empty() || !record::find(c, "app_sku")->is_string()) return "no app_sku";
  if (!c.contains("icon") || !c["icon"].is_object()) return "no icon record";
  // Only the picture for this screen's orientation is checked; a creative without the other one is
  // kept.
  const char* full = orientation() == "portrait" ? "image_portrait" : "image_landscape";
  if (!c.contains(full) || !c[full].is_object()) return std::string("no ") + full + " record";
  if (!size_ok(c["icon"], "width", false) || !size_ok(c["icon"], "height", false)) return "icon size not a number";
  if (!size_ok(c[full], "width", true) || !size_ok(c[full], "height", true)) return "picture size not a number";
  if (!cache_file_name(icon_url(c))) return "icon address without a plain .png name: " + icon_url(c);
  if (!cache_file_name(creative_image_url(c))) return "picture address without a plain .png name: " + creative_image_url(c);
  return "";
}

double position_of(const Json& c) {
  auto n = record::number(record::find(c, "position"));
  return n ? *n : std::numeric_limits<double>::infinity();
}

void sort_by_position(Json& list) {
  Json* a = list.is_object() && list.contains("assets_data") ? &list["assets_data"] : nullptr;
  if (!a || !a->is_array()) return;
  // Equal positions keep the order in which they came, and a creative without a position goes
  // last: 2, none, 1 comes out as 1, 2, none.
  std::stable_sort(a->begin(), a->end(), [](const Json& x, const Json& y) { return position_of(x) < position_of(y); });
}

// The game stores a list as an object with the keys "1", "2", ...: such a list
// reads as an array in the order of its keys.
void numeric_keys_as_array(Json& list) {
  if (!list.is_object() || !list.contains("assets_data") || !list["assets_data"].is_object()) return;
  // Keys are compared as numbers, since the object holds them in text order: "1", "10", "2"
  // becomes 1, 2, 10. A single key that is not a number leaves the value an object, which
  // on_creatives_data refuses and load_saved_creatives reads as empty.
  std::vector<std::pair<double, Json>> entries;
  for (auto& [k, v] : list["assets_data"].items()) {
    auto n = record::parse_number(k);
    if (!n) return;
    entries.emplace_back(*n, v);
  }
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  Json arr = Json::array();
  for (auto& e : entries) arr.push_back(std::move(e.second));
  list["assets_data"] = std::move(arr);
}

// Members of the current value equal in the new one, objects one level deep.
bool same_field(const Json& current, const Json* fresh) {
  if (!fresh) return false;
  if (!current.is_object()) return current == *fresh;
  if (!fresh->is_object()) return false;
  for (auto& [k, v] : current.items()) {
    auto it = fresh->find(k);
    if (it == fresh->end() || !(v == *it)) return false;
  }
  return true;
}

bool same_answer(const Json& current, const Json& fresh) {
  // Creatives are compared place by place, so a new order counts as a change, and so does a
  // control_data missing on either side.
  const Json& a = assets(current);
  const Json& b = assets(fresh);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!a[i].is_object()) return false;
    for (auto& [k, v] : a[i].items())
      if (!same_field(v, record::find(b[i], k))) return false;
  }
  const Json* cc = record::find(current, "control_data");
  const Json* fc = record::find(fresh, "control_data");
  if (!cc || !fc) return false;
  if (!fc->is_object() || !cc->is_object()) return *cc == *fc;
  for (auto& [k, v] : fc->items())
    if (!same_field(v, record::find(*cc, k))) return false;
  return true;
}

std::int64_t last_update() {
  auto local = utils::loadTable(kLocalFile);
  auto n = local ? record::number(record::find(*local, "last_update")) : std::nullopt;
  // Without a stored date the list counts as updated now, so its refresh is not due until a full
  // period has passed, or at once in debug mode, where the period is 0.
  return n ? static_cast<std::int64_t>(*n) : now();
}

std::vector<std::string> needed_files(const Json& creative) {
  std::vector<std::string> out;
  for (const std::string& url : {icon_url(creative), creative_image_url(creative)})
    if (auto name = cache_file_name(url)) out.push_back(*name);
  return out;
}

bool has_needed_files(const Json& creative) {
  auto files = needed_files(creative);
  // Fewer than two names means that an address gave no plain file name; such a creative does not
  // count as complete.
  if (files.size() != 2) return false;
  for (const auto& f : files)
    if (!lib_cache::file_exists(cache_path(f))) return false;
  return true;
}

// One link of the download chain: a good picture calls download_images, which starts the next
// missing one or publishes the list. A refused address, a failed request or a bad file ends the
// chain until something else calls download_images.
void fetch_picture(const std::string& url, const std::string& name) {
  State& s = state();
  // Made safe: a picture shown to the child comes only over https, so no one on the network can swap it.
  auto checked = lib_ads_net::checked_url(url, {}, "cross-promotion picture");
  if (!checked) {
    s.image_download_started.reset();
    debug("ERROR: picture address refused: " + url);
    return;
  }
  debug("downloading " + *checked);
  const std::string path = cache_path(name);
  s.picture_request = platform::net::download(*checked, path, fs::Folder::Caches, [path](const platform::net::Response& r) {
    State& st = state();
    st.picture_request = 0;
    // Cleared before download_images runs below; otherwise its guard would take this finished
    // download for one still under way.
    st.image_download_started.reset();
    if (r.is_error) {
      debug("ERROR: picture download failed: " + r.error);
      return;
    }
    // Mended: an error page or a picture of another kind would pass for the icon for a month (only missing
    // files are fetched again); only a PNG from a real answer counts.
    if (!lib_ads_net::is_answer_status(r.status) || !lib_ads_net::is_png_file(path, fs::Folder::Caches)) {
      debug("ERROR: picture refused (status " + std::to_string(r.status) + ", not a PNG): " + r.url);
      // Left in the folder, the file would pass as cached, since the cache checks look only for
      // its presence.
      fs::remove(path, fs::Folder::Caches);
      return;
    }
    download_images();
  });
}

void send_list_request() {
  State& s = state();
  auto url = list_url();
  if (!url) return;
  debug("requesting creatives: " + *url);
  s.list_request = platform::net::get(*url, [](const platform::net::Response& r) {
    state().list_request = 0;
    if (!r.is_error && !lib_ads_net::is_answer_status(r.status))
      debug("creatives answer with status " + std::to_string(r.status));
    on_creatives_data(r.is_error, r.body);
  });
}

}  // namespace

// --- addresses and names --------------------------------------------------------

const std::string& orientation() {
  State& s = state();
  // Measured once and kept until reset, because the list is filtered and its pictures are chosen
  // by this value. A square screen counts as landscape.
  if (!s.orientation) {
    const auto m = lib_display_metrics::current();
    s.orientation = m.W < m.H ? "portrait" : "landscape";
  }
  return *s.orientation;
}

const std::string& image_suffix() {
  State& s = state();
  if (!s.suffix) s.suffix = std::get<0>(utils::getSuffix());
  return *s.suffix;
}

std::string icon_url(const Json& creative) { return record_url(record::object_or_empty(creative, "icon")); }

std::string creative_image_url(const Json& creative) { return record_url(full_screen_record(creative)); }

// Made safe: only a plain ".png" name is taken; the address comes from the server, and its last part must not
// reach outside the cache folder.
std::optional<std::string> cache_file_name(std::string_view url) {
  // Takes the part after the last slash, or the whole text without one: "img/a-hd.png" gives
  // "a-hd.png". A query after the name, as in "a.png?v=2", fails the ending test, and a bare
  // ".png" fails the length test.
  const auto slash = url.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? url : url.substr(slash + 1);
  constexpr std::string_view ext = ".png";
  if (name.size() <= ext.size() || name.substr(name.size() - ext.size()) != ext) return std::nullopt;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return std::nullopt;
  if (name.find("..") != std::string_view::npos) return std::nullopt;
  return std::string(name);
}

// Made safe: a name from a server's list never deletes the art room's paintings ("gallery_") from the documents folder.
std::optional<std::string> removable_documents_picture(std::string_view url) {
  auto name = cache_file_name(url);
  if (!name || name->rfind("gallery_", 0) == 0) return std::nullopt;
  return name;
}

std::string display_name(const std::string& file_name) {
  constexpr std::string_view hd = "-hd.png";
  // "a-hd.png" becomes "a.png". A name that is only "-hd.png" stays as it is, since nothing would
  // be left before the ending.
  if (file_name.size() > hd.size() && file_name.compare(file_name.size() - hd.size(), hd.size(), hd) == 0)
    return file_name.substr(0, file_name.size() - hd.size()) + ".png";
  return file_name;
}

std::string cache_path(const std::string& file_name) { return std::string(kCacheFolder) + "/" + file_name; }

bool crosspromo_switch(std::string_view key, bool fallback) {
  const Json* v = record::find(settings::params("crosspromo_params"), key);
  return v && v->is_boolean() ? v->get<bool>() : fallback;
}

int crosspromo_percent(std::string_view key) {
  auto n = record::number_or_numeric_text(record::find(settings::params("crosspromo_params"), key));
  // Halves round up, so 66.5 gives 67, and 250 is cut to 100. The lower bound keeps the conversion
  // to int in range yet lets negative values through, which visible_creatives reads as no
  // threshold.
  const double v = n ? std::floor(*n + 0.5) : 100;
  return static_cast<int>(std::min(100.0, std::max(v, -1e9)));
}

std::optional<std::string> list_url() {
  // A full endpoint wins over the host. Trailing slashes are stripped further down because
  // kListPath brings its own.
  std::string base = settings::text("crosspromo_endpoint_server");
  if (base.empty()) {
    const std::string host = settings::text("crosspromo_host");
    if (host.empty()) {
      debug("INFO: no cross-promotion server is set; creatives are not requested");
      return std::nullopt;
    }
    // A platform stand-in: https unless `network_mode` names a local test server's scheme; checked_url sends
    // plain http only to this machine.
    base = settings::text("network_mode", "https://") + host;
  }
  while (!base.empty() && base.back() == '/') base.pop_back();
  return lib_ads_net::checked_url(base + kListPath,
                                  {{"s", settings::text("targetPlatform")}, {"a", settings::text("sku")}},
                                  "cross-promotion creatives");
}

// --- the list -------------------------------------------------------------------

Json& get_games_data() { return state().games_data; }

const Json& visible_assets() { return assets(state().games_data); }

void download_creatives_data(bool refresh) {
  State& s = state();
  s.reloading_creatives_data = refresh;
  s.download_data_delay_timer.cancel();
  s.download_data_delay_timer =
      platform::anim::timers().perform_with_delay(kListDelayMs, [](platform::anim::TimerEvent&) { send_list_request(); });
}

// Filters the answer, writes the date, sorts, compares, saves and then fetches pictures. An answer
// that fails before the date is written changes nothing on disk, so the earlier list stays in use
// and its refresh stays due.
void on_creatives_data(bool network_error, const std::string& body) {
  State& s = state();
  if (network_error) {
    debug("ERROR: creatives request failed");
    return;
  }
  auto parsed = record::parse(body);
  if (!parsed || !parsed->is_object()) {
    debug("ERROR: creatives answer is not a JSON object");
    return;
  }
  Json answer = std::move(*parsed);
  numeric_keys_as_array(answer);
  if (!answer.contains("assets_data") || !answer["assets_data"].is_array()) {
    debug("ERROR: creatives answer without assets_data");
    return;
  }
  const std::string own = settings::text("sku");
  Json kept = Json::array();
  for (Json& c : answer["assets_data"]) {
    if (const std::string why = unusable(c); !why.empty()) {
      debug("creative dropped (" + why + "): " + record::dump(c).substr(0, 200));
      continue;
    }
    if (record::text(c, "app_sku") == own) continue;
    kept.push_back(std::move(c));
  }
  answer["assets_data"] = std::move(kept);
  if (answer["assets_data"].empty()) {
    debug("no creative left to show; nothing stored");
    return;
  }
  // The date is written before the comparison, so an unchanged answer also puts off the next
  // refresh by a full period.
  utils::saveTable({{"last_update", now()}}, kLocalFile);
  sort_by_position(answer);
  if (s.reloading_creatives_data) {
    s.reloading_creatives_data = false;
    // When pictures were missing at start-up, load_creatives left games_data without a list; the
    // answer then skips this comparison and goes on to the download below.
    if (s.games_data.contains("assets_data") && same_answer(s.games_data, answer)) {
      debug("creatives unchanged");
      return;
    }
  }
  // download_images reads the list back from the file, so after a failed write it works on
  // whatever the file holds.
  if (!utils::saveTable(answer, kCreativesFile)) debug("ERROR: cannot write " + std::string(kCreativesFile));
  download_images();
}

// Reads the file anew on each call and repeats the checks made on arrival. Callers rely on the
// difference between two results: no assets_data member means that nothing is stored, an empty
// array means a stored list with nothing usable in it.
Json load_saved_creatives() {
  auto loaded = utils::fileExists(kCreativesFile) ? utils::loadTable(kCreativesFile) : std::nullopt;
  if (!loaded || !loaded->is_object()) {
    if (loaded) debug("ERROR: " + std::string(kCreativesFile) + " is not an object; read as empty");
    return Json::object();
  }
  numeric_keys_as_array(*loaded);
  if (loaded->contains("assets_data") && !(*loaded)["assets_data"].is_array()) {
    debug("ERROR: assets_data of " + std::string(kCreativesFile) + " is not a list; read as empty");
    (*loaded)["assets_data"] = Json::array();
  }
  // A creative spoiled in the file is left out here, as it would have been
  // on arrival.
  if (loaded->contains("assets_data")) {
    Json kept = Json::array();
    for (Json& c : (*loaded)["assets_data"]) {
      if (const std::string why = unusable(c); !why.empty()) {
        debug("stored creative skipped (" + why + ")");
        continue;
      }
      kept.push_back(std::move(c));
    }
    (*loaded)["assets_data"] = std::move(kept);
  }
  sort_by_position(*loaded);
  // Moved explicitly: the value lies inside the optional, so a plain return would copy it.
  return std::move(*loaded);
}

// Judges the stored list, while images_cached judges the visible one, from which installed apps
// may be left out.
bool check_images_downloaded() {
  const Json stored = load_saved_creatives();
  if (!stored.contains("assets_data")) return false;
  for (const Json& c : assets(stored))
    if (!has_needed_files(c)) return false;
  return true;
}

// Starts at most one file per call and relies on fetch_picture to call back after a success. With
// two creatives and one of their four files cached, three downloads run one after another, and the
// pass after the last finds nothing missing and publishes the list.
void download_images() {
  State& s = state();
  const Json stored = load_saved_creatives();
  if (!stored.contains("assets_data")) return;
  // A start less than 60 s old with no delay pending means that a request is running. A pending
  // delay is not refused but restarted, and an older start is taken for lost, so fetching can
  // begin again.
  if (s.image_download_started && !pending(s.download_images_delay_timer) &&
      now() - *s.image_download_started < kDownloadGuardSeconds) {
    debug("a picture download is under way");
    return;
  }
  s.download_images_delay_timer.cancel();
  for (const Json& c : assets(stored)) {
    for (const std::string& url : {icon_url(c), creative_image_url(c)}) {
      auto name = cache_file_name(url);
      if (!name || lib_cache::file_exists(cache_path(*name))) continue;
      lib_cache::ensure_dir(kCacheFolder);
      s.image_download_started = now();
      const std::string file = *name;
      s.download_images_delay_timer = platform::anim::timers().perform_with_delay(
          kPictureDelayMs, [url, file](platform::anim::TimerEvent&) { fetch_picture(url, file); });
      return;
    }
  }
  s.image_download_started.reset();
  s.games_data = visible_creatives();
  show_icon();
}

// Leaves installed apps out unless their share reaches the threshold. With 3 of 4 installed the
// share is 75: a threshold of 70 returns the whole list, 80 only the one remaining app. At the
// default 100 a list whose apps are all installed is still returned whole; a negative threshold
// switches this rule off, and the result can then be empty.
Json visible_creatives() {
  Json stored = load_saved_creatives();
  const Json& list = assets(stored);
  if (list.empty()) return stored;
  if (!crosspromo_switch("xp_icon_hide_installed", true)) return stored;
  refresh_installed_apps();
  int installed = 0;
  for (const Json& c : list) installed += is_creative_installed(c);
  const double share = 100.0 * installed / static_cast<double>(list.size());
  const int t = crosspromo_percent("xp_icon_hide_threshold");
  if (t >= 0 && t <= share) return stored;
  // Collected apart, because `list` refers into `stored`, which must stay intact until the loop is
  // done.
  Json shown = Json::array();
  for (const Json& c : list)
    if (!is_creative_installed(c)) shown.push_back(c);
  stored["assets_data"] = std::move(shown);
  return stored;
}

bool images_cached(Picture which) {
  const Json& data = state().games_data;
  if (!data.contains("assets_data")) return false;
  for (const Json& c : assets(data)) {
    auto name = cache_file_name(which == Picture::icon ? icon_url(c) : creative_image_url(c));
    if (!name || !lib_cache::file_exists(cache_path(*name))) return false;
  }
  return true;
}

void refresh_installed_apps() {
  State& s = state();
  // The old snapshot goes first, so a refresh with detection off leaves none behind.
  s.installed_apps.reset();
  std::string which;
  if (detection_off(&which)) {
    debug("WARNING: installed-app detection is off (" + which + ")");
    return;
  }
  s.installed_apps = lib_installed_apps::get_installed_apps().first;
}

bool is_creative_installed(const Json& creative) {
  const State& s = state();
  // Without a snapshot an app counts as not installed, so its creative stays visible.
  if (detection_off() || !s.installed_apps) return false;
  const std::string sku = text_of(record::find(creative, "app_sku"));
  if (sku.empty()) return false;
  return std::find(s.installed_apps->begin(), s.installed_apps->end(), sku) != s.installed_apps->end();
}

// Publishes what is cached and decides whether to ask the server. The first call requests a
// missing, unreadable or empty list and refreshes one whose period is over; a later call only
// publishes the list or fetches missing pictures.
void load_creatives(bool later) {
  State& s = state();
  s.games_data = Json::object();
  // Mended: a list file that does not read as a list is asked again like a missing one; otherwise it would
  // keep the creatives away until the next refresh.
  if ((!utils::fileExists(kCreativesFile) || !load_saved_creatives().contains("assets_data")) && !later) {
    download_creatives_data();
    return;
  }
  const bool ok = check_images_downloaded();
  if (ok) {
    s.games_data = visible_creatives();
    // A visible list emptied by hiding installed apps is not requested again here; only a stored
    // list without creatives is.
    if (!assets(s.games_data).empty()) {
      show_icon(later);
    } else if (assets(load_saved_creatives()).empty() && !later) {
      download_creatives_data();
      return;
    }
  }
  if (!later) {
    // A list dated 1000 is due from 87400 on; in debug mode the period is 0, so a first call with
    // a readable list refreshes it.
    const std::int64_t period = settings::flag("debug") ? 0 : kRefreshSeconds;
    if (last_update() + period <= now())
      download_creatives_data(true);
    else if (!ok)
      download_images();
  } else if (!ok) {
    download_images();
  }
}

void clean_cache_once() {
  State& s = state();
  if (s.cache_cleaned) return;
  s.cache_cleaned = true;
  lib_cache::ensure_dir(kCacheFolder);
  lib_cache::cleanup(kCacheFolder);
  // Earlier versions kept the pictures in the documents folder. Made safe: only plain picture names are
  // deleted there, and never one of the game's own pictures (the art room's paintings), whatever a stored
  // list says.
  Json names = Json::array();
  // Names are gathered for both orientations and both resolutions, not just for the two files that
  // needed_files gives for this device.
  const Json stored = load_saved_creatives();
  for (const Json& c : assets(stored))
    for (const char* rec : {"icon", "image_portrait", "image_landscape"})
      for (const char* key : {"image", "image_hd"}) {
        if (auto name = removable_documents_picture(record::text(record::object_or_empty(c, rec), key)))
          names.push_back(*name);
      }
  if (!names.empty()) lib_cache::remove_documents_files(names);
}

}  // namespace lib_crosspromo_icon
