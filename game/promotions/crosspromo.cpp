// The carousel's data side (the list, the two version records, the icons in
// the documents folder, the checks and the refreshes) and its row of slides
// (layout from a pivot, drags, taps and coasting).
#include "game/promotions/crosspromo.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "game/audio/sounds.hpp"
#include "game/core/globals.hpp"
#include "game/core/load_save.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/display/lib_loading.hpp"
#include "game/lib_ads/lib_ads_net.hpp"
#include "game/promotions/crosspromo_menu.hpp"
#include "game/promotions/lib_crosspromo_icon.hpp"
#include "game/services/parental_gate.hpp"
#include "platform/anim/timers.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/texture.hpp"
#include "platform/fs/fs.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/native/native.hpp"
#include "platform/net/net.hpp"

namespace crosspromo {

namespace {

namespace fs = platform::fs;
namespace pd = platform::display;
namespace mg = crosspromo_menu;

// One picture of the row. The touch handler reports data_index, which openDownloadURL takes as a
// position in State::current.
struct Slide {
  NodePtr node;
  std::size_t index = 0;       // place in the row
  std::size_t data_index = 0;  // position in the current list
};

// The one carousel's whole state. It outlives the row on screen: requests may answer after
// destroy(), so their handles and the list's flags stay here until reset().
struct State {
  NodePtr group;
  std::vector<Slide> slides;
  Json current = Json::array();
  Params params;
  // Points per millisecond, positive to the right.
  double velocity = 0;
  // The slide whose x is set directly by a drag or a coast; layout_slides places all the others
  // from it.
  std::size_t pivot = 0;
  // Distance from the slide's x to the finger at the first touch, kept so the slide does not jump
  // under the finger.
  float grab_dx = 0, touch_x = 0;
  double touch_time = 0;
  float cursor_x = 0, cursor_y = 0;
  // Lets only one row be built for each init(), however often generate() runs.
  bool row_built = false;
  platform::anim::TimerHandle check_timer;
  int check_count = 0;
  int refreshes = 0;
  // Set by newAppsExist so that the next list answer stores the list without loading icons; the
  // answer clears it.
  bool skip_icons = false;
  lib_object::ObjectPtr dots;
  platform::input::ListenerId frame_listener = 0;
  platform::net::Handle list_request = 0, version_request = 0;
  std::vector<platform::net::Handle> icon_requests;
  bool new_apps = false;
  float last_x = 0;
  bool plain_http = false;
};

State& state() {
  static State s;
  return s;
}

void debug(const std::string& message) { platform::log::debug("CROSSPROMO", message); }

// Without a clock in globals the time is 0.
std::int64_t now() { return globals().now_seconds ? globals().now_seconds() : 0; }

float screen_centre() { return pd::stage().metrics().contentWidth / 2; }

std::string scheme() { return state().plain_http ? "http://" : "https://"; }

bool exists(const char* file) { return fs::exists(file, fs::Folder::Documents); }

// A record of `version` and `last_update`; nullopt when missing or unreadable.
std::optional<Json> read_record(const char* file) {
  if (!exists(file)) return std::nullopt;
  auto rec = load_save::Load(file);
  if (!rec || !rec->is_object()) {
    debug("ERROR: " + std::string(file) + " does not read as a version record; counted as missing");
    return std::nullopt;
  }
  // A missing or unreadable number counts as 0, so a record without last_update is as old as can
  // be.
  return Json{{"version", record::number_or_numeric_text(record::find(*rec, "version")).value_or(0)},
              {"last_update", record::number_or_numeric_text(record::find(*rec, "last_update")).value_or(0)}};
}

void write_record(const char* file, double version) {
  if (!load_save::Save({{"version", version}, {"last_update", now()}}, file))
    debug("ERROR: could not write " + std::string(file));
}

// Expects a record from read_record, where both fields are surely numbers. The limit itself counts
// as old: with last_update 1000 the answer turns true at exactly 1000 + kRefreshSeconds.
bool week_old(const Json& rec) {
  return static_cast<std::int64_t>(rec["last_update"].get<double>()) + kRefreshSeconds <= now();
}

// The stored version; a missing record is written as version 0 now.
double stored_version() {
  if (auto rec = read_record(mg::kVersionFile)) return rec->at("version").get<double>();
  write_record(mg::kVersionFile, 0);
  return 0;
}

// No address when no host is set or checked_url gives none; callers then simply send nothing.
std::optional<std::string> server_url(const char* path, const lib_ads_net::Query& query, const char* what) {
  const std::string host = settings::text("crosspromo_host");
  if (host.empty()) {
    debug(std::string("INFO: no cross-promotion host is set; no ") + what + " request");
    return std::nullopt;
  }
  return lib_ads_net::checked_url(scheme() + host + path, query, what);
}

void request_remote_version() {
  State& s = state();
  if (s.version_request) return;
  auto url = server_url(mg::kVersionPath, {{"store", settings::text("targetPlatform")}}, "games list version");
  if (!url) return;
  debug("requesting the list version: " + *url);
  s.version_request = platform::net::get(*url, [](const platform::net::Response& r) {
    // Freed before the answer is handled, or request_remote_version would see a request still
    // running and never ask again.
    state().version_request = 0;
    on_remote_version_answer(r.is_error, r.status, r.body);
  });
}

void request_list() {
  mg::send_list_request(
      state().list_request,
      [] {
        const double version = stored_version();
        return server_url(mg::kListPath,
                          {{"store", settings::text("targetPlatform")},
                           {"app", settings::text("more_games_app_id")},
                           {"version", record::number_text(version)}},
                          "games list");
      },
      on_list_answer, debug);
}

void download_icon(const Json& entry, const std::string& file) {
  auto url = lib_ads_net::checked_url(scheme() + mg::download_address(mg::icon_address(entry)), {}, "carousel icon");
  if (!url) return;
  debug("downloading icon " + *url);
  // The callback needs the handle, but download() returns it only after the callback has been
  // made. Both therefore share one boxed value, filled in by the assignment.
  auto handle = std::make_shared<platform::net::Handle>(0);
  *handle = platform::net::download(*url, file, fs::Folder::Documents, [file, handle](const platform::net::Response& r) {
    auto& reqs = state().icon_requests;
    reqs.erase(std::remove(reqs.begin(), reqs.end(), *handle), reqs.end());
    if (r.is_error) {
      debug("icon download failed: " + file);
      return;
    }
    // Mended: a page saved under an icon's name would count as the icon, so it is deleted.
    if (!lib_ads_net::is_answer_status(r.status) || !lib_ads_net::is_png_file(file, fs::Folder::Documents)) {
      debug("icon refused (status " + std::to_string(r.status) + ", not a PNG): " + file);
      fs::remove(file, fs::Folder::Documents);
    }
  });
  state().icon_requests.push_back(*handle);
}

void remove_dots() {
  State& s = state();
  if (s.dots) s.dots->destroy();
  s.dots.reset();
}

// May be called when nothing coasts. The listener id doubles as the "is coasting" flag, so it has
// to return to 0.
void stop_coasting() {
  State& s = state();
  if (!s.frame_listener) return;
  platform::input::bus().remove(s.frame_listener);
  s.frame_listener = 0;
}

// --- layout -------------------------------------------------------------------

void set_scale(pd::Node& n, float scale) {
  n.xScale = scale;
  n.yScale = scale;
}

// Keeps the pivot slide's x and places the rest outwards from it, so each neighbour must be
// finished before the next one. A pivot outside the row, as with an empty one, changes nothing.
void layout_slides(std::size_t pivot) {
  State& s = state();
  if (pivot >= s.slides.size()) return;
  const float half = s.params.size_x / 2;
  pd::Node& p = *s.slides[pivot].node;
  set_scale(p, scale_at(p.x));
  for (std::size_t i = pivot + 1; i < s.slides.size(); ++i) {
    const pd::Node& prev = *s.slides[i - 1].node;
    pd::Node& n = *s.slides[i].node;
    // A slide's place depends on its scale and its scale on its place. The scale is therefore
    // taken at a guessed spot one full width away. With size_x 100, a neighbour at 240 with scale
    // 1 and a new scale of 0.5, x becomes 240 + 50 + kGap + 25.
    set_scale(n, scale_at(prev.x + s.params.size_x));
    n.x = prev.x + half * prev.xScale + kGap + half * n.xScale;
  }
  // The index is unsigned, so the test comes before the decrement; the loop ends after slide 0
  // without wrapping round.
  for (std::size_t i = pivot; i-- > 0;) {
    const pd::Node& next = *s.slides[i + 1].node;
    pd::Node& n = *s.slides[i].node;
    set_scale(n, scale_at(next.x - s.params.size_x));
    n.x = next.x - half * next.xScale - kGap - half * n.xScale;
  }
}

// Puts an end slide that went past the screen's centre back at it; answers
// -1 for the first slide, 1 for the last, 0 when neither was past.
int hold_ends() {
  State& s = state();
  if (s.slides.empty()) return 0;
  const float c = screen_centre();
  auto hold = [&](std::size_t i) {
    // The end slide becomes the pivot, so a coast that goes on moves this slide and not the one
    // last dragged.
    s.pivot = i;
    s.slides[i].node->x = c;
    layout_slides(i);
  };
  if (s.slides.front().node->x > c) {
    hold(0);
    return -1;
  }
  if (s.slides.back().node->x < c) {
    hold(s.slides.size() - 1);
    return 1;
  }
  return 0;
}

void coast_frame() {
  State& s = state();
  if (s.slides.empty()) {
    stop_coasting();
    return;
  }
  // Moves by a fixed step for each frame, not by elapsed time. The friction below then shrinks the
  // speed by the same factor every frame.
  s.slides[s.pivot].node->x += static_cast<float>(kCoastStep * s.velocity);
  s.velocity *= kFriction;
  // A coast that has died out stops after this frame, even when an end is pushed back in it.
  const bool stops = std::abs(s.velocity) < kStopBelow;
  if (stops) s.velocity = 0;
  layout_slides(s.pivot);
  // At an end the old speed is replaced by a push back into the row: to the left at the first
  // slide, to the right at the last.
  if (const int end = hold_ends()) s.velocity = end < 0 ? -kPush : kPush;
  s.last_x = s.slides.front().node->x;
  if (stops) stop_coasting();
}

void start_coasting() {
  State& s = state();
  // A coast already running is ended first, so two listeners never move the row in one frame.
  stop_coasting();
  s.frame_listener = platform::input::bus().add("enterFrame", [](const Json&) {
    coast_frame();
    return false;
  });
}

// --- touches ------------------------------------------------------------------

std::size_t row_index_of(const pd::Node* node) {
  const State& s = state();
  for (std::size_t i = 0; i < s.slides.size(); ++i)
    if (s.slides[i].node.get() == node) return i;
  // The size of the row means "not found"; callers compare with it.
  return s.slides.size();
}

bool on_slide_touch(const pd::TouchEvent& e) {
  State& s = state();
  // Any touch on a slide halts the coast, so a finger can catch the moving row.
  stop_coasting();
  auto node = e.target.lock();
  const std::size_t i = row_index_of(node.get());
  if (!node || i >= s.slides.size()) return true;
  // Read before the phases are told apart: moves and ends count only for the slide that took the
  // focus when the touch began.
  const bool focused = platform::input::focus(e.id) == node;
  if (e.phase == "began") {
    platform::input::set_focus(node, e.id);
    // With the slide at 200 and the finger at 215 this is 15, so a move to 230 puts the slide at
    // 215.
    s.grab_dx = e.x - node->x;
    s.touch_x = e.x;
    s.touch_time = e.time;
    s.pivot = i;
    s.velocity = 0;
  } else if (e.phase == "moved" && focused) {
    node->x = e.x - s.grab_dx;
    s.pivot = i;
    layout_slides(i);
    // Comes after the layout because it needs the end slides' new places; a drag cannot pull
    // either end past the centre.
    hold_ends();
  } else if ((e.phase == "ended" || e.phase == "cancelled") && focused) {
    // Mended: a cancelled touch lets go of the focus too, or the slide would keep it; it ends as a swipe.
    platform::input::set_focus(nullptr, e.id);
    const float dx = e.x - s.touch_x;
    // A tap has to end on the slide itself and stay within kTapTolerance sideways; anything else
    // counts as a swipe.
    if (e.phase == "ended" && node->hits(e.x, e.y) && std::abs(dx) < kTapTolerance) {
      if (auto* snd = sounds::manager()) snd->buttonSound();
      s.velocity = 0;
      // Index and callback are copied out first, because the callback may call destroy(), which
      // empties the row and clears the stored callbacks.
      const std::size_t data_index = s.slides[i].data_index;
      if (auto cb = s.params.item_callback) cb(data_index);
    } else {
      // Mended: a touch ending in the same millisecond it began moves as if it took one, not at endless speed.
      const double ms = std::max(1.0, e.time - s.touch_time);
      // Average speed over the whole touch: 60 points in 120 ms give 0.5, and a swipe to the left
      // gives a negative value.
      s.velocity = dx / ms;
      start_coasting();
      if (auto cb = s.params.slide_callback) cb(s.velocity);
    }
  }
  return true;
}

// --- building -----------------------------------------------------------------

void create_cross_slider(bool from_resources) {
  State& s = state();
  if (!s.group) return;
  if (s.row_built || s.current.empty()) return;
  remove_dots();
  s.row_built = true;
  const pd::BaseDir base = from_resources ? pd::BaseDir::Resource : pd::BaseDir::Documents;
  for (std::size_t i = 0; i < s.current.size(); ++i) {
    NodePtr slide = mg::new_icon_image(s.group.get(), s.current[i], from_resources ? mg::kResourceFolder : "", base,
                                       s.params.size_x, s.params.size_y, true, debug);
    slide->name = "crosspromo_slide_" + std::to_string(i + 1);
    slide->anchorX = 0.5f;
    slide->anchorY = kAnchorY;
    slide->x = s.cursor_x;
    slide->y = s.cursor_y;
    slide->fields["index"] = i;
    slide->fields["data_index"] = i;
    slide->add_touch_listener(on_slide_touch);
    s.slides.push_back({slide, i, i});
    // These first places are only rough, at full width; layout_slides(0) keeps the first slide's x
    // and sets all the others anew.
    s.cursor_x += s.params.size_x + kGap;
  }
  s.pivot = 0;
  layout_slides(0);
  s.last_x = s.slides.front().node->x;
}

void generate();

// Runs on the timer that askForDownload starts. It waits until the stored list and its icons are
// there, or until the last check is reached.
void check_download() {
  State& s = state();
  ++s.check_count;
  const bool all = all_icons_cached();
  if (!all && s.check_count < mg::kChecks) return;
  s.check_timer.cancel();
  if (s.check_count < mg::kChecks) {
    // The list was complete before the last check, so generate() reads it again and builds the
    // row, or asks once more if the record is still old.
    generate();
    return;
  }
  auto fallback = mg::read_list(mg::resource_list_name(), true);
  if (!fallback) {
    debug("no resource list " + mg::resource_list_name() + "; the carousel keeps waiting");
    return;
  }
  debug("the list did not come in time; showing " + mg::resource_list_name());
  // The last check falls back to the list shipped with the game, whose pictures come from the
  // resource folder.
  s.current = std::move(*fallback);
  create_cross_slider(true);
}

bool askForDownload(int version) {
  State& s = state();
  if (!mg::network_or_alert()) return false;
  // Must come before request_list(), which sends the stored version along: after this write the
  // server is told version 0. Any other argument keeps the stored version.
  if (version == 0) write_record(mg::kVersionFile, 0);
  request_list();
  // Dots need a group to stand in and are made once, although generate() may ask several times.
  if (s.group && !s.dots) {
    lib_loading::DotsOptions o;
    o.cnt = 5;
    o.spacing = 30;
    o.time = 1000;
    s.dots = lib_loading::new_loading_dots(o);
    s.dots->name = "crosspromo_loading";
    s.dots->x = screen_centre();
    s.dots->y = -25;
    s.group->insert(s.dots);
  }
  // Each request starts a full waiting time of its own.
  s.check_count = 0;
  s.check_timer.cancel();
  s.check_timer =
      platform::anim::timers().perform_with_delay(mg::kCheckMs, [](platform::anim::TimerEvent&) { check_download(); }, mg::kChecks);
  return true;
}

// Chooses between showing the stored list and asking for a new one. When it asks, `current` stays
// empty, so the final call builds nothing and check_download takes over.
void generate() {
  State& s = state();
  s.current = Json::array();
  auto stored = mg::read_list();
  auto rec = read_record(mg::kVersionFile);
  if (!stored || s.new_apps) {
    askForDownload(0);
  } else if (rec && week_old(*rec) && utils::testNetworkConnection() && s.refreshes < mg::kMaxRefreshes) {
    // If the server does not answer, the record stays old and every pass would ask again. The
    // count ends that, and the stored list is shown instead.
    ++s.refreshes;
    askForDownload(1);
  } else if (all_icons_cached()) {
    s.current = std::move(*stored);
  } else {
    // The list is there but at least one of its icons is not; asking from version 0 brings the
    // answer that loads them.
    askForDownload(0);
  }
  create_cross_slider(false);
}

}  // namespace

// --- answers ------------------------------------------------------------------

void on_remote_version_answer(bool network_error, long status, const std::string& body) {
  if (network_error) {
    debug("list version request failed");
    return;
  }
  // The body is parsed only when the status is accepted, so an error page is never taken for a
  // version.
  auto answer = lib_ads_net::is_answer_status(status) ? record::parse(body) : std::nullopt;
  if (!answer || !answer->is_object()) {
    debug("list version answer ignored (status " + std::to_string(status) + ", not a JSON object)");
    return;
  }
  auto version = record::number_or_numeric_text(record::find(*answer, "version"));
  // Mended: an answer without a version would store a record that compares as nothing.
  if (!version) {
    debug("list version answer ignored: no numeric version");
    return;
  }
  // Kept apart from the stored list's own version, so that newAppsExist can compare the two.
  write_record(kRemoteVersionFile, *version);
  utils::log({{"event_id", "server_request:crosspromo:version"}});
}

void on_list_answer(bool network_error, long status, const std::string& body) {
  State& s = state();
  if (network_error) {
    debug("games list request failed");
    return;
  }
  auto answer = mg::read_list_answer(status, body, true, debug);
  if (!answer) return;
  write_record(mg::kVersionFile, answer->version);
  const Json& games = answer->games;
  if (!games.empty() && mg::write_list_file(games, debug)) {
    if (!s.skip_icons) {
      for (const Json& e : games) {
        auto file = icon_file(e);
        if (!file) {
          debug("icon address without a plain .png name the game does not own: " + mg::icon_address(e));
          // Only this entry goes without its icon; the other icons still load.
          continue;
        }
        // Icons already in the documents folder are not loaded again.
        if (!fs::exists(*file, fs::Folder::Documents)) download_icon(e, *file);
      }
    }
    // Holds for one answer only. The icons follow when generate() asks again because new_apps is
    // set or files are missing.
    s.skip_icons = false;
  } else if (games.empty()) {
    debug("the answer holds no games; the stored list stays");
  }
  utils::log({{"event_id", "server_request:crosspromo:data"}});
}

// --- the module's functions ------------------------------------------------------

float scale_at(float x) {
  const float scale = 1 - std::abs(x - screen_centre()) / kFallOff;
  return scale <= 0 ? kMinScale : scale;
}

std::optional<std::string> icon_file(const Json& entry) {
  return lib_crosspromo_icon::removable_documents_picture(mg::icon_address(entry));
}

// True when the stored list can be shown at once. A list without entries passes too, while a
// missing list does not.
bool all_icons_cached() {
  auto stored = mg::read_list();
  if (!stored) return false;
  for (const Json& e : *stored) {
    // Made safe: an icon name that is not a plain picture of the documents folder is never fetched; its
    // slide shows without it rather than keeping the whole row waiting.
    auto file = icon_file(e);
    if (file && !fs::exists(*file, fs::Folder::Documents)) return false;
  }
  // A full set of files settles the "new apps" question, so generate() stops asking because of it.
  state().new_apps = false;
  return true;
}

bool init(const std::optional<Params>& params) {
  if (!params) {
    debug("Params missing. Exiting...");
    return false;
  }
  State& s = state();
  if (s.group) destroy();
  // Copied after destroy(), which clears the stored callbacks and would wipe the new ones.
  s.params = *params;
  s.group = pd::new_group();
  s.group->name = "crosspromo_carousel";
  if (params->parent_group) params->parent_group->insert(s.group);
  s.cursor_x = params->start_x ? *params->start_x : screen_centre();
  s.cursor_y = params->start_y;
  // destroy() leaves these as they were; with row_built still true the new group would stay empty.
  s.row_built = false;
  s.velocity = 0;
  s.refreshes = 0;
  generate();
  return true;
}

// Tells whether the server has a newer list than the stored one. When the server's version has to
// be fetched first, the answer for now is false, and a later call compares the two records.
bool newAppsExist() {
  State& s = state();
  bool asked = false;
  auto remote = read_record(kRemoteVersionFile);
  if (!remote || (week_old(*remote) && utils::testNetworkConnection())) {
    request_remote_version();
    asked = true;
  }
  bool answer = false;
  if (!exists(mg::kVersionFile)) {
    // No list has ever been asked for. Only the list itself is fetched here; its icons can wait
    // until the carousel opens.
    s.skip_icons = true;
    request_list();
    asked = true;
    answer = true;
  } else if (!asked) {
    auto rec = read_record(mg::kVersionFile);
    // `remote` surely holds a value here, because a missing one would have set `asked`. Stored 4
    // and remote 5 answer true, equal versions false.
    answer = rec && rec->at("version").get<double>() < remote->at("version").get<double>();
  }
  s.new_apps = answer;
  return answer;
}

void openDownloadURL(std::size_t position) {
  const State& s = state();
  if (!s.current.is_array() || position >= s.current.size()) return;
  // A copy, as a new list may replace `current` before the question for parents is answered.
  const Json entry = s.current[position];
  const std::string store = record::text(entry, "url_store");
  if (store.empty()) return;
  const std::string url = "https://" + store;
  // Made safe: a store address from the server opens only as https with a host of its own, never another host's login.
  const std::string host = store.substr(0, store.find_first_of("/?#"));
  if (host.empty() || host.find('@') != std::string::npos ||
      std::any_of(store.begin(), store.end(), [](unsigned char c) { return c <= ' ' || c == '\\'; })) {
    debug("store page refused: " + url);
    return;
  }
  // Mended: every way out of the game passes the question for parents first, as the game's other store links do.
  parental_gate::show_dialog({[entry, url] {
                                // Logged inside the callback, so opening the question alone does
                                // not count as a visit to the store.
                                utils::log({{"event_id", "crosspromo:" + record::text(entry, "app_id") + ":" +
                                                             settings::text("targetPlatform")}});
                                platform::native::open_url(url);
                              },
                              {}});
}

// Both calls only end a running coast; the touch listeners are set in create_cross_slider and stay
// on the slides.
void addSlideListener() { stop_coasting(); }
void removeSlideListener() { stop_coasting(); }

// Takes the row off the screen but lets running requests finish. Their answers write files and
// records and need no group, and `current` stays as it is.
void destroy() {
  State& s = state();
  stop_coasting();
  s.check_timer.cancel();
  for (auto& sl : s.slides) sl.node->remove_self();
  s.slides.clear();
  remove_dots();
  if (s.group) s.group->remove_self();
  s.group.reset();
  // Clearing the callbacks releases whatever they captured.
  s.params.item_callback = nullptr;
  s.params.slide_callback = nullptr;
}

bool newApps() { return state().new_apps; }
float last_x() { return state().last_x; }
NodePtr group() { return state().group; }
std::vector<NodePtr> slides() {
  std::vector<NodePtr> out;
  for (const auto& sl : state().slides) out.push_back(sl.node);
  return out;
}
const Json& current_list() { return state().current; }
double velocity() { return state().velocity; }
bool coasting() { return state().frame_listener != 0; }

// Applies to list, version and icon requests alike; store pages stay on https.
void set_plain_http_for_local_server(bool on) { state().plain_http = on; }

void reset() {
  State& s = state();
  // The frame listener and the check timer must be ended while their handles are still known;
  // State{} forgets them all.
  destroy();
  for (platform::net::Handle h : {s.list_request, s.version_request})
    if (h) platform::net::cancel(h);
  for (platform::net::Handle h : s.icon_requests) platform::net::cancel(h);
  // Also returns the plain-http switch to off.
  s = State{};
}

}  // namespace crosspromo
